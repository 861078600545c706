// A guard for test steps that could block for ever (an open of a FIFO, a read that never ends).
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Ends the test program with a failure when the steps taken while it lives have not returned
// within the limit, so that a step that hangs fails the test instead of hanging the run. The
// thread that hangs cannot be called back, so nothing short of ending the program will do.
class Watchdog {
public:
    explicit Watchdog(std::string what, int seconds = 30);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace testsupport
