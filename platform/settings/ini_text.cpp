// Finding a key's line in an INI text, and the quoting of values.
#include "platform/settings/ini_text.h"

#include <QByteArrayView>

#include <cctype>

namespace platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && IsBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

// One line of the text: where it starts, where its content ends (before "\r\n" or "\n") and
// where the next line starts.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

Line LineAt(const QByteArray& bytes, qsizetype start) {
    const qsizetype newline = bytes.indexOf('\n', start);
    Line line{start, newline < 0 ? bytes.size() : newline,
              newline < 0 ? bytes.size() : newline + 1};
    if (line.end > line.start && bytes[line.end - 1] == '\r') {
        --line.end;
    }
    return line;
}

enum class Region { TopLevel, General, OtherSection };

// Walks the lines in order, telling visit each line with the region it lies in.
template <typename Visit>
void ForEachLine(const QByteArray& bytes, Visit visit) {
    Region region = Region::TopLevel;
    for (qsizetype start = 0; start < bytes.size();) {
        const Line line = LineAt(bytes, start);
        const QByteArrayView content =
            Trimmed(QByteArrayView(bytes).sliced(line.start, line.end - line.start));
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            const QByteArrayView name =
                close < 0 ? content.sliced(1) : content.sliced(1, close - 1);
            region = Trimmed(name) == "General" ? Region::General : Region::OtherSection;
            visit(line, content, region, true);
        } else {
            visit(line, content, region, false);
        }
        start = line.next;
    }
}

// The key of a key line, or nothing for a blank line, a comment or a line without "=".
std::optional<QByteArrayView> KeyOf(QByteArrayView content) {
    if (content.isEmpty() || content.front() == ';' || content.front() == '#') {
        return std::nullopt;
    }
    const qsizetype equals = content.indexOf('=');
    if (equals <= 0) {
        return std::nullopt;
    }
    return Trimmed(content.first(equals));
}

bool IsPlain(const QString& value) {
    if (value.isEmpty()) {
        return true;
    }
    if (value.front().isSpace() || value.back().isSpace() || value.front() == u'@' ||
        value.front() == u';' || value.front() == u'#') {
        return false;
    }
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c == u'"' || c == u'\\' || c == u',' || c == u';' || c == u'=') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QString> IniText::Value(const QString& key) const {
    const QByteArray wanted = key.toUtf8();
    std::optional<QString> found;
    ForEachLine(bytes_, [&](const Line&, QByteArrayView content, Region region, bool header) {
        if (header || region == Region::OtherSection) {
            return;
        }
        const std::optional<QByteArrayView> name = KeyOf(content);
        if (name && *name == wanted) {
            found = DecodeIniValue(content.sliced(content.indexOf('=') + 1).toByteArray());
        }
    });
    return found;
}

void IniText::SetValue(const QString& key, const QString& value) {
    const QByteArray wanted = key.toUtf8();
    const QByteArray entry = wanted + '=' + EncodeIniValue(value);
    std::optional<Line> last;          // the key's last line
    std::optional<Line> lastTopLevel;  // the last key line before any section
    std::optional<Line> lastGeneral;   // the last line of [General] that is not blank
    bool inFirstGeneral = false;
    bool seenGeneral = false;
    ForEachLine(bytes_, [&](const Line& line, QByteArrayView content, Region region, bool header) {
        if (header) {
            inFirstGeneral = region == Region::General && !seenGeneral;
            if (inFirstGeneral) {
                seenGeneral = true;
                lastGeneral = line;
            }
            return;
        }
        if (region == Region::OtherSection) {
            return;
        }
        const std::optional<QByteArrayView> name = KeyOf(content);
        if (name && *name == wanted) {
            last = line;
        }
        if (region == Region::TopLevel && name) {
            lastTopLevel = line;
        }
        if (inFirstGeneral && !content.isEmpty()) {
            lastGeneral = line;
        }
    });
    if (last) {
        bytes_.replace(last->start, last->end - last->start, entry);
        return;
    }
    const std::optional<Line> after = lastGeneral ? lastGeneral : lastTopLevel;
    if (!after) {
        const QByteArray section = "[General]\n" + entry + '\n';
        bytes_.prepend(bytes_.isEmpty() ? section : section + '\n');
        return;
    }
    // The new line takes the line ending of the one it follows; after a last line without one
    // it starts a line of its own.
    if (after->next == 0 || bytes_[after->next - 1] != '\n') {
        bytes_.insert(after->next, '\n' + entry);
        return;
    }
    bytes_.insert(after->next, entry + bytes_.mid(after->end, after->next - after->end));
}

QByteArray EncodeIniValue(const QString& value) {
    if (IsPlain(value)) {
        return value.toUtf8();
    }
    QByteArray text = "\"";
    for (const char c : value.toUtf8()) {
        switch (c) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char kDigits[] = "0123456789abcdef";
                    text += "\\x";
                    text += kDigits[(c >> 4) & 0xF];
                    text += kDigits[c & 0xF];
                } else {
                    text += c;
                }
        }
    }
    return text + '"';
}

QString DecodeIniValue(QByteArray text) {
    const QByteArrayView trimmed = Trimmed(text);
    if (!trimmed.startsWith('"')) {
        return QString::fromUtf8(trimmed);
    }
    QByteArray value;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c == '"') {
            break;
        }
        if (c != '\\' || i + 1 == trimmed.size()) {
            value += c;
            continue;
        }
        const char escaped = trimmed[++i];
        switch (escaped) {
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'x': {
                bool ok = i + 2 < trimmed.size() &&
                          std::isxdigit(static_cast<unsigned char>(trimmed[i + 1])) &&
                          std::isxdigit(static_cast<unsigned char>(trimmed[i + 2]));
                const int code = ok ? trimmed.sliced(i + 1, 2).toInt(&ok, 16) : 0;
                if (!ok) {
                    value += 'x';
                    break;
                }
                value += static_cast<char>(code);
                i += 2;
                break;
            }
            default:
                value += escaped;
        }
    }
    return QString::fromUtf8(value);
}

}  // namespace platform
