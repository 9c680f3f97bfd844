/*
 * Exercises the session's source handling against two temporary song folders and a fake platform,
 * then the service registry on its own. A fresh session is built before a test row runs, and the
 * test drives it directly and reads back its settings, its song list and what reached the fake
 * preferences. Background loads deliver their results through the event loop, so a test has to
 * call settleLoads before it looks at the outcome. Afterwards the session is destroyed first,
 * leftover scans run out and the shared service locator is emptied, so nothing carries over to the
 * next row.
 */
#include "platform/service_locator.h"
#include "session/session.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

// Needed for the QList<SourceEntry> column in editSources_data, which travels through QVariant.
Q_DECLARE_METATYPE(SourceEntry)

namespace {

// Keeps the order of the library. The list is dereferenced unchecked, so a source without songs
// must give an empty list, not a null pointer.
QStringList titles(const Session& data) {
    QStringList result;
    for (const SetlistItemPtr& item : data.getAllSongs()->items) result << item->title;
    return result;
}

// Lets every background scan finish and delivers what the scans posted.
void settleLoads() {
    // The wait has to come first, because a result posted after sendPostedEvents has run would
    // stay in the queue. On a timeout QVERIFY returns from this helper only; the calling test
    // carries on with the failure recorded.
    QVERIFY(Session::waitForScans(30000));
    QCoreApplication::sendPostedEvents();
}

// The counter is static and outlives the objects, so a test sets it to 0 before it counts.
struct Counted {
    static inline int constructed = 0;
    Counted() { ++constructed; }
};

}  // namespace

// Qt Test calls a slot ending in _data to fill the table for the slot of the same name, which then
// runs once per row with init and cleanup around each run.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void initGlobals_data();
    void initGlobals();
    void loadSourceChoosesFolder_data();
    void loadSourceChoosesFolder();
    void storeScreenToSettings_data();
    void storeScreenToSettings();
    void getSourcesSortsInPlace();
    void editSources_data();
    void editSources();
    void overlappingLoads_data();
    void overlappingLoads();
    void destroyedWhileLoading();
    void stuckLoadIsAbandoned();
    void loadTargetFollowsTheNewestRequest();
    void loadingTheSameFolderAgainKeepsUnchangedSongs();

    void registryCreatesLazilyOnce();
    void setupServicesRegistersBoth();

private:
    // Folders "A" and "B", each with songs of its own; sources name them.
    std::unique_ptr<TempFolder> folderA_;
    std::unique_ptr<TempFolder> folderB_;
    std::unique_ptr<FakePlatform> platform_;
    // Declared after platform_, so member destruction too would take the session down before the
    // fakes it points to.
    std::unique_ptr<Session> data_;
};

// The sources are assigned straight to the settings, so the fake preferences start out empty and a
// later write can be put down to the call under test.
void TestSession::init() {
    folderA_ = std::make_unique<TempFolder>();
    folderA_->write("a1.cho", "{title: A one}\n");
    folderA_->write("a2.cho", "{title: A two}\n");
    folderB_ = std::make_unique<TempFolder>();
    folderB_->write("b1.cho", "{title: B one}\n");
    platform_ = std::make_unique<FakePlatform>();
    data_ = std::make_unique<Session>(platform_->services());
    data_->settings.sources = {SourceEntry{"A", folderA_->path()},
                               SourceEntry{"B", folderB_->path()}};
}

void TestSession::cleanup() {
    // The session goes while scans may still be running, so their results find no receiver.
    // Settling next keeps them from reading folders that the following init replaces, and the
    // locator is emptied before the fakes its factories may refer to are replaced. Resetting is
    // harmless where a test has already destroyed the session.
    data_.reset();
    settleLoads();
    ServiceLocator::instance().reset();
}

void TestSession::initGlobals_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("showColors");
    // An invalid QVariant stands for a key that was never stored; colours are then shown by
    // default.
    QTest::newRow("absent") << QVariant() << true;
    QTest::newRow("on") << QVariant(true) << true;
    QTest::newRow("off") << QVariant(false) << false;
    // A preference may come back as text, and "false" must count as false although the string is
    // not empty.
    QTest::newRow("off as text") << QVariant("false") << false;
}

void TestSession::initGlobals() {
    QFETCH(QVariant, stored);
    QFETCH(bool, showColors);
    if (stored.isValid()) platform_->preferences.values.insert("startWithColors", stored);
    platform_->preferences.values.insert("timeBetween", 25);
    data_->initGlobals();
    QCOMPARE(data_->version, QString("Corvelle 1.4.0 (build 12)"));
    QCOMPARE(data_->showColors, showColors);
    QCOMPARE(data_->settings.timeBetween, 25);
}

