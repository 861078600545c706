// Kelvo's help file as the player sees it in the viewer: contents page, rule pictures, links,
// and a help still open when the game ends through its End menu.
#include "platform/help/help.h"
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "platform/core/random.h"
#include "platform/forms/application.h"
#include "platform/help/help_format.h"
#include "testsupport/recording_mci.h"
#include "testsupport/window_test.h"

#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Copies the built help file into the test's program folder, opens it with ShowHelp and examines
// the document inside the viewer's text browser: its text, its tables and its links. The built
// copy is also compared with its source, so what the other tests find holds for the source too.
// One test starts this executable a second time with a flag, and main() then runs a real Form1
// instead of the tests and reports through its exit code.
const QString kHelpName = QStringLiteral("KELVO.HLP");
// The copy the build put beside the program.
const QString kHelpBesideProgram = QStringLiteral(VARN_PROGRAM_DIR "/KELVO.HLP");

// One rule picture: the cells lit in one colour, and the digits they show.
struct Picture {
    // The cells and digits of a picture are filled together, so digits[i] is the digit shown in
    // cells[i].
    QColor colour;
    QList<int> cells;  // cell numbers, in keypad order of the table (7 8 9 / 4 5 6 / 1 2 3)
    QList<int> digits;
};

// The tables of the document that draw the 3 × 3 grid with some cells in a rule's colour.
void CollectPictures(QTextFrame* frame, std::vector<Picture>& pictures) {
    // The three colours stand for the rule groups tested below: lines that add up to 9, lines of
    // three sevens, and patterns of five equal digits.
    static const QSet<QRgb> kRuleColours = {qRgb(0x80, 0x80, 0xFF), qRgb(0xFF, 0x00, 0x00),
                                            qRgb(0x80, 0xFF, 0x80)};
    // Turns a table position into a cell number: row 0, column 2 is cell 9, and row 2, column 0 is
    // cell 1.
    static const int kCellAt[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (QTextFrame* child : frame->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(child);
        if (table != nullptr && table->rows() == 3 && table->columns() == 3) {
            Picture picture;
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    const QColor colour = cell.format().background().color();
                    // A cell without a background of its own gives a colour outside the set and is
                    // skipped, so a plain 3 by 3 table yields no picture.
                    if (!kRuleColours.contains(colour.rgb())) {
                        continue;
                    }
                    // The cursor selects from the start to the end of the cell. Text that is not a
                    // number becomes 0.
                    QTextCursor text = cell.firstCursorPosition();
                    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    picture.colour = colour;
                    picture.cells.append(kCellAt[row][column]);
                    picture.digits.append(text.selectedText().trimmed().toInt());
                }
            }
            if (!picture.cells.isEmpty()) {
                pictures.push_back(picture);
            }
        }
        // A table is a frame too, so the search also goes down into tables and finds grids nested
        // in a layout table. The order of the pictures matters, because the rules test takes the
        // rule's number from it.
        CollectPictures(child, pictures);
    }
}

constexpr char kEndWithHelpFlag[] = "--end-with-the-help-open";

// The copy of this program started by helpOpenAtTheEndGoesWithTheProgram: Kelvo as its program
// runs it, over the help file in folder, with F1 and then Ctrl+E pressed as the player does.
// Exits 0 when no help viewer outlives the event loop.
int EndWithTheHelpOpen(int argc, char** argv) {
    platform::forms::Application app(argc, argv);
    // The exit codes tell the parent what went wrong: 3 for a viewer left over, 4 for running out
    // of time, 5 for no viewer after F1, 6 for a window that never became active. The 30 seconds
    // are shorter than the parent's 60, so a hang still arrives as a code.
    QTimer::singleShot(30000, [] { std::_Exit(4); });
    const QString folder = QString::fromLocal8Bit(argv[2]);
    testsupport::RecordingMci mci;
    kelvo::KelvoMusic music(mci);
    platform::ClockMixedRandom random;
    kelvo::Form1Setup setup;
    setup.dataFolder = folder;
    setup.scoreFolder = folder;
    setup.settings = platform::SettingsStore(folder);
    setup.music = &music;
    setup.random = &random;
    kelvo::Form1* form = kelvo::Form1::Load(setup);
    // With a delay of 0 this runs once exec() has started its loop. Naming the form as context
    // drops the call if the form is gone by then.
    QTimer::singleShot(0, form, [form] {
        form->activateWindow();
        // Menu shortcuts such as F1 and Ctrl+E need an active window.
        if (!QTest::qWaitForWindowActive(form)) {
            std::_Exit(6);
        }
        QTest::keyClick(form, Qt::Key_F1);
        // Without a viewer on screen the check after the loop would pass and prove nothing.
        if (testsupport::TopLevel(QString::fromLatin1(platform::kHelpViewerName)) == nullptr) {
            std::_Exit(5);
        }
        QTest::keyClick(form, Qt::Key_E, Qt::ControlModifier);
    });
    const int code = QApplication::exec();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(platform::kHelpViewerName)) {
            return 3;
        }
    }
    return code;
}

