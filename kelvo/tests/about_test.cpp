// The about box frmAbout: one box at a time, closing by OK, Enter, Esc and the close box, its
// table.
#include "kelvo/frm_about.h"

#include "platform/forms/forms.h"
#include "testsupport/window_test.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

using platform::forms::TwipsRect;
using testsupport::Find;

// A closed box is hidden at once but destroyed later, so the visibility test keeps a box that
// merely awaits deletion out of the count.
QList<QWidget*> OpenBoxes() {
    QList<QWidget*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmAbout") && window->isVisible()) {
            boxes.append(window);
        }
    }
    return boxes;
}

// The tests call this outside a running event loop, where a deleteLater() would stay pending.
// Naming the DeferredDelete type has those events delivered at once, and nullptr means for all
// receivers.
void FinishDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class KelvoAboutTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void aboutTwiceGivesOneBox();
    void closingDiscardsTheBox_data();
    void closingDiscardsTheBox();
    void windowAsTheTableGivesIt();
    void controlsAtTheirTwipPositions_data();
    void controlsAtTheirTwipPositions();
    void etchedSeparatorLines();
    void textsShowOneLinePerCarriageReturn();
    void linesAreForThePlayer();
    void gameStaysPlayableWhileTheBoxIsOpen();
};

// Qt Test runs this after each test function and after each data row. It deletes a box the test
// left open, and since deleting null does nothing, a test that closed its own box passes through
// as well. The check at the end keeps one test's box from being counted in the next.
void KelvoAboutTest::cleanup() {
    delete kelvo::frmAbout::Current();
    FinishDeletes();
    QVERIFY(OpenBoxes().isEmpty());
}

void KelvoAboutTest::aboutTwiceGivesOneBox() {
    kelvo::frmAbout* first = kelvo::frmAbout::Show();
    kelvo::frmAbout* second = kelvo::frmAbout::Show();
    // The same pointer shows that the second call reused the box, and the count shows that no
    // further one was opened beside it.
    QCOMPARE(second, first);
    QCOMPARE(OpenBoxes().size(), 1);
    QVERIFY(!first->isModal());
}

void KelvoAboutTest::closingDiscardsTheBox_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "KeypadEnter";
    QTest::newRow("click OK") << "click";
    QTest::newRow("close box") << "close";
}