void TestSession::loadSourceChoosesFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");  // "A", "B" or "" for none
    QTest::addColumn<QStringList>("songs");
    // "Dup" is listed twice, first for folder A and later for folder B. The expected song is "B
    // one", so the later entry decides.
    QTest::newRow("last duplicate wins") << "Dup"
                                         << "B" << QStringList{"B one"};
    QTest::newRow("single") << "A"
                            << "A" << QStringList{"A one", "A two"};
    QTest::newRow("unknown name") << "Nowhere"
                                  << "" << QStringList{};
    QTest::newRow("case counts") << "dup"
                                 << "" << QStringList{};
}

void TestSession::loadSourceChoosesFolder() {
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QStringList, songs);
    data_->settings.sources = {SourceEntry{"Dup", folderA_->path()},
                               SourceEntry{"A", folderA_->path()},
                               SourceEntry{"Dup", folderB_->path()}};
    // Something loaded before, so an empty result really replaces it.
    data_->loadSource("A");
    // Drops what the first load stored, so the currentSource found below can only come from the
    // second one.
    platform_->preferences.values.clear();

    data_->loadSource(name);
    const QString path = folder == "A" ? folderA_->path() : folder == "B" ? folderB_->path() : "";
    QCOMPARE(titles(*data_), songs);
    QCOMPARE(data_->currentSourcePath, path);
    // The requested name is kept even when no source has it: "Nowhere" becomes the current source
    // with an empty path and no songs.
    QCOMPARE(data_->settings.currentSource, name);
    QCOMPARE(platform_->preferences.values.value("currentSource").toString(), name);
}

void TestSession::storeScreenToSettings_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("stored");
    // Only a window in its normal state has a position and size worth restoring, so the other
    // three states must keep the old figures.
    QTest::newRow("normal") << false << false << false << true;
    QTest::newRow("maximised") << true << false << false << false;
    QTest::newRow("minimised") << false << true << false << false;
    QTest::newRow("full screen") << false << false << true << false;
}

void TestSession::storeScreenToSettings() {
    QFETCH(bool, maximized);
    QFETCH(bool, minimized);
    QFETCH(bool, fullScreen);
    QFETCH(bool, stored);
    FakeWindowService& window = platform_->window;
    window.maximized = maximized;
    window.minimized = minimized;
    window.fullScreen = fullScreen;
    window.currentPosition = QPointF(31.5, 42);
    window.currentSize = QSizeF(1111, 777.5);
    Settings& s = data_->settings;
    // These differ from the window's own figures, so the comparison shows whether they were
    // overwritten or kept.
    s.winX = 1;
    s.winY = 2;
    s.winWidth = 900;
    s.winHeight = 700;

    data_->storeScreenToSettings();
    const QList<double> expected =
        stored ? QList<double>{31.5, 42, 1111, 777.5} : QList<double>{1, 2, 900, 700};
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE((QList<double>{s.winX, s.winY, s.winWidth, s.winHeight}), expected);
    // A maximised window comes back maximised; minimised or full screen leave the mark as it was.
    QCOMPARE(s.winMaximized, maximized);
    // The call changes the settings in memory; writing them to the preferences is a separate step.
    QVERIFY(platform_->preferences.writeOrder.isEmpty());
}

void TestSession::getSourcesSortsInPlace() {
    data_->settings.sources = {SourceEntry{"a", "/a"}, SourceEntry{"B", "/b"},
                               SourceEntry{"Ä", "/ae"}, SourceEntry{"A", "/A"}};
    QList<SourceEntry>& sorted = data_->getSources();
    // The addresses are compared because callers get the settings' own list, not a sorted copy.
    QCOMPARE(&sorted, &data_->settings.sources);
    // The order follows character codes, not the alphabet: A (65), B (66), a (97), Ä (196).
    // Capitals therefore come before small letters.
    QCOMPARE(sorted, (QList<SourceEntry>{{"A", "/A"}, {"B", "/b"}, {"a", "/a"}, {"Ä", "/ae"}}));
}

void TestSession::editSources_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<SourceEntry>>("expected");
    // x1 and x2 share a name but not a path, so the expected lists show which of the two was
    // touched.
    const SourceEntry x1{"X", "/1"}, y{"Y", "/y"}, x2{"X", "/2"}, z{"Z", "/z"};
    QTest::newRow("update first match") << "update"
                                        << "X" << QList<SourceEntry>{z, y, x2};
    QTest::newRow("update unknown") << "update"
                                    << "x" << QList<SourceEntry>{x1, y, x2};
    QTest::newRow("delete first match") << "delete"
                                        << "X" << QList<SourceEntry>{y, x2};
    QTest::newRow("delete unknown") << "delete"
                                    << "W" << QList<SourceEntry>{x1, y, x2};
}

