// The help viewer on small help files of its own: errors, one window per owner and file, links,
// pages past the format's bounds and pictures from outside the program folder, which are never
// even opened.
#include "platform/help/help.h"

#include "platform/files/files.h"
#include "testsupport/file_faults.h"
#include "testsupport/watchdog.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>

#include <memory>

#ifndef _WIN32
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Finds the viewers from outside, by their object name among the application's top-level windows.
// Hidden windows are left out, so a viewer counts as gone once it is closed, whether or not it is
// deleted yet.
QList<QWidget*> Viewers() {
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(platform::kHelpViewerName) &&
            window->isVisible()) {
            found.append(window);
        }
    }
    return found;
}

// Looks for the text pane by its object name anywhere below the viewer, so the tests need nothing
// of the viewer's own class.
QTextBrowser* Text(QWidget* viewer) {
    return viewer->findChild<QTextBrowser*>(platform::kHelpTextName);
}

QByteArray Repeat(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

// A picture inside the program folder is green, one outside it red, so the pane shows which.
const QColor kInside(0x00, 0xC0, 0x00);
const QColor kOutside(0xFF, 0x00, 0x00);

// One byte per pixel and a single colour, index 0, so even 5000 by 5000 pixels take 25 MB here and
// pack into a small file. That lets a test make a picture that is huge in pixels without a huge
// file.
QByteArray Png(int width, int height, const QColor& colour = kInside) {
    QImage picture(width, height, QImage::Format_Indexed8);
    picture.setColorTable({colour.rgb()});
    picture.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A document may hold a picture as a QPixmap or as a QImage. Anything else comes back as a null
// image, which the callers' checks do not accept.
QImage AsImage(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QPixmap) {
        return resource.value<QPixmap>().toImage();
    }
    return resource.value<QImage>();
}

// The names under which the document's pictures stand, in the page's order.
QStringList PictureNames(const QTextDocument* document) {
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A picture is a fragment whose character format is an image format. Qt joins neighbouring
        // fragments of one format, so the same picture twice in a row would give one name; the
        // sources on a test page therefore have to differ.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                names.append(format.toImageFormat().name());
            }
        }
    }
    return names;
}

// The pictures the document shows, as the layout is handed them.
QList<QImage> ShownPictures(QTextDocument* document) {
    QList<QImage> pictures;
    for (const QString& name : PictureNames(document)) {
        // Asks by the name in the document, the way the layout does, so a picture not loaded yet
        // is loaded through the viewer at this point.
        pictures.append(AsImage(document->resource(QTextDocument::ImageResource, QUrl(name))));
    }
    return pictures;
}

#ifndef _WIN32
// Counts the times one file (the one a link leads to) is opened, by anyone, from now on.
class OpenWatch {
public:
    // Non-blocking, so that reading an empty queue returns at once instead of waiting for an
    // event. With an empty path no watch is set and the count stays at 0.
    explicit OpenWatch(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 && !path.isEmpty()) {
            // The watch follows symbolic links and belongs to the file rather than to its name:
            // watching other/pic.png also notes an open through program/out.png. Looking at a
            // file's attributes is no open and is not counted.
            watch_ = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
        }
    }
    ~OpenWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return watch_ >= 0; }

    // Empties the queue and returns the total since the watch was set, so it can be called again
    // later and still covers the time before.
    int Opens() {
        // The bytes are read as inotify_event below and need its alignment.
        alignas(inotify_event) char buffer[4096];
        ssize_t n = 0;
        // One read may bring several events. The loop ends when the queue is empty, or at once
        // when there is no descriptor, as read then returns -1.
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens_ += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                // Events vary in size: the fixed part is followed by len bytes of name, and the
                // next event starts behind them.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_;
    int watch_ = -1;
    int opens_ = 0;
};
#endif

