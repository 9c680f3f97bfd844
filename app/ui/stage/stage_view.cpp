/*
 * Runs a setlist on stage: it copies the workspace's rows, lets a StageRun decide which row and
 * page is current, and paints that page between a header and a footer. Keys and clicks move the
 * run, and arrived() then tells the clock, repaints and queues the layout of the following entry.
 * Layouts sit in fits_, keyed by row; the run gets its page counts from them through fitted(), and
 * painting reads the same ones. Because the keys are row positions, a changed setlist empties
 * fits_, and so does a resize. The run and the clock must exist before anything is painted or
 * asked for, so the constructor takes the setlist first.
 */
#include "stage/stage_view.h"

#include "chart/chart_parser.h"
#include "chart/transposition.h"
#include "library/chart_file.h"
#include "library/library_files.h"
#include "platform/platform.h"
#include "session/session.h"
#include "setlists/gig_settings.h"
#include "style/style.h"
#include "workspace/workspace.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>

namespace {

// The header declares colour(int) because this enum is local to the file; Rule has no case of its
// own in themeColour() and takes the default branch.
enum Role { Background, Text, Chord, Muted, Warning, Rule };

// High contrast both ways; the warning colour is kept for running over time.
QColor themeColour(bool light, int role) {
    switch (role) {
        case Background:
            return light ? Qt::white : Qt::black;
        case Text:
            return light ? Qt::black : Qt::white;
        case Chord:
            return light ? QColor(0x0d47a1) : QColor(0xffd54f);
        case Muted:
            return light ? QColor(0x424242) : QColor(0xbdbdbd);
        case Warning:
            return light ? QColor(0xc62828) : QColor(0xff8a80);
        default:
            return light ? QColor(0x9e9e9e) : QColor(0x616161);
    }
}

constexpr int kMargin = 28;
// The clock text shows whole minutes, so a repaint every ten seconds keeps it at most about that
// far behind.
constexpr int kTickMs = 10 * 1000;

}  // namespace

