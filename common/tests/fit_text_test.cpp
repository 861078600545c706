// Fitting one line of text to its label: smaller fonts first, a cut end only at the floor.
#include "common/fit_text.h"

#include "platform/forms/forms.h"

#include <QFontMetrics>
#include <QTest>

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

private:
    std::unique_ptr<QWidget> form_;
    forms::Label* label_ = nullptr;
};

QTEST_MAIN(FitTextTest)
#include "fit_text_test.moc"