// Receives the web links the viewer hands to the desktop instead of following them itself.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, as text, so renaming it here
    // means renaming it there; the compiler would not notice.
    void Open(const QUrl& url) { urls.append(url); }
};

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after every row of data. A
// slot ending in _data supplies the rows for the slot of the same name without the ending, so the
// two have to be renamed together.
class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unreadableFileIsReportedInTheViewer_data();
    void unreadableFileIsReportedInTheViewer();
    void specialFileInPlaceOfTheHelpFileIsNeverOpened();
    void captionIsTheDocumentTitle();
    void oneViewerPerOwnerAndFile();
    void viewerClosesWithItsOwner();
    void viewerStaysUsableWhileItsOwnerIsDisabled();
    void internalLinkScrollsToItsPlace();
    void webLinksGoToTheDesktopOtherLinksNowhere_data();
    void webLinksGoToTheDesktopOtherLinksNowhere();
    void pagePastTheBoundsIsRefusedWithANotice_data();
    void pagePastTheBoundsIsRefusedWithANotice();
    void picturesComeOnlyFromTheProgramFolder_data();
    void picturesComeOnlyFromTheProgramFolder();
    void specialFileInPlaceOfAPictureIsNeverOpened();

private:
    QString WriteFile(const QString& name, const QByteArray& html);

    // A new folder for each run, so files and links left by one row cannot be met by the next.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QWidget> owner_;
};

void HelpViewerTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    owner_ = std::make_unique<QWidget>();
    // The owner is shown because some tests check that it is still visible after a page was
    // refused.
    owner_->show();
}

// The order matters: the owner goes first and takes its viewers with it, then any viewer still
// standing, such as one a failed test left behind, and the folder last, when no viewer is left to
// read from it.
void HelpViewerTest::cleanup() {
    owner_.reset();
    qDeleteAll(Viewers());
    dir_.reset();
}

// Replaces a file that already has the name. The file is closed on return, so the viewer finds all
// of it. The path comes back even if the file could not be opened.
QString HelpViewerTest::WriteFile(const QString& name, const QByteArray& html) {
    const QString path = dir_->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(html);
    }
    return path;
}

void HelpViewerTest::unreadableFileIsReportedInTheViewer_data() {
    QTest::addColumn<QString>("name");
    // What stands where the help file should be: nothing, the word "folder" or "big", or, with a
    // leading slash, the target of a link to put there.
    QTest::addColumn<QString>("inItsPlace");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "KELVO.HLP"
                             << ""
                             << "見つかりません";
    QTest::newRow("a folder") << "KELVO.HLP"
                              << "folder"
                              << "フォルダー";
    QTest::newRow("no name") << ""
                             << ""
                             << "ファイル名がありません";
#ifndef _WIN32
    // This one read until the memory ran out.
    QTest::newRow("a link to an endless device") << "KELVO.HLP"
                                                 << "/dev/zero"
                                                 << "通常のファイルではありません";
#endif
    QTest::newRow("past the file bound") << "KELVO.HLP"
                                         << "big"
                                         << "大きすぎます";
}

void HelpViewerTest::unreadableFileIsReportedInTheViewer() {
    QFETCH(QString, name);
    QFETCH(QString, inItsPlace);
    QFETCH(QString, reason);
    // An empty name has to stay an empty path. Joined to the folder it would name the folder
    // itself, and the row would test a different error.
    const QString path = name.isEmpty() ? QString() : dir_->filePath(name);
    if (inItsPlace == QLatin1String("folder")) {
        QVERIFY(QDir(dir_->path()).mkdir(name));
    } else if (inItsPlace == QLatin1String("big")) {
        QFile big(WriteFile(name, "<p>a</p>"));
        // The file starts as a good page and is then stretched to one byte past the bound, so its
        // size is the one thing wrong with it.
        QVERIFY(big.resize(platform::kMaxHelpFileBytes + 1));
    } else if (inItsPlace.startsWith('/')) {
        QVERIFY(QFile::link(inItsPlace, path));
    }

    {
        // The braces end the watchdog right after ShowHelp, so it covers the call that might hang
        // and none of the checks below.
        const testsupport::Watchdog watchdog("opening the help file", 20);
        platform::ShowHelp(owner_.get(), path);
    }

    const QList<QWidget*> viewers = Viewers();
    QCOMPARE(viewers.size(), 1);
    const QString shown = Text(viewers.front())->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("開けませんでした")), qPrintable(shown));
    // In the row without a name this looks for an empty pair of quotes, so the notice has to keep
    // its form even then.
    QVERIFY2(shown.contains(QStringLiteral("「%1」").arg(name)), qPrintable(shown));
    QVERIFY2(shown.contains(reason), qPrintable(shown));
    QVERIFY(owner_->isVisible());
}

