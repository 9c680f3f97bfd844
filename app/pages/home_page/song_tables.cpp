#include "pages/home_page/song_tables.h"

#include "main/style.h"
#include "services/create_html.h"

#include <QApplication>
#include <QCache>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// The screen and the printed page show times alike.
QString int2Duration(qint64 seconds) {
    return create_html::_int2Duration(seconds);
}

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGrey300(0xE0, 0xE0, 0xE0);
const QColor kGrey400(0xBD, 0xBD, 0xBD);
const QColor kGrey500(0x9E, 0x9E, 0x9E);
const QColor kGrey700(0x61, 0x61, 0x61);
const QColor kBlue500(0x21, 0x96, 0xF3);

constexpr int kRowHeight = 22;
constexpr int kDurationWidth = 65;
constexpr int kTempoWidth = 55;
constexpr int kEnergyWidth = 55;
constexpr int kNumberWidth = 35;
constexpr qreal kMinMeasuredWidth = 100;
constexpr qreal kMeasurePadding = 25;
// How much kerning may widen a text beyond the sum of its characters' advances, as a fraction.
constexpr qreal kBoundSlack = 0.05;
// Cell text is drawn this far from a left-aligned cell's edge; part of the measuring padding.
constexpr int kTextInset = 6;
// The cells' text size, in logical pixels on every platform, so a row of 22 always fits it.
constexpr int kCellPixelSize = 14;

const QString kRowMimeType = QStringLiteral("application/x-corvelle-setlist-row");

enum class Column { number, title, artist, duration, tempo, energy };

Column columnOf(TableKind kind, int column) {
    if (kind == TableKind::setlist) return static_cast<Column>(column);
    return static_cast<Column>(column + 1);
}

int columnIndex(TableKind kind, Column column) {
    const int c = static_cast<int>(column);
    return kind == TableKind::setlist ? c : c - 1;
}

// Asked for on every paint of every cell, so it lowercases the one character, not a copy.
QColor codeColor(const QString& code) {
    if (code.size() != 1) return kWhite;
    switch (code.at(0).toLower().unicode()) {
        case 'r':
            return QColor(0xFF, 0xCD, 0xD2);
        case 'g':
            return QColor(0xC8, 0xE6, 0xC9);
        case 'b':
            return QColor(0xBB, 0xDE, 0xFB);
        case 'y':
            return QColor(0xFF, 0xF9, 0xC4);
        case 'c':
            return QColor(0xB2, 0xEB, 0xF2);
        case 'p':
            return QColor(0xE1, 0xBE, 0xE7);
        default:
            return kWhite;
    }
}

QString positiveNumber(qint64 value) {
    return value >= 1 ? QString::number(value) : QString();
}

QFont makeCellFont(bool bold) {
    QFont font = style::bodyFont();
    font.setPixelSize(kCellPixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

int alignmentOf(Column column) {
    if (column == Column::title || column == Column::artist) {
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    return Qt::AlignCenter;
}

}  // namespace

// Laying out a text costs tens of microseconds, too much to do for every title of a large library
// whenever the list changes. The sum of a text's character advances, plus what kerning may add
// (kBoundSlack), bounds its laid-out width from above and is cheap: texts whose bound settles the
// question are never laid out.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : metrics_(font), advances_(kTableSize, kUnknown) {
        for (char16_t c = 0; c < kTableSize; ++c) {
            // Latin, Greek and Cyrillic letters and the common punctuation (dashes, curly quotes).
            const bool simple = (c >= 0x20 && c < 0x300) || (c >= 0x370 && c < 0x530) ||
                                (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x2060);
            if (!simple) advances_[c] = kComplex;
        }
    }

    // An upper bound of the text's width, or -1 for texts in scripts whose shaping may widen them.
    qreal bound(const QString& text) {
        qreal sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= kTableSize) return -1;
            qreal advance = advances_[u];
            if (advance < 0) {
                if (advance == kComplex) return -1;
                advance = advances_[u] = metrics_.horizontalAdvance(c);
            }
            sum += advance;
        }
        return sum * (1 + kBoundSlack) + 1;
    }

    qreal width(const QString& text) const { return metrics_.horizontalAdvance(text); }

private:
    static constexpr char16_t kTableSize = 0x2060;
    static constexpr qreal kUnknown = -1;
    static constexpr qreal kComplex = -2;

    QFontMetricsF metrics_;
    std::vector<qreal> advances_;
};

