// Preloaded into a Qt Widgets program (LD_PRELOAD) to measure its start without changing it.
// At the first paint of a window it prints the wall-clock time, the processor time, the peak
// resident memory, what the resident memory then is made of (the program's own pages, and
// pages of files: libraries, fonts), the shared libraries mapped and whether FluidSynth is
// among them, and ends the program.
// With FIRST_PAINT_PICTURE=FILE.png it also saves the window as painted, to compare two builds;
// with FIRST_PAINT_SMAPS=FILE it copies /proc/self/smaps there, to see what the memory holds.
// With FIRST_PAINT_THEN_START=MS it waits MS milliseconds after that paint, prints the memory
// then, triggers the window's Start item ("gsta") as F5 would and prints how long Start took.
// With FIRST_PAINT_THEN_IDLE=MS it then leaves the program alone for MS milliseconds (after
// Start where that is asked for too) and prints the processor time it took meanwhile, all its
// threads and the interface thread alone, and all threads again from its first second on,
// before it ends the program.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time of the whole program so far, user and system, in microseconds: unlike the
// wall clock it does not grow when the machine is busy with other work.
long long CpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

// The processor time of the calling thread alone, in microseconds.
long long ThreadCpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

// One field of /proc/self/status in kB: "VmRSS:", "RssAnon:", "RssFile:".
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

long ResidentKb() {
    return StatusKb("VmRSS:");
}

// The shared libraries mapped, this one left out, and whether FluidSynth is one of them.
std::set<std::string> Libraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> names;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos &&
            path.find("first_paint_shim") == std::string::npos) {
            names.insert(path);
        }
    }
    return names;
}

class Reporter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            window_ = static_cast<QWidget*>(watched);
            // A zero timer runs once the paint has been handed to the screen.
            QTimer::singleShot(0, this, [this] { FirstPaint(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void FirstPaint() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const std::set<std::string> libraries = Libraries();
        bool fluidsynth = false;
        for (const std::string& name : libraries) {
            fluidsynth = fluidsynth || name.find("/libfluidsynth.so") != std::string::npos;
        }
        std::printf(
            "first-paint-ns %lld\ncpu-us %lld\nmaxrss-kb %ld\nanon-kb %ld\nfile-kb %ld\n"
            "libraries %zu\nfluidsynth %d\n",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
            CpuMicroseconds(), PeakKb(), StatusKb("RssAnon:"), StatusKb("RssFile:"),
            libraries.size(), fluidsynth ? 1 : 0);
        std::fflush(stdout);
        const QByteArray picture = qgetenv("FIRST_PAINT_PICTURE");
        if (!picture.isEmpty() && window_ != nullptr) {
            window_->grab().save(QString::fromLocal8Bit(picture), "PNG");
        }
        const QByteArray smaps = qgetenv("FIRST_PAINT_SMAPS");
        if (!smaps.isEmpty()) {
            std::ofstream(smaps.toStdString()) << std::ifstream("/proc/self/smaps").rdbuf();
        }
        const QByteArray then = qgetenv("FIRST_PAINT_THEN_START");
        if (then.isEmpty()) {
            Idle();
            return;
        }
        QTimer::singleShot(then.toInt(), this, [this] { Start(); });
    }

    // Ends the program, or first lets it idle as long as FIRST_PAINT_THEN_IDLE asks. What is
    // done once, just after the paint, falls in the first second: the processor time is also
    // given without it.
    void Idle() {
        const QByteArray idle = qgetenv("FIRST_PAINT_THEN_IDLE");
        if (idle.isEmpty()) {
            QCoreApplication::exit(0);
            return;
        }
        idleCpu_ = CpuMicroseconds();
        idleThreadCpu_ = ThreadCpuMicroseconds();
        idleClock_.start();
        QTimer::singleShot(kSettleMs, Qt::PreciseTimer, this,
                           [this] { settledCpu_ = CpuMicroseconds(); });
        QTimer::singleShot(idle.toInt(), Qt::PreciseTimer, this, [this] {
            const long long cpu = CpuMicroseconds();
            std::printf(
                "idle-ns %lld\nidle-cpu-us %lld\nidle-interface-cpu-us %lld\n"
                "idle-settled-cpu-us %lld\n",
                static_cast<long long>(idleClock_.nsecsElapsed()), cpu - idleCpu_,
                ThreadCpuMicroseconds() - idleThreadCpu_, cpu - settledCpu_);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

    void Start() {
        std::printf("rss-before-start-kb %ld\n", ResidentKb());
        QAction* start =
            window_ != nullptr ? window_->findChild<QAction*>(QStringLiteral("gsta")) : nullptr;
        if (start != nullptr) {
            QElapsedTimer clock;
            clock.start();
            start->trigger();
            std::printf("start-ns %lld\n", static_cast<long long>(clock.nsecsElapsed()));
        }
        std::printf("rss-after-start-kb %ld\n", ResidentKb());
        std::fflush(stdout);
        Idle();
    }

    static constexpr int kSettleMs = 1000;

    bool seen_ = false;
    QPointer<QWidget> window_;
    QElapsedTimer idleClock_;
    long long idleCpu_ = 0;
    long long idleThreadCpu_ = 0;
    long long settledCpu_ = 0;
};

void Install() {
    QCoreApplication::instance()->installEventFilter(new Reporter);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