// Owner and path stay the same for all kinds and no viewer is deleted in between, so one viewer
// has to take in each new state of the file and show the reason that fits it.
void HelpViewerTest::specialFileInPlaceOfTheHelpFileIsNeverOpened() {
    const QString path = dir_->filePath("KELVO.HLP");
    testsupport::ForEachSpecialFile(
        path, [&](testsupport::SpecialKind kind, bool throughLink, const QString& node) {
            const QString what = QString::fromLatin1(testsupport::KindName(kind)) +
                                 (throughLink ? " by a link" : "");
            {
                const testsupport::Watchdog watchdog("opening " + what.toStdString(), 20);
                platform::ShowHelp(owner_.get(), path);
            }
            QCOMPARE(Viewers().size(), 1);
            const QString shown = Text(Viewers().front())->toPlainText();
            // A folder has a reason of its own; the other kinds share the one for a file that is
            // not an ordinary file.
            const QString reason = kind == testsupport::SpecialKind::Folder
                                       ? QStringLiteral("フォルダー")
                                       : QStringLiteral("通常のファイルではありません");
            QVERIFY2(shown.contains(QStringLiteral("「KELVO.HLP」を開けませんでした")) &&
                         shown.contains(reason),
                     qPrintable(what + ": " + shown));
            // Looks at the file after the viewer has run: a refusal proves something only if the
            // special file was really in place.
            QVERIFY2(testsupport::IsSpecialFile(kind, node), qPrintable(what));
        });
}

void HelpViewerTest::captionIsTheDocumentTitle() {
    const QString path =
        WriteFile("T.HLP", "<html><head><title>遊び方</title></head><body>本文</body></html>");
    platform::ShowHelp(owner_.get(), path);
    QCOMPARE(Viewers().size(), 1);
    QCOMPARE(Viewers().front()->windowTitle(), QStringLiteral("遊び方"));
    QVERIFY(Text(Viewers().front())->toPlainText().contains(QStringLiteral("本文")));
}

// Owner and file together pick the viewer. The same pair twice leaves one window, another file
// makes two, and another owner with the first file makes three.
void HelpViewerTest::oneViewerPerOwnerAndFile() {
    const QString first = WriteFile("A.HLP", "<p>a</p>");
    const QString second = WriteFile("B.HLP", "<p>b</p>");
    // Ends with this function and takes its viewer along before cleanup runs.
    QWidget otherOwner;

    platform::ShowHelp(owner_.get(), first);
    platform::ShowHelp(owner_.get(), first);
    QCOMPARE(Viewers().size(), 1);

    platform::ShowHelp(owner_.get(), second);
    QCOMPARE(Viewers().size(), 2);
    platform::ShowHelp(&otherOwner, first);
    QCOMPARE(Viewers().size(), 3);
}

void HelpViewerTest::viewerClosesWithItsOwner() {
    platform::ShowHelp(owner_.get(), WriteFile("A.HLP", "<p>a</p>"));
    QCOMPARE(Viewers().size(), 1);
    owner_.reset();
    // No event loop runs between the reset and this check, so the viewer has to be gone at once
    // and not by a delete put off until later.
    QCOMPARE(Viewers().size(), 0);
}

