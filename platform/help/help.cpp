// The help viewer window: one text pane on the help file, one window per owner and file.
#include "platform/help/help.h"

#include "platform/files/files.h"
#include "platform/help/help_format.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// Width of the page in logical pixels; the help pages are written for about this width.
constexpr int kPageWidth = 640;
constexpr int kMinimumHeight = 160;
// Share of the screen's height the viewer may take before it scrolls.
constexpr double kMaximumScreenShare = 0.8;

const char kFallbackCaption[] = "ヘルプ";

QString Reason(const QString& path, const FileCheck& check) {
    const QFileInfo info(path);
    if (check.refusal == FileRefusal::NotRegular && info.isDir()) {
        return QStringLiteral("ファイルではなくフォルダーです。");
    }
    if (check.refusal == FileRefusal::Unreadable && info.exists() && !info.isReadable()) {
        return QStringLiteral("読み取りが許可されていません。");
    }
    return RefusalText(check);
}

QString ErrorPage(const QString& path, const QString& lead, const QString& reason, int line = 0,
                  const QString& advice = {}) {
    const QString name = QFileInfo(path).fileName();
    QString place = QDir::toNativeSeparators(path);
    if (line > 0) {
        place += QStringLiteral("（%1行目）").arg(line);
    }
    return QStringLiteral(
               "<html><head><title>%1</title></head><body>"
               "<p><b>ヘルプファイル「%2」%3</b></p>"
               "<p>場所: %4<br>理由: %5</p>%6"
               "<p>ゲームはこのまま続けられます。</p></body></html>")
        .arg(QString::fromUtf8(kFallbackCaption), name.toHtmlEscaped(), lead, place.toHtmlEscaped(),
             reason.toHtmlEscaped(),
             advice.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(advice));
}

// The page to show, with the sources of its pictures: the help file as the format writes it
// out, or a page saying why not.
struct Page {
    QString html;
    std::vector<std::string> pictures;
};

Page ReadPage(const QString& path) {
    const QString cannotOpen = QStringLiteral("を開けませんでした。");
    if (path.isEmpty()) {
        return {ErrorPage(path, cannotOpen, QStringLiteral("ファイル名がありません。")), {}};
    }
    FileCheck check;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxHelpFileBytes, &check);
    if (!bytes) {
        return {ErrorPage(path, cannotOpen, Reason(path, check)), {}};
    }
    HelpPage page = CheckHelpPage(std::string_view(bytes->constData(), bytes->size()));
    if (!page.check.ok()) {
        return {ErrorPage(path, QStringLiteral("を表示できませんでした。"),
                          QString::fromStdString(HelpFaultText(page.check)), page.check.line,
                          QStringLiteral("ヘルプのページに使えるのは、見出し・段落・箇条書き・表"
                                         "（入れ子は%1段まで）・画像・ページ内のリンクです。")
                              .arg(kMaxHelpTableNesting)),
                {}};
    }
    return {QString::fromStdString(page.html), std::move(page.pictures)};
}

// A grey box with a cross: the layout always has a picture, so it never goes looking for one.
const QImage& RefusedPicture() {
    static const QImage picture = [] {
        QImage drawn(16, 16, QImage::Format_RGB32);
        drawn.fill(QColor(0xC0, 0xC0, 0xC0));
        QPainter painter(&drawn);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(0, 0, 15, 15);
        painter.drawLine(3, 3, 12, 12);
        painter.drawLine(3, 12, 12, 3);
        return drawn;
    }();
    return picture;
}

// The help text pane. Every picture it shows is one it read itself, before the page is laid out,
// under the name the written page gives it: only from a regular file inside the help file's own
// folder, within a bound each and all together; nothing else on the disk or the network is
// fetched, and no name from the page ever reaches the layout.
class HelpText : public QTextBrowser {
public:
    explicit HelpText(QWidget* parent) : QTextBrowser(parent) {}

    void SetFolder(const QString& helpFilePath) {
        const QFileInfo file(helpFilePath);
        folderUrl_ = QUrl::fromLocalFile(file.absolutePath() + QLatin1Char('/'));
        folder_ = QFileInfo(file.absolutePath()).canonicalFilePath();
    }

    // A new page starts with the whole picture allowance again.
    void SetPage(const Page& page) {
        pictureBytes_ = 0;
        pictures_.clear();
        for (std::size_t i = 0; i < page.pictures.size(); ++i) {
            pictures_.insert(QString::fromStdString(HelpPictureName(i)),
                             LoadPicture(QString::fromStdString(page.pictures[i])));
        }
        setHtml(page.html);
    }