StageView::StageView(Workspace& workspace, Session& session, ScreenKeeper* keeper, QWidget* parent)
    : QWidget(parent), workspace_(workspace), session_(session), keeper_(keeper) {
    setObjectName(QStringLiteral("stageView"));
    setWindowTitle(QStringLiteral("Stage View"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // True only when there is a keeper and it accepted the request. The destructor relies on this:
    // awake_ being set also proves keeper_ is not null, and a refused request is not released.
    awake_ = keeper_ && keeper_->keepAwake(true);
    takeSetlist();
    connect(&workspace_, &Workspace::changed, this, [this] {
        takeSetlist();
        update();
    });
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    tick_.start();
}

StageView::~StageView() {
    if (awake_) keeper_->keepAwake(false);
}

void StageView::setTimeSource(std::function<qint64()> secondsOfDay) {
    timeSource_ = std::move(secondsOfDay);
    update();
}

// Seconds since local midnight, so the real clock starts again at 0 when the day changes. An empty
// timeSource_ means the real clock.
qint64 StageView::now() const {
    if (timeSource_) return timeSource_();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

void StageView::takeSetlist() {
    // Read before items_ is cleared and run_ replaced, since currentRow() is a position in the old
    // list. On the constructor's call there is no run yet, hence the check.
    const SetlistItemPtr shown = run_ && currentRow() >= 0 ? items_.value(currentRow()) : nullptr;
    items_.clear();
    QList<bool> songs;
    numbers_.clear();
    for (const TableRow& row : workspace_.setlistRows()) {
        items_.append(row.item);
        songs.append(row.number.has_value());
        // 0 stands for a row without a number; entryLabel() and headerText() then show the bare
        // title.
        numbers_.append(row.number.value_or(0));
    }
    fits_.clear();
    // The callback reads items_ through fitted(), so the list has to be filled and the old layouts
    // dropped before the run can ask for a page count. Songs are laid out on demand instead of all
    // at once here.
    run_ = std::make_unique<stage::StageRun>(
        songs, [this](int entry) { return fitted(entry).fit.pageCount(); });
    // The same entry stays in sight when the setlist changes around it; it may have moved.
    if (shown) {
        const qsizetype at = items_.indexOf(shown);
        // Only the row is carried over, not the page. If the item has left the setlist, the new
        // run stays where it starts.
        if (at >= 0) run_->goTo(int(at));
    }
    const Settings& settings = session_.settings;
    QList<curfew_plan::Entry> entries =
        curfew_plan::entriesOf(items_, settings.timeBetween, settings.undatedSongLength);
    auto clock = std::make_unique<stage::StageClock>(entries, workspace_.setlistStart(),
                                                     workspace_.setlistEndTime());
    // The times songs came on stay with an unchanged plan.
    if (!clock_ || clockEntries_ != entries || clockStart_ != workspace_.setlistStart() ||
        clockEnd_ != workspace_.setlistEndTime()) {
        clock_ = std::move(clock);
        clockEntries_ = std::move(entries);
        clockStart_ = workspace_.setlistStart();
        clockEnd_ = workspace_.setlistEndTime();
    }
}

// Takes the result of a move on the run: false, as when there was nowhere to go, leaves the clock
// and the screen alone.
void StageView::arrived(bool moved) {
    if (!moved) return;
    // Reaching a song's later pages does not count as coming on; arriving at its first page does,
    // also when paging back to it.
    if (currentPage() == 0) clock_->cameOn(currentRow(), now());
    update();
    // The next song is laid out while the performer plays this one, so its turn is a paint.
    QTimer::singleShot(0, this, [this] {
        if (run_->nextEntry() >= 0) fitted(run_->nextEntry());
    });
}

// Returns the cached layout of an entry, or makes one. The reference points into fits_, so it must
// not be kept across a call that may insert another entry or clear the hash.
const StageView::Fitted& StageView::fitted(int entry) {
    const QSize area = bodyArea().size();
    const SetlistItemPtr item = items_.value(entry);
    const QString path = item && item->isSong() && !item->fileName.isEmpty()
                             ? session_.currentSourcePath + u'/' + item->fileName
                             : QString();
    // Looked at again whenever it is asked for, so a song edited on disk shows as it is now.
    const library_files::FileStamp stamp =
        path.isEmpty() ? library_files::FileStamp{}
                       : library_files::fileStamp(path, QDateTime::currentMSecsSinceEpoch());
    auto found = fits_.find(entry);
    // All three must match: a new body size changes the line breaks and page count, and a new file
    // size or time means the chart may differ. Rows without a file have the default stamp, so for
    // them only the area matters.
    if (found != fits_.end() && found->area == area && found->size == stamp.size &&
        found->modified == stamp.modified) {
        return *found;
    }
    Fitted made;
    made.area = area;
    // This stamp was taken before the file is read. If the file changes in between, the next call
    // sees a different stamp and reads it again; a stamp taken afterwards could hide that change.
    made.size = stamp.size;
    made.modified = stamp.modified;
    if (!path.isEmpty()) {
        chart::ParseOptions options;
        options.instrument = session_.settings.chartInstrument;
        chart_file::ReadChart read = chart_file::read(path, options);
        made.problem = read.problem;
        if (made.problem.isEmpty() && !read.song.hasChart()) {
            made.problem = QStringLiteral("This song has no chords or lyrics.");
        }
        chart::View view;
        view.soundingWithCapo = session_.settings.chartSoundingWithCapo;
        const QString tonight = gig_settings::of(*item).key;
        // Without a key for tonight the view keeps its default semitones. item is not null here,
        // because a path is built only from an existing song.
        if (!tonight.isEmpty()) view.semitones = chart::semitonesTo(read.song, tonight);
        made.key = chart::shownKey(read.song, view);
        chart_render::StageFitOptions fitting;
        const bool light = session_.settings.stageLightTheme;
        // The fit asks for a style at each size it tries, so the look is given as a function.
        // light is captured by value, which keeps the function independent of the settings record.
        fitting.styleAt = [light](qreal size) {
            chart_render::ChartStyle look = chart_render::ChartStyle::standard(size);
            look.text = themeColour(light, Text);
            look.chord = themeColour(light, Chord);
            look.muted = themeColour(light, Muted);
            look.chorusBar = themeColour(light, Rule);
            look.highlight = light ? QColor(0xfff59d) : QColor(0x4e3d00);
            return look;
        };
        made.fit =
            chart_render::StageFit(chart::arranged(read.song, view), made.key, area, fitting);
    }
    return *fits_.insert(entry, std::move(made));
}

// Looks without laying out, so it gives null until the current entry has been fitted, for example
// by the first paint. The pointer lasts no longer than the entry in fits_.
const chart_render::StageFit* StageView::currentFit() const {
    auto found = fits_.find(currentRow());
    return found == fits_.end() ? nullptr : &found->fit;
}

QColor StageView::colour(int role) const {
    return themeColour(session_.settings.stageLightTheme, role);
}

int StageView::headerPixels() const {
    // At 1080 pixels high this gives 30; below 648 the floor of 18 takes over.
    return qMax(18, height() / 36);
}

// Leaves three text lines above and two below, besides the margins. For 1920 x 1080 the line is
// 30, so top is 118, bottom 992 and the body 1864 x 874. The floor of 1 keeps the size positive in
// a tiny window.
QRect StageView::bodyArea() const {
    const int line = headerPixels();
    const int top = kMargin + line * 3;
    const int bottom = height() - kMargin - line * 2;
    return QRect(kMargin, top, qMax(1, width() - 2 * kMargin), qMax(1, bottom - top));
}

QString StageView::sectionOf(int entry) const {
    // The nearest divider at or above the entry names its section; songs before the first divider
    // have none.
    for (int i = entry; i >= 0; --i) {
        if (items_[i]->isDivider) return items_[i]->title;
    }
    return {};
}

QString StageView::entryLabel(int entry) const {
    const SetlistItemPtr item = items_.value(entry);
    if (!item) return {};
    const int number = numbers_.value(entry);
    if (number == 0) return item->title;
    QString label = QStringLiteral("%1  %2").arg(number).arg(item->title);
    const QString tonight = gig_settings::of(*item).key;
    const QString shown = tonight.isEmpty() ? item->key : tonight;
    if (!shown.isEmpty()) label += QStringLiteral(" (%1)").arg(shown);
    return label;
}

// Gives one line, or two separated by a newline when the plan has a curfew. paintEvent() splits on
// that newline to colour the second line separately.
QString StageView::headerText() const {
    const int entry = currentRow();
    if (entry < 0) return QStringLiteral("The setlist is empty");
    const SetlistItem& item = *items_[entry];
    QStringList parts;
    const int number = numbers_.value(entry);
    parts << (number > 0 ? QStringLiteral("%1  %2").arg(number).arg(item.title) : item.title);
    if (item.isSong()) {
        const GigSettings& gig = gig_settings::of(item);
        auto found = fits_.find(entry);
        QString key = found != fits_.end() ? found->key : QString();
        // The key from the layout comes first because it is the one the chart shows. Until there
        // is a layout, tonight's key stands in, then the item's own.
        if (key.isEmpty()) key = gig.key.isEmpty() ? item.key : gig.key;
        QString keyPart = key.isEmpty() ? QString() : QStringLiteral("Key ") + key;
        if (gig.capo) keyPart += QStringLiteral(" (capo %1)").arg(*gig.capo);
        // With a key this reads "Key G (capo 2)"; with a capo alone the part starts with a space,
        // which trimmed() removes.
        if (!keyPart.isEmpty()) parts << keyPart.trimmed();
        const QString section = sectionOf(entry);
        if (!section.isEmpty()) parts << section;
        if (!gig.note.isEmpty()) parts << QStringLiteral("\u270E ") + gig.note;
    }
    if (!digits_.isEmpty()) parts << QStringLiteral("Go to %1\u2026").arg(digits_);
    QString text = parts.join(QStringLiteral("  \u00B7  "));
    const std::optional<curfew_plan::Plan>& plan = clock_->plan();
    if (plan && plan->curfew) {
        text += u'\n' + curfew_plan::endText(*plan);
        if (plan->over() && !plan->drops.isEmpty()) {
            QStringList titles;
            for (int drop : plan->drops) titles << items_.value(drop)->title;
            // Titles hold commas ("Oh My Darling, Clementine").
            text += QStringLiteral(" \u2014 drop: ") + titles.join(QStringLiteral("  \u00B7  "));
            if (!plan->dropsSuffice) text += QStringLiteral(" (still over)");
        }
    }
    return text;
}

QString StageView::clockText() const {
    // The remainder brings times past midnight back into the day: 90000 seconds become 3600, shown
    // as 01:00. It also keeps the milliseconds well within int.
    QStringList parts{QTime::fromMSecsSinceStartOfDay(int(now() % 86400) * 1000)
                          .toString(QStringLiteral("HH:mm"))};
    if (!clock_->statusText().isEmpty()) parts << clock_->statusText();
    if (!clock_->leftText(now()).isEmpty()) parts << clock_->leftText(now());
    return parts.join(QStringLiteral("  \u00B7  "));
}

QString StageView::footerText() const {
    const int next = run_->nextEntry();
    if (next < 0) return currentRow() < 0 ? QString() : QStringLiteral("End of the set");
    return QStringLiteral("Next: ") + entryLabel(next);
}

QString StageView::blankingText() const {
    if (awake_) return {};
    return QStringLiteral("The screen may blank: switch off screen sleep for the gig.");
}

void StageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // WA_OpaquePaintEvent stops Qt from clearing the widget first, so the whole rectangle has to
    // be filled here.
    painter.fillRect(rect(), colour(Background));
    const int entry = currentRow();
    const QRect body = bodyArea();
    if (entry >= 0) {
        const SetlistItem& item = *items_[entry];
        const Fitted& shown = fitted(entry);
        painter.setPen(colour(Text));
        if (!item.isSong()) {
            paintDivider(painter, item);
        } else if (!shown.problem.isEmpty()) {
            QFont font = style::bodyFont();
            font.setPixelSize(headerPixels());
            painter.setFont(font);
            painter.setPen(colour(Muted));
            painter.drawText(body, Qt::AlignCenter | Qt::TextWordWrap, shown.problem);
        } else {
            shown.fit.paintPage(painter, body.topLeft(), currentPage());
        }
    }

    const int line = headerPixels();
    QFont font = style::bodyFont();
    font.setPixelSize(line);
    font.setBold(true);
    painter.setFont(font);
    const QStringList header = headerText().split(u'\n');
    const QRect firstLine(kMargin, kMargin / 2, width() - 2 * kMargin, int(line * 1.4));
    const QString clock = clockText();
    painter.setPen(colour(Text));
    painter.drawText(firstLine, Qt::AlignRight | Qt::AlignVCenter, clock);
    // The clock is measured while the bold font is still set, and its width is taken off the
    // title's line, so a long title is cut with an ellipsis instead of running into the time.
    const int clockWidth = painter.fontMetrics().horizontalAdvance(clock) + kMargin;
    painter.drawText(firstLine.adjusted(0, 0, -clockWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(header.value(0), Qt::ElideRight,
                                                      firstLine.width() - clockWidth));
    if (header.size() > 1) {
        const std::optional<curfew_plan::Plan>& plan = clock_->plan();
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(plan && plan->over() ? colour(Warning) : colour(Muted));
        // With a line of 30 the two header rows cover 14 to 56 and 56 to 98, which leaves them
        // above the rule at 104.
        painter.drawText(firstLine.translated(0, int(line * 1.4)), Qt::AlignLeft | Qt::AlignVCenter,
                         header.value(1));
    }
    painter.setPen(colour(Rule));
    painter.drawLine(kMargin, body.top() - kMargin / 2, width() - kMargin,
                     body.top() - kMargin / 2);
    painter.drawLine(kMargin, body.bottom() + kMargin / 2, width() - kMargin,
                     body.bottom() + kMargin / 2);

    const QRect footer(kMargin, body.bottom() + kMargin / 2, width() - 2 * kMargin,
                       height() - body.bottom() - kMargin / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour(Text));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, footerText());
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(colour(Muted));
    if (pageCount() > 1) {
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("page %1 of %2").arg(currentPage() + 1).arg(pageCount()));
    }
    if (!blankingText().isEmpty()) {
        font.setPixelSize(qMax(11, line / 2));
        painter.setFont(font);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, blankingText());
    }
}