// Qt passes the disabled state of a widget on to its children. The viewer belongs to the owner and
// yet has to stay enabled, so that the help can be read while the owner takes no input.
void HelpViewerTest::viewerStaysUsableWhileItsOwnerIsDisabled() {
    platform::ShowHelp(owner_.get(), WriteFile("A.HLP", "<p>a</p>"));
    owner_->setEnabled(false);
    QVERIFY(Viewers().front()->isEnabled());
}

void HelpViewerTest::internalLinkScrollsToItsPlace() {
    QByteArray html = "<p><a href=\"#end\">to the end</a></p>";
    // Enough lines to push the target well below the visible part; on a short page the link would
    // have nothing to scroll.
    for (int i = 0; i < 300; ++i) {
        html += "<p>line</p>";
    }
    html += "<p><a name=\"end\"></a>the end</p>";
    platform::ShowHelp(owner_.get(), WriteFile("LONG.HLP", html));
    QTextBrowser* text = Text(Viewers().front());
    QCOMPARE(text->verticalScrollBar()->value(), 0);

    // Tab moves to the first link and Return follows it, so the test does not depend on where the
    // link is drawn.
    QTest::keyClick(text, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(text->verticalScrollBar()->value() > 0);

    // Showing the same file again keeps the viewer, which is why text may still be used below, and
    // brings the page back to its top.
    platform::ShowHelp(owner_.get(), dir_->filePath("LONG.HLP"));
    QCOMPARE(Viewers().size(), 1);
    QCOMPARE(text->verticalScrollBar()->value(), 0);
}

void HelpViewerTest::webLinksGoToTheDesktopOtherLinksNowhere_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("toDesktop");
    QTest::newRow("web page") << "https://example.org/" << true;
    // The test writes this file beside the page, so the link stays without effect although its
    // target exists.
    QTest::newRow("another help file") << "OTHER.HLP" << false;
    QTest::newRow("a program") << "file:///bin/sh" << false;
    QTest::newRow("mail") << "mailto:someone@example.org" << false;
}

void HelpViewerTest::webLinksGoToTheDesktopOtherLinksNowhere() {
    QFETCH(QString, href);
    QFETCH(bool, toDesktop);
    LinkCatcher catcher;
    // Takes over all three schemes, so that a link handed over by mistake is seen in the catcher
    // and starts no program on the machine running the test.
    for (const char* scheme : {"https", "file", "mailto"}) {
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    }
    WriteFile("OTHER.HLP", "<p>other page</p>");
    const QString path =
        WriteFile("LINKS.HLP", QStringLiteral("<p><a href=\"%1\">link</a></p>").arg(href).toUtf8());
    platform::ShowHelp(owner_.get(), path);
    QTextBrowser* text = Text(Viewers().front());
    QSignalSpy clicked(text, &QTextBrowser::anchorClicked);

    QTest::keyClick(text, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Return);

    // The handlers are taken back before the checks. A failed check returns from the function, and
    // a handler still set would then point at a catcher that is gone.
    for (const char* scheme : {"https", "file", "mailto"}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
    // Shows that the link really was followed. Without this, an empty list of urls could just as
    // well mean that the keys never reached it.
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(catcher.urls, toDesktop ? QList<QUrl>{QUrl(href)} : QList<QUrl>{});
    QCOMPARE(text->toPlainText(), QStringLiteral("link"));
    QCOMPARE(Viewers().size(), 1);
}

void HelpViewerTest::pagePastTheBoundsIsRefusedWithANotice_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("reason");
    // The file's name as the notice gives it, with the line behind it when the fault has one. A
    // page refused for its size has none, so those rows expect the bare name.
    QTest::addColumn<QString>("place");
    const QByteArray cell = "<table><tr><td>";
    const QByteArray cellEnd = "</td></tr></table>";
    // Each of these kept the viewer laying out for minutes, or overflowed its stack.
    QTest::newRow("20 nested tables")
        << Repeat(cell, 20) + "x" + Repeat(cellEnd, 20) << "表の中の表に、さらに表があります"
        << "KELVO.HLP（1行目）";
    QTest::newRow("3000 nested tables")
        << "<p>\n" + Repeat(cell, 3000) << "表の中の表に、さらに表があります"
        << "KELVO.HLP（2行目）";
    QTest::newRow("100000 divisions") << Repeat("<div>", 100000) << "ページが大きすぎます"
                                      << "KELVO.HLP";
    QTest::newRow("50000 quotes") << Repeat("<blockquote>", 50000) << "ページが大きすぎます"
                                  << "KELVO.HLP";
    // 200000 bytes, so the page fits and the first tag is what gets refused. The 100000 above make
    // 500000 bytes and fail on the size instead.
    QTest::newRow("40000 divisions") << Repeat("<div>", 40000) << "ヘルプでは使えないタグ <div>"
                                     << "KELVO.HLP（1行目）";
    // About 160000 bytes, with no item inside another, so neither the size nor the nesting is at
    // fault but the number of tags: 20001 where 4000 are allowed.
    QTest::newRow("one list of 20000 items")
        << "<ul>" + Repeat("<li>item", 20000) << "タグが多すぎます"
        << "KELVO.HLP（1行目）";
    QTest::newRow("one paragraph of 20000 styles")
        << "<p>" + Repeat("<b>x</b><i>y</i>", 10000) << "タグが多すぎます"
        << "KELVO.HLP（1行目）";
}

