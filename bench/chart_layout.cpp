// Times the chart of a song: laying out a typical song for the pane's width, and the preview
// switch in the real window (another song selected in a library of 10,000, its file read,
// arranged, laid out and painted).
//
//   corvelle-bench-chart-layout [DIR]
//
// DIR holds the songs (generated there with corvelle-bench-generate when it holds none; a
// temporary folder without DIR). Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "charts/chart_layout.h"
#include "bench_support.h"
#include "chart/chart_parser.h"
#include "chart/transposition.h"
#include "chart_pane/chart_pane.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSongs = 10000;
constexpr int kLaidOutSongs = 300;
constexpr int kSwitches = 40;

// The median time over songs of laying one out, each song's time the best of three.
double layoutMs(const QString& dir) {
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.cho")}, QDir::Files);
    const chart_render::ChartStyle style = chart_render::ChartStyle::standard(15);
    std::vector<double> times;
    for (qsizetype i = 0; i < files.size() && i < kLaidOutSongs; ++i) {
        QFile file(dir + u'/' + files[i]);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const chart::Song song = chart::arranged(chart::parseUtf8(file.readAll()), {2, false});
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const chart_render::ChartLayout layout(song, 480, style);
            best = std::min(best, bench::msSince(timer));
        }
        times.push_back(best);
    }
    return times.empty() ? 0 : bench::median(times);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString dir =
        bench::generatedLibrary(argc > 1 ? argv[1] : nullptr, temporary, kSongs, 200);
    if (dir.isEmpty()) return 1;

    BenchWindow window(dir);
    window.session->settings.showChart = true;
    window.page->resize(1400, 900);
    window.page->show();
    if (!bench::waitFor(window.page.get(), &MainScreen::loadFinished, 120000)) {
        std::fprintf(stderr, "the load did not finish\n");
        return 1;
    }
    bench::runFor(500);

    std::printf("chart layout %.3f ms (median of %d songs)\n", layoutMs(dir), kLaidOutSongs);

    // The same switch with the pane hidden: what the window itself takes for a new selection.
    Workspace& workspace = *window.workspace;
    const int rows = int(workspace.songRows().size());
    const auto switches = [&] {
        return bench::measure(
            kSwitches, [](int) {},
            [&](int run) {
                {
                    Workspace::ChangeBatch batch(workspace);
                    workspace.unselectAllSongs();
                    workspace.selectSong((run * 7919) % rows);
                }
                bench::nextFrame();
            });
    };
    const bench::Timing preview = switches();
    const QString shown = window.page->chartPane()->shownFile();
    window.page->toggleChart();
    const bench::Timing hidden = switches();
    std::printf("preview switch %.2f ms (CPU %.2f, worst %.2f; median of %d in %d songs)\n",
                preview.wall, preview.cpu, preview.worstWall, kSwitches, rows);
    std::printf("the same switch without the pane %.2f ms (CPU %.2f)\n", hidden.wall, hidden.cpu);
    return shown.isEmpty() ? 1 : 0;
}
