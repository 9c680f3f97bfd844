/*
 * Feeds the song table and the setlist table from the workspace and lays out their columns.
 * SongTableModel keeps no rows: data() reads the workspace's lists on each call, and only the set
 * of shown columns is stored until refresh() rebuilds it. SongTable measures the title and artist
 * texts in calcWidths() and shares out the room in fitColumns(), which runs again when the
 * viewport is resized, a width is set by hand or a wider text turns up. A long song list is
 * measured on a sample first and then in slices on a timer.
 */
#include "tables/song_tables.h"

#include "setlists/clock_times.h"
#include "style/palette.h"
#include "style/style.h"
#include "tables/column_widths.h"
#include "tables/gig_cells.h"
#include "tables/song_table_view.h"
#include "tables/table_cells.h"
#include "util/durations.h"
#include "workspace/summary_text.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace tables;

namespace {

// Zero and negative values give an empty cell, so a song without a tempo or energy doesn't show
// "0".
QString positiveNumber(qint64 value) {
    return value >= 1 ? QString::number(value) : QString();
}

}  // namespace

// ---- SongTableModel ---------------------------------------------------------------------------

SongTableModel::SongTableModel(TableKind kind, Workspace& workspace, Session& session,
                               QObject* parent)
    : QAbstractTableModel(parent),
      kind_(kind),
      workspace_(workspace),
      session_(session),
      columns_(currentColumns()) {}

// The setlist rows are searched for a key only in the setlist table and only while the Key column
// is turned off, as the conditions stop at the first answer.
QList<Column> SongTableModel::currentColumns() const {
    // A key for tonight shows even with the column turned off: the set is played in it.
    return shownColumns(kind_,
                        session_.settings.showKeyColumn ||
                            (kind_ == TableKind::setlist && gig_cells::anyGigKey(workspace_)),
                        workspace_.setlistStart().has_value());
}

int SongTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks for the children of a cell this way too; a table has none, so a valid parent must
    // give 0.
    if (parent.isValid()) return 0;
    return kind_ == TableKind::setlist ? workspace_.setlistRows().size()
                                       : workspace_.songRows().size();
}

int SongTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(columns_.size());
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const {
    // The rows are read live from the workspace, so an index kept from before the list shrank gets
    // an empty value here instead of reaching past the end.
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const Column column = columns_.at(index.column());
    const QList<TableRow>& rows =
        kind_ == TableKind::setlist ? workspace_.setlistRows() : workspace_.songRows();
    const TableRow& row = rows.at(index.row());
    const SetlistItem& item = *row.item;

    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case Column::number:
                    return row.number ? QString::number(*row.number) : QStringLiteral(" ");
                case Column::title:
                    if (kind_ == TableKind::setlist && row.missing) {
                        return item.title + QStringLiteral("  (missing)");
                    }
                    if (kind_ == TableKind::setlist) return gig_cells::titleWithMarks(row);
                    return item.title;
                case Column::at:
                    // Songs only: a divider shows its section's times in place of an artist,
                    // an instruction takes no time of its own.
                    return row.clockStart && item.isSong() ? clock_times::clockText(*row.clockStart)
                                                           : QString();
                case Column::artist:
                    if (kind_ == TableKind::setlist && item.isDivider) {
                        // calcWidths() measures this text along with the artists while the clock
                        // column shows, so a longer wording here can widen the Artist column.
                        QString text = summary_text::songCount(row.sectionSongs);
                        if (row.clockStart && row.clockEnd) {
                            text += QStringLiteral(", ") + clock_times::clockText(*row.clockStart) +
                                    QStringLiteral("\u2013") +
                                    clock_times::clockText(*row.clockEnd);
                        }
                        return text;
                    }
                    return item.artist;
                case Column::key:
                    return kind_ == TableKind::setlist ? gig_cells::keyCell(item) : item.key;
                case Column::duration:
                    if (kind_ == TableKind::setlist && item.isDivider) {
                        return durations::text(row.sectionTime);
                    }
                    return item.duration >= 1 ? durations::text(item.duration) : QString();
                case Column::tempo:
                    return positiveNumber(item.tempo);
                case Column::energy:
                    if (kind_ == TableKind::setlist && item.isDivider) {
                        // One decimal is kept, so 3.27 shows as "3.3"; a section with no energy
                        // stays blank.
                        return row.sectionEnergy > 0 ? QString::number(row.sectionEnergy, 'f', 1)
                                                     : QString();
                    }
                    return positiveNumber(item.energy);
            }
            return QVariant();
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            QColor background = palette::kWhite;
            QColor text = palette::kBlack;
            // The checks below run from weakest to strongest, each overwriting the colours before
            // it, so their order is the precedence and the selection wins over all the others. The
            // number column skips them and stays black on white even in a selected row.
            if (column != Column::number) {
                if (session_.showColors) background = palette::codeColor(item.color);
                if (kind_ == TableKind::songs && row.used) {
                    text = palette::kGrey500;
                    background = palette::kWhite;
                }
                if (kind_ == TableKind::setlist && item.isDivider) {
                    background = palette::kGrey700;
                    text = palette::kWhite;
                }
                if (kind_ == TableKind::setlist && item.isInstruction) {
                    text = palette::kGrey500;
                    background = palette::kWhite;
                }
                // A time planned with the assumed length of a song that gives none.
                if (column == Column::at && item.isSong() && item.duration == 0)
                    text = palette::kGrey500;
                if (row.selected) {
                    background = palette::kBlue500;
                    text = palette::kWhite;
                }
            }
            return role == Qt::BackgroundRole ? background : text;
        }
        case Qt::TextAlignmentRole:
            return alignmentOf(column);
        case Qt::FontRole:
            // Tested before the missing song, so a title that is both is struck out and not
            // italic.
            if (kind_ == TableKind::setlist && column == Column::title && row.dropSuggested) {
                QFont struck;
                struck.setStrikeOut(true);
                return struck;
            }
            // A song that went away from the folder while the setlist names it shows that it is
            // meant to be a song.
            if (kind_ != TableKind::setlist || column != Column::title ||
                !session_.library.isMissingSong(item)) {
                return QVariant();
            }
            {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
        case Qt::ToolTipRole:
            return kind_ == TableKind::setlist ? toolTip(row, column) : QVariant();
        default:
            return QVariant();
    }
}

// The first text that applies wins: tonight's settings, then the missing song, then the clock
// times. A missing song with a note therefore shows the note on its title. The times appear on the
// number and At columns only, and only when the row has a start time.
QVariant SongTableModel::toolTip(const TableRow& row, Column column) const {
    const SetlistItem& item = *row.item;
    if (column == Column::title || column == Column::key) {
        const QString gig = gig_cells::toolTip(row);
        if (!gig.isEmpty()) return gig;
    }
    if (column == Column::title && session_.library.isMissingSong(item)) {
        // Which line will find the song again once its file is back.
        return QStringLiteral(
                   "Missing song: no song file in the folder matches the "
                   "setlist line \u201C%1\u201D")
            .arg(item.title);
    }
    if ((column != Column::number && column != Column::at) || !row.clockStart) return QVariant();
    const QString start = clock_times::clockText(*row.clockStart);
    if (item.isDivider && row.clockEnd) {
        return item.title + QStringLiteral(": ") + start + QStringLiteral("\u2013") +
               clock_times::clockText(*row.clockEnd);
    }
    if (item.isSong() && row.clockEnd) {
        return QStringLiteral("At ") + start + QStringLiteral(", until ") +
               clock_times::clockText(*row.clockEnd);
    }
    // Reached by instructions, and by songs and dividers whose end time isn't known.
    return QStringLiteral("At ") + start;
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const Column column = columns_.at(section);
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case Column::number:
                    return QStringLiteral("#");
                case Column::at:
                    return QStringLiteral("At");
                case Column::key:
                    return QStringLiteral("Key");
                case Column::title:
                    return QStringLiteral("Title");
                case Column::artist:
                    return QStringLiteral("Artist");
                case Column::duration:
                    return QStringLiteral("Duration");
                case Column::tempo:
                    return QStringLiteral("Tempo");
                case Column::energy:
                    return QStringLiteral("Energy");
            }
            return QVariant();
        case Qt::TextAlignmentRole:
            return alignmentOf(column);
        case Qt::ToolTipRole:
            // The whole name, for a column narrowed to its initial.
            return headerData(section, orientation, Qt::DisplayRole);
        default:
            return QVariant();
    }
}