void HelpViewerTest::pagePastTheBoundsIsRefusedWithANotice() {
    QFETCH(QByteArray, html);
    QFETCH(QString, reason);
    QFETCH(QString, place);
    {
        const testsupport::Watchdog watchdog("laying out a hostile page", 20);
        platform::ShowHelp(owner_.get(), WriteFile("KELVO.HLP", html));
    }

    const QList<QWidget*> viewers = Viewers();
    QCOMPARE(viewers.size(), 1);
    // The caption falls back to the general word for help, as a refused page supplies no title.
    QCOMPARE(viewers.front()->windowTitle(), QStringLiteral("ヘルプ"));
    const QString shown = Text(viewers.front())->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("「KELVO.HLP」を表示できませんでした")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("理由: ") + reason), qPrintable(shown));
    // The line break behind the place proves that nothing follows it. Without it, the bare name
    // expected for a page that is too large would also match a notice that gives a line.
    QVERIFY2(shown.contains(place + QLatin1Char('\n')), qPrintable(shown));
    QVERIFY(owner_->isVisible());
    QVERIFY(owner_->isEnabled());
}

void HelpViewerTest::picturesComeOnlyFromTheProgramFolder_data() {
    // In these rows "@" stands for the test's own folder and "@program/" for the folder of the
    // help page, as their real paths are known only once the test runs.
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<bool>("shown");
    // The file outside the folder that must never be opened, if any.
    QTest::addColumn<QString>("watched");
    // Makes the program folder the current one while the page is shown. A bare name like fifo.png
    // then also leads to the file from the working directory, a second way by which it could be
    // opened.
    QTest::addColumn<bool>("startedInTheFolder");
    const QString outside = QStringLiteral("@other/pic.png");
    QTest::newRow("beside the page") << QStringList{"pic.png"} << true << "" << false;
    QTest::newRow("in a folder beside the page")
        << QStringList{"pics/pic.png"} << true << "" << false;
    QTest::newRow("absolute path outside") << QStringList{outside} << false << outside << false;
    QTest::newRow("file address outside")
        << QStringList{"file://" + outside} << false << outside << false;
    QTest::newRow("parent folder") << QStringList{"../other/pic.png"} << false << outside << false;
#ifndef _WIN32
    // Links, devices and FIFOs of the file system; what Windows calls a link is a file of its own.
    QTest::newRow("link out of the folder") << QStringList{"out.png"} << false << outside << false;
    QTest::newRow("an endless device") << QStringList{"/dev/zero"} << false << "/dev/zero" << false;
    QTest::newRow("link to an endless device")
        << QStringList{"zero.png"} << false << "/dev/zero" << false;
    // These two held the viewer in an open for ever.
    QTest::newRow("FIFO outside") << QStringList{"@other/fifo"} << false << "@other/fifo" << false;
    QTest::newRow("FIFO by its own name, started in the folder")
        << QStringList{"fifo.png"} << false << "@program/fifo.png" << true;
#endif
    // A good picture made too long afterwards, whereas the next row has a small file with too many
    // pixels, so the two bounds are tested apart.
    QTest::newRow("past the file bound") << QStringList{"big.png"} << false << "" << false;
    QTest::newRow("past the pixel bound") << QStringList{"wide.png"} << false << "" << false;
    // These once took over 800 MB between them.
    QStringList huge;
    for (int i = 0; i < 8; ++i) {
        huge << QStringLiteral("huge%1.png").arg(i);
    }
    QTest::newRow("eight pictures far past the pixel bound") << huge << false << "" << false;
}

