/*
 * Checks how Settings loads, corrects and saves its values through a preference store. A
 * MemoryPreferenceStore lets a test plant a single value or look at what was written, while a
 * QSettingsPreferenceStore works on a real INI file in a temporary folder. Single values are
 * compared through field(), which leads from a stored key to the member it fills. The source list
 * takes its own way: _createSourcesList() turns the entries into JSON texts and _readSourcesList()
 * turns them back, and both are also tested without a store.
 */
#include "session/settings.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Lists of SourceEntry are used as test columns, so the entry type has to be known to QMetaType.
Q_DECLARE_METATYPE(SourceEntry)

namespace {

// The keys save() writes, in the order it writes them. The list is compared as a whole, so a key
// added to, removed from or moved within save() needs the same change here.
const QStringList kKeysInOrder{"timeBetween",
                               "startWithColors",
                               "resetNumbersPerSection",
                               "currentSource",
                               "sources",
                               "winX",
                               "winY",
                               "winWidth",
                               "winHeight",
                               "winMaximized",
                               "followFolder",
                               "showKeyColumn",
                               "printClockTimes",
                               "showSetShape",
                               "undatedSongLength",
                               "showChart",
                               "chartTextSize",
                               "chartSoundingWithCapo",
                               "chartInstrument",
                               "stageScreen",
                               "stageLightTheme",
                               "gigPackPaper"};

// Gives the member that belongs to a stored key, as a variant to compare with the "expected"
// column. The two lengths of time are wrapped as qint64, the type their expected values are given
// in. A new scalar setting needs a line here before storedValue_data() can use its key.
QVariant field(const Settings& s, const QString& key) {
    if (key == "timeBetween") return QVariant::fromValue<qint64>(s.timeBetween);
    if (key == "startWithColors") return s.startWithColors;
    if (key == "resetNumbersPerSection") return s.resetNumbersPerSection;
    if (key == "followFolder") return s.followFolder;
    if (key == "currentSource") return s.currentSource;
    if (key == "winX") return s.winX;
    if (key == "winY") return s.winY;
    if (key == "winWidth") return s.winWidth;
    if (key == "winHeight") return s.winHeight;
    if (key == "winMaximized") return s.winMaximized;
    if (key == "showKeyColumn") return s.showKeyColumn;
    if (key == "printClockTimes") return s.printClockTimes;
    if (key == "showSetShape") return s.showSetShape;
    if (key == "undatedSongLength") return QVariant::fromValue<qint64>(s.undatedSongLength);
    if (key == "showChart") return s.showChart;
    if (key == "chartTextSize") return s.chartTextSize;
    if (key == "chartSoundingWithCapo") return s.chartSoundingWithCapo;
    if (key == "chartInstrument") return s.chartInstrument;
    if (key == "stageScreen") return s.stageScreen;
    if (key == "stageLightTheme") return s.stageLightTheme;
    if (key == "gigPackPaper") return s.gigPackPaper;
    // Ends the whole run, so a mistyped key in a data row cannot go unnoticed. "sources" lands
    // here too, because it is a list and has tests of its own.
    qFatal("no scalar field %s", qPrintable(key));
}

// The list Settings has when nothing is stored: one entry without a path, whose name is also the
// default of currentSource.
QList<SourceEntry> defaultSources() {
    return {SourceEntry{"Default", ""}};
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreKeepsDefaults();
    void storedValue_data();
    void storedValue();
    void storedSourcesOfWrongTypeKeepDefault();
    void saveWritesEveryKeyInOrder();
    void iniRoundTrip_data();
    void iniRoundTrip();
    void sourcesOfAnotherRunKept();
    void specialSettingsFileSetAside_data();
    void specialSettingsFileSetAside();
    void readSourcesList_data();
    void readSourcesList();
    void createSourcesList_data();
    void createSourcesList();
};

void TestSettings::emptyStoreKeepsDefaults() {
    MemoryPreferenceStore store;
    Settings s;
    // No key is present, so load() has to leave each member at its initial value.
    s.load(store);
    QCOMPARE(s.timeBetween, 0);
    QCOMPARE(s.startWithColors, true);
    QCOMPARE(s.resetNumbersPerSection, true);
    QCOMPARE(s.followFolder, true);
    QCOMPARE(s.currentSource, QString("Default"));
    QCOMPARE(s.sources, defaultSources());
    QCOMPARE(s.winX, 10.0);
    QCOMPARE(s.winY, 10.0);
    QCOMPARE(s.winWidth, 800.0);
    QCOMPARE(s.winHeight, 600.0);
    QCOMPARE(s.showKeyColumn, false);
    QCOMPARE(s.printClockTimes, false);
    QCOMPARE(s.showSetShape, false);
    QCOMPARE(s.undatedSongLength, 210);
    QCOMPARE(s.showChart, false);
    QCOMPARE(s.chartTextSize, 15);
    QCOMPARE(s.chartSoundingWithCapo, false);
    QCOMPARE(s.chartInstrument, QString("guitar"));
    QCOMPARE(s.stageScreen, QString());
    QCOMPARE(s.stageLightTheme, false);
}

// One key stored, everything else absent; the field it lands in after load().
void TestSettings::storedValue_data() {
    QTest::addColumn<QString>("key");
    // Kept as a QVariant because the type matters as much as the value: 0, "false" and false are
    // treated differently for a bool setting.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");

    // Window clamps: strict comparisons.
    QTest::newRow("winX negative") << "winX" << QVariant(-5.0) << QVariant(10.0);
    // The lower limit itself is allowed. A negative position goes to the default 10, not to the
    // limit 0.
    QTest::newRow("winX zero stays") << "winX" << QVariant(0.0) << QVariant(0.0);
    // A fraction below zero is already negative; it is not rounded to 0 first.
    QTest::newRow("winY negative") << "winY" << QVariant(-0.5) << QVariant(10.0);
    QTest::newRow("winY zero stays") << "winY" << QVariant(0.0) << QVariant(0.0);
    // Sizes below the minimum are raised to it, so 799.5 becomes 800, while 1234.5 further down
    // stays as it is, fraction included.
    QTest::newRow("width below 800") << "winWidth" << QVariant(799.5) << QVariant(800.0);
    QTest::newRow("width 800 stays") << "winWidth" << QVariant(800.0) << QVariant(800.0);
    QTest::newRow("width above") << "winWidth" << QVariant(1234.5) << QVariant(1234.5);
    QTest::newRow("height below 600") << "winHeight" << QVariant(12.0) << QVariant(600.0);
    QTest::newRow("height 600 stays") << "winHeight" << QVariant(600.0) << QVariant(600.0);
    // 1e300 is a valid double but far outside the range of int, and converting it would be
    // undefined. The value is cut to 16777215 at load, for positions and sizes alike.
    QTest::newRow("winX past the integers") << "winX" << QVariant(1e300) << QVariant(16777215.0);
    QTest::newRow("winY past the integers") << "winY" << QVariant(1e300) << QVariant(16777215.0);
    QTest::newRow("width past the integers")
        << "winWidth" << QVariant(1e300) << QVariant(16777215.0);
    // Text is turned into a number first and then meets the same upper limit.
    QTest::newRow("height as huge text")
        << "winHeight" << QVariant("1e300") << QVariant(16777215.0);
    QTest::newRow("negative time around songs")
        << "timeBetween" << QVariant(-30) << QVariant::fromValue<qint64>(0);

    // Text forms, as a text-based store hands them back.
    QTest::newRow("time as text") << "timeBetween" << QVariant("30")
                                  << QVariant::fromValue<qint64>(30);
    QTest::newRow("time as int") << "timeBetween" << QVariant(45)
                                 << QVariant::fromValue<qint64>(45);
    // The words "true" and "false" are accepted as bools. Other words are not, as the row with
    // "no" below shows.
    QTest::newRow("colors as text") << "startWithColors" << QVariant("false") << QVariant(false);
    QTest::newRow("reset as bool")
        << "resetNumbersPerSection" << QVariant(false) << QVariant(false);
    QTest::newRow("follow as text") << "followFolder" << QVariant("false") << QVariant(false);
    QTest::newRow("key column as text") << "showKeyColumn" << QVariant("true") << QVariant(true);
    QTest::newRow("clock times as bool") << "printClockTimes" << QVariant(true) << QVariant(true);
    QTest::newRow("set shape as text") << "showSetShape" << QVariant("true") << QVariant(true);
    QTest::newRow("chart as text") << "showChart" << QVariant("true") << QVariant(true);
    QTest::newRow("chart size as text") << "chartTextSize" << QVariant("20") << QVariant(20);
    // The text size is held within 8 to 48 by moving to the nearer limit: 1 gives 8 and 500 gives
    // 48, not the default 15.
    QTest::newRow("chart size too small") << "chartTextSize" << QVariant(1) << QVariant(8);
    QTest::newRow("chart size too large") << "chartTextSize" << QVariant(500) << QVariant(48);
    QTest::newRow("sounding chords") << "chartSoundingWithCapo" << QVariant(true) << QVariant(true);
    // Blanks around the name are cut off.
    QTest::newRow("instrument") << "chartInstrument" << QVariant(" piano ") << QVariant("piano");
    // The name is kept as stored although this test runs without a GUI and so knows of no screen.
    QTest::newRow("stage screen") << "stageScreen" << QVariant("HDMI-1") << QVariant("HDMI-1");
    QTest::newRow("light stage as text") << "stageLightTheme" << QVariant("true") << QVariant(true);
    // After trimming nothing is left, and an empty instrument falls back to the default.
    QTest::newRow("blank instrument") << "chartInstrument" << QVariant(" ") << QVariant("guitar");
    QTest::newRow("letter paper") << "gigPackPaper" << QVariant("Letter") << QVariant("Letter");
    // A paper name that is not known becomes the empty string and is not passed on.
    QTest::newRow("unknown paper") << "gigPackPaper" << QVariant("B5") << QVariant("");
    QTest::newRow("undated length as text")
        << "undatedSongLength" << QVariant("240") << QVariant::fromValue<qint64>(240);
    // Held within 0 to 3599: -5 gives 0 and 100000 gives 3599. Neither falls back to the default
    // of 210.
    QTest::newRow("undated length negative")
        << "undatedSongLength" << QVariant(-5) << QVariant::fromValue<qint64>(0);
    QTest::newRow("undated length past an hour")
        << "undatedSongLength" << QVariant(100000) << QVariant::fromValue<qint64>(3599);
    // The text "-5" becomes a number before the check for negative positions, so it ends at 10
    // just like the number does.
    QTest::newRow("winX as text") << "winX" << QVariant("-5") << QVariant(10.0);
    QTest::newRow("width as text") << "winWidth" << QVariant("1024.5") << QVariant(1024.5);
    QTest::newRow("width as int") << "winWidth" << QVariant(900) << QVariant(900.0);
    QTest::newRow("current source") << "currentSource" << QVariant("Gigs") << QVariant("Gigs");
    // An empty name counts as a stored value and is kept; "Default" applies when the key is absent
    // or of the wrong type.
    QTest::newRow("current source empty") << "currentSource" << QVariant("") << QVariant("");

    // Values of the wrong type keep the default.
    QTest::newRow("time not a number")
        << "timeBetween" << QVariant("soon") << QVariant::fromValue<qint64>(0);
    // QVariant would convert true to the number 1. The expected 0 shows that a bool is not
    // accepted where a number belongs.
    QTest::newRow("time as bool") << "timeBetween" << QVariant(true)
                                  << QVariant::fromValue<qint64>(0);
    QTest::newRow("colors as word") << "startWithColors" << QVariant("no") << QVariant(true);
    // QVariant would convert 0 to false. The default true has to stay, so numbers are not taken as
    // bools.
    QTest::newRow("colors as number") << "startWithColors" << QVariant(0) << QVariant(true);
    QTest::newRow("set shape as number") << "showSetShape" << QVariant(1) << QVariant(false);
    QTest::newRow("winY not a number") << "winY" << QVariant("top") << QVariant(10.0);
    // "nan" can be parsed as a double, but NaN compares false with any limit and would slip
    // through a plain range check. It has to be caught separately.
    QTest::newRow("winY nan") << "winY" << QVariant("nan") << QVariant(10.0);
    QTest::newRow("height as bool") << "winHeight" << QVariant(true) << QVariant(600.0);
    // A list is not joined into a text or cut to its first element; the default stays.
    QTest::newRow("current source list")
        << "currentSource" << QVariant(QStringList{"a", "b"}) << QVariant("Default");
}

void TestSettings::storedValue() {
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    MemoryPreferenceStore store;
    // The row's key is the sole one in the store, so the other members keep their defaults and
    // cannot affect the result.
    store.values.insert(key, stored);
    Settings s;
    s.load(store);
    QCOMPARE(field(s, key), expected);
}

void TestSettings::storedSourcesOfWrongTypeKeepDefault() {
    MemoryPreferenceStore store;
    store.values.insert("sources", 42);
    Settings s;
    s.load(store);
    // A number in place of the list counts as if nothing were stored. An empty list is different:
    // it gives no sources at all.
    QCOMPARE(s.sources, defaultSources());
}

void TestSettings::saveWritesEveryKeyInOrder() {
    MemoryPreferenceStore store;
    Settings s;
    s.timeBetween = 15;
    s.sources = {SourceEntry{"Rock", "/r"}, SourceEntry{"Jazz", "/j"}};
    s.save(store);
    // Two members were changed, yet the full list of keys is expected: values still at their
    // default are written as well.
    QCOMPARE(store.writeOrder, kKeysInOrder);
    // The store receives the JSON texts, one string per entry, and not the entries themselves.
    QCOMPARE(store.values.value("sources").toStringList(), s._createSourcesList());
}

// Two runs write one settings file: each one's new sources survive the other's save, and a source
// one run removed stays removed.
void TestSettings::sourcesOfAnotherRunKept() {
    TempFolder folder;
    const QString ini = folder.filePath("shared.ini");
    {
        // The block ends this store's life before the two runs open the file, so both start from
        // the written list Band and Old.
        QSettingsPreferenceStore store(ini);
        Settings first;
        first.sources = {SourceEntry{"Band", "/band"}, SourceEntry{"Old", "/old"}};
        first.save(store);
    }
    QSettingsPreferenceStore storeA(ini);
    QSettingsPreferenceStore storeB(ini);
    Settings a;
    // Both runs load before either one saves, so neither knows what the other is going to change.
    a.load(storeA);
    Settings b;
    b.load(storeB);

    b.sources.append(SourceEntry{"Solo", "/solo"});
    // From here the file holds Band, Old and Solo. Run a still has its older list without Solo.
    b.save(storeB);
    a.sources.append(SourceEntry{"Duo", "/duo"});
    a.sources.removeIf([](const SourceEntry& entry) { return entry.name == u"Old"; });
    // Run a now has Band and Duo. Writing just these would lose Solo, so its save has to take over
    // the entry that b added.
    a.save(storeA);
    // Run b has not loaded again, and Old was in the list it started with. This save must neither
    // bring Old back nor drop Duo.
    b.save(storeB);

    QVERIFY(QFile::copy(ini, folder.filePath("read.ini")));
    QSettingsPreferenceStore store(folder.filePath("read.ini"));
    Settings loaded;
    loaded.load(store);
    QStringList names;
    for (const SourceEntry& entry : loaded.sources) names << entry.name;
    // Sorted because the test is about which sources survive, not about their order after two runs
    // have been merged.
    names.sort();
    QCOMPARE(names, (QStringList{"Band", "Duo", "Solo"}));
}

// A pipe or a link to a device where the settings file belongs neither hangs nor aborts the
// start: it is set aside and the defaults apply.
void TestSettings::specialSettingsFileSetAside_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to an endless device") << "device";
}