Qt::ItemFlags SongTableModel::flags(const QModelIndex& index) const {
    if (kind_ != TableKind::setlist) {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    // In Qt an invalid index stands for the space outside the rows, which takes drops as well.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions SongTableModel::supportedDropActions() const {
    return kind_ == TableKind::setlist ? Qt::MoveAction : Qt::IgnoreAction;
}

QStringList SongTableModel::mimeTypes() const {
    return {kRowMimeType};
}

// The data is just the row's number as decimal text, "3" for the fourth row, and only the first
// index counts. The caller owns the returned object; null means there is nothing to drag.
QMimeData* SongTableModel::mimeData(const QModelIndexList& indexes) const {
    if (kind_ != TableKind::setlist || indexes.isEmpty() || !indexes.first().isValid()) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setData(kRowMimeType, QByteArray::number(indexes.first().row()));
    return data;
}

// Checks a dropped row and reports it through rowDropped, but moves nothing itself. The new order
// shows once the workspace has changed and refresh() has run.
bool SongTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                  const QModelIndex& parent) {
    if (kind_ != TableKind::setlist || !data || !data->hasFormat(kRowMimeType)) return false;
    if (action != Qt::MoveAction) return false;
    bool ok = false;
    const int from = data->data(kRowMimeType).toInt(&ok);
    const int rows = rowCount();
    // The payload is bytes from a drag, so text that is no number, or a row outside the present
    // list, is refused before it is used as an index.
    if (!ok || from < 0 || from >= rows) return false;

    // In a list of 8 rows, row 8 gives gap 8, the end; row -1 with a parent in row 3 gives gap 3;
    // row -1 without a parent keeps the end.
    int gap = rows;
    if (row >= 0) {
        gap = qMin(row, rows);
    } else if (parent.isValid()) {
        gap = parent.row();  // dropped on a row: into the gap above it
    }
    // Both numbers count the rows as they stand before the move: from 2 to gap 5 means between the
    // present rows 4 and 5, with row 2 still in its place.
    Q_EMIT rowDropped(from, gap);
    return true;
}

// The rows live in the workspace, so this reset is what tells the view that they changed. columns_
// has to change between the two calls, because columnCount() answers from it and the view asks
// again when the reset ends.
void SongTableModel::refresh() {
    beginResetModel();
    columns_ = currentColumns();
    endResetModel();
}

// ---- SongTable --------------------------------------------------------------------------------

