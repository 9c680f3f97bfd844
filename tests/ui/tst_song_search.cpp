// Finding a song in the main window by keyboard: the search field (Ctrl+F, typing in the song
// table, Escape, Down, RETURN), arrows and Shift ranges in both tables, the setlist's move keys,
// Tab, the sort indicator, scrolling, and column widths with long artist credits.

#include "main_screen/main_screen.h"
#include "main_screen/search_field.h"
#include "session/session.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

constexpr int kSongs = 60;

// Song i is "Song NN <word>" by a short artist; every tenth one has a credit far longer than
// any title, the way real songbooks have them. Three songs are there to be searched for.
void writeLibrary(const TempFolder& folder) {
    static const char* const words[] = {"River", "Morning", "Highway", "Lantern", "Harbour"};
    for (int i = 0; i < kSongs; ++i) {
        const QString title =
            QStringLiteral("Song %1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(words[i % 5]);
        const QString artist = i % 10 == 3
                                   ? QStringLiteral(
                                         "Lyricist: Someone Very Famous Indeed; Composer: Another "
                                         "Person Entirely; Recorded in 1943 by The Orchestra")
                                   : QStringLiteral("Band %1").arg(i % 7);
        folder.write(
            QStringLiteral("song%1.cho").arg(i),
            QStringLiteral("{title: %1}\n{artist: %2}\n{book: All}\n").arg(title, artist).toUtf8());
    }
    folder.write(QStringLiteral("water.cho"),
                 "{title: The Water Is Wide}\n{artist: Traditional}\n{book: Folk}\n");
    folder.write(QStringLiteral("pour.cho"),
                 "{title: Pour que tu m'aimes encore}\n{artist: C\xc3\xa9line Dion}\n");
    folder.write(QStringLiteral("parting.cho"),
                 "{title: The Parting Glass}\n{artist: Traditional}\n{book: Folk}\n");
}

QList<int> selectedRows(const QList<TableRow>& rows) {
    QList<int> selected;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].selected) selected << i;
    }
    return selected;
}

// Whether the row is wholly inside the table's visible row area.
bool rowInView(SongTable* table, int row) {
    QTableView* view = table->view();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    return rect.top() >= 0 && rect.bottom() < view->viewport()->height();
}

}  // namespace

