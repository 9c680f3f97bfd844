/*
 * Decides which columns a table shows and draws the cells of rows and header alike. Row cells
 * start in CellDelegate::paint, which asks the model for text, colours, alignment and font; header
 * cells start in TableHeader::paintSection; both end in paintCell, so they share insets and grey
 * lines. CellTexts keeps texts already laid out in one font, so a cell in another font has to be
 * painted without it. The widths here have to agree with the inset paintCell takes off each side,
 * or texts that were meant to fit get cut.
 */
#include "tables/table_cells.h"

#include "setlists/clock_times.h"
#include "style/palette.h"
#include "style/style.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tables {

namespace {

// The cells' text size, in logical pixels on every platform, so a row of 22 always fits it.
constexpr int kCellPixelSize = 14;

}  // namespace

// A column's position depends on the flags: Title is column 0 in the song table, 1 in a setlist
// and 2 in a setlist with clock times. Code that needs a column should therefore look it up in the
// list, not assume an index.
QList<Column> shownColumns(TableKind kind, bool withKey, bool withClock) {
    QList<Column> columns;
    if (kind == TableKind::setlist) {
        columns << Column::number;
        if (withClock) columns << Column::at;
    }
    columns << Column::title << Column::artist << Column::duration;
    if (withKey) columns << Column::key;
    columns << Column::tempo << Column::energy;
    return columns;
}

int alignmentOf(Column column) {
    if (column == Column::title || column == Column::artist) {
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    return Qt::AlignCenter;
}

int fixedWidth(Column column) {
    switch (column) {
        case Column::number:
            return kNumberWidth;
        case Column::duration:
            return kDurationWidth;
        case Column::tempo:
            return kTempoWidth;
        case Column::energy:
            return kEnergyWidth;
        case Column::key:
            return kKeyWidth;
        // Title, Artist and At end here with 100, as a fallback; At has its own measure in
        // clockColumnWidth.
        default:
            return int(kMinMeasuredWidth);
    }
}

int clockColumnWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    // Late evening has the widest digits in both the 24-hour and the AM/PM form.
    const int text = metrics.horizontalAdvance(clock_times::clockText(22 * 3600 + 58 * 60));
    // The text gets 6 pixels of inset on each side and 2 to spare, so a reading 40 wide asks for
    // 54. The floor of 44 takes over for readings narrower than 30.
    return std::max(44, text + 2 * kTextInset + 2);
}

QFont makeCellFont(bool bold) {
    QFont font = style::bodyFont();
    font.setPixelSize(kCellPixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

CellTexts::CellTexts(const QFont& font) : font_(font) {
    // Entries are inserted at the default cost of 1, so this is a limit of 4096 texts, after which
    // QCache drops the least recently used.
    texts_.setMaxCost(4096);
}

// The cache owns the result and a later call may evict it, so use the reference before asking for
// another text.
const QStaticText& CellTexts::get(const QString& text) {
    if (const QStaticText* cached = texts_.object(text)) return *cached;
    auto* laidOut = new QStaticText(text);
    // QStaticText otherwise guesses the format, and a title containing something like <b> would be
    // drawn as rich text.
    laidOut->setTextFormat(Qt::PlainText);
    laidOut->prepare(QTransform(), font_);
    texts_.insert(text, laidOut);
    return *laidOut;
}

void paintCell(QPainter* painter, const QRect& rect, const QString& text, int alignment,
               const QColor& background, const QColor& foreground, bool bottomBorder,
               CellTexts* texts) {
    painter->fillRect(rect, background);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), palette::kGrey400);
    if (bottomBorder) {
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), palette::kGrey400);
    }

    // QRect::right() and bottom() are the last pixels inside the cell, so the lines lie within it.
    // A cell 65 wide leaves 53 for text, and the bottom line takes one pixel off the height in
    // which the text is centred.
    const QRect textRect = rect.adjusted(kTextInset, 0, -kTextInset, bottomBorder ? -1 : 0);
    // Background and lines are already drawn here, so an empty text is a way to paint a bare cell,
    // as the sorted header does.
    if (text.isEmpty() || textRect.width() <= 0) return;
    painter->setPen(foreground);
    if (!texts) {
        const QString shown = painter->fontMetrics().elidedText(
            text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine);
        painter->drawText(textRect, alignment | Qt::TextSingleLine, shown);
        return;
    }
    // The whole text is looked up first and the shortened one only if it is too wide. Shortened
    // forms are cached under their own text, so resizing a column can add new entries.
    const QStaticText* shown = &texts->get(text);
    if (shown->size().width() > textRect.width()) {
        shown = &texts->get(painter->fontMetrics().elidedText(
            text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine));
    }
    const QSizeF size = shown->size();
    // Whatever lacks AlignLeft is centred. A text 20 wide in a 65 wide cell at 0 gets x = 6 + (53
    // - 20) / 2 = 22.5, rounded to 23 so that it starts on a whole logical pixel.
    const qreal x = (alignment & Qt::AlignLeft)
                        ? textRect.left()
                        : textRect.left() + (textRect.width() - size.width()) / 2;
    const qreal y = textRect.top() + (textRect.height() - size.height()) / 2;
    painter->drawStaticText(QPointF(qRound(x), qRound(y)), *shown);
}

