// The main window over a large library: corvelle-bench-scale N [DIR]
// Builds the real main window offscreen over a generated library of N songs (in DIR, made with
// corvelle-bench-generate beside this program when DIR holds no songs yet; a temporary folder
// without DIR) and prints:
//   longest UI stall  the longest the event loop could not answer a timer, from the start of
//                     the load to 2 s after it was shown
//   watches           what following the folder costs of the system's watches (and, when the
//                     system had not answered by then, how long after the load it did)
//   reload ui         the longest stall while one song file written in place is taken in
//   ... work          with each stall, the most CPU time the UI thread itself spent between two
//                     answers: on a busy machine a stall also holds time the thread waited for
//                     a core, which this leaves out
//   load peak rss     the process's peak resident memory up to 2 s after the first load
//   rss after ...     the resident memory then, and of it the heap the program holds (glibc):
//                     the rest is the program itself and memory left free on resident pages
//   peak rss          the same after three one-file reloads
//   refresh ui        the longest stall around "Refresh Data" (a full load with the window
//                     shown, ten times, a stored setlist loaded as the working one), and its work
//   rss after 10 full reloads (those ten "Refresh Data"), for memory that does not come back
// Run offscreen: QT_QPA_PLATFORM=offscreen.

#include "bench_support.h"
#include "util/heap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <time.h>
#endif

namespace {

// Answers a timer as often as it can and remembers the longest gap between two answers.
class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            const qint64 cpu = threadCpuNs();
            busiest_ = std::max(busiest_, cpu - lastCpu_);
            lastCpu_ = cpu;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        lastCpu_ = threadCpuNs();
        busiest_ = 0;
        timer_.start();
    }
    double longestMs() const { return double(longest_) / 1e6; }
    // -1 where the system cannot tell a thread's CPU time.
    double busiestMs() const { return lastCpu_ < 0 ? -1 : double(busiest_) / 1e6; }

private:
    static qint64 threadCpuNs() {
#if defined(Q_OS_UNIX) && defined(CLOCK_THREAD_CPUTIME_ID)
        timespec t{};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) {
            return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        }
#endif
        return -1;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 lastCpu_ = 0;
    qint64 busiest_ = 0;
};

// Writes a changed title into the file itself, as an editor that saves in place does.
void changeInPlace(const QString& path, int run) {
    QFile file(path);
    if (!file.open(QIODevice::Append)) return;
    file.write("\n{title: Changed in place " + QByteArray::number(run) + "}\n");
}

}  // namespace

int main(int argc, char** argv) {
    heap::keepLargeBlocksApart();  // as the program does
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s N [DIR]\n", argv[0]);
        return 2;
    }
    const int songs = std::max(1, std::atoi(argv[1]));
    QTemporaryDir temporary;
    const QString dir =
        bench::generatedLibrary(argc > 2 ? argv[2] : nullptr, temporary, songs, 200);
    if (dir.isEmpty()) return 1;

    BenchWindow window(dir);
    Session& session = *window.session;
    Workspace& workspace = *window.workspace;
    MainScreen& page = *window.page;

    StallMeter meter;
    meter.start();
    QElapsedTimer load;
    load.start();
    page.show();
    if (!bench::waitFor(&page, &MainScreen::loadFinished, 120000)) {
        std::fprintf(stderr, "the load did not finish\n");
        return 1;
    }
    const double loadMs = bench::msSince(load);
    bench::runFor(2000);
    std::printf("songs %lld, load shown after %.0f ms\n",
                static_cast<long long>(workspace.songRows().size()), loadMs);
    std::printf("longest UI stall %.1f ms\n", meter.longestMs());
    std::printf("longest UI work %.1f ms\n", meter.busiestMs());
    // The watches are added on the watcher's own thread; on macOS that looks at every entry of
    // the folder, and may take longer than the 2 s above.
    const FolderWatcher& watcher = session.follower().watcher();
    const bool late = watcher.isPending();
    while (watcher.isPending() && bench::msSince(load) < loadMs + 120000) bench::runFor(10);
    if (late) {
        std::printf("watches %d, answered %.0f ms after the load was shown\n", watcher.watchCount(),
                    bench::msSince(load) - loadMs);
    } else {
        std::printf("watches %d\n", watcher.watchCount());
    }
    std::printf("load peak rss %.0f MB\n", bench::peakRssMb());
    std::printf("rss after the load %.0f MB (heap in use %.0f MB)\n", bench::currentRssMb(),
                bench::heapInUseMb());

    // One song changed in place: the stamps show it, the worker reads it, the window takes it in.
    LibraryFollower& follower = session.follower();
    const QString changed =
        dir + u'/' + workspace.songRows()[workspace.songRows().size() / 2].item->fileName;
    double reloadUi = 0;
    double reloadWork = 0;
    for (int run = 1; run <= 3; ++run) {
        changeInPlace(changed, run);
        meter.start();
        if (!bench::waitFor(&follower, &LibraryFollower::reloaded, 60000)) {
            std::fprintf(stderr, "the change was not seen\n");
            return 1;
        }
        bench::runFor(300);  // the redraw after it
        reloadUi = std::max(reloadUi, meter.longestMs());
        reloadWork = std::max(reloadWork, meter.busiestMs());
    }
    std::printf("reload ui %.1f ms\n", reloadUi);
    std::printf("reload ui work %.1f ms\n", reloadWork);
    std::printf("peak rss %.0f MB\n", bench::peakRssMb());
    std::printf("rss after the reloads %.0f MB (heap in use %.0f MB)\n", bench::currentRssMb(),
                bench::heapInUseMb());

    // A working setlist with songs, as a user building a set has: a full reload points its rows
    // at the new library and marks its songs in the fresh song table.
    const QStringList stored = session.getSetlistNames();
    if (!stored.isEmpty()) workspace.loadSetlist(stored.first());
    std::printf("setlist rows %lld\n", static_cast<long long>(workspace.setlistRows().size()));

    double refreshUi = 0;
    double refreshWork = 0;
    for (int i = 0; i < 10; ++i) {
        meter.start();
        page.refreshSource();
        bench::waitFor(&page, &MainScreen::loadFinished, 120000);
        bench::runFor(300);  // the redraw after it
        refreshUi = std::max(refreshUi, meter.longestMs());
        refreshWork = std::max(refreshWork, meter.busiestMs());
    }
    std::printf("refresh ui %.1f ms\n", refreshUi);
    std::printf("refresh ui work %.1f ms\n", refreshWork);
    bench::runFor(500);
    std::printf("rss after 10 full reloads %.0f MB (peak %.0f MB, heap in use %.0f MB)\n",
                bench::currentRssMb(), bench::peakRssMb(), bench::heapInUseMb());
    return 0;
}
