// The program icon: every size drawn, on its own pixels, in the game's colours.
#include "kelvo/icon.h"

#include <QImage>
#include <QSet>
#include <QTest>

class KelvoIconTest : public QObject {
    Q_OBJECT

private slots:
    void iconOffersEverySize();
    void iconShownIsTheOneTheCodeDraws();
    void eachSizeShowsTilesAndTheLitLine_data();
    void eachSizeShowsTilesAndTheLitLine();
};

void KelvoIconTest::iconOffersEverySize() {
    const QIcon icon = kelvo::KelvoIcon();
    QList<QSize> sizes = icon.availableSizes();
    for (const int size : kelvo::kIconSizes) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }
    QCOMPARE(kelvo::KelvoIconPixmap().size(), QSize(32, 32));
}

// The windows show the icon as it was drawn while the program was built; drawn now, on the same
// machine, it comes out the same to the pixel.
void KelvoIconTest::iconShownIsTheOneTheCodeDraws() {
    const QIcon icon = kelvo::KelvoIcon();
    for (std::size_t i = 0; i < kelvo::kIconSizes.size(); ++i) {
        const int size = kelvo::kIconSizes[i];
        const QImage baked = platform::forms::BakedImage(kelvo::kIconPictures[i]);
        QCOMPARE(baked.size(), QSize(size, size));
        const QImage drawn = kelvo::KelvoIconPixmap(size).toImage();
        QCOMPARE(baked, drawn.convertToFormat(baked.format()));
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(baked.format()), baked);
    }
}

void KelvoIconTest::eachSizeShowsTilesAndTheLitLine_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("digits");
    QTest::newRow("16") << 16 << false;
    QTest::newRow("32") << 32 << true;
    QTest::newRow("48") << 48 << true;
}

void KelvoIconTest::eachSizeShowsTilesAndTheLitLine() {
    QFETCH(int, size);
    QFETCH(bool, digits);
    const QImage image = kelvo::KelvoIconPixmap(size).toImage();
    const int unit = size / 16;
    // The top left pixel of the tile in row r (0: the top row, 7 8 9) and column c.
    const auto tileCorner = [&](int row, int column) {
        return image.pixelColor(unit + column * 5 * unit, unit + row * 5 * unit);
    };
    QCOMPARE(image.pixelColor(0, 0), QColor(0x00, 0x00, 0x80));
    QCOMPARE(tileCorner(0, 0), QColor(0xFF, 0xFF, 0x80));
    QCOMPARE(tileCorner(1, 0), QColor(0xFF, 0xFF, 0x80));
    QCOMPARE(tileCorner(2, 0), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(tileCorner(1, 1), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(tileCorner(0, 2), QColor(0xFF, 0x00, 0x00));
    // Ground between the tiles keeps them apart on every size.
    QCOMPARE(image.pixelColor(5 * unit, 5 * unit), QColor(0x00, 0x00, 0x80));

    QSet<QRgb> colours;
    for (int y = unit; y < 5 * unit; ++y) {
        for (int x = unit; x < 5 * unit; ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    QCOMPARE(colours.size() > 1, digits);
}

QTEST_MAIN(KelvoIconTest)
#include "icon_test.moc"
