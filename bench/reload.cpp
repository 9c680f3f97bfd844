// Measures following a folder: corvelle-bench-reload DIR [RUNS]
// Loads DIR, shows all songs and the first stored setlist as the working setlist, then changes
// the title of 1 and of 500 song files (all, in a smaller library) and reads the folder again
// the way a change in it does, checking that exactly the songs written are reported changed.
// For each it prints the median of RUNS (default 5) for the scan on the worker thread and for
// the work on the user-interface thread: installing the library and bringing the workspace
// up to date. It also prints what one look at the stamps of the folder's files costs (how a
// followed folder notices a file written in place).

#include "bench_support.h"
#include "session/session.h"
#include "workspace/workspace.h"
#include "workspace/workspace_refresh.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class NoUrls : public UrlLauncher {
public:
    bool canLaunch(const QUrl&) const override { return false; }
    bool launch(const QUrl&) override { return false; }
};

// Appends a title directive (a later one wins), or takes the last one away again, so every run
// is a real change in size and content.
void touch(const QString& path, int run) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
    QByteArray text = file.readAll();
    const QByteArray marker = "\n{title: Changed on disk ";
    const qsizetype at = text.lastIndexOf(marker);
    if (at >= 0) text.truncate(at);
    text += marker + QByteArray::number(run) + "}\n";
    file.resize(0);
    file.seek(0);
    file.write(text);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int runs = std::max(1, argc > 2 ? QByteArray(argv[2]).toInt() : 5);

    Session session{PlatformServices{}};
    session.settings.followFolder = false;  // this program does the following by hand
    session.settings.sources = {SourceEntry{QStringLiteral("Bench"), dir}};
    if (session.loadSource(QStringLiteral("Bench")) != 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    // Files written just before the load (a folder generated a moment ago) have times that a
    // write since could share, so every scan would read them all again until they settle and
    // the runs would time a full read. A load after the settling time can trust them all.
    if (session.library.scanCache->unsettled) {
        std::fprintf(stderr, "waiting for the folder's recent writes to settle\n");
        QThread::msleep(library_files::kSettleMs + 100);
        session.loadSource(QStringLiteral("Bench"));
    }
    NoUrls urls;
    Workspace workspace(session, urls);
    workspace.showAllSongs();
    const QStringList setlists = session.getSetlistNames();
    if (!setlists.isEmpty()) workspace.loadSetlist(setlists.first());
    workspace.sortSongs(Sort::artist);

    // A song knows only its normalised name, and a file listed decomposed cannot be opened by
    // that: each file is written under the name the folder lists it by, so every song can be.
    QHash<QString, QString> listedNames;
    for (const ScanCache::Song& song : session.library.scanCache->songs) {
        listedNames.insert(song.item->fileName, song.listed);
    }
    QStringList songNames;
    for (const SetlistItemPtr& song : session.getAllSongs()->items) songNames << song->fileName;
    {
        std::vector<double> checks;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer timer;
            timer.start();
            const quint64 fingerprint = Library::folderFingerprint(dir);
            checks.push_back(bench::msSince(timer));
            if (fingerprint != session.library.scanCache->fingerprint) {
                std::fprintf(stderr, "the stamps differ from the load's\n");
            }
        }
        std::printf("stamp check of %lld songs: %.1f ms (worker)\n",
                    static_cast<long long>(session.getAllSongs()->items.size()),
                    bench::median(checks));
    }

    int run = 0;
    for (const int wanted : {1, 500}) {
        // A file written twice is still one changed song, so a small library has all its
        // songs changed, each once.
        const int changed = int(std::min<qsizetype>(wanted, songNames.size()));
        std::vector<double> scans;
        std::vector<double> applies;
        for (int r = 0; r < runs; ++r) {
            ++run;
            QSet<QString> touched;
            for (int i = 0; i < changed; ++i) {
                // Spread over the library, so the changed songs are not neighbours.
                const QString& name = songNames[qsizetype(i) * songNames.size() / changed];
                touch(dir + u'/' + listedNames.value(name, name), run);
                touched.insert(name);
            }
            QElapsedTimer timer;
            timer.start();
            LoadedLibrary library = Library::scanSource(dir, session.library.scanCache);
            scans.push_back(bench::msSince(timer));

            timer.restart();
            const LibraryChanges changes = library.changes;
            session.library.install(std::move(library));
            workspace_refresh::followLibrary(workspace, changes);
            applies.push_back(bench::msSince(timer));
            // The very songs written, not just as many: a miss and a false change would cancel.
            if (changes.songs != touched) {
                std::fprintf(stderr, "expected %lld changed songs, saw %lld\n",
                             static_cast<long long>(touched.size()),
                             static_cast<long long>(changes.songs.size()));
                for (const QString& name : std::as_const(touched)) {
                    if (!changes.songs.contains(name)) {
                        std::fprintf(stderr, "  not seen: %s\n", qPrintable(name));
                    }
                }
                for (const QString& name : std::as_const(changes.songs)) {
                    if (!touched.contains(name)) {
                        std::fprintf(stderr, "  not written: %s\n", qPrintable(name));
                    }
                }
            }
        }
        std::printf(
            "reload of %d changed file%s in %lld songs: scan %.1f ms (worker), "
            "apply %.2f ms (UI thread)\n",
            changed, changed == 1 ? "" : "s",
            static_cast<long long>(session.getAllSongs()->items.size()), bench::median(scans),
            bench::median(applies));
    }
    return 0;
}
