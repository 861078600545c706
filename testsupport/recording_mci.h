// An MCI for tests: it records every command string it is sent, and answers it as told or hands
// it on to a real interpreter.
#pragma once

#include "platform/mci/mci.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class RecordingMci : public platform::Mci {
public:
    using Clock = std::chrono::steady_clock;

    // One command as it came in.
    struct Sent {
        std::string command;
        bool withReply = false;  // a query: the caller handed in a reply buffer
        std::string replyGiven;  // that buffer as it was handed in
        std::size_t replyLength = 0;
        Clock::duration at{};      // since the MCI was made
        std::uint32_t status = 0;  // what the caller was answered
    };

    RecordingMci() = default;
    // Hands every command on to real, whose status and reply the caller gets; statuses and
    // modeReply then play no part.
    explicit RecordingMci(platform::Mci* real) : real_(real) {}

    // Records the command and answers with its status from statuses (0 when it has none). A query
    // that succeeds gets modeReply, cut to replyLength - 1 characters as the real layer cuts it; a
    // failed one leaves the buffer as it was.
    std::uint32_t SendString(std::string_view command, std::string* reply,
                             std::size_t replyLength) override;

    // The commands sent without a reply buffer, in order from the one at index first of the log:
    // what the game told the device to do, without the replay monitor's polling.
    std::vector<std::string> Commands(std::size_t first = 0) const;
    // The statuses the queries were answered with, from the one at index first of the log.
    std::vector<std::uint32_t> QueryStatuses(std::size_t first = 0) const;
    // The status the last sending of command got; 0xFFFFFFFF when it was never sent.
    std::uint32_t StatusOf(std::string_view command) const;
    // How often command was sent, queries included.
    int Count(std::string_view command) const;
    // How many queries came in.
    int Queries() const;
    const std::vector<Sent>& log() const { return log_; }
    // Forgets what was sent so far; the statuses and the reply stay.
    void Clear() { log_.clear(); }

    // The answer to every query; the games ask only for the mode ("playing", "stopped").
    std::string modeReply = "playing";
    // A status for a command, matched exactly; every other command succeeds.
    std::map<std::string, std::uint32_t, std::less<>> statuses;

private:
    platform::Mci* real_ = nullptr;
    Clock::time_point made_ = Clock::now();
    std::vector<Sent> log_;
};

}  // namespace testsupport
