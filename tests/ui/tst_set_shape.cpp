// The set at a glance in the real main window: the set-shape strip drawn from the setlist, its
// hover texts and clicks, the start time set from the summary line and the context menu, and the
// key and clock-time columns of the tables.

#include "main_screen/main_screen.h"
#include "main_screen/set_shape_strip.h"
#include "session/session.h"
#include "style/style.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The picture tests look for these values by exact pixel equality, so a blended or slightly
// different shade counts as not painted. The first three are the fills expected for the songs
// marked r, G and b in writeLibrary().
const QColor kRed100(0xFF, 0xCD, 0xD2);
const QColor kGreen100(0xC8, 0xE6, 0xC9);
const QColor kBlue100(0xBB, 0xDE, 0xFB);
const QColor kStubGrey(0xBD, 0xBD, 0xBD);
const QColor kDividerGrey(0x61, 0x61, 0x61);
const QColor kSelectedBlue(0x21, 0x96, 0xF3);

// Gig: Red (energy 2), divider "Set 2", Green (4), Plain (no energy), Blue (5, tempo 120).
// Long: sixty songs, more than the setlist shows at once.
void writeLibrary(const TempFolder& folder) {
    // The library writes the key in three ways, {key: Em}, {meta: key a} and {KEY: C}, and the key
    // column test expects them to be read alike. The durations, 3 + 4 + 2 + 5, give the 14 minutes
    // behind the summary line.
    folder.write("red.cho", "{title: Red}\n{color: r}\n{energy: 2}\n{duration: 3:00}\n{key: Em}\n");
    folder.write("green.cho",
                 "{title: Green}\n{color: G}\n{energy: 4}\n{duration: 4:00}\n{meta: key a}\n");
    // Plain is the row for missing values: no bar height, dashes in the hover text, an empty key
    // cell and the last place when sorting by key.
    folder.write("plain.cho", "{title: Plain}\n{duration: 2:00}\n");
    folder.write("blue.cho",
                 "{title: Blue}\n{color: b}\n{energy: 5}\n{tempo: 120}\n"
                 "{duration: 5:00}\n{KEY: C}\n");
    // The row numbers in the tests come from here, and the divider counts as a row: Red is 0, the
    // divider 1, Green 2, Plain 3 and Blue 4. Adding or moving a line shifts them.
    folder.write("Setlists/Gig.txt", "red\n--- Set 2 ---\ngreen\nplain\nblue\n");
    QByteArray longList;
    for (int i = 0; i < 15; ++i) longList += "red\ngreen\nplain\nblue\n";
    folder.write("Setlists/Long.txt", longList);
}

// The distinct colours of `wanted` met along one pixel line, left to right.
QList<QColor> coloursAlong(const QImage& image, int y, const QList<QColor>& wanted) {
    QList<QColor> met;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Other pixels are passed over without ending a run: red, white, red yields one red, while
        // red, blue, red yields three entries.
        if (!wanted.contains(c)) continue;
        if (met.isEmpty() || met.last() != c) met << c;
    }
    return met;
}

// How many pixels up from `bottom` the column at x stays off white.
int paintedHeight(const QImage& image, int x, int bottom) {
    int height = 0;
    // Counting ends at the first white pixel or at the top edge. If the starting pixel is already
    // white the result is 0, which is how a song without energy is recognised.
    for (int y = bottom; y >= 0 && image.pixelColor(x, y) != Qt::white; --y) ++height;
    return height;
}

QStringList headers(const SongTable* table) {
    QStringList texts;
    const QAbstractItemModel* model = table->view()->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        texts << model->headerData(c, Qt::Horizontal).toString();
    }
    return texts;
}

// Finds the column by its header text, because column numbers shift when Key or At come and go. A
// missing column yields a marker text, so a comparison with an empty string passes only when the
// column is there and its cell is blank.
QVariant cell(const SongTable* table, int row, const QString& header, int role = Qt::DisplayRole) {
    const QAbstractItemModel* model = table->view()->model();
    const int column = int(headers(table).indexOf(header));
    return column < 0 ? QVariant(QStringLiteral("<no column>"))
                      : model->data(model->index(row, column), role);
}

