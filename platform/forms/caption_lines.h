// Captions of several lines: parted by a carriage return alone, as the desktop's labels take them,
// or joined from a table of lines.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace platform::forms {

// The caption as a label shows it: every carriage return, alone or followed by a line feed,
// starts a new line. Qt's labels would otherwise show a lone carriage return as a blank.
inline QString CaptionLines(const QString& caption) {
    QString lines = caption;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// A table of lines, written in UTF-8, as one text whose lines are parted by separator: "\r" for
// a label's caption, "\r\n" for a message box.
inline QString JoinLines(std::span<const char* const> lines, const char* separator) {
    QStringList texts;
    for (const char* line : lines) {
        texts.append(QString::fromUtf8(line));
    }
    return texts.join(QString::fromLatin1(separator));
}

}  // namespace platform::forms
