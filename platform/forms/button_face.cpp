// The face of the toolkit's push buttons: drawn in the button's own colour on every desktop, each
// look drawn once and kept.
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

// Fusion keeps the faces it has drawn by the palette's serial number, which every new back
// colour of a button renews, so a cell that changed colour had its rounded, antialiased face
// drawn from scratch in every round. This style keeps the faces by their colours, state and
// size instead, and draws a face only the first time it is needed.
class CachedFaceStyle : public QProxyStyle {
public:
    explicit CachedFaceStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelButtonCommand || !Cacheable(*option, *painter)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const qreal dpr = painter->device()->devicePixelRatio();
        const QString key = FaceKey(*option, button, dpr);
        QPixmap face;
        if (!QPixmapCache::find(key, &face)) {
            QImage image(option->rect.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter facePainter(&image);
            const auto drawAtOrigin = [&](auto moved) {
                moved.rect = QRect(QPoint(0, 0), option->rect.size());
                QProxyStyle::drawPrimitive(element, &moved, &facePainter, widget);
            };
            if (button != nullptr) {
                drawAtOrigin(*button);
            } else {
                drawAtOrigin(*option);
            }
            facePainter.end();
            face = QPixmap::fromImage(image);
            QPixmapCache::insert(key, face);
        }
        painter->drawPixmap(option->rect.topLeft(), face);
    }

private:
    // As Fusion caches: a face in a moved or scaled painter, in plain colours.
    static bool Cacheable(const QStyleOption& option, const QPainter& painter) {
        if (option.rect.isEmpty()) {
            return false;
        }
        const int transform = painter.deviceTransform().type() | painter.worldTransform().type();
        if (transform > QTransform::TxTranslate &&
            painter.deviceTransform().type() != QTransform::TxScale) {
            return false;
        }
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                const Qt::BrushStyle brush =
                    option.palette.brush(group, QPalette::ColorRole(role)).style();
                if (brush != Qt::SolidPattern && brush != Qt::NoBrush) {
                    return false;
                }
            }
        }
        return true;
    }

    // Every number of the face's look, each held whole in two characters: the key is built
    // for every face painted, so it is not spelt out in digits.
    static QString FaceKey(const QStyleOption& option, const QStyleOptionButton* button,
                           qreal dpr) {
        QString key = QStringLiteral("platformFormsFace");
        const auto add = [&key](quint32 value) {
            key += QChar(char16_t(value >> 16));
            key += QChar(char16_t(value & 0xFFFF));
        };
        add(uint(option.state));
        add(uint(option.direction));
        add(button != nullptr ? uint(button->features) : 0U);
        add(uint(option.rect.width()));
        add(uint(option.rect.height()));
        add(uint(qRound(dpr * 1000)));
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                add(option.palette.color(group, QPalette::ColorRole(role)).rgba());
            }
        }
        return key;
    }
};

}  // namespace

// A style that paints a button's face in its palette colour on every desktop, so a graphical
// button's back colour always shows.
QStyle* internal::ButtonFaceStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            style = new CachedFaceStyle(fusion);
            style->setParent(QCoreApplication::instance());
        }
    }
    return style;
}

}  // namespace platform::forms
