// Shows the score dialogs of every game on the screen, one at a time, for what watches the
// screen from outside (the screen-reader check): scorekeep_show prints "shown <sample>" when a
// dialog is up and takes it down at the next line on its standard input; "done" ends the run.
#include "common/tools/dialog_samples.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Steps through the samples: each line read takes the shown dialog down and puts up the next.
class Tour {
public:
    Tour() : samples_(scorekeep::tools::DialogSamples()) {}

    void Next() {
        if (shown_ != nullptr) {
            platform::forms::Unload(shown_);
            shown_ = nullptr;
        }
        folder_ = std::make_unique<QTemporaryDir>();
        if (next_ == samples_.size()) {
            QTextStream(stdout) << "done\n" << Qt::flush;
            QCoreApplication::quit();
            return;
        }
        const scorekeep::tools::DialogSample& sample = samples_[next_++];
        shown_ = sample.show(folder_->path());
        // The dialog reaches the screen, and the screen's watchers, before it is announced.
        QTimer::singleShot(200, [name = sample.name] {
            QTextStream(stdout) << "shown " << name << "\n" << Qt::flush;
        });
    }

private:
    std::vector<scorekeep::tools::DialogSample> samples_;
    std::size_t next_ = 0;
    std::unique_ptr<QTemporaryDir> folder_;
    QPointer<QWidget> shown_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::forms::InstallFontSubstitutes();
    Tour tour;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&tour, &input] {
        char line[256];
        if (fgets(line, sizeof line, stdin) == nullptr) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        tour.Next();
    });
    QTimer::singleShot(0, [&tour] { tour.Next(); });
    return QApplication::exec();
}