void TestSession::editSources() {
    QFETCH(QString, operation);
    QFETCH(QString, name);
    QFETCH(QList<SourceEntry>, expected);
    data_->settings.sources = {SourceEntry{"X", "/1"}, SourceEntry{"Y", "/y"},
                               SourceEntry{"X", "/2"}};
    // The current source must stay "X" in each row, even when the entry of that name is replaced
    // by "Z" or deleted.
    data_->settings.currentSource = "X";
    if (operation == "update") {
        data_->updateSource(name, SourceEntry{"Z", "/z"});
    } else {
        data_->deleteSource(name);
    }
    QCOMPARE(data_->settings.sources, expected);
    // Worked out from the expected list, since a name can outlive an edit: after the first "X" is
    // deleted the second remains, and sourceExists("X") is still true.
    const bool stillThere = std::any_of(expected.cbegin(), expected.cend(),
                                        [&](const SourceEntry& e) { return e.name == name; });
    QCOMPARE(data_->sourceExists(name), stillThere);
    QCOMPARE(data_->settings.currentSource, QString("X"));
    QVERIFY(platform_->preferences.writeOrder.isEmpty());
}

// Requests issued before the event loop runs: "start:X" loads X in the background, "load:X"
// on the spot. Only the newest request may end up in the library.
void TestSession::overlappingLoads_data() {
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("loaded");  // names reported by sourceLoaded
    QTest::newRow("one") << QStringList{"start:A"} << "A" << QStringList{"A one", "A two"}
                         << QStringList{"A"};
    QTest::newRow("newer wins") << QStringList{"start:A", "start:B"} << "B" << QStringList{"B one"}
                                << QStringList{"B"};
    // The first and third request carry the same name, so comparing names could not tell the
    // outdated scan from the current one and would report A twice.
    QTest::newRow("back again") << QStringList{"start:A", "start:B", "start:A"} << "A"
                                << QStringList{"A one", "A two"} << QStringList{"A"};
    // A load on the spot emits no sourceLoaded, and the scan of A that it overtakes must not
    // report either, so no name is expected.
    QTest::newRow("load supersedes")
        << QStringList{"start:A", "load:B"} << "B" << QStringList{"B one"} << QStringList{};
    QTest::newRow("start after load") << QStringList{"load:B", "start:A"} << "A"
                                      << QStringList{"A one", "A two"} << QStringList{"A"};
}

void TestSession::overlappingLoads() {
    QFETCH(QStringList, requests);
    QFETCH(QString, current);
    QFETCH(QStringList, songs);
    QFETCH(QStringList, loaded);
    // The spies are attached before the first request, as loadStarted may be emitted inside
    // startLoadSource.
    QSignalSpy started(data_.get(), &Session::loadStarted);
    QSignalSpy finished(data_.get(), &Session::sourceLoaded);
    QStringList startedNames;
    for (const QString& request : requests) {
        const QString name = request.section(':', 1);
        if (request.startsWith("start:")) {
            data_->startLoadSource(name);
            startedNames << name;
        } else {
            data_->loadSource(name);
        }
    }
    // Asked before the event loop runs. After "start:A", "load:B" the session is no longer
    // loading, even if the overtaken scan of A is still at work.
    QCOMPARE(data_->isLoading(), requests.last().startsWith("start:"));

    settleLoads();
    QVERIFY(!data_->isLoading());
    QCOMPARE(titles(*data_), songs);
    QCOMPARE(data_->settings.currentSource, current);
    QCOMPARE(data_->currentSourcePath, current == "A" ? folderA_->path() : folderB_->path());
    QCOMPARE(platform_->preferences.values.value("currentSource").toString(), current);
    QStringList startedSignals, loadedSignals;
    for (const QList<QVariant>& args : started) startedSignals << args.at(0).toString();
    for (const QList<QVariant>& args : finished) {
        loadedSignals << args.at(0).toString();
        QCOMPARE(args.at(1).toInt(), 0);
    }
    // Starts are announced even when they are overtaken: "start:A", "start:B", "start:A" gives
    // three loadStarted signals but one sourceLoaded.
    QCOMPARE(startedSignals, startedNames);
    QCOMPARE(loadedSignals, loaded);
}