namespace {

// Laid-out cell texts. Durations, tempos, energies and artists repeat all over a table, and
// scrolling shows the same texts again, so most cells are drawn without shaping their text anew.
class CellTexts {
public:
    explicit CellTexts(const QFont& font) : font_(font) { texts_.setMaxCost(4096); }

    const QStaticText& get(const QString& text) {
        if (const QStaticText* cached = texts_.object(text)) return *cached;
        auto* laidOut = new QStaticText(text);
        laidOut->setTextFormat(Qt::PlainText);
        laidOut->prepare(QTransform(), font_);
        texts_.insert(text, laidOut);
        return *laidOut;
    }

private:
    QFont font_;
    QCache<QString, QStaticText> texts_;
};

// One cell: background, a grey line along the right and bottom edges, one line of text cut off
// with an ellipsis. The painter's font is the font of `texts` when they are given.
void paintCell(QPainter* painter, const QRect& rect, const QString& text, int alignment,
               const QColor& background, const QColor& foreground, bool bottomBorder,
               CellTexts* texts = nullptr) {
    painter->fillRect(rect, background);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), kGrey400);
    if (bottomBorder) {
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), kGrey400);
    }

    const QRect textRect = rect.adjusted(kTextInset, 0, -kTextInset, bottomBorder ? -1 : 0);
    if (text.isEmpty() || textRect.width() <= 0) return;
    painter->setPen(foreground);
    if (!texts) {
        const QString shown = painter->fontMetrics().elidedText(
            text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine);
        painter->drawText(textRect, alignment | Qt::TextSingleLine, shown);
        return;
    }
    const QStaticText* shown = &texts->get(text);
    if (shown->size().width() > textRect.width()) {
        shown = &texts->get(painter->fontMetrics().elidedText(
            text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine));
    }
    const QSizeF size = shown->size();
    const qreal x = (alignment & Qt::AlignLeft)
                        ? textRect.left()
                        : textRect.left() + (textRect.width() - size.width()) / 2;
    const qreal y = textRect.top() + (textRect.height() - size.height()) / 2;
    painter->drawStaticText(QPointF(qRound(x), qRound(y)), *shown);
}

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const QFont& font, QObject* parent)
        : QStyledItemDelegate(parent), font_(font), texts_(font) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        QFont font = font_;
        const QVariant asked = index.data(Qt::FontRole);
        const bool italic = asked.isValid() && asked.value<QFont>().italic();
        font.setItalic(italic);
        painter->setFont(font);
        // The cached texts are laid out in the plain font; the rare italic cell is laid out here.
        paintCell(painter, option.rect, index.data(Qt::DisplayRole).toString(),
                  index.data(Qt::TextAlignmentRole).toInt(),
                  index.data(Qt::BackgroundRole).value<QColor>(),
                  index.data(Qt::ForegroundRole).value<QColor>(), true,
                  italic ? nullptr : &texts_);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(kMinMeasuredWidth, kRowHeight);
    }

private:
    QFont font_;
    mutable CellTexts texts_;
};

// Header cells drawn like the row cells (bold, no bottom line), over a line that opens the frame
// of the row area.
class TableHeader : public QHeaderView {
public:
    TableHeader(const QFont& font, QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setFont(font);
        setMinimumSectionSize(0);
        setSectionResizeMode(QHeaderView::Fixed);
        setStretchLastSection(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setSectionsMovable(false);
        setFixedHeight(kRowHeight + 1);
    }

    QSize sizeHint() const override {
        return QSize(QHeaderView::sizeHint().width(), kRowHeight + 1);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        painter->save();
        painter->setFont(font());
        const QRect cell(rect.left(), rect.top(), rect.width(), kRowHeight);
        paintCell(painter, cell, model()->headerData(logicalIndex, Qt::Horizontal).toString(),
                  model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                  kWhite, kBlack, false);
        painter->restore();
    }

    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        QPainter painter(viewport());
        // Right of the last column the style would draw its own empty header; keep it plain.
        const int last = count() - 1;
        const int end = last >= 0 ? sectionViewportPosition(last) + sectionSize(last) : 0;
        if (end < viewport()->width()) {
            painter.fillRect(QRect(end, 0, viewport()->width() - end, kRowHeight), kWhite);
        }
        painter.fillRect(QRect(0, kRowHeight, viewport()->width(), 1), kGrey300);
    }
};

}  // namespace

