#pragma once

// How the cells of both tables look: the columns, colours and sizes, and the painting that rows
// and header rows share.

#include "tables/song_tables.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QStaticText>
#include <QStyledItemDelegate>

class QPainter;

namespace tables {

constexpr int kRowHeight = 22;
constexpr int kDurationWidth = 65;
constexpr int kTempoWidth = 55;
constexpr int kEnergyWidth = 55;
constexpr int kNumberWidth = 35;
constexpr int kKeyWidth = 48;
// Cell text is drawn this far from a left-aligned cell's edge.
constexpr int kTextInset = 6;
// Title and Artist are never measured narrower than this; every measured text gets the padding.
constexpr qreal kMinMeasuredWidth = 100;
constexpr qreal kMeasurePadding = 25;

// Drag data of a setlist row: its index.
inline const QString kRowMimeType = QStringLiteral("application/x-corvelle-setlist-row");
// Songs dragged from the song table: the drop adds the song table's selection. The payload
// names the running program, so that a drag from another one adds nothing.
inline const QString kSongsMimeType = QStringLiteral("application/x-corvelle-songs");
QByteArray songsDragPayload();

enum class Column { number, at, title, artist, duration, key, tempo, energy };

// The columns a table shows, left to right. The key column comes with its setting; the planned
// clock time ("At") only in the setlist, and only when it has a start time.
QList<Column> shownColumns(TableKind kind, bool withKey, bool withClock);
int alignmentOf(Column column);
// The fixed width a column other than Title, Artist and At has.
int fixedWidth(Column column);
// Wide enough for the latest clock reading of the day in the default locale's form.
int clockColumnWidth(const QFont& font);

// The font of the row cells (regular) and of the header cells (bold).
QFont makeCellFont(bool bold);

// Laid-out cell texts. Durations, tempos, energies and artists repeat all over a table, and
// scrolling shows the same texts again, so most cells are drawn without shaping their text anew.
class CellTexts {
public:
    explicit CellTexts(const QFont& font);
    const QStaticText& get(const QString& text);

private:
    QFont font_;
    QCache<QString, QStaticText> texts_;
};

// One cell: background, a grey line along the right and bottom edges, one line of text cut off
// with an ellipsis. The painter's font is the font of `texts` when they are given.
void paintCell(QPainter* painter, const QRect& rect, const QString& text, int alignment,
               const QColor& background, const QColor& foreground, bool bottomBorder,
               CellTexts* texts = nullptr);

// Whether a cell of that width cuts off the text, in the cells' font metrics.
bool isElided(const QFontMetrics& metrics, const QString& text, int cellWidth);

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const QFont& font, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;

private:
    QFont font_;
    mutable CellTexts texts_;
};

// Header cells drawn like the row cells (bold, no bottom line), over a line that opens the frame
// of the row area.
class TableHeader : public QHeaderView {
public:
    TableHeader(const QFont& font, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tables