void KelvoAboutTest::closingDiscardsTheBox() {
    QFETCH(QString, how);
    // The QPointer turns null when the box is destroyed, which the check after FinishDeletes()
    // relies on. A raw pointer would be left dangling there.
    QPointer<kelvo::frmAbout> box = kelvo::frmAbout::Show();
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto* ok = Find<QPushButton>(box, "cmdOK");

    // The keys are sent to the box, not to cmdOK, so these rows pass only if the box itself leads
    // Esc and Enter to a close.
    if (how == "Esc") {
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (how == "Enter") {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (how == "KeypadEnter") {
        // Qt gives the keypad's Enter a key code of its own, apart from Key_Return, hence a
        // separate row.
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == "click") {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        box->close();
    }

    // Being off the screen and gone from Current() is checked before the deferred deletes run.
    // Otherwise a Show() in that gap could hand out a box about to be destroyed.
    QVERIFY(OpenBoxes().isEmpty());
    QCOMPARE(kelvo::frmAbout::Current(), nullptr);
    FinishDeletes();
    QVERIFY(box.isNull());
    kelvo::frmAbout* next = kelvo::frmAbout::Show();
    QVERIFY(next != nullptr);
    QCOMPARE(OpenBoxes().size(), 1);
}

void KelvoAboutTest::windowAsTheTableGivesIt() {
    kelvo::frmAbout* box = kelvo::frmAbout::Show();
    QCOMPARE(box->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // A twip is 1/1440 inch, so at 96 dpi 5730 by 4230 twips come to 382 by 282 pixels.
    QCOMPARE(box->size(), platform::forms::TwipsSize(5730, 4230));
    // Equal minimum and maximum sizes are what keep the player from resizing the box.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    const Qt::WindowFlags flags = box->windowFlags();
    // Qt::Tool shares bits with the other window types, so the type is masked out and compared
    // whole instead of being tested as a single flag.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!box->windowIcon().isNull());
    // This pixel lies left of the controls, which start at 240 twips (16 pixels at 96 dpi), so it
    // shows the bare background colour.
    QCOMPARE(box->grab().toImage().pixelColor(4, 60), QColor(0x80, 0x80, 0xFF));

    const QPoint screenCentre = box->screen()->availableGeometry().center();
    // The horizontal and vertical offsets are added together and may reach 40 pixels, which leaves
    // room for the frame and for rounding.
    QVERIFY((box->frameGeometry().center() - screenCentre).manhattanLength() <= 40);
}

void KelvoAboutTest::controlsAtTheirTwipPositions_data() {
    QTest::addColumn<QString>("name");
    // The QRect only carries left, top, width and height in twips; the test converts them to
    // pixels. An empty caption means that the row checks the position alone.
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::newRow("picIcon") << "picIcon" << QRect(240, 120, 540, 540) << "";
    QTest::newRow("lblTitle") << "lblTitle" << QRect(1080, 120, 3975, 435) << "Kelvo（ケルヴォ）";
    QTest::newRow("lblVersion") << "lblVersion" << QRect(3960, 720, 1095, 255) << "Ver 1.46";
    QTest::newRow("lblDescription") << "lblDescription" << QRect(1080, 1080, 3975, 1455) << "";
    QTest::newRow("lblDisclaimer") << "lblDisclaimer" << QRect(240, 2880, 5415, 735) << "";
    QTest::newRow("cmdOK") << "cmdOK" << QRect(2160, 3720, 1335, 375) << "OK";
}

void KelvoAboutTest::controlsAtTheirTwipPositions() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    kelvo::frmAbout* box = kelvo::frmAbout::Show();
    QWidget* control = Find(box, name.toUtf8().constData());
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(),
             TwipsRect(twips.left(), twips.top(), twips.width(), twips.height()));
    if (!caption.isEmpty()) {
        // A row with a caption must name a label or a push button: when the label cast gives null,
        // the button is used without a further check.
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QPushButton*>(control);
        QCOMPARE(label != nullptr ? label->text() : button->text(), caption);
    }
}

void KelvoAboutTest::etchedSeparatorLines() {
    kelvo::frmAbout* box = kelvo::frmAbout::Show();
    auto* grey = Find<platform::forms::Line>(box, "Line1(1)");
    auto* white = Find<platform::forms::Line>(box, "Line1(0)");
    QVERIFY(grey != nullptr && white != nullptr);
    using platform::forms::Twips;
    // The grey line lies 18 twips above the white one, just over a pixel at 96 dpi, and the pair
    // gives the etched look.
    QCOMPARE(grey->ends(), QLine(Twips(120), Twips(2622), Twips(5684), Twips(2622)));
    QCOMPARE(white->ends(), QLine(Twips(120), Twips(2640), Twips(5669), Twips(2640)));

    const QImage image = box->grab().toImage();
    // 2000 twips is well inside both lines, so their ends don't affect the sampled pixels.
    const int x = Twips(2000);
    QCOMPARE(image.pixelColor(x, Twips(2622)), QColor(0x80, 0x80, 0x80));
    QCOMPARE(image.pixelColor(x, Twips(2640)), QColor(0xFF, 0xFF, 0xFF));
    // The row below is white too, so the white line is at least two pixels thick.
    QCOMPARE(image.pixelColor(x, Twips(2640) + 1), QColor(0xFF, 0xFF, 0xFF));
}

void KelvoAboutTest::textsShowOneLinePerCarriageReturn() {
    kelvo::frmAbout* box = kelvo::frmAbout::Show();
    for (const auto& [name, count] : {std::pair{"lblDescription", 5}, {"lblDisclaimer", 4}}) {
        auto* label = Find<QLabel>(box, name);
        // split() keeps empty parts, so the 5 expected for lblDescription includes its two blank
        // lines.
        const QStringList lines = label->text().split('\n');
        QCOMPARE(lines.size(), count);
        QVERIFY(!label->text().contains('\r'));
        // Every line is shown whole: none runs past the label's width or below its bottom.
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        QVERIFY2(count * metrics.lineSpacing() <= room.height(), name);
        for (const QString& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
        }
    }
    const QStringList description = Find<QLabel>(box, "lblDescription")->text().split('\n');
    QCOMPARE(description[0], QStringLiteral("数字並べゲーム"));
    QVERIFY(description[1].isEmpty() && description[3].isEmpty());
    QVERIFY(!description[2].isEmpty() && !description[4].isEmpty());
}

void KelvoAboutTest::linesAreForThePlayer() {
    kelvo::frmAbout* box = kelvo::frmAbout::Show();
    const QString disclaimer = Find<QLabel>(box, "lblDisclaimer")->text();
    const QString text = Find<QLabel>(box, "lblDescription")->text() + '\n' + disclaimer;
    // The freeware notice says under which licence the game is free; no line sends the player
    // to a file of the source tree or to the developers' own lists.
    QVERIFY(disclaimer.startsWith("このソフトは MIT ライセンスのフリーソフトウェアです"));
    // The escaped dot and the \b let ".md" match only as a whole file ending.
    QVERIFY2(!text.contains(QRegularExpression("README|\\.md\\b|課題")), qPrintable(text));
}

void KelvoAboutTest::gameStaysPlayableWhileTheBoxIsOpen() {
    // A plain window with one button takes the place of the game, as only the box's effect on
    // another window matters here.
    QWidget game;
    auto* press = new QPushButton(QStringLiteral("5"), &game);
    int presses = 0;
    connect(press, &QPushButton::clicked, [&presses] { ++presses; });
    game.show();
    kelvo::frmAbout::Show();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(press, Qt::LeftButton);
    // One counted press shows that the click got through, and the box must still be open after it.
    QCOMPARE(presses, 1);
    QCOMPARE(OpenBoxes().size(), 1);
}

VARN_WINDOW_TEST_MAIN(KelvoAboutTest)
#include "about_test.moc"
