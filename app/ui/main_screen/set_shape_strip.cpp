#include "main_screen/set_shape_strip.h"

#include "setlists/clock_times.h"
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

constexpr qreal kLabelBand = 13;  // section names above the bars
constexpr qreal kSideMargin = 6;
constexpr qreal kBottomMargin = 3;
constexpr qreal kGapWidth = 9;    // a divider's gap
constexpr qreal kStubHeight = 4;  // a song without energy
constexpr qreal kMinBarHeight = 2;
// Energies are written on scales of five or ten; a set whose strongest song is a 3 should not
// look as if it were flat out.
constexpr qint64 kMinEnergyScale = 5;

// The range the tempo line spans, padded so its extremes stay off the strip's edges.
struct TempoScale {
    qint64 low = 0;
    qint64 high = 0;
    bool valid() const { return high > 0; }
};

TempoScale tempoScale(const QList<TableRow>& rows) {
    TempoScale scale;
    for (const TableRow& row : rows) {
        const SetlistItem& item = *row.item;
        if (!item.isSong() || item.tempo <= 0) continue;
        if (!scale.valid()) {
            scale.low = scale.high = item.tempo;
            continue;
        }
        scale.low = std::min(scale.low, item.tempo);
        scale.high = std::max(scale.high, item.tempo);
    }
    return scale;
}

qint64 energyScale(const QList<TableRow>& rows) {
    qint64 top = kMinEnergyScale;
    for (const TableRow& row : rows) {
        if (row.item->isSong()) top = std::max(top, row.item->energy);
    }
    return top;
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("\u2013") : text;
}

QString positiveOrDash(qint64 value) {
    return value > 0 ? QString::number(value) : QStringLiteral("\u2013");
}

}  // namespace

