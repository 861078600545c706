// Fitting a label's text by stepping its font down, then cutting the end.
#include "common/fit_text.h"

#include <QFontMetrics>
#include <QVariant>

#include <algorithm>

namespace scorekeep {

namespace {

// The label's font size and vertical alignment as its control table gave them, kept from the
// first fitting on.
constexpr const char* kBuiltPoints = "varnBuiltPoints";
constexpr const char* kBuiltVertical = "varnBuiltVertical";

constexpr double kStepPoints = 0.75;

// The width the text covers when drawn, overhangs included (italic and bold faces lean out).
int DrawnWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
}

}  // namespace

double FittingPoints(const QFont& font, const QStringList& texts, int room, double floorPoints) {
    QFont fitted = font;
    const auto widest = [&fitted, &texts] {
        int width = 0;
        for (const QString& text : texts) {
            width = std::max(width, DrawnWidth(fitted, text));
        }
        return width;
    };
    while (fitted.pointSizeF() - kStepPoints >= floorPoints && widest() > room) {
        fitted.setPointSizeF(fitted.pointSizeF() - kStepPoints);
    }
    if (widest() > room && fitted.pointSizeF() > floorPoints) {
        fitted.setPointSizeF(floorPoints);
    }
    return fitted.pointSizeF();
}

void FitText(platform::forms::Label* label, const QString& text, double floorPoints) {
    if (!label->property(kBuiltPoints).isValid()) {
        label->setProperty(kBuiltPoints, label->font().pointSizeF());
        label->setProperty(kBuiltVertical, int(label->alignment() & Qt::AlignVertical_Mask));
    }
    const double built = label->property(kBuiltPoints).toDouble();
    QFont font = label->font();
    font.setPointSizeF(built);
    const int room = label->contentsRect().width() - 2 * label->margin();
    font.setPointSizeF(FittingPoints(font, {text}, room, floorPoints));
    label->setFont(font);
    const auto vertical = font.pointSizeF() < built
                              ? Qt::AlignVCenter
                              : Qt::Alignment(label->property(kBuiltVertical).toInt());
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | vertical);

    QString shown = text;
    if (DrawnWidth(font, text) > room) {
        shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
        label->setToolTip(text);
    } else {
        label->setToolTip(QString());
    }
    label->setText(shown);
}

}  // namespace scorekeep
