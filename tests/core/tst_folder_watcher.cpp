// The folder watcher on its own: the system's watcher runs on a thread of the watcher's, and
// what it reports must reach the owner as before, for the folder being watched and no other,
// and go away cleanly with the watcher. LibraryFollower's tests show the same through reloads.

#include "library/folder_watcher.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Far longer than the system takes to answer, even on a busy machine; the waits end sooner.
constexpr int kWaitMs = 20000;

// Long enough for the watcher's thread to take the system's events and queue them to this
// thread, which takes none meanwhile. Shorter only makes the test see fewer of them.
constexpr unsigned long kHandOverMs = 200;

// A song, and a setlist in its folder unless told otherwise.
void writeFolder(const TempFolder& folder, bool withSetlists = true) {
    folder.write(QStringLiteral("blue.cho"), "{title: Blue}\n");
    if (withSetlists) folder.write(QStringLiteral("Setlists/Gig.txt"), "blue\n");
}

bool answered(const FolderWatcher& watcher) {
    return QTest::qWaitFor([&] { return !watcher.isPending(); }, kWaitMs);
}

// Many names coming in at once, as a sync client makes them.
void writeMany(const TempFolder& folder, int count) {
    for (int i = 0; i < count; ++i) {
        folder.write(QStringLiteral("many%1.cho").arg(i), "{title: Many}\n");
    }
}

}  // namespace

class TestFolderWatcher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void changesAreSeen_data();
    void changesAreSeen();
    void setlistsFolderMadeLater();
    void refusedWatchIsReported_data();
    void refusedWatchIsReported();
    void folderMadeAgainIsWatchedAgain();
    void switchingDropsTheOldFoldersEvents_data();
    void switchingDropsTheOldFoldersEvents();
    void destroyedWithWorkPending_data();
    void destroyedWithWorkPending();
};

void TestFolderWatcher::init() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 3, 0)
    // Qt warns of a timer, notifier or thread used from the wrong thread or left running.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
#endif
}

void TestFolderWatcher::changesAreSeen_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("song added") << "add song";
    QTest::newRow("song removed") << "remove song";
    QTest::newRow("song renamed") << "rename song";
    QTest::newRow("setlist added") << "add setlist";
    QTest::newRow("setlist renamed") << "rename setlist";
}

void TestFolderWatcher::changesAreSeen() {
    QFETCH(QString, operation);
    TempFolder folder;
    writeFolder(folder);
    FolderWatcher watcher;
    watcher.setDelays(50, 60000);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    watcher.watch(folder.path());
    QVERIFY(answered(watcher));
    QCOMPARE(watcher.watchCount(), 2);
    QVERIFY(watcher.notFollowedReason().isEmpty());

    if (operation == "add song") folder.write("echo.cho", "{title: Echo}\n");
    if (operation == "remove song") QVERIFY(QFile::remove(folder.filePath("blue.cho")));
    if (operation == "rename song") {
        QVERIFY(QFile::rename(folder.filePath("blue.cho"), folder.filePath("navy.cho")));
    }
    if (operation == "add setlist") folder.write("Setlists/New.txt", "blue\n");
    if (operation == "rename setlist") {
        QVERIFY(QFile::rename(folder.filePath("Setlists/Gig.txt"),
                              folder.filePath("Setlists/Show.txt")));
    }
    QVERIFY(changed.wait(kWaitMs));
    QVERIFY(answered(watcher));
    QCOMPARE(watcher.watchCount(), 2);
}

// The first save makes the "Setlists" folder: it comes as a change of the folder, and is watched
// from then on without anyone asking.
void TestFolderWatcher::setlistsFolderMadeLater() {
    TempFolder folder;
    writeFolder(folder, false);
    FolderWatcher watcher;
    watcher.setDelays(50, 60000);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    watcher.watch(folder.path());
    QVERIFY(answered(watcher));
    QCOMPARE(watcher.watchCount(), 1);
    QVERIFY(watcher.notFollowedReason().isEmpty());

    folder.write("Setlists/First.txt", "blue\n");
    QVERIFY(changed.wait(kWaitMs));
    QVERIFY(answered(watcher));
    QCOMPARE(watcher.watchCount(), 2);

    changed.clear();
    folder.write("Setlists/Synced.txt", "blue\n");
    QVERIFY(changed.wait(kWaitMs));
}

void TestFolderWatcher::refusedWatchIsReported_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("refused");  // relative to the folder
    QTest::newRow("no watch left") << 0 << "";
    QTest::newRow("one watch left") << 1 << "Setlists";
}

// The answer comes a moment after watch(), from the watcher's thread; the user is told, and a
// watch the system allows again later is taken up by rewatch().
void TestFolderWatcher::refusedWatchIsReported() {
    QFETCH(int, limit);
    QFETCH(QString, refused);
    TempFolder folder;
    writeFolder(folder);
    FolderWatcher watcher;
    watcher.setDelays(50, 60000);
    watcher.setWatchLimit(limit);
    QSignalSpy following(&watcher, &FolderWatcher::followingChanged);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    watcher.watch(folder.path());
    QVERIFY(watcher.isPending());
    QVERIFY(following.wait(kWaitMs));
    QCOMPARE(following.size(), 1);
    const QString reason = following[0][0].toString();
    QCOMPARE(watcher.notFollowedReason(), reason);
    const QString refusedPath = refused.isEmpty() ? folder.path() : folder.filePath(refused);
    QVERIFY(reason.contains(QDir::toNativeSeparators(refusedPath) + QStringLiteral("\u201D")));
    QVERIFY(reason.contains("no more followed folders"));
    QVERIFY(!watcher.isPending());
    QCOMPARE(watcher.watchCount(), limit);

    // What is watched is still followed.
    if (limit > 0) {
        folder.write("echo.cho", "{title: Echo}\n");
        QVERIFY(changed.wait(kWaitMs));
        QVERIFY(answered(watcher));
        QCOMPARE(following.size(), 1);
    }

    watcher.setWatchLimit(-1);
    watcher.rewatch();
    QVERIFY(following.wait(kWaitMs));
    QCOMPARE(following.size(), 2);
    QVERIFY(following[1][0].toString().isEmpty());
    QVERIFY(watcher.notFollowedReason().isEmpty());
    QCOMPARE(watcher.watchCount(), 2);
}

