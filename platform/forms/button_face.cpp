// The classic face of the toolkit's push buttons: exactly the button's colour inside a raised
// bevel, sunken while pressed, a dotted focus mark inside, an etched caption while disabled.
#include "platform/forms/internal.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace platform::forms {

namespace {

// The desktop's edge colours, the same whatever the face's colour.
constexpr QRgb kHighlight = 0xFFFFFFFF;
constexpr QRgb kLight = 0xFFDFDFDF;
constexpr QRgb kShadow = 0xFF808080;
constexpr QRgb kDarkShadow = 0xFF000000;

// The focus mark lies this far inside the button's edge, clear of the bevel.
constexpr int kFocusInset = 3;

// One ring of a bevel, one pixel wide: the top and left edges in one colour, the bottom and
// right edges in the other.
void DrawRing(QPainter& painter, const QRect& ring, QRgb topLeft, QRgb bottomRight) {
    painter.fillRect(ring.left(), ring.top(), ring.width() - 1, 1, QColor::fromRgb(topLeft));
    painter.fillRect(ring.left(), ring.top(), 1, ring.height() - 1, QColor::fromRgb(topLeft));
    painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, QColor::fromRgb(bottomRight));
    painter.fillRect(ring.right(), ring.top(), 1, ring.height(), QColor::fromRgb(bottomRight));
}

// The face without its caption: the colour edge to edge, then two rings of bevel.
void DrawFace(QPainter& painter, const QRect& rect, const QColor& face, bool sunken) {
    painter.fillRect(rect, face);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (sunken) {
        DrawRing(painter, rect, kDarkShadow, kHighlight);
        DrawRing(painter, inner, kShadow, kLight);
    } else {
        DrawRing(painter, rect, kHighlight, kDarkShadow);
        DrawRing(painter, inner, kLight, kShadow);
    }
}

// Every other pixel round the rectangle, in black, or in white on a dark face, so that it shows
// on every colour the games give their buttons.
void DrawFocusMark(QPainter& painter, const QRect& mark, const QColor& face) {
    if (mark.width() < 2 || mark.height() < 2) {
        return;
    }
    QPolygon dots;
    for (int x = mark.left(); x <= mark.right(); x += 2) {
        dots << QPoint(x, mark.top()) << QPoint(x, mark.bottom());
    }
    for (int y = mark.top(); y <= mark.bottom(); y += 2) {
        dots << QPoint(mark.left(), y) << QPoint(mark.right(), y);
    }
    painter.setPen(QPen(qGray(face.rgb()) < 80 ? Qt::white : Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPoints(dots);
}

class ClassicButtonStyle : public QProxyStyle {
public:
    explicit ClassicButtonStyle(QStyle* base) : QProxyStyle(base) {}

    // The face does not change under the mouse, so the mouse does not repaint it.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        widget->setAttribute(Qt::WA_Hover, false);
    }
    using QProxyStyle::polish;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || button == nullptr || !button->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool sunken = (button->state & (State_Sunken | State_On)) != 0;
        // A disabled button keeps the colour of its face.
        const QColor face = button->palette.color(QPalette::Active, QPalette::Button);
        painter->save();
        painter->drawPixmap(button->rect.topLeft(), Face(*button, *painter, face, sunken));
        DrawCaption(*painter, *button, sunken);
        if ((button->state & State_HasFocus) != 0) {
            DrawFocusMark(
                *painter,
                button->rect.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset), face);
        }
        painter->restore();
    }

private:
    // Drawn once for each size, colour and state, and kept: a cell that changes colour in every
    // round finds its face ready.
    static QPixmap Face(const QStyleOptionButton& button, const QPainter& painter,
                        const QColor& face, bool sunken) {
        const qreal dpr = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
        QString key = QStringLiteral("platformFormsClassicFace");
        for (const quint32 value :
             {quint32(button.rect.width()), quint32(button.rect.height()),
              quint32(qRound(dpr * 1000)), quint32(face.rgba()), quint32(sunken)}) {
            key += QChar(char16_t(value >> 16));
            key += QChar(char16_t(value & 0xFFFF));
        }
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap)) {
            return pixmap;
        }
        QImage image(button.rect.size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        QPainter facePainter(&image);
        DrawFace(facePainter, QRect(QPoint(0, 0), button.rect.size()), face, sunken);
        facePainter.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    // A pressed caption moves one pixel down and right; a disabled one is etched, grey with
    // a white shadow below and right of it.
    static void DrawCaption(QPainter& painter, const QStyleOptionButton& button, bool sunken) {
        QRect area = button.rect;
        if (sunken) {
            area.translate(1, 1);
        }
        const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if ((button.state & State_Enabled) == 0) {
            painter.setPen(QColor::fromRgb(kHighlight));
            painter.drawText(area.translated(1, 1), flags, button.text);
            painter.setPen(QColor::fromRgb(kShadow));
        } else {
            painter.setPen(button.palette.color(QPalette::ButtonText));
        }
        painter.drawText(area, flags, button.text);
    }
};

}  // namespace

// One style for all the toolkit's buttons, over Fusion for whatever is not the face.
QStyle* internal::ButtonFaceStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            style = new ClassicButtonStyle(fusion);
            style->setParent(QCoreApplication::instance());
        }
    }
    return style;
}

}  // namespace platform::forms
