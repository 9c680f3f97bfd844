/*
 * Lays the setlist's rows out as columns across the widget and paints them in layers. marks()
 * works out the columns afresh on each call, and painting, clicks and tool tips all start from it,
 * so the pointer hits what the present rows and size would draw. A press turns into a rowPressed
 * signal and leaves the reaction to whoever is connected. Within a paint, the legend has to come
 * before the section names, because it sets legendLeft_, the edge where they stop.
 */
#include "main_screen/set_shape_strip.h"

#include "setlists/clock_times.h"
#include "setlists/set_shape.h"
#include "style/palette.h"
#include "style/style.h"
#include "util/durations.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

// Songs without a colour would be white bars on white; blue grey 100 keeps them visible.
const QColor& kPlainBar = palette::kBlueGrey100;

// These are pixels. Of the widget's 64, the label band and the bottom margin leave 64 - 13 - 3 =
// 48 for the tallest bar.
constexpr qreal kLabelBand = 13;  // section names above the bars
constexpr qreal kSideMargin = 6;
constexpr qreal kBottomMargin = 3;
constexpr qreal kGapWidth = 9;    // a divider's gap
constexpr qreal kStubHeight = 4;  // a song without energy
constexpr qreal kMinBarHeight = 2;
constexpr qreal kAxisBand = 26;  // bpm ticks right of the bars
// Narrower than this, bars would be slivers: the songs' energies are drawn as one curve.
constexpr qreal kNarrowestBar = 3;
QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("\u2013") : text;
}

// Gives text even for a number, so toolTipFor can hand all its values to one arg() call.
QString positiveOrDash(qint64 value) {
    return value > 0 ? QString::number(value) : QStringLiteral("\u2013");
}

}  // namespace

