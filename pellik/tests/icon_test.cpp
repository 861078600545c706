// The program icon: every size drawn on its own pixels, in the window's colours.
#include "pellik/icon.h"

#include <QImage>
#include <QSet>
#include <QTest>

class PellikIconTest : public QObject {
    Q_OBJECT

private slots:
    void iconOffersEverySize();
    void iconShownIsTheOneTheCodeDraws();
    void eachSizeShowsTheButtonsThePrizeAndTheBand_data();
    void eachSizeShowsTheButtonsThePrizeAndTheBand();
};

void PellikIconTest::iconOffersEverySize() {
    const QIcon icon = pellik::PellikIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : pellik::kIconSizes) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }
}

// The windows show the icon as it was drawn while the program was built; drawn now, on the same
// machine, it comes out the same to the pixel.
void PellikIconTest::iconShownIsTheOneTheCodeDraws() {
    const QIcon icon = pellik::PellikIcon();
    for (std::size_t i = 0; i < pellik::kIconSizes.size(); ++i) {
        const int size = pellik::kIconSizes[i];
        const QImage baked = platform::forms::BakedImage(pellik::kIconPictures[i]);
        QCOMPARE(baked.size(), QSize(size, size));
        const QImage drawn = pellik::PellikIconPixmap(size).toImage();
        QCOMPARE(baked, drawn.convertToFormat(baked.format()));
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(baked.format()), baked);
    }
}

void PellikIconTest::eachSizeShowsTheButtonsThePrizeAndTheBand_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("digits");
    QTest::newRow("16") << 16 << false;
    QTest::newRow("32") << 32 << true;
    QTest::newRow("48") << 48 << true;
}

void PellikIconTest::eachSizeShowsTheButtonsThePrizeAndTheBand() {
    QFETCH(int, size);
    QFETCH(bool, digits);
    const QImage image = pellik::PellikIconPixmap(size).toImage();
    const int unit = size / 16;
    // Inside the bevel of button b (0 to 2), which is four units wide from 1 + 5b units.
    const auto face = [&](int b) { return image.pixelColor((2 + 5 * b) * unit, 4 * unit); };
    QCOMPARE(image.pixelColor(0, 0), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(face(0), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(face(1), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(face(2), QColor(0xC0, 0xC0, 0xC0));
    // Ground between the buttons keeps them apart on every size.
    QCOMPARE(image.pixelColor(5 * unit, 4 * unit), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(image.pixelColor(unit, 10 * unit), QColor(0xC0, 0xC0, 0xFF));

    QSet<QRgb> colours;
    for (int y = 10 * unit; y < 15 * unit; ++y) {
        for (int x = unit; x < 15 * unit; ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    QCOMPARE(colours.size() > 1, digits);
}

QTEST_MAIN(PellikIconTest)
#include "icon_test.moc"
