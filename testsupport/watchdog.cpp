// The watchdog's own thread, which ends the test program when the guarded steps hang.
#include "testsupport/watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

Watchdog::Watchdog(std::string what, int seconds)
    : what_(std::move(what)), thread_([this, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
              std::fprintf(stderr, "FAILED: still waiting after %d s: %s\n", seconds,
                           what_.c_str());
              std::fflush(stderr);
              std::_Exit(1);
          }
      }) {}

Watchdog::~Watchdog() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    done_.notify_one();
    thread_.join();
}

}  // namespace testsupport