void StageView::paintDivider(QPainter& painter, const SetlistItem& item) const {
    const QRect body = bodyArea();
    QFont font = style::titleFont();
    font.setPixelSize(qMax(24, height() / 10));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour(Text));
    // The title sits at the bottom of the upper half and the smaller lines at the top of the lower
    // half, so both stay together around the middle however far they wrap.
    const QRect titleBox(body.left(), body.top(), body.width(), body.height() / 2);
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, item.title);
    QStringList lines;
    if (!item.comment.isEmpty()) lines << item.comment;
    const qint64 pause = gig_settings::of(item).breakLength;
    // Rows that are neither song nor divider are painted here too, and those get no break line.
    if (item.isDivider && pause > 0) {
        lines << QStringLiteral("After a %1 break").arg(gig_settings::breakText(pause));
    }
    font = style::bodyFont();
    font.setPixelSize(qMax(18, height() / 24));
    painter.setFont(font);
    painter.setPen(colour(Muted));
    painter.drawText(
        QRect(body.left(), titleBox.bottom() + kMargin, body.width(), body.height() / 2 - kMargin),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.join(u'\n'));
}

void StageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
            arrived(run_->next());
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            arrived(run_->previous());
            return;
        case Qt::Key_Home:
            arrived(run_->first());
            return;
        case Qt::Key_End:
            arrived(run_->last());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const int number = digits_.toInt();
            digits_.clear();
            // The digits are already cleared, so a failed jump still needs a repaint to remove the
            // "Go to" text; arrived(false) would return without one.
            if (!run_->jumpToSong(number))
                update();
            else
                arrived(true);
            return;
        }
        case Qt::Key_Backspace:
            digits_.chop(1);
            update();
            return;
        case Qt::Key_Escape:
            // The first Escape only drops a number being typed; with none pending it leaves the
            // view.
            if (!digits_.isEmpty()) {
                digits_.clear();
                update();
                return;
            }
            // Sent before close(), while the current row can still be read from the run.
            Q_EMIT leaving(currentRow());
            close();
            return;
        default:
            break;
    }
    const QString text = event->text();
    // Four digits at most, so the number stays within 9999 and toInt() cannot overflow.
    if (text.size() == 1 && text.front().isDigit() && digits_.size() < 4) {
        digits_ += text;
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The exact middle belongs to the right half: x = 960 in a width of 1920 goes forward.
    arrived(event->position().x() >= width() / 2.0 ? run_->next() : run_->previous());
}

void StageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fits_.clear();
    // A page past the new count: its song's first page.
    if (currentRow() >= 0 && currentPage() >= pageCount()) run_->goTo(currentRow());
}
