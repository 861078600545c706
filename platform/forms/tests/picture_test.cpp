// Pictures and label clicks on the offscreen platform: built from a table, drawn on a transparent
// ground over the lines and labels, and clicked with the left button; and pictures kept as pixels.
#include "platform/forms/baked_pictures.h"
#include "platform/forms/forms.h"

#include <QSignalSpy>
#include <QTest>

namespace forms = platform::forms;

namespace {

const QColor kForm(0x80, 0x80, 0xFF);
const QColor kInk(0x00, 0x00, 0x80);

// 32 × 32: transparent but for a square of ink in its middle.
QPixmap InkSquare() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QImage image = picture.toImage();
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            image.setPixelColor(x, y, kInk);
        }
    }
    return QPixmap::fromImage(image);
}

// A line, a label and a button each crossing the picture, made before and after it, so the layers
// cannot come from the order of the rows.
const forms::Control kRows[] = {
    {.name = "sb",
     .index = 3,
     .kind = forms::Kind::Picture,
     .left = 240,
     .top = 480,
     .width = 480,
     .height = 480,
     .picture = &InkSquare},
    {.name = "Line1",
     .kind = forms::Kind::Line,
     .left = 480,
     .top = 0,
     .width = 480,
     .height = 1500,
     .fore = "#FF0000"},
    {.name = "Label1", .left = 0, .top = 720, .width = 1500, .height = 60, .back = "#00FF00"},
    {.name = "Command1",
     .kind = forms::Kind::Button,
     .left = 600,
     .top = 600,
     .width = 300,
     .height = 300},
    {.name = "tg", .index = 0, .kind = forms::Kind::Picture, .width = 480, .height = 480},
};

// The picture's box in the form: 16, 32 and 32 × 32 pixels.
constexpr QPoint kCorner(16, 32);

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void builtFromItsRowByName() {
        QWidget form;
        const forms::Controls controls = forms::BuildControls(&form, kRows);
        forms::Picture* picture = controls.picture("sb(3)");
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->objectName(), QString("sb(3)"));
        QCOMPARE(picture->geometry(), QRect(kCorner, QSize(32, 32)));
        QCOMPARE(picture->picture().toImage(), InkSquare().toImage());
        QVERIFY(controls.picture("tg(0)")->picture().isNull());
        QVERIFY(controls.picture("Line1") == nullptr);
    }

    // The form and the line show through the transparent ground; the ink covers the line and the
    // label; the button lies over the picture.
    void drawnOnATransparentGroundOverLinesAndLabels() {
        QWidget form;
        form.resize(120, 120);
        forms::SetBackColour(&form, kForm);
        const forms::Controls controls = forms::BuildControls(&form, kRows);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shown = form.grab().toImage();
        const auto at = [&](int x, int y) { return shown.pixelColor(kCorner + QPoint(x, y)); };
        QCOMPARE(at(2, 2), kForm);
        QCOMPARE(at(16, 2), QColor(Qt::red));
        QCOMPARE(at(2, 16), QColor(Qt::green));
        QCOMPARE(at(12, 16), kInk);
        QCOMPARE(at(16, 12), kInk);
        QCOMPARE(form.childAt(kCorner + QPoint(28, 12)), controls.button("Command1"));
        QCOMPARE(form.childAt(kCorner + QPoint(2, 2)), controls.picture("sb(3)"));
    }

    void clickedByTheLeftButtonAnywhereInItsBox_data() {
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left click on the ink") << 0 << 1;
        QTest::newRow("left click on the transparent ground") << 1 << 1;
        QTest::newRow("right click") << 2 << 0;
        QTest::newRow("pressed inside, released outside") << 3 << 0;
        QTest::newRow("double-click") << 4 << 2;
        QTest::newRow("disabled") << 5 << 0;
    }
    void clickedByTheLeftButtonAnywhereInItsBox() {
        QFETCH(int, gesture);
        QFETCH(int, clicks);
        QWidget form;
        form.resize(120, 120);
        const forms::Controls controls = forms::BuildControls(&form, kRows);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        forms::Picture* picture = controls.picture("sb(3)");
        QSignalSpy spy(picture, &forms::Picture::clicked);
        const QPoint ink(16, 16);
        const QPoint ground(2, 2);
        switch (gesture) {
            case 0:
                QTest::mouseClick(picture, Qt::LeftButton, {}, ink);
                break;
            case 1:
                QTest::mouseClick(picture, Qt::LeftButton, {}, ground);
                break;
            case 2:
                QTest::mouseClick(picture, Qt::RightButton, {}, ink);
                break;
            case 3:
                QTest::mousePress(picture, Qt::LeftButton, {}, ink);
                QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(40, 16));
                break;
            case 4:
                QTest::mouseClick(picture, Qt::LeftButton, {}, ink);
                QTest::mouseDClick(picture, Qt::LeftButton, {}, ink);
                QTest::mouseRelease(picture, Qt::LeftButton, {}, ink);
                break;
            default:
                form.setEnabled(false);
                QTest::mouseClick(picture, Qt::LeftButton, {}, ink);
                break;
        }
        QCOMPARE(spy.count(), clicks);
    }

    // Kept pixels come back as they were, row by row, opaque or see-through as their format says,
    // and an icon of them offers each at its own size.
    void bakedPicturesComeBackPixelForPixel() {
        static constexpr std::uint32_t kOpaque[] = {0xFF000080u, 0xFFFFFF80u, 0xFFFF0000u,
                                                    0xFF000000u, 0xFFFFFFFFu, 0xFF808080u};
        static constexpr std::uint32_t kClear[] = {0x00000000u, 0xFF000080u, 0x80FF0000u,
                                                   0xFFFFFFFFu};
        const forms::BakedPicture pictures[] = {{3, 2, QImage::Format_RGB32, kOpaque},
                                                {2, 2, QImage::Format_ARGB32, kClear}};
        const QImage opaque = forms::BakedImage(pictures[0]);
        QCOMPARE(opaque.size(), QSize(3, 2));
        QVERIFY(!opaque.hasAlphaChannel());
        QCOMPARE(opaque.pixel(2, 0), QRgb(0xFFFF0000u));
        QCOMPARE(opaque.pixel(0, 1), QRgb(0xFF000000u));
        const QImage clear = forms::BakedImage(pictures[1]);
        QVERIFY(clear.hasAlphaChannel());
        QCOMPARE(clear.pixel(0, 0), QRgb(0x00000000u));
        QCOMPARE(clear.pixel(0, 1), QRgb(0x80FF0000u));

        const QIcon icon = forms::BakedIcon(pictures);
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(3, 2), QSize(2, 2)}));
        QCOMPARE(icon.pixmap(QSize(3, 2)).toImage().convertToFormat(QImage::Format_RGB32), opaque);
    }

    // A label's Click: the left button pressed and released on it, each press of a double-click
    // one, and the double-click still heard as such.
    void labelHearsItsClicks() {
        QWidget form;
        auto* label = new forms::Label(&form);
        label->setTwipsGeometry(120, 120, 855, 375);
        label->setText(QString::fromUtf8("得点"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy clicks(label, &forms::Label::clicked);
        QSignalSpy doubleClicks(label, &forms::Label::doubleClicked);
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseClick(label, Qt::RightButton);
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(clicks.count(), 1);
        QTest::mouseDClick(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(doubleClicks.count(), 1);
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