SetShapeStrip::SetShapeStrip(Workspace& workspace, Session& session, QWidget* parent)
    : QWidget(parent), workspace_(workspace), session_(session) {
    setObjectName(QStringLiteral("setShapeStrip"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

QSize SetShapeStrip::sizeHint() const {
    return QSize(200, kHeight);
}

QSize SetShapeStrip::minimumSizeHint() const {
    return QSize(0, kHeight);
}

void SetShapeStrip::refresh() {
    setVisible(session_.settings.showSetShape);
    update();
}

QRectF SetShapeStrip::plotArea() const {
    return QRectF(rect()).adjusted(kSideMargin, kLabelBand, -kSideMargin, -kBottomMargin);
}

QList<SetShapeStrip::Mark> SetShapeStrip::marks() const {
    const QList<TableRow>& rows = workspace_.setlistRows();
    int songs = 0;
    int dividers = 0;
    for (const TableRow& row : rows) {
        if (row.item->isDivider) ++dividers;
        if (row.item->isSong()) ++songs;
    }
    QList<Mark> result;
    if (songs + dividers == 0) return result;

    const QRectF plot = plotArea();
    // Gaps keep their width while there is room for the songs; in a very narrow strip they
    // shrink with everything else.
    const qreal gap = std::min(kGapWidth, plot.width() / (songs + dividers));
    const qreal slotWidth = songs > 0 ? (plot.width() - dividers * gap) / songs : 0;
    // Bars stand apart while they are wide enough to spare the room.
    const qreal inset = slotWidth >= 4 ? std::min(slotWidth * 0.15, 3.0) : 0;
    const qreal scale = qreal(energyScale(rows));

    result.reserve(songs + dividers);
    qreal x = plot.left();
    for (int i = 0; i < rows.size(); ++i) {
        const SetlistItem& item = *rows[i].item;
        if (item.isInstruction) continue;
        Mark mark;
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
        mark.bar = QRectF(x + inset, plot.bottom() - barHeight,
                          std::max(slotWidth - 2 * inset, 1.0), barHeight);
        x += slotWidth;
        result.append(mark);
    }
    return result;
}

int SetShapeStrip::rowAt(const QPointF& pos) const {
    if (!rect().contains(pos.toPoint())) return -1;
    for (const Mark& mark : marks()) {
        if (pos.x() >= mark.slot.left() && pos.x() < mark.slot.right()) return mark.row;
    }
    return -1;
}

QString SetShapeStrip::toolTipFor(int row) const {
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
        QWidget::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position());
    if (row >= 0) {
        Q_EMIT rowPressed(row, mapTo(window(), event->position().toPoint()), event->modifiers());
    }
    event->accept();
}

namespace {

// A set that runs over its end time: a red line where the end time falls, inside the song that is
// playing then. The strip's slots go by rows, not by minutes, so a set that ends in time shows
// none.
void paintCurfewLine(QPainter& painter, const QList<TableRow>& rows,
                     const QList<SetShapeStrip::Mark>& marks, const QRectF& plot,
                     const std::optional<curfew_plan::Plan>& plan) {
    if (!plan || !plan->over()) return;
    const qint64 curfew = *plan->curfew;
    for (const SetShapeStrip::Mark& mark : marks) {
        const TableRow& row = rows[mark.row];
        if (mark.isDivider || !row.clockStart || !row.clockEnd || *row.clockEnd <= curfew) continue;
        const qint64 length = qMax<qint64>(1, *row.clockEnd - *row.clockStart);
        const qreal part = qBound(0.0, qreal(curfew - *row.clockStart) / qreal(length), 1.0);
        const qreal x = mark.slot.left() + mark.slot.width() * part;
        painter.fillRect(
            QRectF(x - 1, plot.top() - kLabelBand + 2, 2, plot.height() + kLabelBand - 2),
            palette::kRed800);
        return;
    }
}

}  // namespace

void SetShapeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::kWhite);
    painter.setPen(palette::kGrey300);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const QList<TableRow>& rows = workspace_.setlistRows();
    const QList<Mark> all = marks();
    QFont small = style::bodyFont();
    small.setPixelSize(10);
    painter.setFont(small);
    if (all.isEmpty()) {
        painter.setPen(palette::kGrey500);
        painter.drawText(rect(), Qt::AlignCenter,
                         QStringLiteral("The shape of the set shows here as songs are added"));
        return;
    }

    const QRectF plot = plotArea();
    const bool colours = session_.showColors;
    painter.setRenderHint(QPainter::Antialiasing, false);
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
            const QRectF label(mid + 3, 0, end - mid - 4, kLabelBand);
            if (label.width() > 8) {
                painter.setPen(row.selected ? palette::kBlue500 : palette::kGrey700);
                painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(row.item->title, Qt::ElideRight,
                                                                  int(label.width())));
            }
            continue;
        }
        if (row.selected) painter.fillRect(mark.slot.intersected(plot), palette::kBlue50);
        QColor fill;
        if (row.selected) {
            fill = palette::kBlue500;
        } else if (mark.stub) {
            fill = palette::kGrey400;
        } else {
            fill = colours ? palette::codeColor(row.item->color) : palette::kWhite;
            if (fill == palette::kWhite) fill = kPlainBar;
        }
        painter.fillRect(mark.bar, fill);
        if (!mark.stub && !row.selected && mark.bar.width() >= 3) {
            painter.setPen(fill.darker(125));
            painter.drawRect(mark.bar.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

    paintCurfewLine(painter, rows, all, plot, workspace_.curfewPlan());

    // Tempo over the bars; the line breaks at a divider and at a song without a tempo, whose
    // place is marked with a short grey dash instead.
    const TempoScale tempo = tempoScale(rows);
    if (!tempo.valid()) return;
    const qreal top = plot.top() + 4;
    const qreal bottom = plot.bottom() - 4;
    const auto yOf = [&](qint64 value) {
        if (tempo.high == tempo.low) return (top + bottom) / 2;
        return bottom - (bottom - top) * qreal(value - tempo.low) / qreal(tempo.high - tempo.low);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath line;
    QList<QPointF> points;
    bool open = false;
    for (const Mark& mark : all) {
        const SetlistItem& item = *rows[mark.row].item;
        if (mark.isDivider || item.tempo <= 0) {
            open = false;
            if (!mark.isDivider) {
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
            line.moveTo(point);
            open = true;
        }
    }
    painter.setPen(QPen(palette::kGrey800, 1.5));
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
