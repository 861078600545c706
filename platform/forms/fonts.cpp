// The designed faces, their substitutes and the fonts made from a table's font row.
#include "platform/forms/fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <span>
#include <string_view>

namespace platform::forms {

namespace {

// The designed faces and the faces that stand in for them where a system lacks them, tried in
// this order on every system: the designed face under the name the systems other than Japanese
// Windows give it, the Japanese faces that come with Windows (Meiryo UI since Windows 7, Yu
// Gothic UI and Yu Mincho since 8.1), then the IPA P-fonts that the free desktops carry.
constexpr const char* kPGothicSubstitutes[] = {"MS PGothic", "Meiryo UI", "Yu Gothic UI",
                                               "IPAPGothic"};
constexpr const char* kPMinchoSubstitutes[] = {"MS PMincho", "Yu Mincho", "IPAPMincho"};

struct FontRow {
    const char* designed;
    std::span<const char* const> substitutes;
};

constexpr FontRow kFontTable[] = {
    {kPGothic, kPGothicSubstitutes},
    {kPMincho, kPMinchoSubstitutes},
};

}  // namespace

QString FontSubstitute(const char* designed, const QStringList& families) {
    for (const FontRow& row : kFontTable) {
        if (std::string_view(row.designed) != designed) {
            continue;
        }
        if (families.contains(QString::fromUtf8(designed), Qt::CaseInsensitive)) {
            return {};
        }
        for (const char* substitute : row.substitutes) {
            if (families.contains(QString::fromUtf8(substitute), Qt::CaseInsensitive)) {
                return QString::fromUtf8(substitute);
            }
        }
        return QString::fromUtf8(row.substitutes.back());
    }
    return {};
}

void InstallFontSubstitutes() {
    const QStringList families = QFontDatabase::families();
    for (const FontRow& row : kFontTable) {
        const QString wanted = QString::fromUtf8(row.designed);
        const QString substitute = FontSubstitute(row.designed, families);
        if (substitute.isEmpty() ||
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
        const QString family = FontFamily(wanted.family);
        font.setFamilies({family});
#ifdef _WIN32
        // The captions' boxes were made for the designed faces. A substitute keeps within them
        // as the free desktops draw it, fitted to the pixel grid upright only: Windows' full
        // fitting rounds every advance up, and a number that fits there runs out of its label.
        if (family != QString::fromUtf8(wanted.family)) {
            font.setHintingPreference(QFont::PreferVerticalHinting);
        }
#endif
    }
    if (wanted.points > 0) {
        font.setPointSizeF(wanted.points);
    }
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

}  // namespace platform::forms
