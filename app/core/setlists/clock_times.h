#pragma once

// Planned clock times of a setlist: from a start time, when each song comes on, when each
// section starts and ends and when the set is over. Songs take their duration plus the time
// around songs, exactly as the running time adds them up, so the end of the set is always the
// start plus the running time.

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

struct TableRow;
struct SetlistItem;

namespace clock_times {

constexpr int kMinutesPerDay = 24 * 60;
constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// The locale whose clock the readings follow: the default locale unless one is set. The window
// sets the system's region, so a set reads like the musician's own clock even though the
// program's texts are in US English.
QLocale clockLocale();
void setClockLocale(const QLocale& locale);

// A time of day typed by the user, as minutes after midnight: the 24-hour forms "20:30",
// "8:30", "20.30" and "20h30", the 12-hour forms "8:30 PM", "8:30pm", "8 pm", "8.30 p.m.", and the
// locale's own short time form. nullopt for anything else, the empty text included.
std::optional<int> parseTimeOfDay(const QString& text, const QLocale& locale = clockLocale());

// A start time as people write it into a setlist file by hand: the strict form below, "20h30",
// and the forms parseTimeOfDay reads whatever the locale ("8:30pm", "8.30"); nullopt otherwise.
std::optional<int> parseWrittenTime(QStringView text);

// The strict form setlist files keep, "H:MM" or "HH:MM" in 24 hours; nullopt otherwise.
std::optional<int> parseFileForm(QStringView text);
// "20:30", "08:05": what parseFileForm reads back.
QString fileForm(int minutes);

// Whether the locale writes times of day with AM and PM.
bool usesTwelveHourClock(const QLocale& locale = clockLocale());

// A clock reading for seconds after the start day's midnight; later days wrap round, so a set
// that runs past midnight reads "00:15". The minute is cut, not rounded, as a clock shows it:
// "22:47" in 24 hours, "10:47 PM" in 12.
QString clockText(qint64 seconds, bool twelveHour);
// clockText in the form of clockLocale().
QString clockText(qint64 seconds);

// How long a song is planned to last: its duration, or `undatedLength` when it gives none.
qint64 plannedDuration(const SetlistItem& song, qint64 undatedLength);

// "; 6 without a duration, counted as 3:30" after the end of a set, or "" when every song gives
// its duration.
QString undatedNote(int undatedSongs, qint64 undatedLength);

// Fills the clock fields of every row for a set starting `startMinutes` after midnight, or
// clears them when there is no start. A song without a duration takes `undatedLength`; a divider's
// break comes before its section starts and after the section before it ends. Returns
// the end of the set in seconds after that midnight (nullopt without a start); the sums stop at
// the end of the range.
std::optional<qint64> apply(QList<TableRow>& rows, std::optional<int> startMinutes,
                            qint64 timeBetween, qint64 undatedLength);

}  // namespace clock_times