// The columns fill the row area and no more: no horizontal scrolling.
bool columnsFit(const SongTable* table) {
    return table->view()->horizontalHeader()->length() <= table->view()->viewport()->width();
}

}  // namespace

class TestSetShape : public QObject, protected MainWindowFixture {
    Q_OBJECT

private:
    // Borrowed from the window's widget tree; null until start() has found it and again after
    // cleanup().
    SetShapeStrip* strip = nullptr;

    // Opens the window for one test. The setting is written between the two calls because it needs
    // the session and should be in place when the window comes up.
    void start(bool showSetShape = true) {
        makeManagersOverFolder();
        session->settings.showSetShape = showSetShape;
        QVERIFY(openWindow());
        strip = page->findChild<SetShapeStrip*>(QStringLiteral("setShapeStrip"));
        QVERIFY(strip);
    }

    // The bar of every song row, by row.
    QHash<int, QRectF> barsByRow() const {
        QHash<int, QRectF> bars;
        for (const SetShapeStrip::Mark& mark : strip->marks()) {
            // Dividers are left out, but a song without energy keeps its entry, so Gig gives the
            // keys 0, 2, 3 and 4. The result is a snapshot; ask again after the setlist changes.
            if (!mark.isDivider) bars.insert(mark.row, mark.bar);
        }
        return bars;
    }

private Q_SLOTS:
    void initTestCase() { style::loadFonts(); }

    void init() {
        prepare();
        // The files have to lie in the folder before start() builds the managers over it.
        writeLibrary(*folder);
    }

    void cleanup() {
        strip = nullptr;
        reset();
    }

    void stripStartsHiddenByDefault() {
        // The setting is switched off explicitly here. start() still finds the strip, so hiding it
        // means an invisible widget and not an absent one.
        start(false);
        QVERIFY(!strip->isVisible());
    }

    // Bars in running order, filled with the row colours, as high as the energies on a scale of
    // five; the divider is a gap with its line, the song without energy an empty place.
    void barsShowTheSetlist() {
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        QCOMPARE(strip->height(), SetShapeStrip::kHeight);
        const QImage image = strip->grab().toImage();
        const QHash<int, QRectF> bars = barsByRow();
        QCOMPARE(bars.size(), 4);

        // bottom() of a QRectF is the edge just past the last pixel row, hence the step back by
        // one. The colours are then read one pixel higher, low enough to cross even the shortest
        // bar.
        const int bottom = int(bars.value(0).bottom()) - 1;
        QCOMPARE(coloursAlong(image, bottom - 1, {kRed100, kDividerGrey, kGreen100, kBlue100}),
                 (QList<QColor>{kRed100, kDividerGrey, kGreen100, kBlue100}));

        // Left of each bar's middle, clear of the tempo dot drawn at the middle.
        const auto heightOf = [&](int row) {
            return paintedHeight(image, int(bars.value(row).left()) + 2, bottom);
        };
        const int full = heightOf(4);  // energy 5 fills the plot
        // Without this floor the ratio checks below would also pass on an empty picture, where
        // each height is 0.
        QVERIFY2(full >= 44, qPrintable(QString::number(full)));
        // Multiplying before dividing keeps the fraction: a full height of 45 gives 18 for energy
        // 2 and 36 for energy 4, with one pixel of rounding allowed.
        QVERIFY(qAbs(heightOf(0) - full * 2 / 5) <= 1);
        QVERIFY(qAbs(heightOf(2) - full * 4 / 5) <= 1);
        QCOMPARE(heightOf(3), 0);

        // The strip follows the setlist as it changes.
        workspace->moveItem(4, 0);
        // Blue now comes first. The first picture is a separate copy and does not change, so the
        // strip is grabbed again after the redraw.
        page->redraw();
        const QImage moved = strip->grab().toImage();
        QCOMPARE(coloursAlong(moved, bottom - 1, {kRed100, kBlue100}),
                 (QList<QColor>{kBlue100, kRed100}));
    }

