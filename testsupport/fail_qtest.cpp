// Test failures reported to Qt Test.
#include "testsupport/scripted_random.h"

#include <QTest>

namespace testsupport {

void FailTest(const std::string& message) {
    QTest::qFail(message.c_str(), __FILE__, __LINE__);
}

}  // namespace testsupport