// The pictures list their cells from the top row down, so the left column reads 7, 4, 1 and
// becomes 1, 4, 7 here. Sorting a copy leaves the picture's own cells in step with its digits.
QList<int> Sorted(QList<int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

}  // namespace

class KelvoHelpTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyBesideTheProgramIsCurrent();
    void opensOnTheContentsPage();
    void viewerShowsThePageAsWritten();
    void showsEachOfTheEighteenRules();
    void everyLinkInsideTheDocumentHasItsPlace();
    void missingHelpFileIsReportedByTheViewer();
    void helpOpenAtTheEndGoesWithTheProgram();

private:
    QWidget* OpenHelp();

    // A plain widget in the role of the game window: ShowHelp gets it as the window that asks for
    // help.
    std::unique_ptr<QWidget> game_;
};

void KelvoHelpTest::init() {
    InitWindowTest();
    game_ = std::make_unique<QWidget>();
    game_->show();
}

void KelvoHelpTest::cleanup() {
    game_.reset();
    CleanupWindowTest();
}

// Asks for the file in the program folder whether or not a test has put it there. The result is
// null if no viewer appeared, so callers check it before use.
QWidget* KelvoHelpTest::OpenHelp() {
    const QString path = programFile(kHelpName);
    platform::ShowHelp(game_.get(), path);
    return testsupport::TopLevel(QString::fromLatin1(platform::kHelpViewerName));
}

void KelvoHelpTest::copyBesideTheProgramIsCurrent() {
    QFile copy(kHelpBesideProgram);
    QFile source(QStringLiteral(KELVO_HELP_SOURCE));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == source.readAll());
}

void KelvoHelpTest::opensOnTheContentsPage() {
    // QFile::copy doesn't overwrite, so this also fails if the folder already held a help file.
    QVERIFY(QFile::copy(kHelpBesideProgram, programFile(kHelpName)));
    QWidget* viewer = OpenHelp();
    QVERIFY(viewer != nullptr);
    auto* text = viewer->findChild<QTextBrowser*>(platform::kHelpTextName);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Kelvo（ケルヴォ） ヘルプ"));
    QVERIFY(text->toPlainText().trimmed().startsWith(QStringLiteral("Kelvo（ケルヴォ） ヘルプ")));
    QVERIFY(text->toPlainText().contains(QStringLiteral("目次")));
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QVERIFY(viewer->width() >= 600);
}

