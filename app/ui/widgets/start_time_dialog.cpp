#include "widgets/start_time_dialog.h"

#include "setlists/clock_times.h"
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
        return QStringLiteral("Not a time of day. Type it as %1 or %2.")
            .arg(clock_times::clockText(20 * 3600 + 30 * 60, false),
                 clock_times::clockText(20 * 3600 + 30 * 60, true));
    }
    const qint64 start = qint64(*minutes) * 60;
    return QStringLiteral("Starts %1, ends %2.")
        .arg(clock_times::clockText(start), clock_times::clockText(start + runningTime));
}

}  // namespace

std::optional<StartTimeAnswer> getStartTime(QWidget* parent, std::optional<int> current,
                                            qint64 runningTime) {
    FormDialog dialog(parent, QStringLiteral("startTimeDialog"), QStringLiteral("Set Start Time"),
                      360);
    auto* field =
        new QLineEdit(current ? clock_times::clockText(qint64(*current) * 60) : QString(), &dialog);
    field->setObjectName(QStringLiteral("startTimeField"));
    field->setPlaceholderText(clock_times::usesTwelveHourClock() ? QStringLiteral("8:30 PM")
                                                                 : QStringLiteral("20:30"));
    field->setClearButtonEnabled(true);
    dialog.addField(QStringLiteral("Start time (empty for none)"), field);
    dialog.addText(QStringLiteral("startTimePreview"), QString());
    auto* line = dialog.findChild<QLabel*>(QStringLiteral("startTimePreview"));
    dialog.addButtons(true);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));

    const QPalette normal = line->palette();
    const auto update = [&] {
        bool valid = false;
        line->setText(preview(field->text(), runningTime, &valid));
        QPalette pal = normal;
        if (!valid) pal.setColor(QPalette::WindowText, kErrorRed);
        line->setPalette(pal);
        ok->setEnabled(valid);
    };
    QObject::connect(field, &QLineEdit::textChanged, &dialog, update);
    update();
    field->selectAll();
    field->setFocus();

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return StartTimeAnswer{clock_times::parseTimeOfDay(field->text())};
}

bool editStartTime(QWidget* parent, Workspace& workspace) {
    const std::optional<StartTimeAnswer> answer =
        getStartTime(parent, workspace.setlistStart(), workspace.runningTime());
    if (!answer || answer->minutes == workspace.setlistStart()) return false;
    workspace.setStartTime(answer->minutes);
    return true;
}
