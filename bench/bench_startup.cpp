// Time from start-up to a populated main window:
//   corvelle-bench-startup DIR [RUNS]
// Each run builds the managers and the main window over the folder DIR, shows it, waits for the
// start-up load and paints the filled tables. Prints the first run (fonts and disk cache cold
// for this process) and the median of the runs. Run offscreen (QT_QPA_PLATFORM=offscreen).

#include "bench_support.h"
#include "tables/song_tables.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Timing {
    double shown = 0;      // window constructed and shown, empty model painted
    double populated = 0;  // library installed, tables filled and painted
    int songs = 0;
};

Timing runOnce(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    BenchWindow window(folder);
    MainScreen& page = *window.page;

    page.show();
    page.repaint();
    Timing timing;
    timing.shown = bench::msSince(clock);
    bench::waitFor(&page, &MainScreen::loadFinished);
    page.repaint();
    timing.populated = bench::msSince(clock);
    timing.songs = int(window.workspace->songRows().size());
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    std::vector<Timing> timings;
    for (int i = 0; i < runs; ++i) timings.push_back(runOnce(folder));

    const Timing first = timings.front();
    std::vector<double> shown;
    std::vector<double> populated;
    for (const Timing& t : timings) {
        shown.push_back(t.shown);
        populated.push_back(t.populated);
    }
    std::printf("songs: %d\n", first.songs);
    std::printf("first run:  window shown %.1f ms, populated %.1f ms\n", first.shown,
                first.populated);
    std::printf("median of %d: window shown %.1f ms, populated %.1f ms\n", runs,
                bench::median(shown), bench::median(populated));
    return 0;
}
