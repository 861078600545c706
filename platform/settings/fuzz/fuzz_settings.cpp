// Feeds arbitrary bytes to the settings file's reader as the text of KELVO.conf: nothing may
// crash, an untouched text must come back byte for byte, and setting a key must read back as
// set while leaving every other key as it was.
#include "platform/settings/ini_text.h"
#include "platform/settings/settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The value to set comes from the last bytes, so that it varies with the text.
    const QString value = QString::fromUtf8(bytes.right(12));
    const QString keys[] = {QStringLiteral("Wait"), QStringLiteral("MUSIC"), QStringLiteral("easy"),
                            QStringLiteral("x_1")};

    const platform::IniText text(bytes);
    Check(text.bytes() == bytes);
    std::optional<QString> before[4];
    for (int k = 0; k < 4; ++k) {
        before[k] = text.Value(keys[k]);
        if (before[k]) {
            platform::ParseBoolText(*before[k]);
            Check(platform::DecodeIniValue(platform::EncodeIniValue(*before[k])) == *before[k]);
        }
    }
    for (int k = 0; k < 4; ++k) {
        platform::IniText changed = text;
        changed.SetValue(keys[k], value);
        const platform::IniText reread(changed.bytes());
        Check(reread.Value(keys[k]) == value);
        for (int other = 0; other < 4; ++other) {
            if (other != k) {
                Check(reread.Value(keys[other]) == before[other]);
            }
        }
        // A second save of the same value changes nothing more.
        platform::IniText again = reread;
        again.SetValue(keys[k], value);
        Check(again.bytes() == reread.bytes());
    }
    return 0;
}