    QVariant loadResource(int type, const QUrl& name) override {
        // A null answer would let the document look for the name by itself; these are final.
        if (type != QTextDocument::ImageResource) {
            return QString();
        }
        return pictures_.value(name.toString(), RefusedPicture());
    }

private:
    QImage LoadPicture(const QString& source) {
        const QUrl name(source);
        const QUrl url = name.isRelative() ? folderUrl_.resolved(name) : name;
        if (folder_.isEmpty() || !url.isLocalFile()) {
            return RefusedPicture();
        }
        const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
        const QString inFolder = QDir(folder_).relativeFilePath(file);
        if (file.isEmpty() || inFolder.isEmpty() || QDir::isAbsolutePath(inFolder) ||
            inFolder == QLatin1String("..") || inFolder.startsWith(QLatin1String("../"))) {
            return RefusedPicture();
        }
        std::optional<QByteArray> bytes = ReadRegularFile(file, kMaxHelpFileBytes);
        if (!bytes) {
            return RefusedPicture();
        }
        QBuffer buffer(&*bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const qint64 pixels = qint64(size.width()) * size.height();
        if (!size.isValid() || pixels > kMaxHelpPicturePixels ||
            pictureBytes_ + pixels * 4 > kMaxHelpPagePictureBytes) {
            return RefusedPicture();
        }
        const QImage picture = reader.read();
        if (picture.isNull()) {
            return RefusedPicture();
        }
        pictureBytes_ += picture.sizeInBytes();
        return picture;
    }

    QUrl folderUrl_;
    QString folder_;
    QHash<QString, QImage> pictures_;
    qint64 pictureBytes_ = 0;
};

class HelpViewer : public QWidget {
public:
    HelpViewer(QWidget* owner, const QString& path) : owner_(owner), path_(path) {
        setObjectName(kHelpViewerName);
        setAttribute(Qt::WA_DeleteOnClose);
        // Help is a companion of the game, never the reason the program keeps running.
        setAttribute(Qt::WA_QuitOnClose, false);

        browser_ = new HelpText(this);
        browser_->setObjectName(kHelpTextName);
        browser_->SetFolder(path);
        browser_->setOpenLinks(false);
        browser_->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::FollowLink);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);

        // Not a child of the owner: a disabled game window would disable its help with it.
        if (owner != nullptr) {
            connect(owner, &QObject::destroyed, this, [this] { delete this; });
        }
        // However the program ends, its help goes with it: a viewer left standing would keep its
        // page, and the fonts laid out for it, past the application object.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { delete this; });
    }

    bool Serves(const QWidget* owner, const QString& path) const {
        return owner_.data() == owner && path_ == path;
    }

    void ShowContents() {
        browser_->SetPage(ReadPage(path_));
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QString::fromUtf8(kFallbackCaption) : title);
        if (!isVisible()) {
            FitToPage();
        }
        browser_->verticalScrollBar()->setValue(0);
        if (isMinimized()) {
            showNormal();
        } else {
            show();
        }
        raise();
        activateWindow();
    }

private:
    void FitToPage() {
        QTextDocument* doc = browser_->document();
        doc->setTextWidth(kPageWidth);
        const int frame = 2 * browser_->frameWidth();
        const int scrollBar = browser_->verticalScrollBar()->sizeHint().width();
        const QScreen* screen =
            owner_ != nullptr ? owner_->screen() : QApplication::primaryScreen();
        const QRect available =
            screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const int pageHeight = static_cast<int>(doc->documentLayout()->documentSize().height());
        const int height = std::clamp(pageHeight + frame, kMinimumHeight,
                                      static_cast<int>(available.height() * kMaximumScreenShare));
        resize(kPageWidth + frame + scrollBar, height);
        move(available.center() - rect().center());
    }

    void FollowLink(const QUrl& url) {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            QDesktopServices::openUrl(url);
            return;
        }
        // Only places inside this document are followed; other files and programs never are.
        const bool inThisDocument =
            url.isRelative()
                ? url.path().isEmpty()
                : url.isLocalFile() && QFileInfo(url.toLocalFile()) == QFileInfo(path_);
        if (inThisDocument && url.hasFragment()) {
            browser_->scrollToAnchor(url.fragment());
        }
    }

    QPointer<QWidget> owner_;
    QString path_;
    HelpText* browser_ = nullptr;
};

}  // namespace

QImage RefusedHelpPicture() {
    return RefusedPicture();
}

void ShowHelp(QWidget* owner, const QString& helpFilePath) {
    try {
        HelpViewer* viewer = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* candidate = dynamic_cast<HelpViewer*>(window);
            if (candidate != nullptr && candidate->Serves(owner, helpFilePath)) {
                viewer = candidate;
                break;
            }
        }
        if (viewer == nullptr) {
            viewer = new HelpViewer(owner, helpFilePath);
        }
        viewer->ShowContents();
    } catch (...) {
        // Help is a courtesy: whatever went wrong, the game goes on without it.
    }
}

}  // namespace platform
