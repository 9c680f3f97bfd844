// Times the gig pack of a 30-song set: every chart read from its file, moved to the key of the
// night, laid out and written into one PDF with the running order in front.
//
//   corvelle-bench-gig-pack [DIR]
//
// DIR holds the songs (generated there with corvelle-bench-generate when it holds none; a
// temporary folder without DIR). Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "bench_support.h"
#include "gig_pack/gig_pack_document.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSetSongs = 30;
constexpr int kRuns = 7;

// Three sets of ten, a break before each after the first, every third song in another key with
// a capo, every fifth with a note.
gig_pack::RunningOrder order(const QStringList& files) {
    gig_pack::RunningOrder order;
    order.title = QStringLiteral("Bench Night");
    order.date = QDate(2026, 12, 16);
    order.start = 20 * 3600;
    for (int i = 0; i < kSetSongs && i < files.size(); ++i) {
        if (i % 10 == 0) {
            gig_pack::Entry section;
            section.kind = gig_pack::EntryKind::section;
            section.title = QStringLiteral("Set %1").arg(i / 10 + 1);
            section.breakLength = i > 0 ? 15 * 60 : 0;
            order.entries.append(section);
        }
        gig_pack::Entry song;
        song.number = i + 1;
        song.title = QFileInfo(files[i]).completeBaseName();
        song.fileName = files[i];
        if (i % 3 == 0) {
            song.key = QStringLiteral("A");
            song.capo = 2;
        }
        if (i % 5 == 0) song.note = QStringLiteral("cut the last chorus");
        order.entries.append(song);
        ++order.songCount;
    }
    return order;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString dir = bench::generatedLibrary(argc > 1 ? argv[1] : nullptr, temporary, 200, 0);
    if (dir.isEmpty()) return 1;
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.cho")}, QDir::Files);
    const gig_pack::RunningOrder set = order(files);

    std::vector<double> times;
    qsizetype bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const gig_pack_render::GigPackDocument document(set, gig_pack_render::readCharts(set, dir));
        bytes = document.pdf(QPageSize(QPageSize::A4)).size();
        times.push_back(bench::msSince(timer));
    }
    std::printf("gig pack %.1f ms (median of %d, %d songs, %lld KB)\n", bench::median(times), kRuns,
                set.songCount, static_cast<long long>(bytes / 1024));
    return 0;
}
