// The line control: a straight line between two points of its form, in twips.
#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

namespace platform::forms {

// A straight line from (x1, y1) to (x2, y2) in the parent's twips.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    void setEnds(int x1, int y1, int x2, int y2);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    void setPenWidth(int pixels);
    QLine ends() const { return ends_; }  // in the parent's pixels

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QLine ends_;
    QColor colour_ = Qt::black;
    int width_ = 1;
};

}  // namespace platform::forms
