// The recording MCI.
#include "testsupport/recording_mci.h"

#include <algorithm>

namespace testsupport {

// Logs each command string together with the status it got, and answers from a wrapped interpreter
// if there is one, otherwise from a table set by the test. SendString adds one entry per call, and
// the methods after it only read that log. A reply buffer marks an entry as a query, which splits
// the log between Commands and QueryStatuses. Their index first counts entries of both kinds.
std::uint32_t RecordingMci::SendString(std::string_view command, std::string* reply,
                                       std::size_t replyLength) {
    // Built before the answer is fetched, as either branch may overwrite the buffer that
    // replyGiven copies.
    Sent sent{std::string(command), reply != nullptr, reply != nullptr ? *reply : "", replyLength,
              Clock::now() - made_};
    if (real_ != nullptr) {
        sent.status = real_->SendString(command, reply, replyLength);
    } else {
        const auto status = statuses.find(command);
        sent.status = status == statuses.end() ? platform::kMciOk : status->second;
        // A replyLength of 8 leaves 7 characters; 0 empties the reply, where 0 - 1 would wrap
        // round to a huge length.
        if (reply != nullptr && sent.status == platform::kMciOk) {
            *reply = modeReply.substr(0, replyLength > 0 ? replyLength - 1 : 0);
        }
    }
    log_.push_back(sent);
    return sent.status;
}

std::vector<std::string> RecordingMci::Commands(std::size_t first) const {
    std::vector<std::string> commands;
    for (std::size_t i = first; i < log_.size(); ++i) {
        if (!log_[i].withReply) {
            commands.push_back(log_[i].command);
        }
    }
    return commands;
}

std::vector<std::uint32_t> RecordingMci::QueryStatuses(std::size_t first) const {
    std::vector<std::uint32_t> statuses;
    for (std::size_t i = first; i < log_.size(); ++i) {
        if (log_[i].withReply) {
            statuses.push_back(log_[i].status);
        }
    }
    return statuses;
}

std::uint32_t RecordingMci::StatusOf(std::string_view command) const {
    // Searches from the newest entry back.
    const auto last = std::find_if(log_.rbegin(), log_.rend(),
                                   [&](const Sent& sent) { return sent.command == command; });
    return last != log_.rend() ? last->status : 0xFFFFFFFF;
}

int RecordingMci::Count(std::string_view command) const {
    return static_cast<int>(std::count_if(
        log_.begin(), log_.end(), [&](const Sent& sent) { return sent.command == command; }));
}

int RecordingMci::Queries() const {
    return static_cast<int>(
        std::count_if(log_.begin(), log_.end(), [](const Sent& sent) { return sent.withReply; }));
}

}  // namespace testsupport
