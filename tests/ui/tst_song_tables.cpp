// The two tables of the main window: cell texts and colours, measured and fitted columns, row
// presses, header clicks and dropping a setlist row.

#include "style/palette.h"
#include "style/style.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "util/durations.h"
#include "workspace/workspace_set_up.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Picks the builder a data row goes through: song uses songRow, while divider and instruction both
// use nonSongRow and differ only in the flag passed to it.
enum class Entry { song, divider, instruction };

// Expected colours, written as alpha, red, green, blue. QColor's constructor for such a number
// ignores the alpha byte and makes the colour opaque, so the leading FF is only for reading.
const QColor white(0xFFFFFFFF);
const QColor black(0xFF000000);
const QColor grey500(0xFF9E9E9E);
const QColor grey700(0xFF616161);
const QColor blue500(0xFF2196F3);
const QColor red100(0xFFFFCDD2);
const QColor green100(0xFFC8E6C9);

// The path is made from the title, so two rows with the same title also share a path.
TableRow songRow(const QString& title, const QString& artist = QString(),
                 const QString& color = QString(), qint64 duration = 0, qint64 tempo = 0,
                 qint64 energy = 0) {
    // SetlistItem::song takes energy before tempo, the reverse of this helper's own order. All
    // three numbers are qint64, so the compiler would not notice a swap; the "all set" rows of
    // songCells, with 120 and 7, would.
    return TableRow(SetlistItem::song(title + QStringLiteral(".cho"), title, artist, color,
                                      duration, energy, tempo));
}

// With divider true the row heads a section; with false it is an instruction. It takes no colour
// code, so a test that needs one sets it on the item afterwards.
TableRow nonSongRow(const QString& title, bool divider) {
    return TableRow(SetlistItem::nonSong(title, QString(), divider));
}

// A role without a value comes back as an empty string, so this cannot tell "no data" from "empty
// text".
QString cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.index(row, column).data(role).toString();
}

// A role without a colour gives an invalid QColor, which equals none of the constants above. The
// model therefore has to name white and black outright; leaving the role empty fails the
// comparison.
QColor colour(const QAbstractItemModel& model, int row, int column, int role) {
    return model.index(row, column).data(role).value<QColor>();
}

// The width the measuring gives a text: its one-line width plus padding, never under 100.
double measured(const SongTable& table, const QString& text) {
    // An advance of 60 gives 85 and is raised to 100; an advance of 180.5 gives 205.5. The result
    // keeps its fraction, as the widths of the table are compared before any rounding to pixels.
    return qMax(100.0, QFontMetricsF(table.cellFont()).horizontalAdvance(text) + 25);
}

}  // namespace

// Each test fills the workspace with rows first and then builds a model or a table over it. Texts,
// colours and drops are asked of a bare SongTableModel, which needs no window; column geometry and
// mouse input need a SongTable that is really shown. A function ending in _data supplies the rows
// for the test of the same name, and init and cleanup give every one of those rows a fresh
// workspace.
class TestSongTables : public QObject {
    Q_OBJECT

private:
    // Declared in the order they depend on each other: the session is built from the platform's
    // services, the workspace from the session and the platform's launcher. Members are destroyed
    // in reverse, so even without cleanup the dependants would go first.
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<Workspace> workspace_;

    // Lets one test body serve both tables. The tests call it before they build their model or
    // table, so no model has to be told that a row was inserted.
    void addRow(TableKind kind, const TableRow& row) {
        if (kind == TableKind::setlist) {
            WorkspaceSetUp::setlistRows(*workspace_).append(row);
        } else {
            // Library rows go in through the helper, whereas the setlist is open to direct changes
            // through a reference.
            WorkspaceSetUp::appendSongRow(*workspace_, row);
        }
    }

private Q_SLOTS:
    // Runs once, before all tests. The fonts must be there before anything is measured, because
    // the expected widths and those of the table are only comparable in the same font.
    void initTestCase() { style::loadFonts(); }

    // Qt Test calls this before each test function and again for each of its data rows, so rows,
    // selection and settings of one case cannot leak into the next.
    void init() {
        platform_ = std::make_unique<FakePlatform>();
        session_ = std::make_unique<Session>(platform_->services());
        workspace_ = std::make_unique<Workspace>(*session_, platform_->urlLauncher);
    }

    // Runs after a failed test too. The order is the reverse of init: the workspace was given the
    // session by reference and the session was given the platform's services, so neither may
    // outlive what it was built on.
    void cleanup() {
        workspace_.reset();
        session_.reset();
        platform_.reset();
    }

