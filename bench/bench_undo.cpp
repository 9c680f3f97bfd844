// Times Undo and Redo of a large change of the working setlist in the main window, and what
// keeping the working setlist on disk costs the user-interface thread:
//
//   corvelle-bench-undo DIR [ROWS]
//
// DIR is a library folder (corvelle-bench-generate DIR 10000 makes one); ROWS (default 300)
// songs are added to the setlist in one step, which is then undone and redone; each of these
// should fit into one frame (16 ms). Run offscreen (QT_QPA_PLATFORM=offscreen).

#include "bench_support.h"
#include "main_screen/main_screen.h"
#include "main_screen/setlist_keeping.h"
#include "main_screen/setlist_undo.h"
#include "session/session.h"
#include "style/style.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kRuns = 15;

QString format(const char* operation, bench::Timing t) {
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
        QString cacheFolder() const override { return data; }
    } folders;
    folders.data = appData.path();
    PlatformServices platform;
    platform.preferences = &preferences;
    platform.folders = &folders;
    Session session(platform);
    session.settings.sources = {
        SourceEntry{QStringLiteral("Bench"), QString::fromLocal8Bit(argv[1])}};
    session.settings.currentSource = QStringLiteral("Bench");
    struct : UrlLauncher {
        bool canLaunch(const QUrl&) const override { return false; }
        bool launch(const QUrl&) override { return false; }
    } launcher;
    Workspace workspace(session, launcher);
    MainScreen page(workspace, session, platform);
    page.resize(1280, 800);
    page.show();
    bench::waitFor(&page, &MainScreen::loadFinished);
    app.processEvents();

    const qsizetype songs = workspace.songRows().size();
    if (songs < rows) {
        out << "The library has only " << songs << " songs" << Qt::endl;
        return 1;
    }
    // One step that adds `rows` songs spread over the library.
    const qsizetype stride = songs / rows;
    for (int i = 0; i < rows; ++i) workspace.selectSong(int(i * stride));
    page.addSelectedToList();
    app.processEvents();
    out << "songs: " << songs << ", one step of " << workspace.setlistRows().size() << " rows; "
        << kRuns << " runs" << Qt::endl;

    QAction* undo = page.undoActions()->undoAction();
    QAction* redo = page.undoActions()->redoAction();
    // As the user sees it: the step taken back, the table redrawn and painted.
    const bench::Timing undone = bench::measure(
        kRuns,
        [&](int) {
            redo->trigger();
            app.processEvents();
        },
        [&](int) {
            undo->trigger();
            app.processEvents();
        });
    out << format("undo in the window", undone) << Qt::endl;
    const bench::Timing redone = bench::measure(
        kRuns,
        [&](int) {
            undo->trigger();
            app.processEvents();
        },
        [&](int) {
            redo->trigger();
            app.processEvents();
        });
    out << format("redo in the window", redone) << Qt::endl;

    const bench::Timing coreUndo = bench::measure(
        kRuns, [&](int) { workspace.redo(); }, [&](int) { workspace.undo(); });
    out << format("undo in the workspace alone", coreUndo) << Qt::endl;

    // Keeping: what the user-interface thread spends on handing a change to the writer, and how
    // long the writer takes on its own thread.
    KeptSetlistStore& store = page.keeping()->store();
    workspace.redo();
    const bench::Timing handOver = bench::measure(
        kRuns, [&](int) { store.keep(QStringLiteral("Bench"), workspace.setlistState()); },
        [&](int) { store.flush(); });
    out << format("hand a change to the writer", handOver) << Qt::endl;
    const bench::Timing written = bench::measure(
        kRuns, [&](int) { store.keep(QStringLiteral("Bench"), workspace.setlistState()); },
        [&](int) {
            store.flush();
            store.finish();
        });
    out << format("hand over and wait for the write", written) << Qt::endl;
    return 0;
}
