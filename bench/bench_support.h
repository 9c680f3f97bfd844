#pragma once

// What the benchmarks share: their clocks and figures, waits on the event loop and, for those
// built with the screens, the main window as the program builds it.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

inline double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// CPU time of this thread in ms: on a busy machine the wall time also counts waiting for a core.
inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Of an even count, the mean of the two middle values.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which the share p (0 to 1) of the values lie.
inline double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * values.size()))];
}

struct Timing {
    double wall = 0;  // median, ms
    double cpu = 0;   // median CPU time of this thread, ms
    double worstWall = 0;
};

// Runs prepare (untimed) and then step (timed) `runs` times; both are given the run's number.
inline Timing measure(int runs, const std::function<void(int)>& prepare,
                      const std::function<void(int)>& step) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        step(run);
        wall.push_back(msSince(timer));
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    return {median(wall), median(cpu), *std::max_element(wall.begin(), wall.end())};
}

// One turn of the event loop: the views take in a reset and paint what is in view, as the next
// frame would.
inline void nextFrame() {
    QCoreApplication::processEvents();
}

// Runs the event loop for ms milliseconds.
inline void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the sender sends the signal or the time is up (without a time, until
// the signal); false when the time ran out.
template <typename Sender, typename Signal>
bool waitFor(Sender* sender, Signal signal, int ms = -1) {
    QEventLoop loop;
    bool came = false;
    QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    if (ms >= 0) QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return came;
}

// The peak resident memory so far, in MB; 0 where the system does not tell.
inline double peakRssMb() {
#ifdef Q_OS_UNIX
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_DARWIN
    return double(usage.ru_maxrss) / (1024 * 1024);  // bytes
#else
    return double(usage.ru_maxrss) / 1024;  // kilobytes
#endif
#else
    return 0;
#endif
}

// The resident memory now, where the system tells it cheaply (Linux); 0 elsewhere.
inline double currentRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    }
    return 0;
}

// The heap the program holds now, in MB, without what the allocator keeps free (glibc); -1
// elsewhere. Beside the resident memory it tells live data from memory left spread over pages.
inline double heapInUseMb() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
#else
    return -1;
#endif
}

// The folder of a generated library of `songs` songs and `setlists` setlists: `folder` (made with
// corvelle-bench-generate beside the benchmark when it holds no songs yet), or without it a
// temporary one. Empty, with the reason printed, when it cannot be made.
inline QString generatedLibrary(const char* folder, QTemporaryDir& temporary, int songs,
                                int setlists) {
    const QString dir =
        folder ? QDir(QString::fromLocal8Bit(folder)).absolutePath() : temporary.path();
    if (!QDir(dir).entryList({QStringLiteral("*.cho")}, QDir::Files).isEmpty()) return dir;
    const QString generator =
        QCoreApplication::applicationDirPath() + QStringLiteral("/corvelle-bench-generate");
    if (QProcess::execute(generator, {dir, QString::number(songs), QString::number(setlists)}) ==
        0) {
        return dir;
    }
    std::fprintf(stderr, "cannot generate %d songs in %s\n", songs, qPrintable(dir));
    return {};
}

}  // namespace bench

// The main window over one folder as its only source, for the benchmarks that measure the real
// window: preferences in memory, nothing ever printed. Only where the screens and the tests'
// helpers are linked in.
#if __has_include("main_screen/main_screen.h") && __has_include("support/test_support.h")

#include "main_screen/main_screen.h"
#include "session/session.h"
#include "startup/qt_platform.h"
#include "style/style.h"
#include "support/test_support.h"

#include <memory>

struct BenchWindow {
    MemoryPreferenceStore store;
    BuildAppInfo appInfo;
    DesktopUrlLauncher launcher;  // never asked: nothing is printed
    const PlatformServices platform{&store, &appInfo, nullptr, &launcher, nullptr};
    std::unique_ptr<Session> session;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<MainScreen> page;

    explicit BenchWindow(const QString& folder) {
        style::loadFonts();
        session = std::make_unique<Session>(platform);
        session->initGlobals();
        session->settings.sources = {SourceEntry{QStringLiteral("Bench"), folder}};
        session->settings.currentSource = QStringLiteral("Bench");
        workspace = std::make_unique<Workspace>(*session, launcher);
        page = std::make_unique<MainScreen>(*workspace, *session, platform);
        page->resize(1280, 800);
    }
    ~BenchWindow() {
        page.reset();
        workspace.reset();
    }
};

#endif
