// Failing the running test from shared test code, whichever test framework the program uses.
#pragma once

#include <source_location>
#include <string>

namespace testsupport {

// Marks the running test as failed with message, under the framework the test program was
// linked for (testsupport_gtest or testsupport_qtest), at the place that called. The test goes
// on, so the caller hands back something harmless.
void FailTest(const std::string& message,
              std::source_location where = std::source_location::current());

}  // namespace testsupport
