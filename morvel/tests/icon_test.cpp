// The program icon: every size drawn on its own pixels, its tiles in the band colours on seams.
#include "morvel/icon.h"
#include "morvel/model/morvel_game.h"
#include "platform/forms/forms.h"

#include <QImage>
#include <QTest>

namespace {

QColor BandColour(int band) {
    return platform::forms::RgbColour(morvel::kBands[band].colour);
}

}  // namespace

class MorvelIconTest : public QObject {
    Q_OBJECT

private slots:
    void iconOffersEverySize();
    void eachSizeShowsTheBoardWithOneColumnOutOfPlace_data();
    void eachSizeShowsTheBoardWithOneColumnOutOfPlace();
};

void MorvelIconTest::iconOffersEverySize() {
    const QIcon icon = morvel::MorvelIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : morvel::kIconSizes) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }
}

void MorvelIconTest::eachSizeShowsTheBoardWithOneColumnOutOfPlace_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("seam");
    QTest::newRow("16") << 16 << 2 << 1;
    QTest::newRow("32") << 32 << 5 << 1;
    QTest::newRow("48") << 48 << 7 << 2;
}

void MorvelIconTest::eachSizeShowsTheBoardWithOneColumnOutOfPlace() {
    QFETCH(int, size);
    QFETCH(int, tile);
    QFETCH(int, seam);
    const QImage image = morvel::MorvelIconPixmap(size).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    const QColor dark(0, 0, 0);
    QCOMPARE(image.pixelColor(0, 0), dark);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int left = seam + column * (tile + seam);
            const int top = seam + row * (tile + seam);
            // Row r wears band r's colour, but for the middle column, one place down.
            const QColor expected = BandColour(column == 2 ? (row + 4) % 5 : row);
            const QString where = QStringLiteral("row %1 column %2").arg(row).arg(column);
            QVERIFY2(image.pixelColor(left, top) == expected, qPrintable(where));
            QVERIFY2(image.pixelColor(left + tile - 1, top + tile - 1) == expected,
                     qPrintable(where));
            // The seam after each tile keeps it apart from the next on every size.
            QVERIFY2(image.pixelColor(left + tile, top + tile) == dark, qPrintable(where));
        }
    }
}

QTEST_MAIN(MorvelIconTest)
#include "icon_test.moc"
