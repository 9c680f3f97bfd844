/*
 * Turns mouse, key and drag events over the rows into signals of the owning SongTable or calls on
 * the model. A left press records the row and point, a move past the drag distance starts a drag
 * from them, and a release forgets them. While a drag hovers, gap_ holds the gap a drop would land
 * in, from 0 to the row count, or -1 for none, and paintEvent() draws the marker there. Dropped
 * songs are announced by songsDropped; a moved setlist row goes through the model's
 * dropMimeData().
 */
#include "tables/song_table_view.h"

#include "style/palette.h"
#include "tables/song_tables.h"
#include "tables/table_cells.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace tables;

SongTableView::SongTableView(SongTable* owner) : QTableView(owner), owner_(owner) {}

void SongTableView::keyPressEvent(QKeyEvent* event) {
    if (owner_->handleKey(event)) {
        event->accept();
        return;
    }
    // The base class is left out, so its own keys, such as the arrows moving the current cell, do
    // nothing here.
    event->ignore();
}

bool SongTableView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString own = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    // The model's tooltip comes first; the cell's own text is shown only without one, and only
    // when the column cuts it off.
    if (!own.isEmpty()) {
        QToolTip::showText(help->globalPos(), own, viewport(), visualRect(index));
    } else if (isElided(fontMetrics(), text, columnWidth(index.column()))) {
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
    } else {
        QToolTip::hideText();
    }
    return true;
}

int SongTableView::sizeHintForColumn(int column) const {
    return owner_->fittingWidth(column);
}

// The base class isn't called, so Qt's selection and drag detection don't start from a press.
void SongTableView::mousePressEvent(QMouseEvent* event) {
    const int row = rowAtPoint(event->position().toPoint());
    if (row < 0) return;
    if (event->button() == Qt::LeftButton) {
        pressRow_ = row;
        pressPos_ = event->position().toPoint();
    }
    Q_EMIT owner_->rowPressed(row, windowPos(event), event->button(), event->modifiers());
}

void SongTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAtPoint(event->position().toPoint());
    if (row < 0) return;
    // The second press of a double click arrives only as this event, and it is a press too.
    Q_EMIT owner_->rowPressed(row, windowPos(event), event->button(), event->modifiers());
    // pressRow_ stays unset here, so moving with the second press held starts no drag.
    if (event->button() != Qt::LeftButton) return;
    if (owner_->isKeyColumn(columnAt(int(event->position().x())))) {
        Q_EMIT owner_->keyCellDoubleClicked(row, event->modifiers());
        return;
    }
    Q_EMIT owner_->rowDoubleClicked(row, event->modifiers());
}

void SongTableView::mouseMoveEvent(QMouseEvent* event) {
    if (pressRow_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    // With a start distance of 10, a move of 4 across and 5 down counts 9 and is still part of a
    // click.
    if ((event->position().toPoint() - pressPos_).manhattanLength() <
        QApplication::startDragDistance()) {
        return;
    }
    const int row = pressRow_;
    // Cleared first because the drag runs its own event loop, and the release that ends it may not
    // reach this view.
    pressRow_ = -1;
    startRowDrag(row);
}

void SongTableView::mouseReleaseEvent(QMouseEvent*) {
    pressRow_ = -1;
}

void SongTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
    // This has to follow the base call, which goes by the model's MIME types and so turns down
    // kSongsMimeType.
    event->acceptProposedAction();
    showGap(gapAt(event->position().toPoint()));
}

void SongTableView::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    // The base class scrolls near the edges; the gap marker is ours, because the stock
    // indicator frames whole rows while a drop always lands between two rows.
    QTableView::dragMoveEvent(event);
    event->acceptProposedAction();
    showGap(gapAt(event->position().toPoint()));
}

void SongTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    QTableView::dragLeaveEvent(event);
    showGap(-1);
}

void SongTableView::dropEvent(QDropEvent* event) {
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    const int gap = gapAt(event->position().toPoint());
    // Ends the base class's drag state (scrolling timer, hover) without its own drop.
    QDragLeaveEvent leave;
    QTableView::dragLeaveEvent(&leave);
    showGap(-1);
    if (event->mimeData()->hasFormat(kSongsMimeType)) {
        // setDropAction() needs accept() after it; acceptProposedAction() would put the proposed
        // action back.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        Q_EMIT owner_->songsDropped(gap);
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    model()->dropMimeData(event->mimeData(), Qt::MoveAction, gap, 0, QModelIndex());
}

void SongTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (gap_ < 0) return;
    QPainter painter(viewport());
    const int rows = model()->rowCount();
    // The gap after the last row has no row to take its position from, so it uses that row's lower
    // edge, or 0 in an empty table.
    const int y = gap_ < rows ? rowViewportPosition(gap_)
                              : (rows > 0 ? rowViewportPosition(rows - 1) + kRowHeight : 0);
    painter.fillRect(QRect(0, qMax(0, y - 1), horizontalHeader()->length(), 2), palette::kBlue500);
}

int SongTableView::rowAtPoint(const QPoint& pos) const {
    const int row = rowAt(pos.y());
    return row >= 0 && pos.x() >= 0 && pos.x() < viewport()->width() ? row : -1;
}

QPoint SongTableView::windowPos(QMouseEvent* event) const {
    return viewport()->mapTo(window(), event->position().toPoint());
}

bool SongTableView::acceptsDrop(QDropEvent* event) const {
    if (owner_->model()->kind() != TableKind::setlist) return false;
    // Songs come from the song table of this program only: the drop adds its selection.
    if (event->mimeData()->hasFormat(kSongsMimeType)) {
        return event->mimeData()->data(kSongsMimeType) == songsDragPayload();
    }
    // The payload is a bare row number, which means something only in the view it came from.
    return event->mimeData()->hasFormat(kRowMimeType) && event->source() == this;
}

// The gap a drop at `pos` lands in: above a row when over its upper half, below it over the
// lower half, after the last row in the empty space under the rows.
int SongTableView::gapAt(const QPoint& pos) const {
    const int rows = model()->rowCount();
    const int row = rowAt(pos.y());
    if (row < 0) return pos.y() < 0 ? 0 : rows;
    // With rows 20 pixels high, a point 9 pixels into row 4 gives gap 4, and one 10 pixels in
    // gives gap 5.
    return pos.y() < rowViewportPosition(row) + kRowHeight / 2 ? row : row + 1;
}

void SongTableView::showGap(int gap) {
    if (gap == gap_) return;
    gap_ = gap;
    viewport()->update();
}

void SongTableView::startRowDrag(int row) {
    const bool setlist = owner_->model()->kind() == TableKind::setlist;
    QMimeData* data = nullptr;
    if (setlist) {
        data = model()->mimeData({model()->index(row, 0)});
    } else {
        // The press has selected the row already: the drop adds the selection, as RETURN does.
        data = new QMimeData;
        data->setData(kSongsMimeType, songsDragPayload());
    }
    // mimeData() returns null for a row that has gone since the press.
    if (!data) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), kRowHeight);
    drag->setPixmap(viewport()->grab(rowRect));
    // The picture keeps the place under the pointer where the row was pressed.
    drag->setHotSpot(pressPos_ - rowRect.topLeft());
    const Qt::DropAction action = setlist ? Qt::MoveAction : Qt::CopyAction;
    drag->exec(action, action);
    // exec() returns when the drag is over, so this clears the marker however it ended.
    showGap(-1);
}
