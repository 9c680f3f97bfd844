/*
 * Asks for the setlist's start and its latest end, with a line that previews the outcome while
 * typing. Times of day are kept in minutes, whereas clockText takes seconds, hence the factors of
 * 60. Each edit runs the same update, which rewrites the line and enables OK only when what is
 * typed can be read. editStartTime supplies the length and stores the answer only if it differs.
 */
#include "widgets/start_time_dialog.h"

#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"
#include "style/palette.h"
#include "widgets/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor& kErrorRed = palette::kRed800;

// The line under the field: what the typed text will do.
QString preview(const QString& text, qint64 runningTime, bool* valid) {
    *valid = true;
    if (text.trimmed().isEmpty()) return QStringLiteral("No start time: no clock times are shown.");
    const std::optional<int> minutes = clock_times::parseTimeOfDay(text);
    if (!minutes) {
        *valid = false;
        // Both samples are 73800 seconds, half past eight in the evening, written in the two clock
        // forms.
        return QStringLiteral("Not a time of day. Type it as %1 or %2.")
            .arg(clock_times::clockText(20 * 3600 + 30 * 60, false),
                 clock_times::clockText(20 * 3600 + 30 * 60, true));
    }
    // For example, 20:30 is read as 1230 minutes, or 73800 seconds; a running time of 5400 seconds
    // then puts the end at 79200, which is 22:00.
    const qint64 start = qint64(*minutes) * 60;
    return QStringLiteral("Starts %1, ends %2.")
        .arg(clock_times::clockText(start), clock_times::clockText(start + runningTime));
}

}  // namespace

std::optional<StartTimeAnswer> getStartTime(QWidget* parent, std::optional<int> current,
                                            qint64 runningTime, std::optional<int> currentEnd) {
    FormDialog dialog(parent, QStringLiteral("startTimeDialog"), QStringLiteral("Set Start Time"),
                      360);
    auto* field =
        new QLineEdit(current ? clock_times::clockText(qint64(*current) * 60) : QString(), &dialog);
    field->setObjectName(QStringLiteral("startTimeField"));
    field->setPlaceholderText(clock_times::usesTwelveHourClock() ? QStringLiteral("8:30 PM")
                                                                 : QStringLiteral("20:30"));
    field->setClearButtonEnabled(true);
    dialog.addField(QStringLiteral("Start time (empty for none)"), field);
    auto* endField = new QLineEdit(
        currentEnd ? clock_times::clockText(qint64(*currentEnd) * 60) : QString(), &dialog);
    endField->setObjectName(QStringLiteral("endTimeField"));
    endField->setPlaceholderText(clock_times::usesTwelveHourClock() ? QStringLiteral("11:00 PM")
                                                                    : QStringLiteral("23:00"));
    endField->setClearButtonEnabled(true);
    dialog.addField(QStringLiteral("Must end by (empty for none)"), endField);
    dialog.addText(QStringLiteral("startTimePreview"), QString());
    auto* line = dialog.findChild<QLabel*>(QStringLiteral("startTimePreview"));
    dialog.addButtons(true);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));

    const QPalette normal = line->palette();
    const auto update = [&] {
        bool valid = false;
        QString text = preview(field->text(), runningTime, &valid);
        const QString end = endField->text().trimmed();
        // The end is read only once the start is acceptable, so a mistake in the start is reported
        // first. An empty start counts as acceptable, so an unreadable end still disables OK
        // without one.
        if (valid && !end.isEmpty()) {
            const std::optional<int> endMinutes = clock_times::parseTimeOfDay(end);
            valid = endMinutes.has_value();
            text = endMinutes ? text + QStringLiteral(" Must end by %1.")
                                           .arg(clock_times::clockText(qint64(*endMinutes) * 60))
                              : QStringLiteral("The end is not a time of day.");
        }
        line->setText(text);
        // Begins from the palette saved before any error, so the red goes away once the text is
        // valid again.
        QPalette pal = normal;
        if (!valid) pal.setColor(QPalette::WindowText, kErrorRed);
        line->setPalette(pal);
        ok->setEnabled(valid);
    };
    QObject::connect(field, &QLineEdit::textChanged, &dialog, update);
    QObject::connect(endField, &QLineEdit::textChanged, &dialog, update);
    // The fields got their first texts before the signals were connected, so the line and the OK
    // button need this first run.
    update();
    field->selectAll();
    field->setFocus();

    // Cancelling gives nothing at all, while accepting two empty fields gives an answer without
    // times, which clears those stored.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    StartTimeAnswer answer{clock_times::parseTimeOfDay(field->text()),
                           clock_times::parseTimeOfDay(endField->text())};
    // An end is kept only together with a start; one typed alone is dropped here.
    if (!answer.minutes) answer.endMinutes.reset();
    return answer;
}

bool editStartTime(QWidget* parent, Workspace& workspace) {
    // The breaks before sections are on the clock too.
    qint64 length = workspace.runningTime();
    // A running time of 5400 seconds with two breaks of 900 makes 7200, so the previewed end
    // includes the pauses.
    for (const TableRow& row : workspace.setlistRows()) {
        length += gig_settings::of(*row.item).breakLength;
    }
    const std::optional<StartTimeAnswer> answer =
        getStartTime(parent, workspace.setlistStart(), length, workspace.setlistEndTime());
    // Compared after the dialog has dropped an end without a start, so typing only an end into a
    // setlist that has no times counts as no change.
    if (!answer || (answer->minutes == workspace.setlistStart() &&
                    answer->endMinutes == workspace.setlistEndTime())) {
        return false;
    }
    workspace.setSetlistTimes(answer->minutes, answer->endMinutes);
    return true;
}