    void selectedRowsAreHighlighted() {
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        // One song and one divider are selected; the checks below need the second call to leave
        // the first row selected.
        workspace->selectSetlistRow(2);
        workspace->selectSetlistRow(1);
        page->redraw();
        const QImage image = strip->grab().toImage();
        const QRectF green = barsByRow().value(2);
        QCOMPARE(image.pixelColor(green.center().toPoint()), kSelectedBlue);
        const QRectF red = barsByRow().value(0);
        QCOMPARE(image.pixelColor(int(red.left()) + 2, int(red.bottom()) - 2), kRed100);
        // Row 0 is not selected and adds nothing to this scan, so the first colour met belongs to
        // the divider. An unselected divider would show its grey line first.
        QVERIFY(coloursAlong(image, int(red.bottom()) - 2, {kDividerGrey, kSelectedBlue})
                    .startsWith(kSelectedBlue));
    }

    // A click on a bar is a press on its row: it selects it and brings it into view.
    void clickSelectsTheRowAndShowsIt() {
        start();
        page->loadSetlist(QStringLiteral("Long"));
        const int last = int(workspace->setlistRows().size()) - 1;
        QTableView* view = page->setlistTable()->view();
        const QModelIndex lastIndex = view->model()->index(last, 0);
        // The last row, number 59, must be out of view beforehand, or finding it in view after the
        // click would prove nothing.
        QVERIFY(!view->viewport()->rect().contains(view->visualRect(lastIndex)));

        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier,
                          barsByRow().value(last).center().toPoint());
        QCOMPARE(workspace->setlistRows()[last].selected, true);
        QCOMPARE(workspace->setlistAnchor(), last);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(lastIndex)));

        // Shift extends from the anchor, as in the table.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier,
                          barsByRow().value(last - 2).center().toPoint());
        // The plain click left the anchor on row 59, so the shift click on 57 selects 57, 58 and
        // 59 and nothing before them.
        for (int i = 0; i <= last; ++i)
            QCOMPARE(workspace->setlistRows()[i].selected, i >= last - 2);
    }

    void hoverTextTellsTheSong() {
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        // The file says C. Changing the item directly shows that the hover text is made from the
        // item's present values.
        workspace->setlistRows()[4].item->key = QStringLiteral("F#m");
        // Blue is the fourth song of the setlist but the third after the divider: the expected
        // number counts from the divider.
        QCOMPARE(strip->toolTipFor(4),
                 QStringLiteral("3. Blue\nKey F#m \u00b7 Tempo 120 \u00b7 Energy 5"));
        QCOMPARE(strip->toolTipFor(3),
                 QStringLiteral("2. Plain\nKey \u2013 \u00b7 Tempo \u2013 \u00b7 Energy \u2013"));

        workspace->setStartTime(20 * 60 + 30);
        // Red 3:00, Green 4:00, Plain 2:00: Blue comes on at 20:39.
        QVERIFY(strip->toolTipFor(4).endsWith(QStringLiteral("\nAt 20:39")));
        // The section starts when Red ends, 20:30 + 3 = 20:33, and lasts 4 + 2 + 5 = 11 minutes,
        // up to 20:44.
        QCOMPARE(strip->toolTipFor(1), QStringLiteral("Set 2\n3 songs, 11:00\n20:33 \u2013 20:44"));
        QCOMPARE(strip->rowAt(barsByRow().value(2).center()), 2);
        QCOMPARE(strip->rowAt(QPointF(-5, 10)), -1);
    }

    void startTimeFromTheSummaryLine() {
        start();
        page->loadSetlist(QStringLiteral("Gig"));
        QVERIFY(!page->summaryLabel()->text().contains(QStringLiteral("ends")));

        // Starts as true so that the check fails if the script never gets as far as reading the
        // button.
        bool okEnabledForNonsense = true;
        UiScript script;
        script.expect(QStringLiteral("startTimeDialog"), [&](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("startTimeField"));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
            QCOMPARE(field->text(), QString());
            field->setText(QStringLiteral("after the raffle"));
            okEnabledForNonsense = ok->isEnabled();
            field->setText(QStringLiteral("8:30 pm"));
            clickButton(dialog, QStringLiteral("okButton"));
        });
        // The script is prepared first because the dialog is answered while this click is still
        // being handled; by the next line it has to be finished.
        QTest::mouseClick(page->summaryLabel(), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY(!okEnabledForNonsense);
        QCOMPARE(workspace->setlistStart(), 20 * 60 + 30);
        QVERIFY(workspace->hasUnsavedChanges());
        // 14 minutes of songs.
        QVERIFY2(
            page->summaryLabel()->text().endsWith(QStringLiteral("; starts 20:30, ends 20:44")),
            qPrintable(page->summaryLabel()->text()));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Gig \u2022"));
    }

    void keyColumnFollowsItsSetting() {
        start(false);
        page->loadSetlist(QStringLiteral("Gig"));
        const QStringList songColumns{"Title", "Artist", "Duration", "Tempo", "Energy"};
        QCOMPARE(headers(page->songTable()), songColumns);
        QCOMPARE(headers(page->setlistTable()), QStringList{"#"} + songColumns);

        session->settings.showKeyColumn = true;
        page->redraw();
        const QStringList withKey{"Title", "Artist", "Duration", "Key", "Tempo", "Energy"};
        QCOMPARE(headers(page->songTable()), withKey);
        QCOMPARE(headers(page->setlistTable()), QStringList{"#"} + withKey);
        QCOMPARE(cell(page->setlistTable(), 0, "Key").toString(), QStringLiteral("Em"));
        QCOMPARE(cell(page->setlistTable(), 2, "Key").toString(), QStringLiteral("a"));
        QCOMPARE(cell(page->setlistTable(), 3, "Key").toString(), QString());
        QVERIFY(columnsFit(page->songTable()));
        QVERIFY(columnsFit(page->setlistTable()));

        // Its header sorts the song table like Title does; songs without a key go last.
        QHeaderView* header = page->songTable()->view()->horizontalHeader();
        const int keyColumn = int(withKey.indexOf("Key"));
        // Ten pixels into the section keeps the press off its border, where a header takes hold of
        // the column to resize it.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(keyColumn) + 10, header->height() / 2));
        QCOMPARE(workspace->currentSort(), Sort::key);
        QStringList titles;
        for (const TableRow& row : std::as_const(workspace->songRows())) titles << row.item->title;
        // The order is a, C, Em, then no key. Letter case is ignored: by character code the small
        // a would come after C and Em.
        QCOMPARE(titles, (QStringList{"Green", "Blue", "Red", "Plain"}));
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), keyColumn);

        session->settings.showKeyColumn = false;
        page->redraw();
        QCOMPARE(headers(page->songTable()), songColumns);
        // With Key gone, section 3 is Tempo, so an indicator left standing would point at the
        // wrong column.
        QVERIFY(!header->isSortIndicatorShown());
        QVERIFY(columnsFit(page->songTable()));
    }

    void clockTimesInTheSetlist() {
        start(false);
        page->loadSetlist(QStringLiteral("Gig"));
        SongTable* setlist = page->setlistTable();
        QVERIFY(!headers(setlist).contains(QStringLiteral("At")));
        QVERIFY(cell(setlist, 4, "#", Qt::ToolTipRole).isNull());

        workspace->setStartTime(20 * 60 + 30);
        page->redraw();
        QCOMPARE(headers(setlist),
                 (QStringList{"#", "At", "Title", "Artist", "Duration", "Tempo", "Energy"}));
        QVERIFY(columnsFit(setlist));
        // Red 3:00; Set 2: Green 4:00, Plain 2:00, Blue 5:00.
        QCOMPARE(cell(setlist, 0, "At").toString(), QStringLiteral("20:30"));
        QCOMPARE(cell(setlist, 4, "At").toString(), QStringLiteral("20:39"));
        QCOMPARE(cell(setlist, 4, "#", Qt::ToolTipRole).toString(),
                 QStringLiteral("At 20:39, until 20:44"));
        QCOMPARE(cell(setlist, 1, "Artist").toString(),
                 QStringLiteral("3 songs, 20:33\u201320:44"));
        QCOMPARE(cell(setlist, 1, "#", Qt::ToolTipRole).toString(),
                 QStringLiteral("Set 2: 20:33\u201320:44"));
        // Neither a reading late in the evening nor a section's times are cut off.
        const QFontMetrics metrics(setlist->cellFont());
        // Asks for more than 12 pixels beyond the text's own width. The column is looked up at
        // each call, as its number depends on which columns are shown.
        const auto fits = [&](const QString& column, const QString& text) {
            const int index = int(headers(setlist).indexOf(column));
            return setlist->view()->columnWidth(index) > metrics.horizontalAdvance(text) + 12;
        };
        QVERIFY(fits("At", QStringLiteral("22:58")));
        QVERIFY(fits("Artist", cell(setlist, 1, "Artist").toString()));
        // Dividers and instructions have their times in the tooltip and the artist cell.
        QCOMPARE(cell(setlist, 1, "At").toString(), QString());

        workspace->setStartTime(std::nullopt);
        page->redraw();
        QVERIFY(!headers(setlist).contains(QStringLiteral("At")));
        QCOMPARE(cell(setlist, 1, "Artist").toString(), QStringLiteral("3 songs"));
        QVERIFY(columnsFit(setlist));
    }

    void startTimeFromTheContextMenu_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("start");  // -1: none
        QTest::newRow("changed") << "21:05" << true << 21 * 60 + 5;
        QTest::newRow("emptied") << "" << true << -1;
        // Cancelling must leave the 20:00 set before the dialog opened, whereas an accepted empty
        // field removes the start time.
        QTest::newRow("cancelled") << "22:00" << false << 20 * 60;
    }

    void startTimeFromTheContextMenu() {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(int, start);
        // The local variable start, made by QFETCH, hides the method of the same name, so the call
        // needs this->.
        this->start();
        page->loadSetlist(QStringLiteral("Gig"));
        workspace->setStartTime(20 * 60);
        // Saving clears the unsaved mark left by setStartTime(), so that the mark checked at the
        // end can come only from the dialog.
        QVERIFY(workspace->saveSetlist() == 0);

        QString shownAtFirst;
        UiScript script;
        script
            .expect(QStringLiteral("setlistContextMenu"),
                    [](QWidget* menu) {
                        chooseMenuEntry(qobject_cast<QMenu*>(menu),
                                        QStringLiteral("Set Start Time..."));
                    })
            .expect(QStringLiteral("startTimeDialog"), [&](QWidget* dialog) {
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("startTimeField"));
                shownAtFirst = field->text();
                field->setText(typed);
                clickButton(dialog,
                            accept ? QStringLiteral("okButton") : QStringLiteral("cancelButton"));
            });
        pressRow(page->setlistTable(), 2, Qt::NoModifier, Qt::RightButton);
        QVERIFY(script.finished());
        QCOMPARE(shownAtFirst, QStringLiteral("20:00"));
        QCOMPARE(workspace->setlistStart().value_or(-1), start);
        QCOMPARE(workspace->hasUnsavedChanges(), accept);
        QCOMPARE(page->summaryLabel()->text().contains(QStringLiteral("ends")), start >= 0);
    }
};

// Written out in place of QTEST_MAIN so that the default locale is set before the application and
// its widgets exist.
int main(int argc, char** argv) {
    // Clock readings in the 24-hour form wherever the tests run.
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    TestSetShape test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_set_shape.moc"