namespace {

// The fonts have to be loaded before one is made from them. Doing both here lets the constructor's
// initialiser list hand a ready font to measurer_ and clockWidth_.
QFont loadedCellFont() {
    style::loadFonts();
    return makeCellFont(false);
}

// The handle stands out against its track, which stays as quiet as the table around it.
const QString kScrollBarSheet = palette::sheet(QStringLiteral(
    "QScrollBar:vertical { background: $grey100; width: 12px; margin: 0; border: none; }"
    "QScrollBar:horizontal { background: $grey100; height: 12px; margin: 0; border: none; }"
    "QScrollBar::handle { background: $grey500; border-radius: 4px; margin: 2px; }"
    "QScrollBar::handle:vertical { min-height: 32px; }"
    "QScrollBar::handle:horizontal { min-width: 32px; }"
    "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: $grey700; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));

}  // namespace

SongTable::SongTable(TableKind kind, Workspace& workspace, Session& session, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      cellFont_(loadedCellFont()),
      measurer_(cellFont_),
      clockWidth_(clockColumnWidth(cellFont_)) {
    workspace_ = &workspace;
    model_ = new SongTableModel(kind, workspace, session, this);
    sliceTimer_ = new QTimer(this);
    // A zero interval fires once per turn of the event loop, so input and painting get their turn
    // between two slices.
    sliceTimer_->setInterval(0);
    connect(sliceTimer_, &QTimer::timeout, this, &SongTable::measureSlice);

    auto* view = new SongTableView(this);
    view_ = view;
    view->setHorizontalHeader(new TableHeader(makeCellFont(true), view));
    view->setModel(model_);
    view->setItemDelegate(new CellDelegate(cellFont_, view));
    view->setFont(cellFont_);
    view->setFrameShape(QFrame::NoFrame);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next part of the window instead of along the cells.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setTabKeyNavigation(false);
    // Only widths set by hand can make the columns wider than the rows.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setAutoScroll(true);
    view->verticalScrollBar()->setStyleSheet(kScrollBarSheet);
    view->horizontalScrollBar()->setStyleSheet(kScrollBarSheet);

    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    // Without this the style's minimum height could win over a smaller kRowHeight.
    rows->setMinimumSectionSize(0);
    // The gap arithmetic in SongTableView and pageRows() count on each row being exactly
    // kRowHeight high.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(kind == TableKind::songs);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setFocusPolicy(Qt::NoFocus);
    // These starting widths are set before sectionResized is connected below, so they aren't
    // recorded as widths set by hand.
    for (int column = 0; column < model_->columnCount(); ++column) {
        header->resizeSection(column, kMinMeasuredWidth);
    }

    if (kind == TableKind::setlist) {
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDefaultDropAction(Qt::MoveAction);
        // The view draws its own marker in the gap a drop lands in; the stock one would frame
        // the row under the pointer as well.
        view->setDropIndicatorShown(false);
    } else {
        // Songs can still be dragged out of this table: SongTableView starts that drag itself,
        // without Qt's drag mode.
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
    }

    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, palette::kWhite);
    palette.setColor(QPalette::Window, palette::kWhite);
    view->setPalette(palette);
    view->viewport()->installEventFilter(this);
    // The frame shows which table the keys go to.
    view->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    // Room for the grey frame that SongTable paints around header and rows.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(view);

    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (kind_ != TableKind::songs) return;
        switch (model_->columnAt(section)) {
            case Column::title:
                Q_EMIT headerClicked(Sort::title);
                break;
            case Column::key:
                Q_EMIT headerClicked(Sort::key);
                break;
            case Column::artist:
                Q_EMIT headerClicked(Sort::artist);
                break;
            case Column::tempo:
                Q_EMIT headerClicked(Sort::tempo);
                break;
            case Column::energy:
                Q_EMIT headerClicked(Sort::energy);
                break;
            // The number, At and Duration headings have no sort order of their own, so a click on
            // them does nothing.
            default:
                break;
        }
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // fitColumns() resizes sections too, and each resize arrives here. Without this test its
        // computed widths would be stored as the user's, and it would call itself again.
        if (fitting_) return;
        // Stored under the column's kind and not its position, so the width stays with its column
        // when another one comes or goes.
        handSet_[int(model_->columnAt(column))] = width;
        fitColumns();
    });
    connect(model_, &SongTableModel::rowDropped, this, &SongTable::rowDropped);

    fitColumns();
}

// Rebuilds the model's view of the workspace. Changed texts alone aren't measured here while the
// number of columns stays the same; calcWidths() and widenFor() do that.
void SongTable::refresh() {
    const int columns = model_->columnCount();
    fitting_ = true;  // sections the reset adds or drops are no widths the user set
    model_->refresh();
    fitting_ = false;
    // A column that came or went shifts the others (and the clock column changes what dividers
    // show): every width is set again.
    if (model_->columnCount() != columns) calcWidths();
    showSortIndicator();
}