void TestSettings::specialSettingsFileSetAside() {
    QFETCH(QString, kind);
    TempFolder folder;
    const QString ini = folder.filePath("settings.ini");
    // Such files cannot be made on every system, and without one there is nothing to test.
    if (!placeSpecialFile(ini, kind)) QSKIP("no such special file here");

    QSettingsPreferenceStore store(ini);
    Settings loaded;
    // This call has to return. Opening a pipe for reading can wait for a writer that never comes,
    // and reading an endless device never reaches an end.
    loaded.load(store);

    QCOMPARE(loaded.sources, defaultSources());
    // exists() follows a link and looks at its target, so isSymLink() is needed as well to show
    // that the link itself is gone.
    QVERIFY(!QFileInfo::exists(ini) && !QFileInfo(ini).isSymLink());
    // The file is moved to a new name and not deleted. QDir::System is needed in the filter
    // because pipes and devices are not listed as ordinary files.
    QCOMPARE(QDir(folder.path())
                 .entryList({"settings.ini.unreadable-*"}, QDir::System | QDir::Files)
                 .size(),
             1);
}

// Saved to an INI file and read back by a fresh QSettings. The file is copied first: QSettings
// caches a file it has just written, and the cache would hand back the original types instead of
// the texts a later run reads.
void TestSettings::iniRoundTrip_data() {
    QTest::addColumn<QList<SourceEntry>>("sources");
    // Having no sources is a state of its own and must come back as an empty list, not as the
    // default entry.
    QTest::newRow("none") << QList<SourceEntry>{};
    // Commas and quotes have a meaning in the string lists of an INI file, so they show whether
    // the escaping holds in both directions.
    QTest::newRow("one") << QList<SourceEntry>{{"Band, live", "/Users/me/Songs, \"best\""}};
    // Backslashes, "=", ";" and letters outside ASCII are further characters that an INI file may
    // have to escape.
    QTest::newRow("several") << QList<SourceEntry>{
        {"Zoë", "C:\\Songs\\Zoë"}, {"Default", ""}, {"@at", "/a=b;c"}};
}

