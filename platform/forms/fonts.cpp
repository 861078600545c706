// The designed faces, their substitutes and the fonts made from a table's font row.
#include "platform/forms/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <utility>

namespace platform::forms {

void InstallFontSubstitutes() {
    const QStringList families = QFontDatabase::families();
    const std::pair<QString, QString> pairs[] = {
        {QString::fromUtf8(kPGothic), QStringLiteral("IPAPGothic")},
        {QString::fromUtf8(kPMincho), QStringLiteral("IPAPMincho")},
    };
    for (const auto& [wanted, substitute] : pairs) {
        if (families.contains(wanted) ||
            QFont::substitutes(wanted).contains(substitute, Qt::CaseInsensitive)) {
            continue;
        }
        QFont::insertSubstitution(wanted, substitute);
    }
}

QString FontFamily(const char* name) {
    // A family list of more than one makes Qt look up the system's fallback fonts for every face
    // at once, whether a character is ever missing or not; with one family it looks them up the
    // first time one is. And a first family that matches nothing makes it rank every installed
    // font before it turns to the substitute. Either way the same face is drawn.
    const QString family = QString::fromUtf8(name);
    const QStringList substitutes = QFont::substitutes(family);
    return substitutes.isEmpty() ? family : substitutes.first();
}

QFont MakeFont(const FontSpec& wanted) {
    QFont font = QApplication::font();
    if (wanted.family != nullptr) {
        font.setFamilies({FontFamily(wanted.family)});
    }
    if (wanted.points > 0) {
        font.setPointSizeF(wanted.points);
    }
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

}  // namespace platform::forms