// Measures from scratch, so the columns can get narrower again, which widenFor() and the slices
// never make them. Slices still under way are stopped first, since they belong to the measures
// replaced here.
void SongTable::calcWidths() {
    sliceTimer_->stop();
    slicedRows_ = nullptr;
    const bool setlist = kind_ == TableKind::setlist;
    // Tells defaultWidth() which short columns hold values, so it must be current before
    // fitColumns() runs.
    filled_ =
        setlist ? filledColumns(workspace_->setlistRows()) : workspace_->songTableFilledColumns();
    const QList<TableRow>& shown = workspace_->songRows();
    if (!setlist && shown.size() > ColumnMeasurer::kMeasuredAtOnce &&
        shown.size() == workspace_->songListSize()) {
        // Every row of a big list shown: a sample of the rows gives the typical widths and a
        // first widest at once, the rows' slices the widest within a few turns of the loop, so
        // the columns end as wide as measuring every text at once makes them.
        QStringList titles;
        QStringList artists;
        // The list is longer than 16384 here, so the step is at least 4 and the loop always moves
        // on. With 20000 rows, 20000 / 4096 gives a step of 4 and a sample of 5000 rows.
        const qsizetype step = shown.size() / ColumnMeasurer::kSliceTexts;
        for (qsizetype i = 0; i < shown.size(); i += step) {
            titles << shown[i].item->title;
            artists << shown[i].item->artist;
        }
        title_ = measurer_.measure(titles);
        artist_ = measurer_.measure(artists);
        fitColumns();
        // Kept only to be compared in measureSlice(), where another address or size means the list
        // has changed; it is never read through.
        slicedRows_ = shown.constData();
        slicedCount_ = shown.size();
        measuredUpTo_ = 0;
        sliceTimer_->start();
        return;
    }
    QStringList titles = setlist ? workspace_->setlistTableTitles() : workspace_->songTableTitles();
    QStringList artists =
        setlist ? workspace_->setlistTableArtists() : workspace_->songTableArtists();
    const int artistColumn = model_->indexOf(Column::artist);
    // Without the clock column a divider's artist cell holds just its song count, which isn't
    // measured.
    if (setlist && model_->indexOf(Column::at) >= 0) {
        // A divider shows its section's times where songs show their artist.
        for (int row = 0; row < model_->rowCount(); ++row) {
            if (workspace_->setlistRows()[row].item->isDivider) {
                artists << model_->data(model_->index(row, artistColumn)).toString();
            }
        }
    }
    title_ = measurer_.measure(titles);
    artist_ = measurer_.measure(artists);
    fitColumns();
}

// Measures the next 4096 rows on each timer tick and raises only the widest widths; the typical
// ones stay as the sample gave them. A list of 30000 rows takes 8 ticks, the last one a short
// slice.
void SongTable::measureSlice() {
    const QList<TableRow>& rows = workspace_->songRows();
    if (rows.constData() != slicedRows_ || rows.size() != slicedCount_) {
        // Sorted, refilled or written since: the slices start again over the rows as they are
        // now (the columns only widen meanwhile); rows a search hides are measured at once.
        if (rows.size() != workspace_->songListSize()) {
            calcWidths();
            return;
        }
        slicedRows_ = rows.constData();
        slicedCount_ = rows.size();
        measuredUpTo_ = 0;
    }
    const qsizetype from = measuredUpTo_;
    measuredUpTo_ = std::min(rows.size(), from + ColumnMeasurer::kSliceTexts);
    QStringList titles;
    QStringList artists;
    for (qsizetype i = from; i < measuredUpTo_; ++i) {
        titles << rows[i].item->title;
        artists << rows[i].item->artist;
    }
    // The timer stops with the last slice, whose texts are still measured below. A list that has
    // become empty ends here too, at 0 of 0 rows.
    if (measuredUpTo_ == rows.size()) {
        sliceTimer_->stop();
        slicedRows_ = nullptr;
    }
    const qreal title = measurer_.measure(titles).longest;
    const qreal artist = measurer_.measure(artists).longest;
    // Most of the layout work is saved here: the columns are fitted again only when a slice holds
    // a text wider than those before it.
    if (title <= title_.longest && artist <= artist_.longest) return;
    title_.longest = std::max(title_.longest, title);
    artist_.longest = std::max(artist_.longest, artist);
    fitColumns();
}

