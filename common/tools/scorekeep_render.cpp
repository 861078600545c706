// Draws the score dialogs of every game into PNG files, to look at them without a desktop:
// scorekeep_render <folder> writes each game's game-over and hi-score dialogs into that folder.
#include "common/tools/dialog_samples.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: scorekeep_render <output folder>\n";
        return 2;
    }
    platform::forms::InstallFontSubstitutes();
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        err << "cannot create " << output.path() << "\n";
        return 1;
    }
    int failures = 0;
    for (const scorekeep::tools::DialogSample& sample : scorekeep::tools::DialogSamples()) {
        QTemporaryDir folder;
        QWidget* window = sample.show(folder.path());
        QApplication::processEvents();
        const QString path = output.filePath(sample.name + ".png");
        if (window == nullptr || !window->grab().save(path)) {
            err << "cannot write " << path << "\n";
            ++failures;
        } else {
            QTextStream(stdout) << path << "\n";
        }
        if (window != nullptr) {
            platform::forms::Unload(window);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    return failures == 0 ? 0 : 1;
}
