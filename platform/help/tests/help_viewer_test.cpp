// The help viewer on small help files of its own: errors, one window per owner and file, links,
// pages past the format's bounds and pictures from outside the program folder.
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

#include <memory>

namespace {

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

QTextBrowser* Text(QWidget* viewer) {
    return viewer->findChild<QTextBrowser*>(platform::kHelpTextName);
}

QByteArray Repeat(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

QByteArray Png(int width, int height) {
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

bool Shown(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QPixmap) {
        return !resource.value<QPixmap>().isNull();
    }
    return !resource.value<QImage>().isNull();
}

// Receives the web links the viewer hands to the desktop instead of following them itself.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

}  // namespace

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

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QWidget> owner_;
};

void HelpViewerTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    owner_ = std::make_unique<QWidget>();
    owner_->show();
}

void HelpViewerTest::cleanup() {
    owner_.reset();
    qDeleteAll(Viewers());
    dir_.reset();
}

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
    const QString path = name.isEmpty() ? QString() : dir_->filePath(name);
    if (inItsPlace == QLatin1String("folder")) {
        QVERIFY(QDir(dir_->path()).mkdir(name));
    } else if (inItsPlace == QLatin1String("big")) {
        QFile big(WriteFile(name, "<p>a</p>"));
        QVERIFY(big.resize(platform::kMaxHelpFileBytes + 1));
    } else if (inItsPlace.startsWith('/')) {
        QVERIFY(QFile::link(inItsPlace, path));
    }

    {
        const testsupport::Watchdog watchdog("opening the help file", 20);
        platform::ShowHelp(owner_.get(), path);
    }

    const QList<QWidget*> viewers = Viewers();
    QCOMPARE(viewers.size(), 1);
    const QString shown = Text(viewers.front())->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("開けませんでした")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("「%1」").arg(name)), qPrintable(shown));
    QVERIFY2(shown.contains(reason), qPrintable(shown));
    QVERIFY(owner_->isVisible());
}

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
            const QString reason = kind == testsupport::SpecialKind::Folder
                                       ? QStringLiteral("フォルダー")
                                       : QStringLiteral("通常のファイルではありません");
            QVERIFY2(shown.contains(QStringLiteral("「KELVO.HLP」を開けませんでした")) &&
                         shown.contains(reason),
                     qPrintable(what + ": " + shown));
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

void HelpViewerTest::oneViewerPerOwnerAndFile() {
    const QString first = WriteFile("A.HLP", "<p>a</p>");
    const QString second = WriteFile("B.HLP", "<p>b</p>");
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
    QCOMPARE(Viewers().size(), 0);
}

void HelpViewerTest::viewerStaysUsableWhileItsOwnerIsDisabled() {
    platform::ShowHelp(owner_.get(), WriteFile("A.HLP", "<p>a</p>"));
    owner_->setEnabled(false);
    QVERIFY(Viewers().front()->isEnabled());
}

void HelpViewerTest::internalLinkScrollsToItsPlace() {
    QByteArray html = "<p><a href=\"#end\">to the end</a></p>";
    for (int i = 0; i < 300; ++i) {
        html += "<p>line</p>";
    }
    html += "<p><a name=\"end\"></a>the end</p>";
    platform::ShowHelp(owner_.get(), WriteFile("LONG.HLP", html));
    QTextBrowser* text = Text(Viewers().front());
    QCOMPARE(text->verticalScrollBar()->value(), 0);

    QTest::keyClick(text, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(text->verticalScrollBar()->value() > 0);

    platform::ShowHelp(owner_.get(), dir_->filePath("LONG.HLP"));
    QCOMPARE(Viewers().size(), 1);
    QCOMPARE(text->verticalScrollBar()->value(), 0);
}

void HelpViewerTest::webLinksGoToTheDesktopOtherLinksNowhere_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("toDesktop");
    QTest::newRow("web page") << "https://example.org/" << true;
    QTest::newRow("another help file") << "OTHER.HLP" << false;
    QTest::newRow("a program") << "file:///bin/sh" << false;
    QTest::newRow("mail") << "mailto:someone@example.org" << false;
}