void HelpViewerTest::picturesComeOnlyFromTheProgramFolder() {
    QFETCH(QStringList, sources);
    QFETCH(bool, shown);
    QFETCH(QString, watched);
    QFETCH(bool, startedInTheFolder);
    // The program folder and the other one lie side by side, so "../other/pic.png" on the page
    // really leads to an existing picture outside.
    QDir root(dir_->path());
    QVERIFY(root.mkpath("program/pics") && root.mkpath("other"));
    const QString program = root.filePath("program");
    for (const auto& [path, colour] :
         {std::pair{program + "/pic.png", kInside}, std::pair{program + "/pics/pic.png", kInside},
          std::pair{root.filePath("other/pic.png"), kOutside}}) {
        QFile file(path);
        const QByteArray picture = Png(8, 8, colour);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
    }
#ifndef _WIN32
    QVERIFY(QFile::link(root.filePath("other/pic.png"), program + "/out.png"));
    QVERIFY(QFile::link("/dev/zero", program + "/zero.png"));
    // No one ever writes to these two FIFOs, so an ordinary open for reading would wait without
    // end.
    QVERIFY(::mkfifo(QFile::encodeName(root.filePath("other/fifo")).constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(program + "/fifo.png").constData(), 0600) == 0);
#endif
    QFile big(program + "/big.png");
    QVERIFY(big.open(QIODevice::WriteOnly) && big.write(Png(8, 8)) > 0);
    // The file still begins with a complete green picture of 8 by 8, so a reader that ignored the
    // size would show it and fail the test.
    QVERIFY(big.resize(platform::kMaxHelpFileBytes + 1));
    big.close();
    QFile wide(program + "/wide.png");
    QVERIFY(wide.open(QIODevice::WriteOnly) && wide.write(Png(2049, 2049)) > 0);
    wide.close();
    // Made once and written eight times, as packing 25 million pixels takes a while. Unpacked at
    // four bytes a pixel, each would fill 100 MB.
    const QByteArray huge = Png(5000, 5000);
    for (int i = 0; i < 8; ++i) {
        QFile file(program + QStringLiteral("/huge%1.png").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(huge) == huge.size());
    }

    // Takes its argument by value because replace changes it in place. "@other/pic.png" becomes a
    // path in the test's folder, while pic.png or /dev/zero, without the sign, comes through as it
    // is.
    const auto inTheTest = [&](QString path) {
        return path.replace(QLatin1String("@program/"), program + '/')
            .replace('@', root.path() + '/');
    };
    // The text in front of the pictures later shows that the page itself was accepted, even when
    // all its pictures are refused.
    QString html = QStringLiteral("<p>絵: ");
    for (const QString& source : sources) {
        html += QStringLiteral("<img src=\"%1\">").arg(inTheTest(source));
    }
    const QString path = program + "/KELVO.HLP";
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(html.toUtf8());
    page.close();

#ifndef _WIN32
    // Windows has no such watch of its own; there the pictures shown tell what was read.
    OpenWatch watch(inTheTest(watched));
    // A row that names a file needs a working watch, or the count of 0 below would prove nothing.
    // It is set after the files are written, so the test's own opens are not counted.
    QVERIFY(watched.isEmpty() || watch.watching());
#endif
    const QString before = QDir::currentPath();
    if (startedInTheFolder) {
        QVERIFY(QDir::setCurrent(program));
    }
    {
        const testsupport::Watchdog watchdog("showing a page with pictures", 20);
        platform::ShowHelp(owner_.get(), path);
    }
    // Put back before the first check, since a failed one returns early and would leave the later
    // tests in a folder that cleanup removes.
    QDir::setCurrent(before);

    QCOMPARE(Viewers().size(), 1);
    QTextDocument* document = Text(Viewers().front())->document();
    QVERIFY(document->toPlainText().startsWith(QStringLiteral("絵: ")));
    const QStringList names = PictureNames(document);
    // A refused picture keeps its place in the page, so there are as many names as sources in
    // either case.
    QCOMPARE(names.size(), sources.size());
    for (const QString& name : names) {
        // The document must carry the viewer's own names and none of the page's sources, so that
        // Qt has no path to look up by itself.
        QVERIFY2(name.startsWith(QLatin1String("varn-help:")), qPrintable(name));
    }
    qint64 bytes = 0;
    for (const QImage& picture : ShownPictures(document)) {
        QVERIFY(!picture.isNull());
        bytes += picture.sizeInBytes();
        if (shown) {
            QCOMPARE(picture.size(), QSize(8, 8));
            QCOMPARE(picture.pixelColor(4, 4), kInside);
        } else {
            QVERIFY(picture == platform::RefusedHelpPicture());
        }
    }
    QVERIFY2(bytes <= platform::kMaxHelpPagePictureBytes, qPrintable(QString::number(bytes)));
    // The layout reaches for pictures again when it paints.
#ifdef _WIN32
    Viewers().front()->grab();
#else
    // Counted once after loading and again after grab, which paints the window. An open during
    // either one fails the test, and the first count tells which it was.
    QCOMPARE(watch.Opens(), 0);
    Viewers().front()->grab();
    QCOMPARE(watch.Opens(), 0);
#endif
}

