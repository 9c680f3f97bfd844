#pragma once

// The row area of a table. Rows report presses as the button goes down (the window's selection
// rules act on the press, not the click), and setlist rows start a drag at once, without a long
// press.

#include <QPoint>
#include <QTableView>

class QDropEvent;
class QMouseEvent;
class SongTable;

class SongTableView : public QTableView {
public:
    explicit SongTableView(SongTable* owner);

protected:
    // Keys go to the table's handler; the ones it leaves (RETURN, Escape, Delete) go on to the
    // window, whose own handling they keep.
    void keyPressEvent(QKeyEvent* event) override;
    // A cell whose text is cut off shows it whole in a tooltip.
    bool viewportEvent(QEvent* event) override;
    // A double click on a column border fits the column to its texts.
    int sizeHintForColumn(int column) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int rowAtPoint(const QPoint& pos) const;
    QPoint windowPos(QMouseEvent* event) const;
    bool acceptsDrop(QDropEvent* event) const;
    // The gap a drop at `pos` lands in: above a row when over its upper half, below it over the
    // lower half, after the last row in the empty space under the rows.
    int gapAt(const QPoint& pos) const;
    void showGap(int gap);
    void startRowDrag(int row);

    SongTable* owner_;
    int pressRow_ = -1;
    QPoint pressPos_;
    int gap_ = -1;
};