// The rows report presses as the button goes down (the window's selection rules act on the press,
// not the click), and setlist rows start a drag at once, without a long press.
class SongTableView : public QTableView {
public:
    explicit SongTableView(SongTable* owner) : QTableView(owner), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int row = rowAtPoint(event->position().toPoint());
        if (row < 0) return;
        if (event->button() == Qt::LeftButton) {
            pressRow_ = row;
            pressPos_ = event->position().toPoint();
        }
        Q_EMIT owner_->rowPressed(row, windowPos(event), event->button(), event->modifiers());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const int row = rowAtPoint(event->position().toPoint());
        if (row < 0) return;
        // The second press of a double click arrives only as this event, and it is a press too.
        Q_EMIT owner_->rowPressed(row, windowPos(event), event->button(), event->modifiers());
        if (event->button() == Qt::LeftButton) {
            Q_EMIT owner_->rowDoubleClicked(row, event->modifiers());
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (pressRow_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - pressPos_).manhattanLength() <
            QApplication::startDragDistance()) {
            return;
        }
        const int row = pressRow_;
        pressRow_ = -1;
        startRowDrag(row);
    }

    void mouseReleaseEvent(QMouseEvent*) override { pressRow_ = -1; }

    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!acceptsDrop(event)) {
            event->ignore();
            return;
        }
        QTableView::dragEnterEvent(event);
        event->acceptProposedAction();
        showGap(gapAt(event->position().toPoint()));
    }

    void dragMoveEvent(QDragMoveEvent* event) override {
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

    void dragLeaveEvent(QDragLeaveEvent* event) override {
        QTableView::dragLeaveEvent(event);
        showGap(-1);
    }

    void dropEvent(QDropEvent* event) override {
        if (!acceptsDrop(event)) {
            event->ignore();
            return;
        }
        const int gap = gapAt(event->position().toPoint());
        // Ends the base class's drag state (scrolling timer, hover) without its own drop.
        QDragLeaveEvent leave;
        QTableView::dragLeaveEvent(&leave);
        showGap(-1);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        model()->dropMimeData(event->mimeData(), Qt::MoveAction, gap, 0, QModelIndex());
    }

    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (gap_ < 0) return;
        QPainter painter(viewport());
        const int rows = model()->rowCount();
        const int y = gap_ < rows ? rowViewportPosition(gap_)
                                  : (rows > 0 ? rowViewportPosition(rows - 1) + kRowHeight : 0);
        painter.fillRect(QRect(0, qMax(0, y - 1), horizontalHeader()->length(), 2), kBlue500);
    }

private:
    int rowAtPoint(const QPoint& pos) const {
        const int row = rowAt(pos.y());
        return row >= 0 && pos.x() >= 0 && pos.x() < viewport()->width() ? row : -1;
    }

    QPoint windowPos(QMouseEvent* event) const {
        return viewport()->mapTo(window(), event->position().toPoint());
    }

    bool acceptsDrop(QDropEvent* event) const {
        return owner_->model()->kind() == TableKind::setlist &&
               event->mimeData()->hasFormat(kRowMimeType) && event->source() == this;
    }

    // The gap a drop at `pos` lands in: above a row when over its upper half, below it over the
    // lower half, after the last row in the empty space under the rows.
    int gapAt(const QPoint& pos) const {
        const int rows = model()->rowCount();
        const int row = rowAt(pos.y());
        if (row < 0) return pos.y() < 0 ? 0 : rows;
        return pos.y() < rowViewportPosition(row) + kRowHeight / 2 ? row : row + 1;
    }

    void showGap(int gap) {
        if (gap == gap_) return;
        gap_ = gap;
        viewport()->update();
    }

    void startRowDrag(int row) {
        if (owner_->model()->kind() != TableKind::setlist) return;
        QMimeData* data = model()->mimeData({model()->index(row, 0)});
        if (!data) return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), kRowHeight);
        drag->setPixmap(viewport()->grab(rowRect));
        drag->setHotSpot(pressPos_ - rowRect.topLeft());
        drag->exec(Qt::MoveAction, Qt::MoveAction);
        showGap(-1);
    }

    SongTable* owner_;
    int pressRow_ = -1;
    QPoint pressPos_;
    int gap_ = -1;
};

// ---- SongTableModel ---------------------------------------------------------------------------

SongTableModel::SongTableModel(TableKind kind, HomePageManager& hpm, GlobalDataManager& gdm,
                               QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), hpm_(hpm), gdm_(gdm) {}

int SongTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return kind_ == TableKind::setlist ? hpm_.setlistRows.size() : hpm_.sourceRows.size();
}

int SongTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return kind_ == TableKind::setlist ? 6 : 5;
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const Column column = columnOf(kind_, index.column());
    const QList<ListViewItem>& rows =
        kind_ == TableKind::setlist ? hpm_.setlistRows : hpm_.sourceRows;
    const ListViewItem& row = rows.at(index.row());
    const SetlistItem& item = *row.item;

    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case Column::number:
                    return row.number ? QString::number(*row.number) : QStringLiteral(" ");
                case Column::title:
                    if (kind_ == TableKind::setlist && gdm_.dataLayer.isMissingSong(item)) {
                        return item.title + QStringLiteral("  (missing)");
                    }
                    return item.title;
                case Column::artist:
                    if (kind_ == TableKind::setlist && item.isDivider) {
                        return QString::number(row.sectionSongs) + QStringLiteral(" songs");
                    }
                    return item.artist;
                case Column::duration:
                    if (kind_ == TableKind::setlist && item.isDivider) {
                        return int2Duration(row.sectionTime);
                    }
                    return item.duration >= 1 ? int2Duration(item.duration) : QString();
                case Column::tempo:
                    return positiveNumber(item.tempo);
                case Column::energy:
                    if (kind_ == TableKind::setlist && item.isDivider) {
                        return row.sectionEnergy > 0 ? QString::number(row.sectionEnergy, 'f', 1)
                                                     : QString();
                    }
                    return positiveNumber(item.energy);
            }
            return QVariant();
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            QColor background = kWhite;
            QColor text = kBlack;
            if (column != Column::number) {
                if (gdm_.showColors) background = codeColor(item.color);
                if (kind_ == TableKind::songs && row.used) {
                    text = kGrey500;
                    background = kWhite;
                }
                if (kind_ == TableKind::setlist && item.isDivider) {
                    background = kGrey700;
                    text = kWhite;
                }
                if (kind_ == TableKind::setlist && item.isInstruction) {
                    text = kGrey500;
                    background = kWhite;
                }
                if (row.selected) {
                    background = kBlue500;
                    text = kWhite;
                }
            }
            return role == Qt::BackgroundRole ? background : text;
        }
        case Qt::TextAlignmentRole:
            return alignmentOf(column);
        case Qt::FontRole:
        case Qt::ToolTipRole:
            // A song that went away from the folder while the setlist names it: it shows that
            // it is meant to be a song, and which line will find it again.
            if (kind_ != TableKind::setlist || column != Column::title ||
                !gdm_.dataLayer.isMissingSong(item)) {
                return QVariant();
            }
            if (role == Qt::ToolTipRole) {
                return QStringLiteral("Missing song: no song file in the folder matches the "
                                      "setlist line \u201C%1\u201D")
                    .arg(item.title);
            }
            {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
        default:
            return QVariant();
    }
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const Column column = columnOf(kind_, section);
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case Column::number:
                    return QStringLiteral("#");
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
        default:
            return QVariant();
    }
}

Qt::ItemFlags SongTableModel::flags(const QModelIndex& index) const {
    if (kind_ != TableKind::setlist) {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions SongTableModel::supportedDropActions() const {
    return kind_ == TableKind::setlist ? Qt::MoveAction : Qt::IgnoreAction;
}

QStringList SongTableModel::mimeTypes() const {
    return {kRowMimeType};
}

QMimeData* SongTableModel::mimeData(const QModelIndexList& indexes) const {
    if (kind_ != TableKind::setlist || indexes.isEmpty() || !indexes.first().isValid()) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setData(kRowMimeType, QByteArray::number(indexes.first().row()));
    return data;
}

bool SongTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                  const QModelIndex& parent) {
    if (kind_ != TableKind::setlist || !data || !data->hasFormat(kRowMimeType)) return false;
    if (action != Qt::MoveAction) return false;
    bool ok = false;
    const int from = data->data(kRowMimeType).toInt(&ok);
    const int rows = rowCount();
    if (!ok || from < 0 || from >= rows) return false;

    int gap = rows;
    if (row >= 0) {
        gap = qMin(row, rows);
    } else if (parent.isValid()) {
        gap = parent.row();  // dropped on a row: into the gap above it
    }
    Q_EMIT rowDropped(from, gap);
    return true;
}

void SongTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

// ---- SongTable --------------------------------------------------------------------------------

SongTable::SongTable(TableKind kind, HomePageManager& hpm, GlobalDataManager& gdm, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    style::loadFonts();
    cellFont_ = makeCellFont(false);
    widths_ = std::make_unique<TextWidths>(cellFont_);

    hpm_ = &hpm;
    model_ = new SongTableModel(kind, hpm, gdm, this);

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
    view->setFocusPolicy(Qt::NoFocus);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setAutoScroll(true);

    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(kind == TableKind::songs);
    header->setFocusPolicy(Qt::NoFocus);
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
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
    }

    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, kWhite);
    palette.setColor(QPalette::Window, kWhite);
    view->setPalette(palette);
    view->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    // Room for the grey frame that SongTable paints around header and rows.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(view);

    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (kind_ != TableKind::songs) return;
        switch (columnOf(kind_, section)) {
            case Column::title:
                Q_EMIT headerClicked(Sort::title);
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
            default:
                break;
        }
    });
    connect(model_, &SongTableModel::rowDropped, this, &SongTable::rowDropped);

    fitColumns();
}