// A sync client starting over, a restore from a backup: the folder goes, and another under its
// name comes. Asked to, the watcher watches that one.
void TestFolderWatcher::folderMadeAgainIsWatchedAgain() {
    TempFolder folder;
    writeFolder(folder);
    FolderWatcher watcher;
    watcher.setDelays(50, 60000);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    watcher.watch(folder.path());
    QVERIFY(answered(watcher));
    QCOMPARE(watcher.watchCount(), 2);

    QVERIFY(QDir(folder.path()).removeRecursively());
    QVERIFY(changed.wait(kWaitMs));
    writeFolder(folder);
    watcher.rewatch();
    QVERIFY(answered(watcher));
    QCOMPARE(watcher.watchCount(), 2);
    QVERIFY(watcher.notFollowedReason().isEmpty());

    changed.clear();
    folder.write("Setlists/New.txt", "blue\n");
    QVERIFY(changed.wait(kWaitMs));
    changed.clear();
    folder.write("echo.cho", "{title: Echo}\n");
    QVERIFY(changed.wait(kWaitMs));
}

void TestFolderWatcher::switchingDropsTheOldFoldersEvents_data() {
    QTest::addColumn<bool>("toAnother");  // else watching stops
    QTest::newRow("another folder") << true;
    QTest::newRow("no folder") << false;
}

// What the system told of the old folder, already on its way from the watcher's thread when the
// folder is switched, is not taken for news of the new one: neither its changes nor its refusal.
void TestFolderWatcher::switchingDropsTheOldFoldersEvents() {
    QFETCH(bool, toAnother);
    TempFolder before;
    writeFolder(before);
    TempFolder after;
    writeFolder(after, false);
    FolderWatcher watcher;
    // Any event taken in would be a change at once.
    watcher.setDelays(0, 60000);
    QSignalSpy changed(&watcher, &FolderWatcher::changed);
    QSignalSpy following(&watcher, &FolderWatcher::followingChanged);
    // The old folder's "Setlists" refused: its answer names it.
    watcher.setWatchLimit(1);
    watcher.watch(before.path());
    QThread::msleep(kHandOverMs);
    writeMany(before, 50);
    QThread::msleep(kHandOverMs);

    watcher.setWatchLimit(-1);
    watcher.watch(toAnother ? after.path() : QString());
    QCOMPARE(watcher.watchCount(), 0);
    // Whatever the thread queued before it took up the new folder comes before its answer.
    QVERIFY(answered(watcher));
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(following.size(), 0);
    QVERIFY(watcher.notFollowedReason().isEmpty());
    QCOMPARE(watcher.watchCount(), toAnother ? 1 : 0);
    QCOMPARE(watcher.folder(), toAnother ? after.path() : QString());

    if (toAnother) {
        after.write("echo.cho", "{title: Echo}\n");
        QVERIFY(changed.wait(kWaitMs));
    }
}

void TestFolderWatcher::destroyedWithWorkPending_data() {
    QTest::addColumn<QString>("pending");
    QTest::newRow("the first watch") << "watch";
    QTest::newRow("a switch and rewatches") << "requests";
    QTest::newRow("events from the system") << "events";
    QTest::newRow("a change waiting out its pause") << "pause";
}

// The watcher goes (the source switched off, the program closing) while its thread still has
// work or has queued reports for it: nothing reaches the watcher that is gone, the thread ends,
// and nothing is left behind (the sanitizer run checks that).
void TestFolderWatcher::destroyedWithWorkPending() {
    QFETCH(QString, pending);
    TempFolder folder;
    writeFolder(folder);
    TempFolder other;
    writeFolder(other);
    auto watcher = std::make_unique<FolderWatcher>();
    int changes = 0;
    QObject listener;
    connect(watcher.get(), &FolderWatcher::changed, &listener, [&changes] { ++changes; });
    watcher->setDelays(pending == "pause" ? 60000 : 0, 60000);
    watcher->watch(folder.path());

    if (pending == "requests") {
        for (int i = 0; i < 20; ++i) watcher->rewatch();
        watcher->watch(other.path());
        watcher->rewatch();
    }
    if (pending == "events" || pending == "pause") {
        QVERIFY(answered(*watcher));
        writeMany(folder, 50);
        QThread::msleep(kHandOverMs);
        // The pause starts as the first event is taken in.
        if (pending == "pause") QCoreApplication::processEvents();
    }
    watcher.reset();
    writeMany(folder, 5);
    QThread::msleep(kHandOverMs);
    QCoreApplication::processEvents();
    QCOMPARE(changes, 0);
}

QTEST_GUILESS_MAIN(TestFolderWatcher)
#include "tst_folder_watcher.moc"
