// Times a full paint of the set-shape strip for a long setlist; it redraws with every change
// of the setlist, so it should take a small part of one frame (16 ms).
//
//   corvelle-bench-set-shape [SONGS [WIDTH]]
//
// SONGS (default 300) songs with mixed colours, energies and tempos, some without either, and a
// divider every 25 songs, drawn into a strip WIDTH pixels wide (default 600). Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "bench_support.h"
#include "main_screen/set_shape_strip.h"
#include "session/session.h"
#include "startup/qt_platform.h"
#include "style/style.h"
#include "workspace/workspace.h"
#include "workspace/workspace_set_up.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 200;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    style::loadFonts();
    QTextStream out(stdout);
    const int songs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 600;

    Session session{PlatformServices()};
    session.settings.showSetShape = true;
    session.settings.timeBetween = 30;
    DesktopUrlLauncher launcher;  // never asked
    Workspace workspace(session, launcher);

    QRandomGenerator random(7);
    const QStringList colors{"", "", "r", "g", "b", "y", "c", "p"};
    for (int i = 0; i < songs; ++i) {
        if (i % 25 == 0) {
            WorkspaceSetUp::setlistRows(workspace).append(
                TableRow(SetlistItem::nonSong(QStringLiteral("Set %1").arg(i / 25 + 1), {}, true)));
        }
        // One song in eight lacks an energy, one in six a tempo, as in real libraries.
        auto song = SetlistItem::song(
            QStringLiteral("s%1.cho").arg(i), QStringLiteral("Song %1").arg(i), QString(),
            colors[random.bounded(colors.size())], random.bounded(120, 420),
            random.bounded(8) == 0 ? 0 : random.bounded(1, 11),
            random.bounded(6) == 0 ? 0 : random.bounded(60, 180));
        WorkspaceSetUp::setlistRows(workspace).append(TableRow(song));
        if (i % 40 == 0) WorkspaceSetUp::setlistRows(workspace).last().selected = true;
    }
    workspace.setStartTime(20 * 60);

    SetShapeStrip strip(workspace, session);
    strip.resize(width, SetShapeStrip::kHeight);
    QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);

    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        const double cpuStart = bench::threadCpuMs();
        timer.start();
        strip.render(&image);
        wall.push_back(bench::msSince(timer));
        cpu.push_back(bench::threadCpuMs() - cpuStart);
    }
    out << "set-shape strip, " << songs << " songs, " << width << " x " << SetShapeStrip::kHeight
        << " px, " << kRuns << " paints" << Qt::endl;
    out << "paint: median " << QString::number(bench::percentile(wall, 0.5), 'f', 3) << " ms, 95th "
        << QString::number(bench::percentile(wall, 0.95), 'f', 3) << " ms (CPU median "
        << QString::number(bench::percentile(cpu, 0.5), 'f', 3) << " ms)" << Qt::endl;

    QElapsedTimer hits;
    hits.start();
    int found = 0;
    for (int x = 0; x < width; ++x) found += strip.rowAt(QPointF(x, 40)) >= 0;
    out << "hover look-up across the strip: "
        << QString::number(hits.nsecsElapsed() / 1e6 / width, 'f', 4) << " ms each (" << found
        << " hits)" << Qt::endl;
    return 0;
}