void KelvoHelpTest::viewerShowsThePageAsWritten() {
    QFile source(QStringLiteral(KELVO_HELP_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const platform::HelpPage page =
        platform::CheckHelpPage(std::string_view(bytes.constData(), bytes.size()));
    // The page must pass the help format's own check first; if it doesn't, the message names the
    // fault.
    QVERIFY2(page.check.ok(), platform::HelpFaultText(page.check).c_str());
    QTextDocument asWritten;
    asWritten.setHtml(QString::fromUtf8(bytes));

    QVERIFY(QFile::copy(kHelpBesideProgram, programFile(kHelpName)));
    QWidget* viewer = OpenHelp();
    QVERIFY(viewer != nullptr);
    const QTextDocument* shown =
        viewer->findChild<QTextBrowser*>(platform::kHelpTextName)->document();
    // Both sides have been through Qt's HTML reader and writer, so this compares the documents as
    // Qt understood them, and markup that merely looks different doesn't matter.
    QCOMPARE(shown->toHtml(), asWritten.toHtml());
}

void KelvoHelpTest::showsEachOfTheEighteenRules() {
    QVERIFY(QFile::copy(kHelpBesideProgram, programFile(kHelpName)));
    QWidget* viewer = OpenHelp();
    QVERIFY(viewer != nullptr);
    std::vector<Picture> pictures;
    CollectPictures(
        viewer->findChild<QTextBrowser*>(platform::kHelpTextName)->document()->rootFrame(),
        pictures);

    // Three rows, three columns and two diagonals. Rules 1 to 8 use them in this order and rules 9
    // to 16 use them again, so rule 9, with i at 8, takes lines[0].
    const QList<QList<int>> lines = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7},
                                     {2, 5, 8}, {3, 6, 9}, {3, 5, 7}, {1, 5, 9}};
    // A wrong count returns here, before the loop indexes up to pictures[17].
    QCOMPARE(pictures.size(), std::size_t{18});
    for (int i = 0; i < 18; ++i) {
        const Picture& picture = pictures[i];
        const int rule = i + 1;
        const QList<int>& digits = picture.digits;
        if (rule <= 8) {
            QCOMPARE(picture.colour, QColor(0x80, 0x80, 0xFF));
            // Checked before the digits are added: three matching cells mean that there are three
            // digits to read.
            QCOMPARE(Sorted(picture.cells), lines[i]);
            QCOMPARE(digits[0] + digits[1] + digits[2], 9);
        } else if (rule <= 16) {
            QCOMPARE(picture.colour, QColor(0xFF, 0x00, 0x00));
            QCOMPARE(Sorted(picture.cells), lines[i - 8]);
            QCOMPARE(digits, QList<int>({7, 7, 7}));
        } else {
            QCOMPARE(picture.colour, QColor(0x80, 0xFF, 0x80));
            // Rule 17 lights the corners and the middle, rule 18 the middle and its four
            // neighbours. Any digit will do, as long as all five are the same.
            QCOMPARE(Sorted(picture.cells),
                     rule == 17 ? QList<int>({1, 3, 5, 7, 9}) : QList<int>({2, 4, 5, 6, 8}));
            QCOMPARE(digits.count(digits.front()), 5);
        }
    }
}

void KelvoHelpTest::everyLinkInsideTheDocumentHasItsPlace() {
    QVERIFY(QFile::copy(kHelpBesideProgram, programFile(kHelpName)));
    QWidget* viewer = OpenHelp();
    QVERIFY(viewer != nullptr);
    const QTextDocument* document =
        viewer->findChild<QTextBrowser*>(platform::kHelpTextName)->document();
    QSet<QString> places;
    QStringList targets;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Places and link targets are all collected before they are compared, since a link in
            // the contents points to a place further down.
            for (const QString& name : format.anchorNames()) {
                places.insert(name);
            }
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                targets.append(format.anchorHref());
            }
        }
    }
    QVERIFY(targets.size() > 10);
    for (const QString& target : targets) {
        // A target must be # and a name found in the page: #a needs the place a. A link to another
        // file or to the web fails as well.
        QVERIFY2(target.startsWith('#') && places.contains(target.mid(1)), qPrintable(target));
    }
}

// The file is left out on purpose. The viewer must still open and carry the message, and the game
// window must stay usable.
void KelvoHelpTest::missingHelpFileIsReportedByTheViewer() {
    QWidget* viewer = OpenHelp();
    QVERIFY(viewer != nullptr);
    const QString shown = viewer->findChild<QTextBrowser*>(platform::kHelpTextName)->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("「KELVO.HLP」を開けませんでした")), qPrintable(shown));
    QVERIFY(game_->isVisible());
    QVERIFY(game_->isEnabled());
}

// In the sanitizer build a viewer left standing at the end once kept the fonts of its page past
// the application object, and the leak check failed the program's exit.
void KelvoHelpTest::helpOpenAtTheEndGoesWithTheProgram() {
    QVERIFY(QFile::copy(kHelpBesideProgram, programFile(kHelpName)));
    QProcess copy;
    // Error output joins the normal output, so what a sanitizer writes there reaches the failure
    // message.
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QString::fromLatin1(kEndWithHelpFlag), programFolder()});
    QVERIFY(copy.waitForFinished(60000));
    const QByteArray output = copy.readAll();
    // A crash has no meaningful exit code, so the way the process ended is checked first. The
    // message keeps the last 4000 bytes of the output, where the end of the run stands.
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
             qPrintable(QStringLiteral("exit %1\n").arg(copy.exitCode()) + output.right(4000)));
}

int main(int argc, char** argv) {
    // Decided before any test is set up, because the second process builds its own application
    // object and Qt allows only one at a time. Three arguments guarantee that argv[2], the folder,
    // is there.
    if (argc == 3 && std::strcmp(argv[1], kEndWithHelpFlag) == 0) {
        return EndWithTheHelpOpen(argc, argv);
    }
    return testsupport::RunWindowTests(argc, argv,
                                       [] { return static_cast<QObject*>(new KelvoHelpTest); });
}
#include "help_test.moc"
