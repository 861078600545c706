// The recording MCI.
#include "testsupport/recording_mci.h"

#include <algorithm>

namespace testsupport {

std::uint32_t RecordingMci::SendString(std::string_view command, std::string* reply,
                                       std::size_t replyLength) {
    log_.push_back({std::string(command), reply != nullptr, reply != nullptr ? *reply : "",
                    replyLength, Clock::now() - made_});
    const auto status = statuses.find(command);
    const std::uint32_t result = status == statuses.end() ? platform::kMciOk : status->second;
    if (reply != nullptr && result == platform::kMciOk) {
        *reply = modeReply.substr(0, replyLength > 0 ? replyLength - 1 : 0);
    }
    return result;
}

std::vector<std::string> RecordingMci::Commands() const {
    std::vector<std::string> commands;
    for (const Sent& sent : log_) {
        if (!sent.withReply) {
            commands.push_back(sent.command);
        }
    }
    return commands;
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
