// Zindo's pictures: their sizes, their transparent ground, the sixteen colours and the features
// that tell a target, a shooter and the icon's disc apart.
#include "zindo/pictures.h"

#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Every pixel is either fully transparent or one of the sixteen colours, fully opaque.
QString StrayPixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                continue;
            }
            if (std::find(zindo::kPictureColours.begin(), zindo::kPictureColours.end(), pixel) ==
                zindo::kPictureColours.end()) {
                return QStringLiteral("%1,%2 is #%3").arg(x).arg(y).arg(pixel, 8, 16);
            }
        }
    }
    return {};
}

bool Transparent(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) == 0;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void eachPictureIsSixteenColoursOnATransparentGround_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("size");
        QTest::newRow("target") << zindo::TargetPicture().toImage() << 32;
        QTest::newRow("shooter") << zindo::ShooterPicture().toImage() << 32;
        for (const int size : zindo::kIconSizes) {
            QTest::addRow("icon %d", size) << zindo::ZindoIconPixmap(size).toImage() << size;
        }
    }
    void eachPictureIsSixteenColoursOnATransparentGround() {
        QFETCH(QImage, image);
        QFETCH(int, size);
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        const int last = size - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last)}) {
            QVERIFY2(Transparent(image, corner.x(), corner.y()),
                     qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        }
        const QString stray = StrayPixel(image);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
    }

    // A grey panel, lit from the upper left, with a dark slot across its middle.
    void theTargetIsARaisedPanelWithASlot() {
        const QImage target = zindo::TargetPicture().toImage();
        QCOMPARE(target.pixelColor(4, 8), kSilver);
        QCOMPARE(target.pixelColor(27, 24), kSilver);
        QCOMPARE(target.pixelColor(2, 10), kWhite);
        QCOMPARE(target.pixelColor(29, 10), kBlack);
        for (int x = 9; x <= 22; ++x) {
            QCOMPARE(target.pixelColor(x, 15), kBlack);
        }
        QCOMPARE(target.pixelColor(15, 9), kSilver);
        QCOMPARE(target.pixelColor(15, 22), kSilver);
        QVERIFY(Transparent(target, 15, 1));
    }

    // The launcher's black body between a round grey opening and a chequered base.
    void theShooterIsALauncherOverAChequeredBase() {
        const QImage shooter = zindo::ShooterPicture().toImage();
        QCOMPARE(shooter.pixelColor(20, 8), kGrey);
        for (const QPoint rim : {QPoint(20, 3), QPoint(15, 8), QPoint(25, 8), QPoint(20, 13)}) {
            QCOMPARE(shooter.pixelColor(rim), kBlack);
        }
        QCOMPARE(shooter.pixelColor(14, 20), kBlack);
        QVERIFY(Transparent(shooter, 4, 10));
        for (int y = 24; y < 30; ++y) {
            for (int x = 2; x < 30; ++x) {
                const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
                const QColor below = shooter.pixelColor(x, y);
                // The launcher stands on the base and hides a few checks.
                if (below == kBlack) {
                    continue;
                }
                QCOMPARE(below, dark ? kGrey : kWhite);
            }
        }
    }

    // A black face over a grey near edge, wider than tall, at every size.
    void theIconIsABlackDiscSeenAtASlant_data() {
        QTest::addColumn<int>("size");
        for (const int size : zindo::kIconSizes) {
            QTest::addRow("%d", size) << size;
        }
    }
    void theIconIsABlackDiscSeenAtASlant() {
        QFETCH(int, size);
        const QImage icon = zindo::ZindoIconPixmap(size).toImage();
        const auto at = [&](double x, double y) {
            return icon.pixelColor(int(x * size / 32), int(y * size / 32));
        };
        QCOMPARE(at(16, 18), kBlack);
        QCOMPARE(at(4, 15), kBlack);
        QCOMPARE(at(28, 15), kBlack);
        QCOMPARE(at(16, 24), kGrey);
        QVERIFY(Transparent(icon, size / 2, int(4.0 * size / 32)));
        QVERIFY(Transparent(icon, size / 2, int(29.0 * size / 32)));
    }

    // The window shows the pictures as they were drawn while the program was built; drawn now
    // they come out the same to the pixel.
    void theShownPicturesAreTheOnesTheCodeDraws() {
        QCOMPARE(zindo::TargetPicture().toImage().convertToFormat(QImage::Format_ARGB32),
                 zindo::DrawTargetPicture().toImage().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(zindo::ShooterPicture().toImage().convertToFormat(QImage::Format_ARGB32),
                 zindo::DrawShooterPicture().toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void theWindowIconOffersEverySize() {
        const QIcon icon = zindo::ZindoIcon();
        for (const int size : zindo::kIconSizes) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
            QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                     zindo::ZindoIconPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