void TestSettings::iniRoundTrip() {
    QFETCH(QList<SourceEntry>, sources);
    TempFolder folder;
    Settings saved;
    // The values set here differ from the defaults, so a key that is lost on the way shows up as a
    // mismatch. winX is 0, the lowest position load() accepts.
    saved.timeBetween = 42;
    saved.startWithColors = false;
    saved.resetNumbersPerSection = false;
    saved.followFolder = false;
    saved.currentSource = "Band, live";
    saved.sources = sources;
    saved.winX = 0.0;
    saved.winY = 123.25;
    saved.winWidth = 1024.5;
    saved.winHeight = 768.0;
    saved.winMaximized = true;
    saved.showKeyColumn = true;
    saved.printClockTimes = true;
    saved.showSetShape = true;
    {
        // The store is destroyed at the end of the block, before the copy is made, because
        // QSettings may hold back its writes until then.
        QSettingsPreferenceStore store(folder.filePath("written.ini"));
        saved.save(store);
    }
    QVERIFY(QFile::copy(folder.filePath("written.ini"), folder.filePath("read.ini")));

    QSettingsPreferenceStore store(folder.filePath("read.ini"));
    Settings loaded;
    loaded.load(store);
    QCOMPARE(loaded.timeBetween, saved.timeBetween);
    QCOMPARE(loaded.startWithColors, saved.startWithColors);
    QCOMPARE(loaded.resetNumbersPerSection, saved.resetNumbersPerSection);
    QCOMPARE(loaded.followFolder, saved.followFolder);
    QCOMPARE(loaded.currentSource, saved.currentSource);
    QCOMPARE(loaded.sources, saved.sources);
    QCOMPARE(loaded.winX, saved.winX);
    QCOMPARE(loaded.winY, saved.winY);
    QCOMPARE(loaded.winWidth, saved.winWidth);
    QCOMPARE(loaded.winHeight, saved.winHeight);
    QCOMPARE(loaded.winMaximized, saved.winMaximized);
    // winStored tells a window position read from the store from the defaults: true after this
    // load, false in a fresh object.
    QVERIFY(loaded.winStored);
    QVERIFY(!Settings().winStored);
    QCOMPARE(loaded.showKeyColumn, saved.showKeyColumn);
    QCOMPARE(loaded.printClockTimes, saved.printClockTimes);
    QCOMPARE(loaded.showSetShape, saved.showSetShape);
}