// Takes in a few songs without measuring the whole list again. The columns can only grow by it,
// and the typical widths stay as they are until calcWidths() runs.
void SongTable::widenFor(const QList<SetlistItemPtr>& songs) {
    // Read again because the given songs may bring the first tempo, key, energy or duration, which
    // opens a column narrowed to its heading.
    filled_ = kind_ == TableKind::setlist ? filledColumns(workspace_->setlistRows())
                                          : workspace_->songTableFilledColumns();
    QStringList titles;
    QStringList artists;
    for (const SetlistItemPtr& song : songs) {
        titles << song->title;
        artists << song->artist;
    }
    title_.longest = std::max(title_.longest, measurer_.measure(titles).longest);
    artist_.longest = std::max(artist_.longest, measurer_.measure(artists).longest);
    fitColumns();
}

QFont SongTable::cellFont() const {
    return cellFont_;
}

SongTable::~SongTable() = default;

void SongTable::showRows(int first, int last) {
    const int rows = model_->rowCount();
    if (rows == 0) return;
    first = std::clamp(first, 0, rows - 1);
    // Held to at least `first`, so a reversed range comes down to its first row.
    last = std::clamp(last, first, rows - 1);
    view_->scrollTo(model_->index(first, 0), QAbstractItemView::EnsureVisible);
    // Scrolled to second, so when the range is taller than the viewport its last row is the one
    // sure to be in sight.
    view_->scrollTo(model_->index(last, 0), QAbstractItemView::EnsureVisible);
}

// Counts whole rows: with rows 20 pixels high, 250 pixels give 12. It is at least 1, so that a
// step by pages still moves in a viewport lower than a row.
int SongTable::pageRows() const {
    return std::max(1, view_->viewport()->height() / kRowHeight);
}

bool SongTable::isKeyColumn(int column) const {
    // A point beside the columns gives a negative column, and so does the lookup of a hidden Key
    // column; the first test keeps the two from matching.
    return column >= 0 && column == model_->indexOf(tables::Column::key);
}

// The width a double click on a column border asks for, through the view's sizeHintForColumn().
// Title and Artist get their widest text whatever room there is; widths are rounded up, 143.2 to
// 144, so that the last letter isn't cut off.
int SongTable::fittingWidth(int column) const {
    switch (model_->columnAt(column)) {
        case Column::title:
            return int(std::ceil(title_.longest));
        case Column::artist:
            return int(std::ceil(artist_.longest));
        default:
            return defaultWidth(model_->columnAt(column));
    }
}

// The width of a column the user hasn't resized. Duration, tempo, energy and key shrink to their
// heading's initial while filled_ says they have no values, which leaves more room for Title and
// Artist.
int SongTable::defaultWidth(Column column) const {
    switch (column) {
        case Column::at:
            return clockWidth_;
        case Column::duration:
            return filled_.duration ? fixedWidth(column) : headingWidth(column);
        case Column::tempo:
            return filled_.tempo ? fixedWidth(column) : headingWidth(column);
        case Column::energy:
            return filled_.energy ? fixedWidth(column) : headingWidth(column);
        case Column::key:
            return filled_.key ? fixedWidth(column) : headingWidth(column);
        default:
            return fixedWidth(column);
    }
}

int SongTable::headingWidth(Column column) const {
    const int index = model_->indexOf(column);
    if (index < 0) return fixedWidth(column);
    // The initial of its name: the header shows that when the whole does not fit.
    const QString initial = model_->headerData(index, Qt::Horizontal).toString().left(1);
    // Room for the sort mark too, which the song table's short columns may show.
    constexpr int kSortMark = 14;
    // An initial 8 pixels wide with an inset of 6 needs 8 + 12 + 14 = 34 pixels in the song table,
    // and 20 in the setlist, which shows no sort mark.
    const int width = QFontMetrics(view_->horizontalHeader()->font()).horizontalAdvance(initial) +
                      2 * kTextInset + (kind_ == TableKind::songs ? kSortMark : 0);
    // An empty column never ends up wider than it would be with values.
    return std::min(width, fixedWidth(column));
}

