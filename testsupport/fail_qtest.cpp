// Test failures reported to Qt Test.
#include "testsupport/fail_test.h"

#include <QTest>

namespace testsupport {

void FailTest(const std::string& message, std::source_location where) {
    QTest::qFail(message.c_str(), where.file_name(), static_cast<int>(where.line()));
}

}  // namespace testsupport