void HelpViewerTest::webLinksGoToTheDesktopOtherLinksNowhere() {
    QFETCH(QString, href);
    QFETCH(bool, toDesktop);
    LinkCatcher catcher;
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

    for (const char* scheme : {"https", "file", "mailto"}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(catcher.urls, toDesktop ? QList<QUrl>{QUrl(href)} : QList<QUrl>{});
    QCOMPARE(text->toPlainText(), QStringLiteral("link"));
    QCOMPARE(Viewers().size(), 1);
}

void HelpViewerTest::pagePastTheBoundsIsRefusedWithANotice_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("reason");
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
    QTest::newRow("40000 divisions") << Repeat("<div>", 40000) << "ヘルプでは使えないタグ <div>"
                                     << "KELVO.HLP（1行目）";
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
    QCOMPARE(viewers.front()->windowTitle(), QStringLiteral("ヘルプ"));
    const QString shown = Text(viewers.front())->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("「KELVO.HLP」を表示できませんでした")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("理由: ") + reason), qPrintable(shown));
    QVERIFY2(shown.contains(place + QLatin1Char('\n')), qPrintable(shown));
    QVERIFY(owner_->isVisible());
    QVERIFY(owner_->isEnabled());
}

void HelpViewerTest::picturesComeOnlyFromTheProgramFolder_data() {
    QTest::addColumn<QString>("src");
    QTest::addColumn<bool>("shown");
    QTest::newRow("beside the page") << "pic.png" << true;
    QTest::newRow("in a folder beside the page") << "pics/pic.png" << true;
    QTest::newRow("absolute path outside") << "@other/pic.png" << false;
    QTest::newRow("file address outside") << "file://@other/pic.png" << false;
    QTest::newRow("parent folder") << "../other/pic.png" << false;
    QTest::newRow("link out of the folder") << "out.png" << false;
    QTest::newRow("link to an endless device") << "zero.png" << false;
    QTest::newRow("past the file bound") << "big.png" << false;
    QTest::newRow("past the pixel bound") << "wide.png" << false;
}

void HelpViewerTest::picturesComeOnlyFromTheProgramFolder() {
#ifdef _WIN32
    QSKIP("links to files and devices are Unix matters");
#else
    QFETCH(QString, src);
    QFETCH(bool, shown);
    QDir root(dir_->path());
    QVERIFY(root.mkpath("program/pics") && root.mkpath("other"));
    const QString program = root.filePath("program");
    const QByteArray picture = Png(8, 8);
    for (const QString& path :
         {program + "/pic.png", program + "/pics/pic.png", root.filePath("other/pic.png")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
    }
    QVERIFY(QFile::link(root.filePath("other/pic.png"), program + "/out.png"));
    QVERIFY(QFile::link("/dev/zero", program + "/zero.png"));
    QFile big(program + "/big.png");
    QVERIFY(big.open(QIODevice::WriteOnly) && big.write(picture) == picture.size());
    QVERIFY(big.resize(platform::kMaxHelpFileBytes + 1));
    big.close();
    QFile wide(program + "/wide.png");
    QVERIFY(wide.open(QIODevice::WriteOnly) && wide.write(Png(2049, 2049)) > 0);
    wide.close();

    src.replace('@', root.path() + '/');
    const QString path = program + "/KELVO.HLP";
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<p>絵: <img src=\"%1\"></p>").arg(src).toUtf8());
    page.close();

    {
        const testsupport::Watchdog watchdog("showing a page with a picture", 20);
        platform::ShowHelp(owner_.get(), path);
    }

    QCOMPARE(Viewers().size(), 1);
    QTextDocument* document = Text(Viewers().front())->document();
    QVERIFY(document->toPlainText().startsWith(QStringLiteral("絵: ")));
    QCOMPARE(Shown(document->resource(QTextDocument::ImageResource, QUrl(src))), shown);
#endif
}

void HelpViewerTest::specialFileInPlaceOfAPictureIsNeverOpened() {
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
            QVERIFY2(!Shown(document->resource(QTextDocument::ImageResource, QUrl("pic.png"))),
                     qPrintable(what));
            QVERIFY2(testsupport::IsSpecialFile(kind, node), qPrintable(what));
            // The next kind gets a viewer, and a document, of its own.
            qDeleteAll(Viewers());
        });
}

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