SetShapeStrip::SetShapeStrip(Workspace& workspace, Session& session, QWidget* parent)
    : QWidget(parent), workspace_(workspace), session_(session) {
    setObjectName(QStringLiteral("setShapeStrip"));
    // Ignored across: the layout alone decides the width, and a long setlist cannot push the
    // window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    // Qt does not clear the background first under this attribute, so paintEvent has to cover the
    // whole rect itself; its opening white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

QSize SetShapeStrip::sizeHint() const {
    return QSize(200, kHeight);
}

QSize SetShapeStrip::minimumSizeHint() const {
    return QSize(0, kHeight);
}

// update() only queues a paint, so calling this after several changes in a row costs one repaint.
void SetShapeStrip::refresh() {
    setVisible(session_.settings.showSetShape);
    update();
}

// In a strip 400 wide the plot starts at x 6 and is 400 - 6 - 6 - 26 = 362 wide, which leaves the
// bpm labels their band on the right.
QRectF SetShapeStrip::plotArea() const {
    return QRectF(rect()).adjusted(kSideMargin, kLabelBand, -kSideMargin - kAxisBand,
                                   -kBottomMargin);
}

// The width is shared out in two steps: dividers take their gaps first, then the songs split the
// rest evenly. With 362 to share, 10 songs and 2 dividers give gaps of 9, slots of (362 - 18) / 10
// = 34.4 and bars of 28.4 after an inset of 3 on either side.
QList<SetShapeStrip::Mark> SetShapeStrip::marks() const {
    const QList<TableRow>& rows = workspace_.setlistRows();
    int songs = 0;
    int dividers = 0;
    for (const TableRow& row : rows) {
        if (row.item->isDivider) ++dividers;
        if (row.item->isSong()) ++songs;
    }
    QList<Mark> result;
    // Also keeps the division for the gap away from a count of zero.
    if (songs + dividers == 0) return result;

    const QRectF plot = plotArea();
    // Gaps keep their width while there is room for the songs; in a very narrow strip they
    // shrink with everything else.
    const qreal gap = std::min(kGapWidth, plot.width() / (songs + dividers));
    // If the gap has shrunk, slots come out equal to it: 60 wide with 8 songs and 2 dividers gives
    // a gap of 6 and slots of (60 - 12) / 8 = 6.
    const qreal slotWidth = songs > 0 ? (plot.width() - dividers * gap) / songs : 0;
    // Bars stand apart while they are wide enough to spare the room.
    const qreal inset = slotWidth >= 4 ? std::min(slotWidth * 0.15, 3.0) : 0;
    // The legend prints this same value, so a bar of full height means the number shown there.
    // Were it 5, an energy of 3 would stand 48 * 3 / 5 = 28.8 high.
    const qreal scale = qreal(set_shape::energyTop(rows));

    result.reserve(songs + dividers);
    qreal x = plot.left();
    for (int i = 0; i < rows.size(); ++i) {
        const SetlistItem& item = *rows[i].item;
        if (item.isInstruction) continue;
        Mark mark;
        // Instructions get no mark, so a mark's place in the list can differ from its row; code
        // that needs the row has to read it from here.
        mark.row = i;
        if (item.isDivider) {
            mark.isDivider = true;
            mark.slot = QRectF(x, 0, gap, height());
            x += gap;
            result.append(mark);
            continue;
        }
        mark.slot = QRectF(x, 0, slotWidth, height());
        mark.stub = item.energy <= 0;
        const qreal barHeight =
            mark.stub ? kStubHeight
                      : std::max(kMinBarHeight, plot.height() * qreal(item.energy) / scale);
        // Bars grow up from the plot's bottom. The least width of 1 keeps a bar visible in a slot
        // narrower than a pixel, where it may reach into the next slot.
        mark.bar = QRectF(x + inset, plot.bottom() - barHeight,
                          std::max(slotWidth - 2 * inset, 1.0), barHeight);
        // The next slot starts exactly where this one ends, unrounded, so there are no holes
        // between columns for the pointer to fall through.
        x += slotWidth;
        result.append(mark);
    }
    return result;
}

// Only x picks the mark, so the label band and the space above a low bar count as the song's too.
// The side margins and the bpm band belong to no mark and give -1.
int SetShapeStrip::rowAt(const QPointF& pos) const {
    if (!rect().contains(pos.toPoint())) return -1;
    for (const Mark& mark : marks()) {
        // The right edge is left out: a point on the border of two slots belongs to the right one
        // alone.
        if (pos.x() >= mark.slot.left() && pos.x() < mark.slot.right()) return mark.row;
    }
    return -1;
}

QString SetShapeStrip::toolTipFor(int row) const {
    // The -1 of rowAt ends here, and the empty text tells event() to hide the tip.
    if (row < 0 || row >= workspace_.setlistRows().size()) return QString();
    const TableRow& line = workspace_.setlistRows()[row];
    const SetlistItem& item = *line.item;
    QStringList lines;
    if (item.isDivider) {
        lines << item.title;
        lines << QStringLiteral("%1 songs, %2")
                     .arg(line.sectionSongs)
                     .arg(durations::text(line.sectionTime));
        if (line.clockStart && line.clockEnd) {
            lines << clock_times::clockText(*line.clockStart) + QStringLiteral(" \u2013 ") +
                         clock_times::clockText(*line.clockEnd);
        }
        return lines.join(QLatin1Char('\n'));
    }
    lines << (line.number ? QStringLiteral("%1. ").arg(*line.number) : QString()) + item.title;
    // One arg() call with three strings fills the places in a single pass, so a key that happens
    // to contain "%2" is not taken for a place to fill.
    lines << QStringLiteral("Key %1 \u00b7 Tempo %2 \u00b7 Energy %3")
                 .arg(orDash(item.key), positiveOrDash(item.tempo), positiveOrDash(item.energy));
    if (line.clockStart)
        lines << QStringLiteral("At %1").arg(clock_times::clockText(*line.clockStart));
    return lines.join(QLatin1Char('\n'));
}

bool SetShapeStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipFor(rowAt(help->pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Ignored, the event can still go on to the parent, which may have a tip of its own.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void SetShapeStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // The base class ignores the press, so other buttons reach the parent.
        QWidget::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position());
    if (row >= 0) {
        Q_EMIT rowPressed(row, mapTo(window(), event->position().toPoint()), event->modifiers());
    }
    // A left press beside the marks is used up as well, though it sends no signal.
    event->accept();
}

namespace {

// A set that runs over its end time: a red line where the end time falls, inside the song that is
// playing then. The strip's slots go by rows, not by minutes, so a set that ends in time shows
// none.
void paintCurfewLine(QPainter& painter, const QList<TableRow>& rows,
                     const QList<SetShapeStrip::Mark>& marks, const QRectF& plot,
                     const std::optional<curfew_plan::Plan>& plan) {
    // over() has to imply that a curfew is set, since the next line reads it without asking.
    if (!plan || !plan->over()) return;
    const qint64 curfew = *plan->curfew;
    for (const SetShapeStrip::Mark& mark : marks) {
        const TableRow& row = rows[mark.row];
        // Skips ahead to the first song that ends after the curfew; one that ends exactly on it is
        // still in time.
        if (mark.isDivider || !row.clockStart || !row.clockEnd || *row.clockEnd <= curfew) continue;
        const qint64 length = qMax<qint64>(1, *row.clockEnd - *row.clockStart);
        // A song from 100 to 300 with the curfew at 250 gives 150 / 200 = 0.75, so the line stands
        // three quarters into its slot. If the curfew falls before the song starts, the lower
        // bound puts the line at the slot's left edge.
        const qreal part = qBound(0.0, qreal(curfew - *row.clockStart) / qreal(length), 1.0);
        const qreal x = mark.slot.left() + mark.slot.width() * part;
        painter.fillRect(
            QRectF(x - 1, plot.top() - kLabelBand + 2, 2, plot.height() + kLabelBand - 2),
            palette::kRed800);
        // Later songs may end after the curfew too, but one line is enough.
        return;
    }
}

}  // namespace

void SetShapeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::kWhite);
    painter.setPen(palette::kGrey300);
    // Moved in by half a pixel, the one pixel pen stays inside the widget's edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QList<TableRow>& rows = workspace_.setlistRows();
    const QList<Mark> all = marks();
    QFont small = style::bodyFont();
    small.setPixelSize(10);
    // Set before anything is measured: the legend and the shortened section names take their
    // widths from the painter's font.
    painter.setFont(small);
    if (all.isEmpty()) {
        painter.setPen(palette::kGrey500);
        painter.drawText(rect(), Qt::AlignCenter,
                         QStringLiteral("The shape of the set shows here as songs are added"));
        return;
    }
    // Grey stubs of equal height tell nothing: the strip says what the songs lack instead.
    const set_shape::Given given = set_shape::given(rows);
    // One of the two is enough to draw by; the legend then names the one that is lacking.
    if (!given.energy && !given.tempo) {
        painter.setPen(palette::kGrey500);
        painter.drawText(QRectF(rect()).adjusted(8, 2, -8, -2), Qt::AlignCenter | Qt::TextWordWrap,
                         set_shape::missingNote(given));
        return;
    }

    const QRectF plot = plotArea();
    const set_shape::TempoAxis tempo = set_shape::tempoAxis(rows);
    // The 4 pixels at either end leave room for the dots, which reach 2 beyond the tempo line's
    // points.
    const qreal top = plot.top() + 4;
    const qreal bottom = plot.bottom() - 4;
    // Higher tempos lie further up, so the share is taken off the bottom. With low 80, high 160
    // and the ends at 17 and 57, a tempo of 120 lands at 57 - 40 * 40 / 80 = 37. It divides by the
    // range, so call it only when tempo.valid() holds.
    const auto yOf = [&](qint64 value) {
        return bottom - (bottom - top) * qreal(value - tempo.low) / qreal(tempo.high - tempo.low);
    };
    paintLegend(painter, given, tempo);
    if (tempo.valid()) {
        // Faint lines at round tempos, labelled right of the bars.
        for (const qint64 tick : tempo.ticks) {
            const qreal y = yOf(tick);
            painter.fillRect(QRectF(plot.left(), y, plot.width(), 1), palette::kGrey100);
            painter.setPen(palette::kGrey500);
            painter.drawText(QRectF(plot.right() + 2, y - 7, kAxisBand - 2, 14),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::number(tick));
        }
    }

    const bool colours = session_.showColors;
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath energyCurve;
    // Dividers count here as well. A plot 362 wide still has bars at 120 marks (3.02 each) and
    // turns to the curve at 121 (2.99).
    const bool merged =
        given.energy && all.size() > 1 && plot.width() / qreal(all.size()) < kNarrowestBar;
    for (int i = 0; i < all.size(); ++i) {
        const Mark& mark = all[i];
        const TableRow& row = rows[mark.row];
        if (mark.isDivider) {
            const qreal mid = mark.slot.center().x();
            painter.fillRect(
                QRectF(mid - 1, plot.top() - kLabelBand + 2, 2, plot.height() + kLabelBand - 2),
                row.selected ? palette::kBlue500 : palette::kGrey700);
            // The section's name heads the songs up to the next divider.
            qreal end = plot.right();
            for (int j = i + 1; j < all.size(); ++j) {
                if (all[j].isDivider) {
                    end = all[j].slot.left();
                    break;
                }
            }
            // Ends one pixel short of the next divider's gap or the legend, whichever comes first.
            // With mid 100, the gap at 180 and the legend at 150, the label runs from 103 to 149.
            // Where the legend already covers the place the width turns negative, and the check
            // below drops the name.
            const QRectF label(mid + 3, 0, std::min(end, legendLeft_) - mid - 4, kLabelBand);
            if (label.width() > 8) {
                painter.setPen(row.selected ? palette::kBlue500 : palette::kGrey700);
                painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(row.item->title, Qt::ElideRight,
                                                                  int(label.width())));
            }
            continue;
        }
        // Painted before the stub check, so a selected song without energy still shows as
        // selected.
        if (row.selected) painter.fillRect(mark.slot.intersected(plot), palette::kBlue50);
        if (mark.stub) continue;  // no energy: nothing to draw but its place
        if (merged) {
            // Too many songs for bars: one outline over their energies, level across each slot.
            const QPointF left(mark.slot.left(), mark.bar.top());
            if (energyCurve.isEmpty()) {
                energyCurve.moveTo(mark.slot.left(), plot.bottom());
            }
            // Between neighbouring slots this is an upright step. Across a divider or a song
            // without energy, neither of which adds points, it becomes a slanted bridge to the
            // next song.
            energyCurve.lineTo(left);
            energyCurve.lineTo(mark.slot.right(), mark.bar.top());
            // Goes down before the curve, whose fill is partly transparent, so the selected song
            // shines through. Cutting to the slot trims bars held at the least width.
            if (row.selected) painter.fillRect(mark.slot.intersected(mark.bar), palette::kBlue500);
            continue;
        }
        QColor fill;
        if (row.selected) {
            fill = palette::kBlue500;
        } else {
            fill = colours ? palette::codeColor(row.item->color) : palette::kWhite;
            // White means no colour here, whether the row has none or colours are switched off.
            if (fill == palette::kWhite) fill = kPlainBar;
        }
        painter.fillRect(mark.bar, fill);
        // On a narrower bar the outline would leave next to nothing of the fill.
        if (!row.selected && mark.bar.width() >= 3) {
            painter.setPen(fill.darker(125));
            painter.drawRect(mark.bar.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    if (!energyCurve.isEmpty()) {
        // Drops to the baseline after the last song; closing the path then runs along the bottom
        // to where it began.
        energyCurve.lineTo(energyCurve.currentPosition().x(), plot.bottom());
        energyCurve.closeSubpath();
        QColor fill = kPlainBar;
        fill.setAlpha(200);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(kPlainBar.darker(140), 1));
        painter.setBrush(fill);
        painter.drawPath(energyCurve);
    }

    // Over the bars but under the tempo line, which is drawn after it.
    paintCurfewLine(painter, rows, all, plot, workspace_.curfewPlan());

    // Tempo over the bars; the line breaks at a divider and at a song without a tempo, whose
    // place is marked with a short grey dash instead.
    if (!tempo.valid()) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath line;
    QList<QPointF> points;
    bool open = false;
    for (const Mark& mark : all) {
        const SetlistItem& item = *rows[mark.row].item;
        if (mark.isDivider || item.tempo <= 0) {
            open = false;
            // With the curve, slots are narrower than this dash of 4 pixels, and dashes would run
            // into each other.
            if (!mark.isDivider && !merged) {
                const qreal mid = mark.slot.center().x();
                painter.fillRect(QRectF(mid - 2, top - 1, 4, 2), palette::kGrey400);
            }
            continue;
        }
        const QPointF point(mark.slot.center().x(), yOf(item.tempo));
        points.append(point);
        if (open) {
            line.lineTo(point);
        } else {
            // Starts a new piece of line. If no lineTo follows, as for a lone song between two
            // dividers, the piece draws nothing and only its dot can show.
            line.moveTo(point);
            open = true;
        }
    }
    painter.setPen(QPen(palette::kGrey800, 1.5));
    // The energy curve may have left its brush set, and drawPath would fill the area under an open
    // line with it.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    // Dots where the songs are, so a lone song between breaks still shows its tempo; left out
    // where the bars are too narrow for them to read as dots.
    if (points.size() == 1 || (all.size() > 0 && plot.width() / all.size() >= 6)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::kGrey800);
        for (const QPointF& point : points) painter.drawEllipse(point, 2.0, 2.0);
    }
}

void SetShapeStrip::paintLegend(QPainter& painter, const set_shape::Given& given,
                                const set_shape::TempoAxis& tempo) {
    // Right-aligned in the band over the bars: what the bars and the line stand for, or what the
    // songs do not give.
    QStringList parts;
    parts << (given.energy ? QStringLiteral("\u25AE energy 1\u2013%1")
                                 .arg(set_shape::energyTop(workspace_.setlistRows()))
                           : QStringLiteral("no energies given"));
    parts << (tempo.valid() ? QStringLiteral("\u2014 tempo, bpm")
                            : QStringLiteral("no tempos given"));
    const QString legend = parts.join(QStringLiteral("   "));
    const QFontMetricsF metrics(painter.font());
    // The spare 4 pixels keep the text from being cut at the band's edge.
    const qreal width = metrics.horizontalAdvance(legend) + 4;
    const QRectF band(rect().right() - kSideMargin - width, 0, width, kLabelBand);
    // Kept for the section names of the same paint, with 6 pixels of air. In a strip 400 wide, a
    // legend measuring 120 gets a band from 393 - 124 = 269, so names stop at 263.
    legendLeft_ = band.left() - 6;
    painter.setPen(palette::kGrey500);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, legend);
}
