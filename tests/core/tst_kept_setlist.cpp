// The working setlist kept on disk per source: written shortly after a change and restored with
// its name and mark, songs found again by file name, gone songs back as their setlist lines, and
// a kept file that cannot be read set aside instead of lost.

#include "setlists/kept_setlist.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <list>

namespace {

SetlistItemPtr song(const QString& fileName, const QString& title) {
    return SetlistItem::song(fileName, title, QString(), QString(), 180, 0, 0);
}

// The library the kept setlists are restored against, in title order.
QList<SetlistItemPtr> library() {
    return {song(QStringLiteral("angie.pro"), QStringLiteral("Angie")),
            song(QStringLiteral("blue.cho"), QStringLiteral("Blue")),
            song(QStringLiteral("creep.txt"), QStringLiteral("Creep"))};
}

SetlistItemPtr bare(const QString& line) {
    SetlistItemPtr item = SetlistItem::nonSong(line, QString(), false);
    item->bareLine = true;
    return item;
}

SetlistState gig(const QList<SetlistItemPtr>& songs) {
    SetlistState state;
    state.name = QStringLiteral("Gig");
    state.changed = true;
    state.start = 23 * 60 + 45;
    state.items = {
        songs[2],
        SetlistItem::nonSong(QStringLiteral("Set 1"), QStringLiteral("lights down\nslow"), true),
        songs[0],
        SetlistItem::nonSong(QStringLiteral("Tune"), QString(), false),
        bare(QStringLiteral("dust")),
        songs[0]};
    return state;
}

QStringList keptFiles(const TempFolder& folder) {
    return QDir(folder.filePath(QStringLiteral("Working Setlists")))
        .entryList(QDir::Files, QDir::Name);
}

}  // namespace

class TestKeptSetlist : public QObject {
    Q_OBJECT

private slots:
    void writtenAndRestored() {
        TempFolder folder;
        const QList<SetlistItemPtr> songs = library();
        {
            KeptSetlistStore store(folder.path(), 60000);
            store.keep(QStringLiteral("Band"), gig(songs));
            // Not before the delay has passed or the window closes.
            QVERIFY(keptFiles(folder).isEmpty());
            store.finish();
            QCOMPARE(keptFiles(folder).size(), 1);
        }

        KeptSetlistStore store(folder.path());
        const KeptSetlistStore::Restored kept = store.restore(QStringLiteral("Band"), songs);
        QCOMPARE(kept.status, KeptSetlistStore::Restored::Status::restored);
        QCOMPARE(kept.state.name, QStringLiteral("Gig"));
        QVERIFY(kept.state.changed);
        QCOMPARE(kept.state.start, std::optional<int>(23 * 60 + 45));
        QCOMPARE(describe(kept.state.items), describe(gig(songs).items));
        // The library's own records, shared as the window shares them.
        QCOMPARE(kept.state.items[0], songs[2]);
        QCOMPARE(kept.state.items[5], songs[0]);
        QVERIFY(kept.state.items[4]->bareLine);

        QCOMPARE(store.restore(QStringLiteral("Unknown"), songs).status,
                 KeptSetlistStore::Restored::Status::nothing);
    }

    void onePerSource() {
        TempFolder folder;
        const QList<SetlistItemPtr> songs = library();
        const QStringList sources{"Band", "band", "a/b", "..", "", "Über Band"};
        KeptSetlistStore store(folder.path(), 60000);
        for (const QString& source : sources) {
            SetlistState state;
            state.name = source + QStringLiteral(" list");
            state.items = {songs[1]};
            // A change for another source writes the pending one under its own source first.
            store.keep(source, state);
        }
        store.finish();
        QCOMPARE(keptFiles(folder).size(), sources.size());
        for (const QString& source : sources) {
            QVERIFY2(QFileInfo(store.filePath(source)).dir() ==
                         QDir(folder.filePath(QStringLiteral("Working Setlists"))),
                     qPrintable(store.filePath(source)));
            const KeptSetlistStore::Restored kept = store.restore(source, songs);
            QCOMPARE(kept.state.name, source + QStringLiteral(" list"));
            QVERIFY(!kept.state.changed);
            QVERIFY(!kept.state.start);
        }
    }