void HelpViewerTest::specialFileInPlaceOfAPictureIsNeverOpened() {
    // The page is an ordinary file throughout; what changes from one kind to the next is the thing
    // standing at pic.png beside it.
    const QString path = WriteFile("KELVO.HLP", "<p>絵: <img src=\"pic.png\"></p>");
    testsupport::ForEachSpecialFile(
        dir_->filePath("pic.png"),
        [&](testsupport::SpecialKind kind, bool throughLink, const QString& node) {
            const QString what = QString::fromLatin1(testsupport::KindName(kind)) +
                                 (throughLink ? " by a link" : "");
            {
                const testsupport::Watchdog watchdog("showing " + what.toStdString(), 20);
                platform::ShowHelp(owner_.get(), path);
            }
            QCOMPARE(Viewers().size(), 1);
            QTextDocument* document = Text(Viewers().front())->document();
            QVERIFY2(document->toPlainText().startsWith(QStringLiteral("絵: ")), qPrintable(what));
            const QList<QImage> pictures = ShownPictures(document);
            // The count is checked first, so front is never called on an empty list.
            QVERIFY2(pictures.size() == 1 && pictures.front() == platform::RefusedHelpPicture(),
                     qPrintable(what));
            QVERIFY2(testsupport::IsSpecialFile(kind, node), qPrintable(what));
            // The next kind gets a viewer, and a document, of its own.
            qDeleteAll(Viewers());
        });
}

// Supplies the main function with a QApplication, which the widgets need. The generated code is
// included behind it because the classes with Q_OBJECT are defined in this source file and must be
// known by then.
QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