// Uses the same inner width as paintCell: in a cell of 100, a text of 88 fits and one of 89 is
// cut.
bool isElided(const QFontMetrics& metrics, const QString& text, int cellWidth) {
    if (text.isEmpty()) return false;
    return metrics.horizontalAdvance(text) > cellWidth - 2 * kTextInset;
}

CellDelegate::CellDelegate(const QFont& font, QObject* parent)
    : QStyledItemDelegate(parent), font_(font), texts_(font) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    painter->save();
    QFont font = font_;
    // Only italic and strike-out are taken from the model's font; family, size and weight stay
    // those of the delegate.
    const QVariant asked = index.data(Qt::FontRole);
    const bool italic = asked.isValid() && asked.value<QFont>().italic();
    const bool struck = asked.isValid() && asked.value<QFont>().strikeOut();
    font.setItalic(italic);
    font.setStrikeOut(struck);
    painter->setFont(font);
    // The cached texts are laid out in the plain font; the rare italic or struck cell is laid out
    // here.
    paintCell(
        painter, option.rect, index.data(Qt::DisplayRole).toString(),
        index.data(Qt::TextAlignmentRole).toInt(), index.data(Qt::BackgroundRole).value<QColor>(),
        index.data(Qt::ForegroundRole).value<QColor>(), true, italic || struck ? nullptr : &texts_);
    painter->restore();
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(kMinMeasuredWidth, kRowHeight);
}

TableHeader::TableHeader(const QFont& font, QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setFont(font);
    // Without this the style's own minimum would keep narrow columns from shrinking to the width
    // they are given.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setSectionsMovable(false);
    // The cells take 22 pixels and the line paintEvent draws at y = 22 takes the last one.
    setFixedHeight(kRowHeight + 1);
}

QSize TableHeader::sizeHint() const {
    return QSize(QHeaderView::sizeHint().width(), kRowHeight + 1);
}

void TableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    painter->setFont(font());
    const QRect cell(rect.left(), rect.top(), rect.width(), kRowHeight);
    QString text = model()->headerData(logicalIndex, Qt::Horizontal).toString();
    // A column shrunk for having nothing to show keeps the initial of its name; the tooltip
    // gives it whole.
    if (painter->fontMetrics().horizontalAdvance(text) > rect.width() - 2 * kTextInset) {
        text = text.left(1);
    }
    const int alignment =
        model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    if (!sorted) {
        paintCell(painter, cell, text, alignment, palette::kWhite, palette::kBlack, false);
        painter->restore();
        return;
    }

    // A small triangle at the right end, pointing up for ascending, down for descending; the
    // name moves left to make room, so narrow columns still show it whole.
    constexpr int kArrowWidth = 8;
    constexpr int kArrowHeight = 5;
    constexpr int kArrowMargin = 3;
    // Only the background and the right line are wanted; the name needs a narrower area than
    // paintCell would give it.
    paintCell(painter, cell, QString(), alignment, palette::kWhite, palette::kBlack, false);
    // Leaves 3 pixels on the left and 14 on the right for the arrow and its margins, so a column
    // 55 wide has 38 for its name.
    const QRect textRect = cell.adjusted(kArrowMargin, 0, -(kArrowWidth + 2 * kArrowMargin), 0);
    painter->setPen(palette::kBlack);
    painter->drawText(textRect, alignment | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    const qreal right = cell.right() - kArrowMargin;
    const qreal left = right - kArrowWidth;
    const qreal middle = cell.top() + cell.height() / 2.0;
    const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
    // y grows downwards: with the middle at 11, an ascending arrow has its tip at 8.5 and its base
    // at 13.5.
    const qreal tip = up ? middle - kArrowHeight / 2.0 : middle + kArrowHeight / 2.0;
    const qreal base = up ? middle + kArrowHeight / 2.0 : middle - kArrowHeight / 2.0;
    const QPointF triangle[3] = {{left, base}, {right, base}, {(left + right) / 2, tip}};
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette::kGrey700);
    painter->drawPolygon(triangle, 3);
    painter->restore();
}

// The base class paints the sections first; the white fill and the line then go over what it left.
// With no columns, the fill starts at 0 and covers the whole row.
void TableHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    // Right of the last column the style would draw its own empty header; keep it plain.
    const int last = count() - 1;
    const int end = last >= 0 ? sectionViewportPosition(last) + sectionSize(last) : 0;
    if (end < viewport()->width()) {
        painter.fillRect(QRect(end, 0, viewport()->width() - end, kRowHeight), palette::kWhite);
    }
    painter.fillRect(QRect(0, kRowHeight, viewport()->width(), 1), palette::kGrey300);
}

// The process ID as decimal text, the same on each call within one run, so a drop can compare
// payloads directly.
QByteArray songsDragPayload() {
    return QByteArray::number(QCoreApplication::applicationPid());
}

}  // namespace tables