void TestSettings::readSourcesList_data() {
    // Separates a key that is absent from one that holds an empty list; the first two rows differ
    // in nothing else that goes in.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<SourceEntry>>("expected");

    QTest::newRow("absent") << false << QStringList{} << defaultSources();
    QTest::newRow("empty list") << true << QStringList{} << QList<SourceEntry>{};
    // "b" stays before "A": the entries are not sorted.
    QTest::newRow("order kept") << true
                                << QStringList{R"({"name":"b","path":"/b"})",
                                               R"({"name":"A","path":"/a"})"}
                                << QList<SourceEntry>{{"b", "/b"}, {"A", "/a"}};
    QTest::newRow("members in any order")
        << true << QStringList{R"({"path":"/p","name":"N"})"} << QList<SourceEntry>{{"N", "/p"}};
    // An entry without a name is left out, and the entries after it are still read.
    QTest::newRow("missing name dropped")
        << true << QStringList{R"({"path":"/x"})", R"({"name":"Keep","path":"/k"})"}
        << QList<SourceEntry>{{"Keep", "/k"}};
    QTest::newRow("empty name dropped")
        << true << QStringList{R"({"name":"","path":"/x"})"} << QList<SourceEntry>{};
    // The path may be missing and is then empty, unlike the name, without which the entry is
    // dropped.
    QTest::newRow("missing path") << true << QStringList{R"({"name":"NoPath"})"}
                                  << QList<SourceEntry>{{"NoPath", ""}};
    QTest::newRow("escapes decoded")
        << true << QStringList{R"({"name":"Q \"x\"","path":"C:\\a\\b\/c\u00e9"})"}
        << QList<SourceEntry>{{"Q \"x\"", "C:\\a\\b/cé"}};
    QTest::newRow("non-ASCII as is")
        << true << QStringList{"{\"name\":\"日本\",\"path\":\"/Müsik\"}"}
        << QList<SourceEntry>{{"日本", "/Müsik"}};
    // Each text is parsed by itself, so one that is broken costs no other entry. The last one
    // lacks its closing brace.
    QTest::newRow("garbage skipped")
        << true << QStringList{"not json", R"({"name":"Ok","path":""})", R"({"name":"x")"}
        << QList<SourceEntry>{{"Ok", ""}};
    // Valid JSON, but an entry has to be an object.
    QTest::newRow("array skipped")
        << true << QStringList{R"(["name","path"])"} << QList<SourceEntry>{};
    // The object at the start would be complete on its own, but text after it makes the whole
    // string invalid.
    QTest::newRow("trailing text skipped")
        << true << QStringList{R"({"name":"a"} x)"} << QList<SourceEntry>{};
    QTest::newRow("name not a string")
        << true << QStringList{R"({"name":5,"path":"/5"})", R"({"name":null,"path":"/n"})"}
        << QList<SourceEntry>{};
    // A path of the wrong type drops the entry, whereas a missing one is read as empty.
    QTest::newRow("path not a string")
        << true << QStringList{R"({"name":"P","path":["/a"]})", R"({"name":"Q","path":false})"}
        << QList<SourceEntry>{};
    // The rule covers members that are otherwise ignored: "n":1 drops R although its name and path
    // are fine, while "x":"y" does no harm to S.
    QTest::newRow("other member not a string")
        << true << QStringList{R"({"name":"R","path":"/r","n":1})", R"({"name":"S","x":"y"})"}
        << QList<SourceEntry>{{"S", ""}};
}

