// Fitting one line of text to its label: smaller fonts first, a cut end only at the floor.
#include "common/fit_text.h"

#include "platform/forms/forms.h"

#include <QFontMetrics>
#include <QTest>

#include <algorithm>
#include <memory>

namespace forms = platform::forms;

class FitTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::InstallFontSubstitutes(); }

    void init() {
        form_ = std::make_unique<QWidget>();
        const forms::Control row{.name = "Label1",
                                 .width = 1335,
                                 .height = 255,
                                 .font = {forms::kPGothic, 11.25},
                                 .align = forms::Align::Right,
                                 .singleLine = true};
        label_ = forms::BuildControls(form_.get(), {&row, 1}).label("Label1");
    }

    void fits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << "ABC" << false << false;
        QTest::newRow("twelve letters") << "ABCDEFGHIJKL" << true << false;
        QTest::newRow("far too long") << QString(40, u'W') << true << true;
    }
    void fits() {
        QFETCH(QString, text);
        QFETCH(bool, smaller);
        QFETCH(bool, cut);
        scorekeep::FitText(label_, text);
        const double points = label_->font().pointSizeF();
        QCOMPARE(points < 11.25, smaller);
        QVERIFY(points >= scorekeep::kFitFloorPoints);
        QVERIFY(QFontMetrics(label_->font()).horizontalAdvance(label_->text()) <=
                label_->contentsRect().width());
        if (cut) {
            QCOMPARE(points, scorekeep::kFitFloorPoints);
            QVERIFY(label_->text().endsWith(u'…'));
            QVERIFY(text.startsWith(label_->text().chopped(1)));
            QCOMPARE(label_->toolTip(), text);
        } else {
            QCOMPARE(label_->text(), text);
            QVERIFY(label_->toolTip().isEmpty());
        }
    }

    // A label fitted again starts from the size its table gives, not from the last fitting.
    void refittingStartsOver() {
        scorekeep::FitText(label_, QString(40, u'W'));
        scorekeep::FitText(label_, "ABC");
        QCOMPARE(label_->font().pointSizeF(), 11.25);
        QCOMPARE(label_->text(), QString("ABC"));
        QVERIFY(label_->toolTip().isEmpty());
    }

    // One size for several texts: the widest decides it, and every one of them fits at it.
    void fittingPointsServeTheWidestText_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("all fit") << QStringList{"A", "ABC"} << false;
        QTest::newRow("one too wide") << QStringList{"A", "ABCDEFGHIJKL", "ABC"} << true;
    }
    void fittingPointsServeTheWidestText() {
        QFETCH(QStringList, texts);
        QFETCH(bool, smaller);
        const int room = label_->contentsRect().width();
        const double points = scorekeep::FittingPoints(label_->font(), texts, room);
        QCOMPARE(points < 11.25, smaller);
        // As drawn: the advance, or the ink where a face leans out further.
        const auto drawn = [](const QFont& font, const QString& text) {
            const QFontMetrics metrics(font);
            return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
        };
        QFont font = label_->font();
        font.setPointSizeF(points);
        for (const QString& text : texts) {
            QVERIFY2(drawn(font, text) <= room, qPrintable(text));
        }
        // The widest alone fits no larger: a step up and it would not.
        if (smaller) {
            font.setPointSizeF(points + 0.75);
            QVERIFY(drawn(font, texts[1]) > room);
        }
        // FitText steps the label's font to the same size for the widest text.
        scorekeep::FitText(label_, texts[texts.size() > 2 ? 1 : 0]);
        if (smaller) {
            QCOMPARE(label_->font().pointSizeF(), points);
        }
    }

private:
    std::unique_ptr<QWidget> form_;
    forms::Label* label_ = nullptr;
};

QTEST_MAIN(FitTextTest)
#include "fit_text_test.moc"
