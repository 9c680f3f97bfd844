#pragma once

// The set's shape at a glance: a strip under the setlist that draws the running order left to
// right, one bar per song whose height is its energy (1 to 5) and whose fill is its row colour
// (one curve when there are too many songs for bars), the tempo as a line over the bars on a
// bpm scale, and each divider as a gap headed by its section's name; a legend says which is
// which, and a sentence stands in when the songs give neither energy nor tempo. It keeps nothing
// of the setlist: every paint reads the working setlist.

#include "session/session.h"
#include "setlists/set_shape.h"
#include "workspace/workspace.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class QPainter;

class SetShapeStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    SetShapeStrip(Workspace& workspace, Session& session, QWidget* parent = nullptr);

    // Where a setlist row is drawn: a song's bar (a grey stub when it has no energy) inside its
    // slot, or a divider's gap. Instructions take no room.
    struct Mark {
        int row = -1;
        QRectF slot;  // the full-height column the row owns; hovering and clicks hit it
        QRectF bar;   // songs: the bar as painted
        bool isDivider = false;
        bool stub = false;  // a song without energy
    };
    // The marks for the present size, left to right.
    QList<Mark> marks() const;
    // The setlist row under the point, or -1.
    int rowAt(const QPointF& pos) const;
    // The text the pointer shows over a row.
    QString toolTipFor(int row) const;

    // Follows the setting and the setlist: shows or hides the strip and repaints it.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A primary-button press on a row's mark; windowPos is in window coordinates.
    void rowPressed(int row, QPoint windowPos, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF plotArea() const;
    void paintLegend(QPainter& painter, const set_shape::Given& given,
                     const set_shape::TempoAxis& tempo);

    Workspace& workspace_;
    Session& session_;
    qreal legendLeft_ = 0;  // where the legend begins, as last painted; section names end there
};
