// Test failures reported to GoogleTest.
#include "testsupport/scripted_random.h"

#include <gtest/gtest.h>

namespace testsupport {

void FailTest(const std::string& message) {
    ADD_FAILURE() << message;
}

}  // namespace testsupport
