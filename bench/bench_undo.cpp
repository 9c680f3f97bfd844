// Times Undo and Redo of a large change of the working setlist in the main window, and what
// keeping the working setlist on disk costs the user-interface thread:
//
//   corvelle-bench-undo DIR [ROWS]
//
// DIR is a library folder (corvelle-bench-generate DIR 10000 makes one); ROWS (default 300)
// songs are added to the setlist in one step, which is then undone and redone; each of these
// should fit into one frame (16 ms). Run offscreen (QT_QPA_PLATFORM=offscreen).

#include "main/style.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/setlist_keeping.h"
#include "pages/home_page/setlist_undo.h"
#include "services/global_data.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 15;

// CPU time of this thread in ms: on a busy machine the wall time also counts waiting for a core.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    double worstWall = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs prepare (untimed) and then step (timed) kRuns times.
Timing measure(const std::function<void()>& prepare, const std::function<void()>& step) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        step();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    return {median(wall), median(cpu), *std::max_element(wall.begin(), wall.end())};
}

QString format(const char* operation, Timing t) {
    return QStringLiteral("%1: median %2 ms (CPU %3 ms), slowest %4 ms")
        .arg(QLatin1String(operation), QString::number(t.wall, 'f', 2),
             QString::number(t.cpu, 'f', 2), QString::number(t.worstWall, 'f', 2));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: corvelle-bench-undo DIR [ROWS]" << Qt::endl;
        return 2;
    }
    const int rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 300;
    style::loadFonts();

    MemoryPreferenceStore preferences;
    QTemporaryDir appData;
    struct : KnownFolders {
        QString data;
        QString documentsFolder() const override { return data; }
        QString installedSamplesFolder() const override { return QString(); }
        QString appDataFolder() const override { return data; }
    } folders;
    folders.data = appData.path();
    PlatformServices platform;
    platform.preferences = &preferences;
    platform.folders = &folders;
    GlobalDataManager gdm(platform);
    gdm.settings.sources = {SourceEntry{QStringLiteral("Bench"), QString::fromLocal8Bit(argv[1])}};
    gdm.settings.currentSource = QStringLiteral("Bench");
    struct : UrlLauncher {
        bool canLaunch(const QUrl&) const override { return false; }
        bool launch(const QUrl&) override { return false; }
    } launcher;
    HomePageManager hpm(gdm, launcher);
    MyHomePage page(hpm, gdm, platform);
    page.resize(1280, 800);
    QEventLoop wait;
    QObject::connect(&page, &MyHomePage::loadFinished, &wait, &QEventLoop::quit);
    page.show();
    wait.exec();
    app.processEvents();

    const qsizetype songs = hpm.sourceRows().size();
    if (songs < rows) {
        out << "The library has only " << songs << " songs" << Qt::endl;
        return 1;
    }
    // One step that adds `rows` songs spread over the library.
    const qsizetype stride = songs / rows;
    for (int i = 0; i < rows; ++i) hpm.sourceSelect(int(i * stride));
    page.addSelectedToList();
    app.processEvents();
    out << "songs: " << songs << ", one step of " << hpm.setlistRows().size() << " rows; " << kRuns
        << " runs" << Qt::endl;

    QAction* undo = page.undoActions()->undoAction();
    QAction* redo = page.undoActions()->redoAction();
    // As the user sees it: the step taken back, the table redrawn and painted.
    const Timing undone = measure(
        [&] {
            redo->trigger();
            app.processEvents();
        },
        [&] {
            undo->trigger();
            app.processEvents();
        });
    out << format("undo in the window", undone) << Qt::endl;
    const Timing redone = measure(
        [&] {
            undo->trigger();
            app.processEvents();
        },
        [&] {
            redo->trigger();
            app.processEvents();
        });
    out << format("redo in the window", redone) << Qt::endl;

    const Timing coreUndo = measure([&] { hpm.redo(); }, [&] { hpm.undo(); });
    out << format("undo in the workspace alone", coreUndo) << Qt::endl;

    // Keeping: what the user-interface thread spends on handing a change to the writer, and how
    // long the writer takes on its own thread.
    KeptSetlistStore& store = page.keeping()->store();
    hpm.redo();
    const Timing handOver = measure(
        [&] { store.keep(QStringLiteral("Bench"), hpm.setlistState()); }, [&] { store.flush(); });
    out << format("hand a change to the writer", handOver) << Qt::endl;
    const Timing written = measure([&] { store.keep(QStringLiteral("Bench"), hpm.setlistState()); },
                                   [&] {
                                       store.flush();
                                       store.finish();
                                   });
    out << format("hand over and wait for the write", written) << Qt::endl;
    return 0;
}