void TestSettings::readSourcesList() {
    QFETCH(bool, present);
    QFETCH(QStringList, stored);
    QFETCH(QList<SourceEntry>, expected);
    // The optional carries the difference between absent and empty; the stored column of an absent
    // row is not used.
    const std::optional<QStringList> input =
        present ? std::optional<QStringList>(stored) : std::nullopt;
    QCOMPARE(Settings::_readSourcesList(input), expected);
}

// The exact text stored for an entry, and that it reads back unchanged.
void TestSettings::createSourcesList_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // The compact form, with name before path and no blanks between the parts. A change to either
    // alters what is written to the settings file.
    QTest::newRow("default") << "Default"
                             << ""
                             << R"({"name":"Default","path":""})";
    QTest::newRow("plain") << "Gigs"
                           << "/Users/me/Gigs"
                           << R"({"name":"Gigs","path":"/Users/me/Gigs"})";
    // The closing backslash of the path has to be doubled, or it would escape the quote that ends
    // the string.
    QTest::newRow("quote and backslash") << "Say \"hi\""
                                         << "C:\\Songs\\"
                                         << R"({"name":"Say \"hi\"","path":"C:\\Songs\\"})";
    // Letters outside ASCII are written as they are. The emoji takes two UTF-16 units, which have
    // to stay together.
    QTest::newRow("non-ASCII as is") << "Café 日本"
                                     << "/Músic/😀"
                                     << "{\"name\":\"Café 日本\",\"path\":\"/Músic/😀\"}";
    // The input holds a real tab and a real line break. In the raw string on the expected side,
    // "\t" and "\n" are a backslash and a letter, so the stored text stays on one line.
    QTest::newRow("control characters") << "Tab\there"
                                        << "line\nbreak"
                                        << R"({"name":"Tab\there","path":"line\nbreak"})";
    QTest::newRow("spaces and commas") << "A, b"
                                       << "/x y"
                                       << R"({"name":"A, b","path":"/x y"})";
}

void TestSettings::createSourcesList() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    Settings s;
    s.sources = {SourceEntry{name, path}};
    const QStringList texts = s._createSourcesList();
    // The exact text is compared as well as the way back: a change of format that both methods
    // shared would pass the second check alone.
    QCOMPARE(texts, QStringList{expected});
    QCOMPARE(Settings::_readSourcesList(texts), s.sources);
}

// No GUI application is created, so the tests also run on machines without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