    // Songs are found by file name in the library that is loaded when the setlist comes back.
    void songsFoundByFileName_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("restored");

        QTest::newRow("song") << R"({"song": "blue.cho"})"
                              << "S:blue.cho";
        QTest::newRow("song with another extension now") << R"({"song": "blue.txt"})"
                                                         << "S:blue.cho";
        QTest::newRow("gone song") << R"({"song": "dust.cho"})"
                                   << "I:dust|";
        QTest::newRow("line whose song is back") << R"({"line": "creep"})"
                                                 << "S:creep.txt";
        QTest::newRow("line still without a song")
            << R"({"line": "dust", "comment": "ask the band"})"
            << "I:dust|ask the band";
        QTest::newRow("instruction named like a song") << R"({"instruction": "blue"})"
                                                       << "I:blue|";
    }

    void songsFoundByFileName() {
        QFETCH(QString, row);
        QFETCH(QString, restored);

        const QByteArray json =
            QStringLiteral(R"({"format": 1, "name": "", "changed": false, "rows": [%1]})")
                .arg(row)
                .toUtf8();
        QString error;
        const std::optional<SetlistState> state = kept_setlist::fromJson(json, library(), &error);
        QVERIFY2(state, qPrintable(error));
        QCOMPARE(describe(state->items), QStringList{restored});
        // A gone song is an instruction that Save writes back as the line it was.
        if (restored.startsWith(u'I')) {
            QCOMPARE(state->items[0]->bareLine, !row.contains(QStringLiteral("instruction")));
        }
    }

    // Whatever stands at the kept file's place, the start neither hangs (a pipe) nor runs out
    // of memory (a device); it is set aside like a file that cannot be read.
    void unreadableFileSetAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("blockReading");
        QTest::addColumn<QString>("special");  // placeSpecialFile's kind, or "" for `content`

        QTest::newRow("not JSON") << QByteArray("{\"format\": 1, \"rows\": [") << false
                                  << QString();
        QTest::newRow("empty") << QByteArray() << false << QString();
        QTest::newRow("another format")
            << QByteArray(R"({"format": 2, "name": "", "changed": false, "rows": []})") << false
            << QString();
        QTest::newRow("a row of nothing")
            << QByteArray(R"({"format": 1, "name": "", "changed": false, "rows": [{}]})") << false
            << QString();
        QTest::newRow("cannot be read")
            << QByteArray(R"({"format": 1, "name": "A", "changed": false, "rows": []})") << true
            << QString();
        QTest::newRow("pipe") << QByteArray() << false << "pipe";
        QTest::newRow("link to an endless device") << QByteArray() << false << "device";
    }

    void unreadableFileSetAside() {
        QFETCH(QByteArray, content);
        QFETCH(bool, blockReading);
        QFETCH(QString, special);

        TempFolder folder;
        KeptSetlistStore store(folder.path(), 60000);
        const QString path = store.filePath(QStringLiteral("Band"));
        if (special.isEmpty()) {
            folder.write(QDir(folder.path()).relativeFilePath(path), content);
        } else if (!placeSpecialFile(path, special)) {
            QSKIP("no such special file here");
        }
        std::list<UnreadablePath> blocked;
        if (blockReading && !blocked.emplace_back(path).blocked()) {
            QSKIP("this system offers no way to keep this user from reading a file");
        }

        const KeptSetlistStore::Restored kept = store.restore(QStringLiteral("Band"), library());

        QCOMPARE(kept.status, KeptSetlistStore::Restored::Status::setAside);
        QVERIFY(!kept.reason.isEmpty());
        QVERIFY2(kept.asidePath.contains(QStringLiteral(".unreadable-")),
                 qPrintable(kept.asidePath));
        QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
        QVERIFY(QFileInfo(kept.asidePath).exists() || QFileInfo(kept.asidePath).isSymLink());
        QVERIFY(kept.state.items.isEmpty());
        // What stands in for an unreadable file has nothing more to show.
        if (blockReading || !special.isEmpty()) return;
        QFile aside(kept.asidePath);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);

        // The next change is kept again in a fresh file; the set-aside one stays.
        SetlistState state;
        state.name = QStringLiteral("New");
        store.keep(QStringLiteral("Band"), state);
        store.finish();
        QCOMPARE(keptFiles(folder).size(), 2);
        QCOMPARE(store.restore(QStringLiteral("Band"), library()).state.name,
                 QStringLiteral("New"));
    }

    // A crash in the middle of a long run of changes loses at most the maximum wait: changes that
    // keep coming faster than the delay must not keep postponing the write.
    void burstWrittenWithinMaximumWait() {
        TempFolder folder;
        KeptSetlistStore store(folder.path(), 100, 250);
        const QList<SetlistItemPtr> songs = library();
        SetlistState state;
        state.name = QStringLiteral("Gig");
        QElapsedTimer burst;
        burst.start();
        qint64 writtenAfter = -1;
        for (int i = 0; burst.elapsed() < 2000; ++i) {
            state.items.append(songs[i % songs.size()]);
            store.keep(QStringLiteral("Band"), state);
            QTest::qWait(20);
            if (writtenAfter < 0 && !keptFiles(folder).isEmpty()) writtenAfter = burst.elapsed();
        }
        QVERIFY2(writtenAfter >= 0, "nothing was written during two seconds of changes");
        // Generous for a loaded machine, far below the length of the burst.
        QVERIFY2(writtenAfter < 1500, qPrintable(QString::number(writtenAfter)));
        const KeptSetlistStore::Restored kept =
            KeptSetlistStore(folder.path(), 100, 250).restore(QStringLiteral("Band"), songs);
        QVERIFY(!kept.state.items.isEmpty());
    }

    // A data folder that takes no files is named, so the user knows what to fix.
    void readOnlyFolderNamed() {
        QTemporaryDir mountPoint;
        const auto mount = [&mountPoint](const QStringList& options) {
            return QProcess::execute(QStringLiteral("mount"),
                                     QStringList{QStringLiteral("-t"), QStringLiteral("tmpfs")} +
                                         options +
                                         QStringList{QStringLiteral("tmpfs"), mountPoint.path()});
        };
        if (mount({QStringLiteral("-o"), QStringLiteral("size=64k")}) != 0) {
            QSKIP("no tmpfs can be mounted here");
        }
        const auto unmount = qScopeGuard(
            [&mountPoint] { QProcess::execute(QStringLiteral("umount"), {mountPoint.path()}); });
        KeptSetlistStore store(mountPoint.path(), 0);
        QVERIFY(QDir().mkpath(QFileInfo(store.filePath(QStringLiteral("Band"))).absolutePath()));
        if (mount({QStringLiteral("-o"), QStringLiteral("remount,ro")}) != 0) {
            QSKIP("the folder cannot be made read-only here");
        }
        QSignalSpy failed(&store, &KeptSetlistStore::writeFailed);

        store.keep(QStringLiteral("Band"), gig(library()));

        QVERIFY(failed.wait());
        const QString reason = failed.first().at(1).toString();
        QVERIFY2(reason.contains(QDir::toNativeSeparators(
                     QFileInfo(store.filePath(QStringLiteral("Band"))).absolutePath())),
                 qPrintable(reason));
    }

    void failedWriteReported() {
        TempFolder folder;
        folder.write(QStringLiteral("data"), "a file where the folder should be");
        KeptSetlistStore store(folder.filePath(QStringLiteral("data")), 0);
        QSignalSpy failed(&store, &KeptSetlistStore::writeFailed);

        store.keep(QStringLiteral("Band"), gig(library()));

        QVERIFY(failed.wait());
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("Band"));
        QVERIFY(!failed.first().at(1).toString().isEmpty());
    }

    void noFolderKeepsNothing() {
        KeptSetlistStore store(QString(), 0);
        store.keep(QStringLiteral("Band"), gig(library()));
        store.finish();
        QCOMPARE(store.filePath(QStringLiteral("Band")), QString());
        QCOMPARE(store.restore(QStringLiteral("Band"), library()).status,
                 KeptSetlistStore::Restored::Status::nothing);
    }
};

QTEST_GUILESS_MAIN(TestKeptSetlist)
#include "tst_kept_setlist.moc"
