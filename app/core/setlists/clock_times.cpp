/*
 * Turns times of day, typed or stored, into minutes after midnight, prints clock readings, and
 * stamps setlist rows with their start and end. The parsers share one range check, so they return
 * 0 to 1439 or nullopt. The walk over the rows counts seconds from the start day's midnight and
 * may pass 86400; only printing wraps the value back into a day. The locale set for readings is a
 * single static, shared by every caller that passes none.
 */
#include "setlists/clock_times.h"

#include "setlists/gig_settings.h"
#include "util/durations.h"
#include "util/saturating.h"
#include "workspace/workspace.h"

#include <QRegularExpression>
#include <QTime>

namespace clock_times {

namespace {

// 23:59 gives 1439, the highest result; 24:00 is refused rather than read as midnight.
std::optional<int> minutesOf(int hours, int minutes) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

// "am"/"pm" in English with or without dots, or the locale's own texts for them.
std::optional<bool> isAfternoon(const QString& suffix, const QLocale& locale) {
    // Dots and spaces go first, so "P.M." and "p. m." both become "pm". The locale's own texts are
    // compared with the suffix as typed, so their dots and spaces have to match.
    QString plain = suffix.toLower();
    plain.remove(QLatin1Char('.'));
    plain.remove(QLatin1Char(' '));
    if (plain == u"am") return false;
    if (plain == u"pm") return true;
    if (!locale.amText().isEmpty() && suffix.compare(locale.amText(), Qt::CaseInsensitive) == 0) {
        return false;
    }
    if (!locale.pmText().isEmpty() && suffix.compare(locale.pmText(), Qt::CaseInsensitive) == 0) {
        return true;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> parseTimeOfDay(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;

    // Minutes need two digits. In "8:5" the group for them stays empty and ":5" lands in the
    // suffix, which is no AM or PM text, so the locale's own form gets the last word.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})(?:[:.hH](\\d{2}))?\\s*(\\S.*)?$"));
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (m.hasMatch()) {
        const int hours = m.captured(1).toInt();
        const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        const QString suffix = m.captured(3);
        if (suffix.isEmpty()) {
            // A bare hour ("20") is too easily a typo for a time; the minutes must be there.
            if (m.captured(2).isEmpty()) return std::nullopt;
            return minutesOf(hours, minutes);
        }
        if (const std::optional<bool> pm = isAfternoon(suffix, locale)) {
            // With AM or PM the hour has to be 1 to 12, so "20:30 pm" and "0:30 am" are refused
            // here and never reach the locale's parser.
            if (hours < 1 || hours > 12) return std::nullopt;
            // The remainder turns hour 12 into 0 before the afternoon is added: 12:15 am gives 15,
            // 12:15 pm gives 735 and 8:30 pm gives 1230.
            return minutesOf(hours % 12 + (*pm ? 12 : 0), minutes);
        }
    }
    // Whatever else the locale itself writes, such as "20 h 30" or a form with its own digits.
    const QTime time = locale.toTime(trimmed, QLocale::ShortFormat);
    if (time.isValid()) return minutesOf(time.hour(), time.minute());
    return std::nullopt;
}

std::optional<int> parseFileForm(QStringView text) {
    const qsizetype colon = text.indexOf(u':');
    // Exactly two characters must follow the colon: "20:30" has size 5 and its colon at 2, leaving
    // 3. A text without a colon gives -1 and fails the first test.
    if (colon < 1 || colon > 2 || text.size() - colon != 3) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Compares with the ASCII digits, which also rejects signs, spaces and a second colon
        // before the conversion to numbers.
        if (i != colon && (text[i] < u'0' || text[i] > u'9')) return std::nullopt;
    }
    return minutesOf(text.left(colon).toInt(), text.sliced(colon + 1).toInt());
}

std::optional<int> parseWrittenTime(QStringView text) {
    if (const std::optional<int> strict = parseFileForm(text)) return strict;
    // Not the user's locale: a file reads the same on every computer of the band.
    return parseTimeOfDay(text.toString(), QLocale::c());
}

// Expects 0 to 1439. There is no check here: 1500 would print "25:00", which parseFileForm
// refuses.
QString fileForm(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

std::optional<QLocale>& chosenClockLocale() {
    static std::optional<QLocale> chosen;
    return chosen;
}

}  // namespace

QLocale clockLocale() {
    // The default locale is looked up at each call, so until one is set a later change of the
    // default shows up here.
    return chosenClockLocale().value_or(QLocale());
}

void setClockLocale(const QLocale& locale) {
    chosenClockLocale() = locale;
}

bool usesTwelveHourClock(const QLocale& locale) {
    // Qt's format strings mark the AM/PM text with "AP" or "ap", which a 24-hour format does not
    // contain.
    return locale.timeFormat(QLocale::ShortFormat)
        .contains(QLatin1String("ap"), Qt::CaseInsensitive);
}

QString clockText(qint64 seconds, bool twelveHour) {
    qint64 ofDay = seconds % kSecondsPerDay;
    // The remainder of a negative number is negative in C++, so a day is added: -60 becomes 86340,
    // read as 23:59.
    if (ofDay < 0) ofDay += kSecondsPerDay;
    const int minutes = int(ofDay / 60);
    if (!twelveHour) return fileForm(minutes);
    const int hours = minutes / 60;
    // Hours 0 and 12 both show as 12: 900 seconds reads "12:15 AM".
    const int shown = hours % 12 == 0 ? 12 : hours % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(shown)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(hours < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString clockText(qint64 seconds) {
    return clockText(seconds, usesTwelveHourClock());
}

qint64 plannedDuration(const SetlistItem& song, qint64 undatedLength) {
    return song.duration == 0 ? undatedLength : song.duration;
}

QString undatedNote(int undatedSongs, qint64 undatedLength) {
    if (undatedSongs <= 0) return QString();
    return QStringLiteral("; %1 without a duration, counted as %2")
        .arg(undatedSongs)
        .arg(durations::text(undatedLength));
}

std::optional<qint64> apply(QList<TableRow>& rows, std::optional<int> startMinutes,
                            qint64 timeBetween, qint64 undatedLength) {
    // Clearing both fields keeps readings from an earlier start time from staying in the table.
    if (!startMinutes) {
        for (TableRow& row : rows) {
            row.clockStart.reset();
            row.clockEnd.reset();
        }
        return std::nullopt;
    }
    qint64 now = qint64(*startMinutes) * 60;
    // A section ends where the next one starts, or with the set.
    TableRow* openSection = nullptr;
    // The open section is a pointer into the list, so this loop must not add or remove rows.
    for (TableRow& row : rows) {
        const SetlistItem& item = *row.item;
        if (item.isDivider) {
            // The section before has to be closed before the break is added. If it ends at 21:00
            // and the break is 15 minutes, it keeps 21:00 and the new section starts at 21:15.
            if (openSection) openSection->clockEnd = now;
            // The break before a section is time on the clock, not time of the songs.
            now = saturating::add(now, gig_settings::of(item).breakLength);
            row.clockStart = now;
            openSection = &row;
            continue;
        }
        row.clockStart = now;
        // A row that is neither song nor divider takes no time, so its start and end are equal. A
        // song's end includes the time around songs: from 72000, 200 seconds plus 30 gives 72230.
        if (item.isSong()) {
            now = saturating::add(
                now, saturating::add(plannedDuration(item, undatedLength), timeBetween));
        }
        row.clockEnd = now;
    }
    if (openSection) openSection->clockEnd = now;
    return now;
}

}  // namespace clock_times