void SongTable::refresh() {
    model_->refresh();
}

void SongTable::calcWidths() {
    const bool setlist = kind_ == TableKind::setlist;
    titleWidth_ = measure(setlist ? hpm_->getSetlistTitles() : hpm_->getSourceTitles());
    artistWidth_ = measure(setlist ? hpm_->getSetlistArtists() : hpm_->getSourceArtists());
    fitColumns();
}

QFont SongTable::cellFont() const {
    return cellFont_;
}

SongTable::~SongTable() = default;

// Texts are laid out widest bound first, until no bound can beat the widest width found: the
// result is that of laying out every text.
double SongTable::measure(const QStringList& texts) const {
    struct Candidate {
        qreal bound;
        qsizetype index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(texts.size());
    QSet<QString> laidOut;  // libraries repeat artists a lot
    qreal widest = kMinMeasuredWidth;
    const auto layOut = [&](const QString& text) {
        const qsizetype before = laidOut.size();
        laidOut.insert(text);
        if (laidOut.size() == before) return;
        widest = qMax(widest, widths_->width(text) + kMeasurePadding);
    };

    qsizetype top = -1;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        if (text.isEmpty()) continue;
        const qreal bound = widths_->bound(text);
        if (bound < 0) {
            layOut(text);
            continue;
        }
        if (bound + kMeasurePadding <= widest) continue;
        candidates.push_back({bound, i});
        if (top < 0 || bound > candidates[top].bound) top = qsizetype(candidates.size()) - 1;
    }
    if (candidates.empty()) return widest;

    // The text of the widest bound is usually close to the widest; it leaves few to sort.
    layOut(texts.at(candidates[top].index));
    std::erase_if(candidates,
                  [&](const Candidate& c) { return c.bound + kMeasurePadding <= widest; });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
    for (const Candidate& candidate : candidates) {
        if (candidate.bound + kMeasurePadding <= widest) break;
        layOut(texts.at(candidate.index));
    }
    return widest;
}

void SongTable::fitColumns() {
    const bool setlist = kind_ == TableKind::setlist;
    const int fixed = kDurationWidth + kTempoWidth + kEnergyWidth + (setlist ? kNumberWidth : 0);
    const int available = view_->viewport()->width() - fixed;
    const int title = int(std::ceil(titleWidth_));
    const int artist = int(std::ceil(artistWidth_));

    int titleColumn = title;
    int artistColumn = artist;
    if (available <= 0) {
        titleColumn = 0;
        artistColumn = 0;
    } else if (available < title + artist) {
        titleColumn = int(std::lround(double(title) * available / (title + artist)));
        artistColumn = available - titleColumn;
    }

    QHeaderView* header = view_->horizontalHeader();
    const auto setWidth = [&](Column column, int width) {
        const int index = columnIndex(kind_, column);
        if (header->sectionSize(index) != width) header->resizeSection(index, width);
    };
    if (setlist) setWidth(Column::number, kNumberWidth);
    setWidth(Column::title, titleColumn);
    setWidth(Column::artist, artistColumn);
    setWidth(Column::duration, kDurationWidth);
    setWidth(Column::tempo, kTempoWidth);
    setWidth(Column::energy, kEnergyWidth);
}

bool SongTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void SongTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kWhite);
    painter.setPen(kGrey300);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
