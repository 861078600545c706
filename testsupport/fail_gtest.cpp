// Test failures reported to GoogleTest.
#include "testsupport/fail_test.h"

#include <gtest/gtest.h>

namespace testsupport {

void FailTest(const std::string& message, std::source_location where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
}

}  // namespace testsupport
