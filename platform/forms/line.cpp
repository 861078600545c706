// The line control, drawn as the toolkit drew lines: thick ones keep their upper-left edge.
#include "platform/forms/line.h"

#include "platform/forms/accessible.h"
#include "platform/forms/units.h"

#include <QPainter>

namespace platform::forms {

Line::Line(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // A line is drawing for the eye alone: the controls it frames or divides say what matters.
    SetDecorative(this);
}

void Line::setEnds(int x1, int y1, int x2, int y2) {
    ends_ = QLine(Twips(x1), Twips(y1), Twips(x2), Twips(y2));
    place();
}

void Line::setColour(const QColor& colour) {
    colour_ = colour.isValid() ? colour : QColor(Qt::black);
    update();
}

void Line::setPenWidth(int pixels) {
    width_ = pixels < 1 ? 1 : pixels;
    place();
}

void Line::place() {
    const QRect box = QRect(ends_.p1(), ends_.p2()).normalized();
    setGeometry(box.adjusted(0, 0, width_, width_));
    update();
}

void Line::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    const QPoint origin = geometry().topLeft();
    if (width_ == 1) {
        painter.setPen(QPen(colour_, 1));
        painter.drawLine(ends_.translated(-origin));
        return;
    }
    // A thick line keeps its upper-left edge on the given ends, as the toolkit drew it.
    const QLine line = ends_.translated(-origin);
    const QRect band =
        QRect(line.p1(), line.p2()).normalized().adjusted(0, 0, width_ - 1, width_ - 1);
    if (line.dx() == 0 || line.dy() == 0) {
        painter.fillRect(band, colour_);
        return;
    }
    painter.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(line.translated(width_ / 2, width_ / 2));
}

}  // namespace platform::forms