    // The style sheets name their colours; what Qt is given is the colour itself.
    void styleSheetColours_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("given");
        QTest::newRow("one colour") << "color: $blue700;"
                                    << "color: #1976D2;";
        // $topBar is also the beginning of $topBarEdge. Replacing the short name wherever it
        // occurs would turn the second one into "#EEF3FBEdge", so a name has to be matched to its
        // full length.
        QTest::newRow("several, and a name of the surfaces")
            << "QPushButton { background: $topBar; border: 1px solid $topBarEdge; }"
            << "QPushButton { background: #EEF3FB; border: 1px solid #D6DEEA; }";
        // Nothing follows the name here, so the end of the string has to finish it just as a
        // semicolon or a space does.
        QTest::newRow("at the very end") << "$grey100"
                                         << "#F5F5F5";
        // A "#" that starts a widget's object name is not a colour, and without a "$" the sheet
        // has to come back unchanged.
        QTest::newRow("no colour") << "#drawerList { background: white; }"
                                   << "#drawerList { background: white; }";
    }

    void styleSheetColours() {
        QFETCH(QString, sheet);
        // QTEST compares with the "given" column of the current data row, so that column needs no
        // QFETCH of its own.
        QTEST(palette::sheet(sheet), "given");
    }

    void durationText_data() {
        // Seconds always have two digits, minutes only once there are hours: 65 is 1:05, but 3725
        // = 3600 + 2 * 60 + 5 is 1:02:05. 3599 and 3600 stand on the two sides of the change to
        // the longer form.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("one minute five") << qint64(65) << "1:05";
        QTest::newRow("ten minutes") << qint64(600) << "10:00";
        QTest::newRow("just under an hour") << qint64(3599) << "59:59";
        QTest::newRow("one hour") << qint64(3600) << "1:00:00";
        QTest::newRow("hour, minutes, seconds") << qint64(3725) << "1:02:05";
        QTest::newRow("4000 seconds") << qint64(4000) << "1:06:40";
    }

    void durationText() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(durations::text(seconds), text);
    }

    void colours_data() {
        // The rows fix an order of precedence: selected beats used, and used beats the colour
        // code. The # column of the setlist stands outside it and stays black on white.
        QTest::addColumn<TableKind>("kind");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("column");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");

        const auto songs = TableKind::songs;
        const auto setlist = TableKind::setlist;
        const auto song = Entry::song;
        // A capital letter counts as well as a small one; the next row shows that the code must be
        // the single letter, as the whole word gives no colour.
        QTest::newRow("code R") << songs << song << "R" << true << false << false << 0 << red100
                                << black;
        QTest::newRow("code red is no colour")
            << songs << song << "red" << true << false << false << 0 << white << black;
        // The code is a valid one, so only the switched-off setting can be what keeps the
        // background white.
        QTest::newRow("colours switched off")
            << songs << song << "r" << false << false << false << 0 << white << black;
        QTest::newRow("used") << songs << song << "" << true << true << false << 1 << white
                              << grey500;
        // Code g would give green100, but a used row drops its colour and only its text goes grey.
        QTest::newRow("used with code g")
            << songs << song << "g" << true << true << false << 4 << white << grey500;
        // All three states at once: the selection wins for the background and for the text, so the
        // grey of a used row must not show through.
        QTest::newRow("used and selected")
            << songs << song << "g" << true << true << true << 2 << blue500 << white;
        QTest::newRow("setlist song code g")
            << setlist << song << "g" << true << false << false << 1 << green100 << black;
        QTest::newRow("divider") << setlist << Entry::divider << "" << true << false << false << 1
                                 << grey700 << white;
        QTest::newRow("selected divider")
            << setlist << Entry::divider << "" << true << false << true << 2 << blue500 << white;
        // An instruction shares the white background of a plain song and is told apart by its grey
        // text alone.
        QTest::newRow("instruction") << setlist << Entry::instruction << "" << true << false
                                     << false << 1 << white << grey500;
        QTest::newRow("selected instruction") << setlist << Entry::instruction << "" << true
                                              << false << true << 5 << blue500 << white;
        // The same row in another column would be blue with white text; column 0 of the setlist
        // ignores both the selection and the code.
        QTest::newRow("# of a selected coloured song")
            << setlist << song << "r" << true << false << true << 0 << white << black;
        QTest::newRow("# of a divider")
            << setlist << Entry::divider << "" << true << false << false << 0 << white << black;
    }

    void colours() {
        QFETCH(TableKind, kind);
        QFETCH(Entry, entry);
        QFETCH(QString, code);
        QFETCH(bool, showColors);
        QFETCH(bool, used);
        QFETCH(bool, selected);
        QFETCH(int, column);
        QFETCH(QColor, background);
        QFETCH(QColor, text);

        TableRow row = entry == Entry::song
                           ? songRow(QStringLiteral("Song"), {}, code)
                           : nonSongRow(QStringLiteral("Note"), entry == Entry::divider);
        // Set here for every kind of entry, since nonSongRow has no parameter for it.
        row.item->color = code;
        row.used = used;
        row.selected = selected;
        addRow(kind, row);
        // The switch belongs to the session, not to the row, so it has to be set apart from the
        // row's own state.
        session_->showColors = showColors;

        SongTableModel model(kind, *workspace_, *session_);
        QCOMPARE(colour(model, 0, column, Qt::BackgroundRole), background);
        QCOMPARE(colour(model, 0, column, Qt::ForegroundRole), text);
    }

    void songCells_data() {
        QTest::addColumn<TableKind>("kind");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("tempo");
        QTest::addColumn<qint64>("energy");
        // The # column is left out of the list, which lets the same five texts be expected of both
        // tables.
        QTest::addColumn<QStringList>("texts");  // title, artist, duration, tempo, energy

        for (TableKind kind : {TableKind::songs, TableKind::setlist}) {
            const char* name = kind == TableKind::songs ? "songs" : "setlist";
            // Zero stands for "not known" in a song row and leaves the cell empty, whereas a
            // divider shows its time even at 0:00, as setlistCells expects.
            QTest::addRow("%s: all zero", name) << kind << qint64(0) << qint64(0) << qint64(0)
                                                << QStringList{"Title", "Artist", "", "", ""};
            // 4000 seconds are 1 hour, 6 minutes and 40 seconds. The three numbers all differ, so
            // values shown in each other's columns would be noticed.
            QTest::addRow("%s: all set", name)
                << kind << qint64(4000) << qint64(120) << qint64(7)
                << QStringList{"Title", "Artist", "1:06:40", "120", "7"};
            QTest::addRow("%s: one of each", name)
                << kind << qint64(1) << qint64(1) << qint64(1)
                << QStringList{"Title", "Artist", "0:01", "1", "1"};
        }
    }

    void songCells() {
        QFETCH(TableKind, kind);
        QFETCH(qint64, duration);
        QFETCH(qint64, tempo);
        QFETCH(qint64, energy);
        QFETCH(QStringList, texts);

        addRow(kind, songRow(QStringLiteral("Title"), QStringLiteral("Artist"), {}, duration, tempo,
                             energy));
        SongTableModel model(kind, *workspace_, *session_);
        // The setlist has # in front, which moves every shared column one place to the right:
        // Title is column 0 in the library and column 1 here.
        const int first = kind == TableKind::setlist ? 1 : 0;
        QStringList shown;
        for (int column = first; column < model.columnCount(); ++column) {
            shown << cell(model, 0, column);
        }
        QCOMPARE(shown, texts);
        QCOMPARE(model.index(0, first).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        // Two columns after Title is Duration, at 2 or 3 depending on the table. It is centred,
        // while Title is aligned left.
        QCOMPARE(model.index(0, first + 2).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
    }

    void setlistCells_data() {
        QTest::addColumn<Entry>("entry");
        // Zero leaves the number of the row as the builder made it, so the # cell of those rows
        // holds a single space and not "0".
        QTest::addColumn<int>("number");  // 0: none
        QTest::addColumn<int>("sectionSongs");
        QTest::addColumn<qint64>("sectionTime");
        QTest::addColumn<double>("sectionEnergy");
        QTest::addColumn<QStringList>("texts");  // #, title, artist, duration, tempo, energy

        // A divider uses the Artist column for its song count and Duration for the section's time.
        // Both are shown at zero, but an energy of zero leaves its cell empty.
        QTest::newRow("empty section") << Entry::divider << 0 << 0 << qint64(0) << 0.0
                                       << QStringList{" ", "Set 1", "0 songs", "0:00", "", ""};
        // 420 seconds are 7:00. The average 3.5 is handed to the row ready made, so this covers
        // how it is written and not how it is worked out.
        QTest::newRow("energies 3 and 4")
            << Entry::divider << 0 << 2 << qint64(420) << 3.5
            << QStringList{" ", "Set 1", "2 songs", "7:00", "", "3.5"};
        // One song takes the singular. The energy of a section is written with one decimal even
        // when whole, 4.0, whereas a song's own energy of 7 is plain "7".
        QTest::newRow("whole energy keeps its decimal")
            << Entry::divider << 0 << 1 << qint64(3600) << 4.0
            << QStringList{" ", "Set 1", "1 song", "1:00:00", "", "4.0"};
        QTest::newRow("instruction") << Entry::instruction << 0 << 0 << qint64(0) << 0.0
                                     << QStringList{" ", "Set 1", "", "", "", ""};
        QTest::newRow("numbered song") << Entry::song << 12 << 0 << qint64(0) << 0.0
                                       << QStringList{"12", "Set 1", "", "", "", ""};
    }

    void setlistCells() {
        QFETCH(Entry, entry);
        QFETCH(int, number);
        QFETCH(int, sectionSongs);
        QFETCH(qint64, sectionTime);
        QFETCH(double, sectionEnergy);
        QFETCH(QStringList, texts);

        TableRow row = entry == Entry::song
                           ? songRow(QStringLiteral("Set 1"))
                           : nonSongRow(QStringLiteral("Set 1"), entry == Entry::divider);
        // The guard keeps the builder's default for rows that carry no number, instead of writing
        // a zero over it.
        if (number > 0) row.number = number;
        row.sectionSongs = sectionSongs;
        row.sectionTime = sectionTime;
        row.sectionEnergy = sectionEnergy;
        WorkspaceSetUp::setlistRows(*workspace_).append(row);

        SongTableModel model(TableKind::setlist, *workspace_, *session_);
        QStringList shown;
        for (int column = 0; column < model.columnCount(); ++column)
            shown << cell(model, 0, column);
        QCOMPARE(shown, texts);
    }

    void headerTexts() {
        // Both models are built over an empty workspace: the header texts depend on the kind of
        // table alone and have to be there before any row is.
        SongTableModel songs(TableKind::songs, *workspace_, *session_);
        SongTableModel setlist(TableKind::setlist, *workspace_, *session_);
        const auto headers = [](const SongTableModel& model) {
            QStringList texts;
            for (int c = 0; c < model.columnCount(); ++c) {
                texts << model.headerData(c, Qt::Horizontal).toString();
            }
            return texts;
        };
        QCOMPARE(headers(songs), (QStringList{"Title", "Artist", "Duration", "Tempo", "Energy"}));
        QCOMPARE(headers(setlist),
                 (QStringList{"#", "Title", "Artist", "Duration", "Tempo", "Energy"}));
    }

    void measuredWidths_data() {
        QTest::addColumn<TableKind>("kind");
        QTest::addColumn<QStringList>("titles");  // a leading "|" makes the row a divider
        QTest::addColumn<QStringList>("artists");

        const QString longTitle = QStringLiteral("A Remarkably Long Song Title For Measuring");
        const QString longArtist = QStringLiteral("The Extraordinarily Named Band");
        for (TableKind kind : {TableKind::songs, TableKind::setlist}) {
            const char* name = kind == TableKind::songs ? "songs" : "setlist";
            // Without rows there is no text to measure, and the columns fall back to their minimum
            // of 100.
            QTest::addRow("%s: empty", name) << kind << QStringList{} << QStringList{};
            QTest::addRow("%s: short texts stay 100", name)
                << kind << QStringList{"Hi", "Yo"} << QStringList{"A", "B"};
            // The longest title stands in the middle and the longest artist both first and last,
            // so neither the first row nor the last can be taken for the widest, and a repeated
            // text changes nothing.
            QTest::addRow("%s: longest text wins", name)
                << kind << QStringList{"Short", longTitle, "Medium title"}
                << QStringList{longArtist, "X", longArtist};
        }
        // A divider shows its song count in the Artist column, yet that column must stay at the
        // 100 that "A" needs.
        QTest::newRow("divider title counts, its song count does not")
            << TableKind::setlist << QStringList{"Song", "|" + longTitle} << QStringList{"A", ""};

        // The widest text is not the one with the most characters.
        QStringList narrow;
        // Both lists are joined below in opposite orders, giving 601 titles and 601 artists. The
        // wide text ends up last among the titles, at index 600, and in the middle of the artists,
        // at index 300.
        QStringList wide;
        for (int i = 0; i < 300; ++i) {
            narrow << QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiil %1").arg(i);
            wide << QStringLiteral("Song %1").arg(i);
        }
        wide << QStringLiteral("WMWMWMWMWMWMWMWMWMWMWMW");
        QTest::newRow("wide letters beat many narrow ones")
            << TableKind::songs << narrow + wide << wide + narrow;
        // Texts in scripts that shaping joins or reorders, curly quotes and dashes.
        QTest::newRow("other scripts and punctuation")
            << TableKind::songs
            << QStringList{"Don\u2019t Stop \u2013 Live",
                           "\u0928\u092e\u0938\u094d\u0924\u0947 "
                           "\u0926\u0941\u0928\u093f\u092f\u093e \u092c\u0939\u0941\u0924",
                           "\u0645\u0631\u062d\u0628\u0627 "
                           "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                           "\u0627\u0644\u0643\u0628\u064a\u0631"}
            << QStringList{"AVAVAVAVAVAVAV", "Tu Ty Te Ta To", "e\u0301e\u0301e\u0301e\u0301"};
    }

    void measuredWidths() {
        QFETCH(TableKind, kind);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, artists);

        // Kept apart because a divider adds to the first list only: its title is measured, its
        // Artist cell is not.
        QStringList shownTitles;
        QStringList measuredArtists;
        for (int i = 0; i < titles.size(); ++i) {
            if (titles[i].startsWith(QLatin1Char('|'))) {
                TableRow divider = nonSongRow(titles[i].mid(1), true);
                // Ten digits make a count too long for a column of 100, so the artist comparison
                // fails if the count is measured after all.
                divider.sectionSongs = 1234567890;
                addRow(kind, divider);
                shownTitles << titles[i].mid(1);
            } else {
                addRow(kind, songRow(titles[i], artists[i]));
                shownTitles << titles[i];
                measuredArtists << artists[i];
            }
        }
        SongTable table(kind, *workspace_, *session_);
        // The widths are compared right after this call, so for lists of up to 601 rows the
        // measuring has to be finished when it returns.
        table.calcWidths();

        // The widths are those of laying out every text.
        const auto widest = [&](const QStringList& texts) {
            // Starting at 100 covers the empty list. Each text is measured as a whole string and
            // not letter by letter, so the pairs in "AVAV" that move together and the accents that
            // sit on their letter count as they are drawn.
            double width = 100;
            for (const QString& text : texts) width = qMax(width, measured(table, text));
            return width;
        };
        QCOMPARE(table.titleWidth(), widest(shownTitles));
        QCOMPARE(table.artistWidth(), widest(measuredArtists));
    }

    void widthsShrinkBack() {
        const QString longTitle = QStringLiteral("An Even Longer Title That Sets The Width Here");
        WorkspaceSetUp::setlistRows(*workspace_) = {songRow(QStringLiteral("Short")),
                                                    songRow(longTitle)};
        SongTable table(TableKind::setlist, *workspace_, *session_);
        table.calcWidths();
        QCOMPARE(table.titleWidth(), measured(table, longTitle));

        // Takes away the long title, which was the only reason for the wide column. The next
        // calcWidths must begin anew; keeping the largest width seen so far would leave the column
        // as it was.
        WorkspaceSetUp::setlistRows(*workspace_).removeLast();
        table.calcWidths();
        QCOMPARE(table.titleWidth(), 100.0);
    }

    // How Title and Artist share the room: typical widths first, Title never under half while
    // its texts need it.
    void sharing_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<qreal>>("measures");  // title longest, typical; artist the same
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("artist");

        // In order: longest title 300, typical title 150, longest artist 700, typical artist 120.
        const QList<qreal> outliers{300, 150, 700, 120};
        // 300 + 700 = 1000 fits into 1100, so both get their full width and the last 100 are not
        // handed out.
        QTest::newRow("room for the widest of both") << 1100 << outliers << 300 << 700;
        // 270 for the typical widths, 130 more shared 350 : 80 as the longer texts need it.
        QTest::newRow("room for most") << 400 << QList<qreal>{500, 150, 200, 120} << 256 << 144;
        // The typical widths take 270, and sharing the other 130 as 150 : 580 would bring Title to
        // about 177. That is under half of 400 while its longest text needs 300, so Title is
        // raised to 200.
        QTest::newRow("room for most, long titles keep half") << 400 << outliers << 200 << 200;
        // The typical widths, 130 + 100, no longer fit into 200. Title keeps its 130, which is
        // below two thirds of the room, and Artist takes the 70 left over.
        QTest::newRow("long artists, little room: Title first")
            << 200 << QList<qreal>{300, 130, 700, 100} << 130 << 70;
        // Two thirds of 150 are 100, which cuts the typical title of 140 short and leaves 50 for
        // Artist.
        QTest::newRow("typical title takes at most two thirds")
            << 150 << QList<qreal>{300, 140, 700, 100} << 100 << 50;
        // The typical title is only 100, but the longest needs 200, so Title is lifted to half of
        // 300.
        QTest::newRow("long titles keep half")
            << 300 << QList<qreal>{200, 100, 900, 250} << 150 << 150;
        // Half would be 150, but no title is wider than 110. Title stops there and Artist gets
        // 190.
        QTest::newRow("short titles need no half")
            << 300 << QList<qreal>{110, 100, 900, 250} << 110 << 190;
        QTest::newRow("no room") << 0 << outliers << 0 << 0;
    }

    void sharing() {
        QFETCH(int, available);
        QFETCH(QList<qreal>, measures);
        QFETCH(int, title);
        QFETCH(int, artist);

        // The sharing is a plain function of numbers, so it is tested without a table or a font.
        // Each measure is given as longest first, typical second.
        const TitleArtistWidths widths =
            fitTitleArtist(available, ColumnMeasure{measures[0], measures[1]},
                           ColumnMeasure{measures[2], measures[3]});
        QCOMPARE(widths.title, title);
        QCOMPARE(widths.artist, artist);
    }

    // The typical width is the 90th percentile: a tenth of very long texts does not set it.
    void typicalWidth() {
        // 18 short titles and 2 long ones make 20 rows. Nine tenths of 20 is 18, so the percentile
        // still falls on a short title.
        for (int i = 0; i < 18; ++i) {
            WorkspaceSetUp::appendSongRow(*workspace_, songRow(QStringLiteral("Short %1").arg(i)));
        }
        const QString longTitle(QStringLiteral("A Title That Goes On And On And On For Ages"));
        WorkspaceSetUp::appendSongRow(*workspace_, songRow(longTitle));
        WorkspaceSetUp::appendSongRow(*workspace_, songRow(longTitle + QStringLiteral(" Again")));
        SongTable table(TableKind::songs, *workspace_, *session_);
        table.calcWidths();
        // The full width still follows the very longest text; only the typical one leaves out the
        // long tenth.
        QCOMPARE(table.titleWidth(), measured(table, longTitle + QStringLiteral(" Again")));
        QVERIFY(table.titleMeasure().typical < measured(table, longTitle));
        // The lower bound, with one pixel of tolerance. Without it a typical width of zero would
        // pass the check above.
        QVERIFY(table.titleMeasure().typical >= measured(table, QStringLiteral("Short 17")) - 1);
    }

    // A big library is measured on a sample first and the rest in slices: the columns still
    // end as wide as the widest texts, wherever they sit in the list.
    void bigListsFitTheirWidestTexts() {
        const QString longTitle = QStringLiteral("A Title Far Longer Than All The Others Here");
        const QString longArtist = QStringLiteral("The Band With The Longest Name Of All");
        // Three times what is measured at once and seven rows more, so the work cannot be done in
        // one go and does not divide evenly either.
        const int count = 3 * int(ColumnMeasurer::kMeasuredAtOnce) + 7;
        QList<TableRow> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            rows.append(songRow(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist")));
        }
        // Far from the start, next to a sampled row rather than on one.
        rows[count - 2] = songRow(longTitle, QStringLiteral("Artist"));
        // The longest artist sits in the middle, on another row than the longest title, so each
        // column has to find its own widest text.
        rows[count / 2 + 1] = songRow(QStringLiteral("Song"), longArtist);
        WorkspaceSetUp::setSongRows(*workspace_, rows);
        SongTable table(TableKind::songs, *workspace_, *session_);
        table.calcWidths();
        // The rest of the rows is measured after calcWidths has returned. QTRY_COMPARE keeps the
        // event loop running until the width is right or time runs out; a plain QCOMPARE could
        // read the width of the sample alone.
        QTRY_COMPARE(table.titleWidth(), measured(table, longTitle));
        QTRY_COMPARE(table.artistWidth(), measured(table, longArtist));
        // Two rows in fifty thousand do not set the typical width.
        QVERIFY(table.titleMeasure().typical < measured(table, longTitle) - 20);
        QVERIFY(table.titleMeasure().typical >= measured(table, QStringLiteral("Song 4444")) - 1);
    }

    void fitting_data() {
        // The three widths lead to the three branches of the test. At 420 no more than 245 is left
        // for Title and Artist in the library and 210 in the setlist; at 150 the fixed columns
        // alone, 175 wide, do not fit.
        QTest::addColumn<TableKind>("kind");
        QTest::addColumn<int>("width");

        for (TableKind kind : {TableKind::songs, TableKind::setlist}) {
            const char* name = kind == TableKind::songs ? "songs" : "setlist";
            QTest::addRow("%s: wide", name) << kind << 1400;
            QTest::addRow("%s: narrow", name) << kind << 420;
            QTest::addRow("%s: narrower than the fixed columns", name) << kind << 150;
        }
    }

    void fitting() {
        QFETCH(TableKind, kind);
        QFETCH(int, width);

        // With a duration, a tempo and an energy: their columns keep their widths.
        WorkspaceSetUp::setlistRows(*workspace_) = {
            songRow(QStringLiteral("A Title Long Enough To Be Measured Properly"),
                    QStringLiteral("An Artist With A Long Name"), QString(), 180, 120, 3)};
        // Both lists get the same row, so the cases differ only in the kind of table and its
        // width.
        WorkspaceSetUp::setSongRows(*workspace_, workspace_->setlistRows());
        SongTable table(kind, *workspace_, *session_);
        table.resize(width, 300);
        table.show();
        // The columns are fitted to the viewport, which has its real width only once the window is
        // laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.calcWidths();
        // Redrawing from the model keeps the widths.
        WorkspaceSetUp::appendSongRow(*workspace_, songRow(QStringLiteral("Two")));
        WorkspaceSetUp::setlistRows(*workspace_).append(songRow(QStringLiteral("Two")));
        // The rows added just above are deliberately not measured. If a refresh set the columns
        // back to default sizes, the comparisons below would fail.
        table.refresh();
        // Lets layout work that was posted to the event loop run before the widths are read.
        QCoreApplication::processEvents();

        const bool setlist = kind == TableKind::setlist;
        const int first = setlist ? 1 : 0;
        QTableView* view = table.view();
        // Measured widths have fractions and columns are whole pixels; rounding down could cut the
        // end off the widest text.
        const int t = int(std::ceil(table.titleWidth()));
        const int a = int(std::ceil(table.artistWidth()));
        // 175 is 65 + 55 + 55 for Duration, Tempo and Energy, and 35 is the # column of the
        // setlist. The result is negative when the table is too narrow for them.
        const int available = view->viewport()->width() - 175 - (setlist ? 35 : 0);

        const int titleColumn = view->columnWidth(first);
        const int artistColumn = view->columnWidth(first + 1);
        // Enough room: each column is exactly as wide as its widest text and any surplus stays
        // empty.
        if (available >= t + a) {
            QCOMPARE(titleColumn, t);
            QCOMPARE(artistColumn, a);
        } else if (available > 0) {
            // One row: its texts are both the widest and the typical ones.
            QCOMPARE(titleColumn + artistColumn, available);
            QCOMPARE(titleColumn,
                     fitTitleArtist(available, table.titleMeasure(), table.artistMeasure()).title);
            // Title may be under half of the room only when its own texts need less than that.
            QVERIFY(titleColumn >= std::min(t, available / 2));
        } else {
            // With no room left, Title and Artist give way completely while the fixed columns keep
            // their widths, as checked next.
            QCOMPARE(titleColumn + artistColumn, 0);
        }
        QList<int> fixed;
        for (int c = first + 2; c < view->model()->columnCount(); ++c)
            fixed << view->columnWidth(c);
        QCOMPARE(fixed, (QList<int>{65, 55, 55}));
        if (setlist) QCOMPARE(view->columnWidth(0), 35);

        // Header cells stand exactly above the row cells.
        QHeaderView* header = view->horizontalHeader();
        // Both rectangles are in the coordinates of the table view, so equal left edges mean that
        // positions inside the header and inside the viewport can be compared directly below.
        QCOMPARE(header->geometry().left(), view->viewport()->geometry().left());
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QRect cellRect = view->visualRect(view->model()->index(0, c));
            QCOMPARE(header->sectionViewportPosition(c), cellRect.left());
            // This also depends on the grid being off, because QTableView takes the grid line off
            // the width it reports for a cell.
            QCOMPARE(header->sectionSize(c), cellRect.width());
        }
    }

    void drop_data() {
        // Qt describes a drop in three ways: between rows it gives the row below the gap, on a row
        // it gives -1 with that row as parent, and in the empty space it gives -1 without a
        // parent. The model has to turn each into one gap number.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("parentRow");  // -1: no parent
        QTest::addColumn<int>("gap");

        // Gaps are counted with the dragged row still in its place: 0 is above the first of the
        // four rows, 3 is above "Four" and 4 is below it.
        QTest::newRow("first row down into gap 3") << 0 << 3 << -1 << 3;
        QTest::newRow("last row up to the top") << 3 << 0 << -1 << 0;
        QTest::newRow("below the last row") << 1 << 4 << -1 << 4;
        QTest::newRow("on a row is the gap above it") << 0 << -1 << 2 << 2;
        QTest::newRow("into the empty space") << 2 << -1 << -1 << 4;
    }

    void drop() {
        QFETCH(int, from);
        QFETCH(int, row);
        QFETCH(int, parentRow);
        QFETCH(int, gap);

        for (const char* title : {"One", "Two", "Three", "Four"}) {
            WorkspaceSetUp::setlistRows(*workspace_).append(songRow(QString::fromLatin1(title)));
        }
        SongTableModel model(TableKind::setlist, *workspace_, *session_);
        // Flags are asked in column 1 and the drag data is made from column 2, since a row can be
        // picked up by its cells in either.
        QVERIFY(model.flags(model.index(from, 1))
                    .testFlags(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
        QSignalSpy dropped(&model, &SongTableModel::rowDropped);

        // mimeData hands over a new object that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(from, 2)}));
        QVERIFY(data);
        const QModelIndex parent = parentRow >= 0 ? model.index(parentRow, 0) : QModelIndex();
        // An accepted drop returns true and sends the signal once, with the row it came from and
        // the gap it goes to.
        QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, row, 0, parent));
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.at(0).at(0).toInt(), from);
        QCOMPARE(dropped.at(0).at(1).toInt(), gap);

        // The model leaves the order to the workspace.
        QCOMPARE(workspace_->setlistRows().at(0).item->title, QStringLiteral("One"));
    }

    void foreignDropsRefused() {
        WorkspaceSetUp::setlistRows(*workspace_) = {songRow(QStringLiteral("One"))};
        WorkspaceSetUp::setSongRows(*workspace_, workspace_->setlistRows());
        SongTableModel setlist(TableKind::setlist, *workspace_, *session_);
        SongTableModel songs(TableKind::songs, *workspace_, *session_);
        QSignalSpy dropped(&setlist, &SongTableModel::rowDropped);

        QMimeData text;
        // The text looks like a row number, but plain text from elsewhere must not be read as one.
        text.setText(QStringLiteral("0"));
        QVERIFY(!setlist.dropMimeData(&text, Qt::MoveAction, 0, 0, {}));
        // Here the data is a genuine setlist row, and it is the library table that has to turn it
        // down.
        std::unique_ptr<QMimeData> row(setlist.mimeData({setlist.index(0, 0)}));
        QVERIFY(!songs.dropMimeData(row.get(), Qt::MoveAction, 0, 0, {}));
        QVERIFY(!songs.flags(songs.index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
        QCOMPARE(dropped.size(), 0);
    }

    void headerClicks_data() {
        QTest::addColumn<TableKind>("kind");
        QTest::addColumn<int>("column");
        // Held as an int because -1, for "no signal", is no value of Sort; the test turns the
        // other values back.
        QTest::addColumn<int>("request");  // -1: no signal

        QTest::newRow("Title") << TableKind::songs << 0 << int(Sort::title);
        QTest::newRow("Artist") << TableKind::songs << 1 << int(Sort::artist);
        // Duration is the one library column whose header asks for nothing. The setlist rows
        // further down expect the same of its Title and Tempo, which do sort in the library.
        QTest::newRow("Duration") << TableKind::songs << 2 << -1;
        QTest::newRow("Tempo") << TableKind::songs << 3 << int(Sort::tempo);
        QTest::newRow("Energy") << TableKind::songs << 4 << int(Sort::energy);
        QTest::newRow("setlist Title") << TableKind::setlist << 1 << -1;
        QTest::newRow("setlist Tempo") << TableKind::setlist << 4 << -1;
    }

    void headerClicks() {
        QFETCH(TableKind, kind);
        QFETCH(int, column);
        QFETCH(int, request);

        addRow(kind, songRow(QStringLiteral("One")));
        SongTable table(kind, *workspace_, *session_);
        table.resize(700, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QList<Sort> requests;
        connect(&table, &SongTable::headerClicked, this, [&](Sort s) { requests << s; });

        QHeaderView* header = table.view()->horizontalHeader();
        // Section positions are relative to the header's viewport, which is also where the click
        // is sent, so no mapping is needed.
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        if (request < 0) {
            QVERIFY(requests.isEmpty());
        } else {
            // Comparing the whole list also proves that one click sends one request and not
            // several.
            QCOMPARE(requests, QList<Sort>{Sort(request)});
        }
    }

    void rowPress_data() {
        QTest::addColumn<TableKind>("kind");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

        QTest::newRow("plain") << TableKind::songs << Qt::LeftButton << Qt::KeyboardModifiers();
        QTest::newRow("shift") << TableKind::songs << Qt::LeftButton
                               << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("secondary")
            << TableKind::songs << Qt::RightButton << Qt::KeyboardModifiers();
        QTest::newRow("setlist, command")
            << TableKind::setlist << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("setlist, shift and alt")
            << TableKind::setlist << Qt::LeftButton
            << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier);
    }

    void rowPress() {
        QFETCH(TableKind, kind);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);

        for (const char* title : {"One", "Two", "Three"}) {
            addRow(kind, songRow(QString::fromLatin1(title)));
        }
        // Inside a window with a margin, so window and table coordinates differ.
        QWidget window;
        // The window owns its layout, and addWidget makes it the parent of the table too, so both
        // are deleted with the window and need no delete here.
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(40, 30, 10, 10);
        auto* table = new SongTable(kind, *workspace_, *session_);
        layout->addWidget(table);
        window.resize(700, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The arguments of one rowPressed signal, kept together so that each can be checked
        // afterwards.
        struct Press {
            int row;
            QPoint windowPos;
            Qt::MouseButton button;
            Qt::KeyboardModifiers modifiers;
        };
        QList<Press> presses;
        QList<int> doubleClicks;
        connect(table, &SongTable::rowPressed, this,
                [&](int row, QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers m) {
                    presses << Press{row, pos, b, m};
                });
        connect(table, &SongTable::rowDoubleClicked, this,
                [&](int row, Qt::KeyboardModifiers) { doubleClicks << row; });

        QTableView* view = table->view();
        // The middle row, so that a row number off by one in either direction is still a valid row
        // and shows up as a wrong value.
        const QPoint centre = view->visualRect(view->model()->index(1, 1)).center();
        QTest::mousePress(view->viewport(), button, modifiers, centre);
        // Reported on the way down, before any release.
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses[0].row, 1);
        // The position is expected in the coordinates of the window, so it includes the layout's
        // margins and the header above the rows.
        QCOMPARE(presses[0].windowPos, view->viewport()->mapTo(&window, centre));
        QCOMPARE(presses[0].button, button);
        QCOMPARE(presses[0].modifiers, modifiers);
        // The release must not report the row again; the count is still expected to be 1 further
        // down.
        QTest::mouseRelease(view->viewport(), button, modifiers, centre);

        // Below the last row there is nothing to press.
        const QPoint empty(centre.x(), view->viewport()->height() - 2);
        // Three rows do not fill a window 300 high, so a point two pixels above the bottom of the
        // viewport lies on no row.
        QTest::mousePress(view->viewport(), button, modifiers, empty);
        QTest::mouseRelease(view->viewport(), button, modifiers, empty);
        QCOMPARE(presses.size(), 1);
        QVERIFY(doubleClicks.isEmpty());
    }

    void rowDoubleClick() {
        // The row to be double-clicked is the divider, so the signal has to come for rows that are
        // not songs as well.
        WorkspaceSetUp::setlistRows(*workspace_) = {songRow(QStringLiteral("One")),
                                                    nonSongRow(QStringLiteral("Set"), true)};
        SongTable table(TableKind::setlist, *workspace_, *session_);
        table.resize(700, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QList<QPair<int, Qt::KeyboardModifiers>> doubleClicks;
        QList<int> pressed;
        connect(&table, &SongTable::rowDoubleClicked, this, [&](int row, Qt::KeyboardModifiers m) {
            doubleClicks.append({row, m});
        });
        connect(&table, &SongTable::rowPressed, this,
                [&](int row, QPoint, Qt::MouseButton, Qt::KeyboardModifiers) { pressed << row; });

        QTableView* view = table.view();
        const QPoint centre = view->visualRect(view->model()->index(1, 2)).center();
        // QTest sends ordinary press events along with the double click. How many is left open
        // below: there has to be at least one, and the last must be for the same row.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, centre);
        QCOMPARE(doubleClicks.size(), 1);
        QCOMPARE(doubleClicks[0].first, 1);
        QCOMPARE(doubleClicks[0].second, Qt::KeyboardModifiers(Qt::AltModifier));
        QVERIFY(!pressed.isEmpty());
        QCOMPARE(pressed.last(), 1);
    }
};

// Supplies a main with a QApplication, which widgets and fonts need, and runs the private slots.
// The class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestSongTables)
#include "tst_song_tables.moc"
