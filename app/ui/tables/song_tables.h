#pragma once

// The two tables of the main window: the song table on the left and the working setlist on the
// right. Both are views over the rows Workspace holds; rows are built only when they come
// into view.

#include "session/session.h"
#include "tables/column_widths.h"
#include "workspace/workspace.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <QHash>

#include <functional>
#include <memory>

class QKeyEvent;
class QTableView;

enum class TableKind { songs, setlist };

namespace tables {
enum class Column;
}

// Table model over workspace.songRows() (TableKind::songs) or workspace.setlistRows()
// (TableKind::setlist). The setlist model also carries drag and drop of one row.
class SongTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SongTableModel(TableKind kind, Workspace& workspace, Session& session,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // A row dropped into the gap `row` (or on a row) reports rowDropped(from, gap); the model
    // itself does not move anything: the window calls Workspace::moveItem and refreshes.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    TableKind kind() const { return kind_; }
    // The rows changed (any edit, sort, load): views show them anew, with the columns the
    // settings and the setlist's start time now ask for.
    void refresh();
    tables::Column columnAt(int index) const { return columns_.at(index); }
    // The model column showing `column`, or -1 when it is not shown.
    int indexOf(tables::Column column) const { return int(columns_.indexOf(column)); }

Q_SIGNALS:
    void rowDropped(int from, int to);

private:
    QList<tables::Column> currentColumns() const;
    QVariant toolTip(const TableRow& row, tables::Column column) const;

    TableKind kind_;
    Workspace& workspace_;
    Session& session_;
    QList<tables::Column> columns_;
};

class QTimer;

// A header row and a framed row area for one table, with the measured Title and Artist widths
// fitted to the available width. Widths the user sets by dragging a border (or fits with a double
// click on it) are kept for the session; the other columns share what they leave.
class SongTable : public QWidget {
    Q_OBJECT
public:
    SongTable(TableKind kind, Workspace& workspace, Session& session, QWidget* parent = nullptr);
    ~SongTable() override;

    SongTableModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    // The rows changed: redraw from the model (widths stay as measured).
    void refresh();
    // Measures the Title and Artist columns again (measureSongColumns / measureSetlistColumns).
    void calcWidths();
    // After a few songs changed: widens the columns for their texts where they need it, and
    // leaves them as they are otherwise (measuring the whole library again grows with it).
    void widenFor(const QList<SetlistItemPtr>& songs);
    // The widest title and artist, each plus the padding and at least 100.
    double titleWidth() const { return title_.longest; }
    double artistWidth() const { return artist_.longest; }
    const ColumnMeasure& titleMeasure() const { return title_; }
    const ColumnMeasure& artistMeasure() const { return artist_; }
    // The font of the row cells, which the measured widths are based on.
    QFont cellFont() const;

    // Scrolls the rows first to last into view, the last one first when they do not all fit.
    void showRows(int first, int last);
    // How many rows a page of the row area holds, at least 1.
    int pageRows() const;
    // The width that shows every text of a model column whole.
    int fittingWidth(int column) const;
    // Whether the view's column `column` shows the keys.
    bool isKeyColumn(int column) const;
    // Keys pressed while the row area has the keyboard focus go to the handler first; a key it
    // does not take goes on to the window.
    void setKeyHandler(std::function<bool(QKeyEvent*)> handler) {
        keyHandler_ = std::move(handler);
    }
    bool handleKey(QKeyEvent* event) { return keyHandler_ && keyHandler_(event); }

Q_SIGNALS:
    // Any mouse button pressed on a row, as it goes down. windowPos is in window coordinates.
    // Both presses of a double click report it; rowDoubleClicked follows the second one (primary
    // button only).
    void rowPressed(int row, QPoint windowPos, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers);
    void rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    // A double click on the Key cell, in place of rowDoubleClicked.
    void keyCellDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    // Song table: a click on Title, Artist, Tempo or Energy.
    void headerClicked(Sort request);
    // Setlist: a row dragged from `from` and dropped into gap `to`.
    void rowDropped(int from, int to);
    // Setlist: the song table's selection dragged over and dropped into gap `to`.
    void songsDropped(int to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sets the column widths for the width the rows now have.
    void fitColumns();
    // Measures the next slice of a long list's texts and widens the columns for it.
    void measureSlice();
    // A column's width unless the user set one: fixed, for At the clock's, and the heading's for
    // a short column with nothing to show.
    int defaultWidth(tables::Column column) const;
    int headingWidth(tables::Column column) const;
    void showSortIndicator();

    TableKind kind_;
    Workspace* workspace_ = nullptr;
    SongTableModel* model_ = nullptr;
    QTableView* view_ = nullptr;
    QFont cellFont_;
    ColumnMeasurer measurer_;
    ColumnMeasure title_;
    ColumnMeasure artist_;
    // The shown rows of a big list being measured a slice per turn of the loop, from
    // measuredUpTo_ on; they are read where they are, as long as they stay the same list.
    const TableRow* slicedRows_ = nullptr;
    qsizetype slicedCount_ = 0;
    qsizetype measuredUpTo_ = 0;
    QTimer* sliceTimer_ = nullptr;
    QHash<int, int> handSet_;  // tables::Column -> width the user gave it
    FilledColumns filled_;
    int clockWidth_ = 0;
    bool fitting_ = false;  // the columns are being resized by fitColumns, not by the user
    std::function<bool(QKeyEvent*)> keyHandler_;
};