class TestSongSearch : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    void start(QSize size = QSize(1100, 700)) {
        makeManagersOverFolder();
        QVERIFY(openWindow(size, true));
    }

    SearchField* search() const { return page->findChild<SearchField*>(); }
    QLineEdit* edit() const { return search()->edit(); }
    QTableView* songView() const { return page->songTable()->view(); }
    QTableView* setlistView() const { return page->setlistTable()->view(); }
    QWidget* focused() const { return page->window()->focusWidget(); }

    // Types the text the way a user does: each key to whatever has the focus.
    void type(const QString& text) {
        for (const QChar c : text) QTest::keyClick(focused(), c.toLatin1());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        writeLibrary(*folder);
    }

    void cleanup() { reset(); }

    void findShortcutFocusesTheField() {
        start();
        songView()->setFocus();
        edit()->setText(QStringLiteral("water"));
        songView()->setFocus();
        QTest::keySequence(page.get(), QKeySequence::Find);
        QCOMPARE(focused(), edit());
        // The query is selected, so what is typed next replaces it.
        QCOMPARE(edit()->selectedText(), QStringLiteral("water"));
        QCOMPARE(edit()->placeholderText(), QStringLiteral("Search songs"));
        QVERIFY(edit()->isClearButtonEnabled());
    }

    void typingInTheSongTableSearches() {
        start();
        songView()->setFocus();
        type(QStringLiteral("wide"));
        QCOMPARE(focused(), edit());
        QCOMPARE(edit()->text(), QStringLiteral("wide"));
        QCOMPARE(titles(workspace->songRows()), QStringList{"The Water Is Wide"});
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("1 of 63"));
        QVERIFY(search()->countLabel()->isVisible());

        // Accents and case do not count.
        edit()->clear();
        QVERIFY(!search()->countLabel()->isVisible());
        type(QStringLiteral("CELINE"));
        QCOMPARE(titles(workspace->songRows()), QStringList{"Pour que tu m'aimes encore"});
    }

    // Escape clears the query first; the next Escape unselects both tables, as everywhere.
    void escapeClearsThenUnselects() {
        start();
        workspace->selectSong(2);
        edit()->setFocus();
        type(QStringLiteral("traditional"));
        QCOMPARE(workspace->songRows().size(), 2);
        workspace->selectSong(1);
        press(Qt::Key_Escape);
        QCOMPARE(edit()->text(), QString());
        QCOMPARE(workspace->songRows().size(), 63);
        QCOMPARE(focused(), edit());
        QVERIFY(!selectedRows(workspace->songRows()).isEmpty());
        press(Qt::Key_Escape);
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>());
        QCOMPARE(workspace->songAnchor(), -1);
    }

    // Down goes to the first match; arrows and Shift ranges go on from there, and RETURN in the
    // table adds the selected songs.
    void downArrowsAndReturn() {
        start();
        edit()->setFocus();
        type(QStringLiteral("harbour"));  // songs 04, 09, 14, ..., 59: 12 rows
        QCOMPARE(workspace->songRows().size(), 12);
        press(Qt::Key_Down);
        QCOMPARE(focused(), songView());
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>{0});
        QCOMPARE(workspace->songAnchor(), 0);

        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>{2});
        press(Qt::Key_Down, Qt::ShiftModifier);
        press(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedRows(workspace->songRows()), (QList<int>{2, 3, 4}));
        QCOMPARE(workspace->songAnchor(), 2);
        press(Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(selectedRows(workspace->songRows()), (QList<int>{2, 3}));
        press(Qt::Key_Up, Qt::ShiftModifier);
        press(Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(selectedRows(workspace->songRows()), (QList<int>{1, 2}));

        press(Qt::Key_Return);
        QCOMPARE(titles(workspace->setlistRows()),
                 (QStringList{"Song 09 Harbour", "Song 14 Harbour"}));
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>());

        press(Qt::Key_End);
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>{11});
        press(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(selectedRows(workspace->songRows()).size(), 12);
        QCOMPARE(workspace->songAnchor(), 11);
    }

    // With nothing selected, RETURN in the field adds the one match, and only when there is one.
    void returnAddsTheOneMatch() {
        start();
        edit()->setFocus();
        type(QStringLiteral("traditional"));
        press(Qt::Key_Return);
        QCOMPARE(workspace->setlistRows().size(), 0);
        type(QStringLiteral(" glass"));
        press(Qt::Key_Return);
        QCOMPARE(titles(workspace->setlistRows()), QStringList{"The Parting Glass"});
        QVERIFY(workspace->songRows().first().used);
        // Ready for the next search.
        QCOMPARE(focused(), edit());
        QCOMPARE(edit()->selectedText(), edit()->text());
    }

    // Undo after a song is added from the field takes the song back, not the field's text,
    // unless the user has typed in the field since; Redo follows Undo.
    void undoInTheFieldAfterASetlistChange_data() {
        QTest::addColumn<QString>("typedSince");
        QTest::addColumn<int>("songsAfterUndo");
        QTest::newRow("nothing typed since") << QString() << 0;
        QTest::newRow("typed since") << QStringLiteral("x") << 1;
    }

    void undoInTheFieldAfterASetlistChange() {
        QFETCH(QString, typedSince);
        start();
        QTest::keySequence(page.get(), QKeySequence::Find);
        type(QStringLiteral("glass"));
        press(Qt::Key_Return);
        QCOMPARE(titles(workspace->setlistRows()), QStringList{"The Parting Glass"});
        QCOMPARE(focused(), edit());
        type(typedSince);
        const QString text = edit()->text();

        QTest::keySequence(focused(), QKeySequence::Undo);
        QTEST(int(workspace->setlistRows().size()), "songsAfterUndo");
        if (typedSince.isEmpty()) {
            QCOMPARE(edit()->text(), text);
            QTest::keySequence(focused(), QKeySequence::Redo);
            QCOMPARE(titles(workspace->setlistRows()), QStringList{"The Parting Glass"});
            QCOMPARE(edit()->text(), text);
        } else {
            QVERIFY(edit()->text() != text);
        }
    }

    void pagesAndScrolling() {
        start(QSize(800, 600));
        songView()->setFocus();
        press(Qt::Key_Down);
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>{0});
        const int page = this->page->songTable()->pageRows();
        QVERIFY(page > 3 && page < 40);
        press(Qt::Key_PageDown);
        press(Qt::Key_PageDown);
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>{2 * page});
        QVERIFY(rowInView(this->page->songTable(), 2 * page));
        press(Qt::Key_End);
        QVERIFY(rowInView(this->page->songTable(), 62));
        press(Qt::Key_PageUp);
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>{62 - page});

        // Switching the list, sorting and a new query each start at the top.
        QScrollBar* bar = songView()->verticalScrollBar();
        QVERIFY(bar->value() > 0);
        this->page->onColumnClicked(Sort::title);
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_End);
        this->page->onListSelected(SongList::book(QStringLiteral("All")));
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_End);
        QVERIFY(bar->value() > 0);
        type(QStringLiteral("song"));
        QCOMPARE(bar->value(), 0);

        // Adding songs shows them at the end of the setlist.
        workspace->selectSongsBetween(0, 39);
        this->page->addSelectedToList();
        QVERIFY(rowInView(this->page->setlistTable(), 39));
    }

    // In the setlist the arrows select, and the move keys move the selected rows by one.
    void setlistKeys() {
        start(QSize(800, 600));
        workspace->selectSongsBetween(0, 39);
        page->addSelectedToList();
        setlistView()->setFocus();
        press(Qt::Key_Home);
        QCOMPARE(selectedRows(workspace->setlistRows()), QList<int>{0});
        QCOMPARE(workspace->setlistAnchor(), 0);
        press(Qt::Key_Down, Qt::ShiftModifier);
        press(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(selectedRows(workspace->setlistRows()), (QList<int>{1, 2}));
        // Pour que tu m'aimes encore sorts first; the row under the pair hops over it.
        QCOMPARE(workspace->setlistRows()[0].item->title, QStringLiteral("Song 01 Morning"));
        QCOMPARE(workspace->setlistRows()[1].item->title,
                 QStringLiteral("Pour que tu m'aimes encore"));
        QVERIFY(workspace->hasUnsavedChanges());
        press(Qt::Key_Up, Qt::ControlModifier);
        press(Qt::Key_Up, Qt::ControlModifier);  // already at the top: nothing
        QCOMPARE(selectedRows(workspace->setlistRows()), (QList<int>{0, 1}));
        QCOMPARE(workspace->setlistRows()[0].item->title,
                 QStringLiteral("Pour que tu m'aimes encore"));

        // A moved row stays in view.
        press(Qt::Key_End);
        for (int i = 0; i < 30; ++i) press(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(selectedRows(workspace->setlistRows()), QList<int>{9});
        QVERIFY(rowInView(page->setlistTable(), 9));
        QCOMPARE(selectedRows(workspace->songRows()), QList<int>());
    }

    void tabGoesRound() {
        start();
        edit()->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(focused(), songView());
        press(Qt::Key_Tab);
        QCOMPARE(focused(), setlistView());
        press(Qt::Key_Tab);
        QCOMPARE(focused(), edit());
        press(Qt::Key_Backtab);
        QCOMPARE(focused(), setlistView());
    }

    // Switching the list, refreshing and returning with another load keep the query.
    void queryKeptAcrossLoads() {
        start();
        edit()->setFocus();
        type(QStringLiteral("traditional"));
        page->onListSelected(SongList::book(QStringLiteral("Folk")));
        QCOMPARE(titles(workspace->songRows()),
                 (QStringList{"The Parting Glass", "The Water Is Wide"}));
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("2 of 2"));
        QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
        page->refreshSource();
        QVERIFY(loaded.wait());
        QCOMPARE(edit()->text(), QStringLiteral("traditional"));
        QCOMPARE(titles(workspace->songRows()),
                 (QStringList{"The Parting Glass", "The Water Is Wide"}));
        QCOMPARE(search()->countLabel()->text(), QStringLiteral("2 of 63"));
    }

    void sortIndicator() {
        start();
        QHeaderView* header = songView()->horizontalHeader();
        QVERIFY(!header->isSortIndicatorShown());
        page->onColumnClicked(Sort::tempo);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), 3);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        page->onColumnClicked(Sort::tempo);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        page->onColumnClicked(Sort::artist);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // Loading a list again brings back its own order, which no column stands for.
        page->onListSelected(SongList::allSongs());
        QVERIFY(!header->isSortIndicatorShown());
    }

    // At the first-run size a few long credits no longer squeeze the titles: most show whole,
    // and Title has at least half of the room the two columns share.
    void widthsWithLongArtists() {
        start(QSize(800, 600));
        SongTable* table = page->songTable();
        QTableView* view = table->view();
        const int title = view->columnWidth(0);
        const int artist = view->columnWidth(1);
        QVERIFY2(title * 2 >= title + artist,
                 qPrintable(QStringLiteral("%1 / %2").arg(title).arg(artist)));
        const QFontMetrics metrics(table->cellFont());
        int whole = 0;
        for (const TableRow& row : workspace->songRows()) {
            if (metrics.horizontalAdvance(row.item->title) <= title - 12) ++whole;
        }
        QVERIFY2(whole * 10 >= workspace->songRows().size() * 9,
                 qPrintable(QString::number(whole)));

        // An elided cell tells its full text in a tooltip; a whole one has none.
        int longRow = 0;
        while (!workspace->songRows()[longRow].item->artist.startsWith(QLatin1String("Lyricist"))) {
            ++longRow;
        }
        QVERIFY(metrics.horizontalAdvance(workspace->songRows()[longRow].item->artist) > artist);
        const QRect cell = view->visualRect(view->model()->index(longRow, 1));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        view->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(view->viewport(), &help);
        QCOMPARE(QToolTip::text(), workspace->songRows()[longRow].item->artist);
        const QRect titleCell = view->visualRect(view->model()->index(longRow, 0));
        QHelpEvent none(QEvent::ToolTip, titleCell.center(),
                        view->viewport()->mapToGlobal(titleCell.center()));
        QCoreApplication::sendEvent(view->viewport(), &none);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // A width set by hand stays through resizing and list switches; a double click on the
    // border fits the column to its widest text.
    void handSetWidths() {
        start(QSize(800, 600));
        QTableView* view = songView();
        QHeaderView* header = view->horizontalHeader();
        header->resizeSection(0, 150);  // what dragging the border does
        // The short columns keep their widths (narrower where they have nothing to show).
        int shortColumns = 0;
        for (int c = 2; c < view->model()->columnCount(); ++c) shortColumns += view->columnWidth(c);
        const int available = view->viewport()->width() - shortColumns;
        QCOMPARE(view->columnWidth(0), 150);
        QCOMPARE(view->columnWidth(1), available - 150);
        page->resize(1000, 600);
        QCoreApplication::processEvents();
        page->onListSelected(SongList::book(QStringLiteral("Folk")));
        QCOMPARE(view->columnWidth(0), 150);

        page->onListSelected(SongList::allSongs());
        Q_EMIT header->sectionHandleDoubleClicked(1);
        QCOMPARE(view->columnWidth(1), int(std::ceil(page->songTable()->artistWidth())));
        QCOMPARE(view->columnWidth(0), 150);
    }
};

QTEST_MAIN(TestSongSearch)
#include "tst_song_search.moc"