void TestSession::destroyedWhileLoading() {
    data_->startLoadSource("A");
    data_->startLoadSource("B");
    data_.reset();
    settleLoads();  // nothing may reach the destroyed manager
    // Starting a load stores nothing by itself. The current source is written when a result is
    // taken over, which cannot happen here.
    QVERIFY(platform_->preferences.writeOrder.isEmpty());
}

void TestSession::stuckLoadIsAbandoned() {
    // A scan that does not return, as a read from a stalled network folder does.
    auto release = std::make_shared<QSemaphore>();
    // The semaphore starts at 0, so the scan blocks in acquire until the test releases it. The
    // lambda holds a shared pointer by value, which keeps the semaphore alive for as long as the
    // scanner needs it.
    data_->setScanner([release](const QString& path) {
        release->acquire();
        return Library::scanSource(path);
    });
    data_->startLoadSource("B");
    QVERIFY(data_->isLoading());
    // False means the wait ran out with the scan still blocked, which proves that the next step
    // destroys the session in the middle of a load.
    QVERIFY(!Session::waitForScans(50));

    // Going away does not wait for it (this would hang if it did).
    data_.reset();

    // When the read returns at last, its result reaches nobody.
    release->release();
    settleLoads();
    QVERIFY(platform_->preferences.writeOrder.isEmpty());
}

void TestSession::loadTargetFollowsTheNewestRequest() {
    data_->loadSource("A");
    QCOMPARE(data_->loadTarget(), QStringLiteral("A"));
    data_->startLoadSource("B");
    // Until B is in, A is still current, but B is what the user chose.
    QCOMPARE(data_->settings.currentSource, QStringLiteral("A"));
    QCOMPARE(data_->loadTarget(), QStringLiteral("B"));
    settleLoads();
    QCOMPARE(data_->loadTarget(), QStringLiteral("B"));
    // The load of B takes the place of the pending request for A, so the target is B at once,
    // before the scan of A has ended.
    data_->startLoadSource("A");
    data_->loadSource("B");
    QCOMPARE(data_->loadTarget(), QStringLiteral("B"));
    settleLoads();
}

void TestSession::loadingTheSameFolderAgainKeepsUnchangedSongs() {
    data_->startLoadSource("A");
    settleLoads();
    // Holds the item itself, so the final comparison is of identity: an equal song read anew from
    // a1.cho would fail it.
    const SetlistItemPtr kept = data_->getAllSongs()->items.first();
    folderA_->write("a2.cho", "{title: A two again}\n");
    // Reading each file again must still keep the item of a1.cho, which did not change, while
    // a2.cho gets its new title.
    data_->startLoadSource("A", LoadReading::everyFile);  // "Refresh Data"
    settleLoads();
    QCOMPARE(titles(*data_), (QStringList{"A one", "A two again"}));
    QCOMPARE(data_->getAllSongs()->items.first(), kept);
}

void TestSession::registryCreatesLazilyOnce() {
    ServiceLocator& locator = ServiceLocator::instance();
    Counted::constructed = 0;
    // Registering stores the factory alone. The first get runs it, and the second must hand out
    // the same object.
    locator.registerLazySingleton<Counted>([] { return std::make_unique<Counted>(); });
    QVERIFY(locator.isRegistered<Counted>());
    QCOMPARE(Counted::constructed, 0);
    Counted& first = locator.get<Counted>();
    Counted& second = locator.get<Counted>();
    QCOMPARE(&first, &second);
    QCOMPARE(Counted::constructed, 1);
    // Resetting removes the registration as well as the object, so the type has to be registered
    // again before its next use.
    locator.reset();
    QVERIFY(!locator.isRegistered<Counted>());
}

void TestSession::setupServicesRegistersBoth() {
    ServiceLocator& locator = ServiceLocator::instance();
    // The locator now holds factories tied to this test's fakes; cleanup empties it before init
    // replaces them.
    setupServices(platform_->services());
    QVERIFY(locator.isRegistered<Workspace>());
    QVERIFY(locator.isRegistered<Session>());

    // The workspace asked for first builds the data manager it works on.
    Workspace& home = locator.get<Workspace>();
    Session& data = locator.get<Session>();
    // Both lookups must meet in one session. A workspace with a session of its own would edit data
    // that the rest of the program does not see.
    QCOMPARE(&home.session(), &data);
    QCOMPARE(&locator.get<Workspace>(), &home);
    // Compares addresses: the session must work on the very services passed in.
    QCOMPARE(data.platform().preferences, &platform_->preferences);
    QCOMPARE(data.platform().window, &platform_->window);
}

// Supplies a QCoreApplication but no GUI, which is enough to deliver the events the scans post.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