// Gives the other columns their widths first, shares the rest between Title and Artist, lets
// widths set by hand override that, and then applies the result. It measures no text, so it can
// run on each resize of the viewport.
void SongTable::fitColumns() {
    QHeaderView* header = view_->horizontalHeader();
    const int titleIndex = model_->indexOf(Column::title);
    const int artistIndex = model_->indexOf(Column::artist);
    const auto widthOf = [this](int column) {
        const Column shown = model_->columnAt(column);
        // A width set by hand goes before the computed one.
        return handSet_.value(int(shown), defaultWidth(shown));
    };

    int fixed = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (column == titleIndex || column == artistIndex) continue;
        fixed += widthOf(column);
    }
    // The key and clock columns would squeeze the two to nothing in a small window: with them,
    // below this room the rows scroll sideways instead.
    const bool optional = model_->indexOf(Column::key) >= 0 || model_->indexOf(Column::at) >= 0;
    const int floor = optional ? 120 : 0;
    // A viewport of 600 with 250 taken by the other columns leaves 350. At 300 only 50 would be
    // left, which the key or clock column raises to 120, so the columns come to 370 and scroll.
    const int available = std::max(view_->viewport()->width() - fixed, floor);
    TitleArtistWidths widths = fitTitleArtist(available, title_, artist_);
    // A column set by hand keeps its width; the other of the two takes what is left.
    constexpr int kNarrowest = 40;
    const bool titleByHand = handSet_.contains(int(Column::title));
    const bool artistByHand = handSet_.contains(int(Column::artist));
    if (titleByHand) widths.title = handSet_.value(int(Column::title));
    if (artistByHand) widths.artist = handSet_.value(int(Column::artist));
    // With 400 available, a Title set to 250 leaves Artist 150, while one set to 380 leaves it the
    // minimum of 40 and the columns run 20 over. When both are set by hand, neither is adjusted.
    if (titleByHand && !artistByHand)
        widths.artist = std::max(kNarrowest, available - widths.title);
    if (artistByHand && !titleByHand)
        widths.title = std::max(kNarrowest, available - widths.artist);

    fitting_ = true;
    const auto setWidth = [&](int column, int width) {
        // A section that already has its width is left alone, which spares the header a new
        // layout.
        if (header->sectionSize(column) != width) header->resizeSection(column, width);
    };
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (column == titleIndex) {
            setWidth(column, widths.title);
        } else if (column == artistIndex) {
            setWidth(column, widths.artist);
        } else {
            setWidth(column, widthOf(column));
        }
    }
    fitting_ = false;
}

void SongTable::showSortIndicator() {
    if (kind_ != TableKind::songs) return;
    QHeaderView* header = view_->horizontalHeader();
    // The number column stands for "nothing to mark" until the switch finds a sorted column.
    Column column = Column::number;
    Qt::SortOrder order = Qt::AscendingOrder;
    switch (song_order::field(workspace_->currentSort())) {
        case song_order::Field::title:
            column = Column::title;
            break;
        case song_order::Field::artist:
            column = Column::artist;
            break;
        case song_order::Field::key:
            column = Column::key;
            break;
        case song_order::Field::tempo:
            column = Column::tempo;
            break;
        case song_order::Field::energy:
            column = Column::energy;
            break;
        case song_order::Field::none:
            break;
    }
    if (song_order::isDescending(workspace_->currentSort())) order = Qt::DescendingOrder;
    // The list's own order has no column to mark, nor a key order with the key column hidden.
    const int index = column == Column::number ? -1 : model_->indexOf(column);
    header->setSortIndicatorShown(index >= 0);
    header->setSortIndicator(index, order);
}

bool SongTable::eventFilter(QObject* watched, QEvent* event) {
    // Watching the viewport and not the window also catches a vertical scroll bar coming or going,
    // which changes the room for the columns.
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fitColumns();
    if (watched == view_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The frame belongs to this widget and not to the view, so a change of focus in the view
        // has to ask for its repaint.
        update();
    }
    // The events are only observed here; the view and its viewport still have to handle them.
    return QWidget::eventFilter(watched, event);
}

void SongTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::kWhite);
    painter.setPen(view_->hasFocus() ? palette::kBlue500 : palette::kGrey300);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // without the -1 they would fall outside the widget. The layout's margins of 1 keep the view
    // off this frame.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
