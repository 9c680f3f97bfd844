/*
 * Puts a setlist's figures into words, once as a summary line and once as a tooltip; the planning
 * behind them is the caller's. Both texts use the same test on the time between songs, so the
 * tooltip explains the second duration just when the line shows it.
 */
#include "workspace/summary_text.h"

#include "setlists/clock_times.h"
#include "util/durations.h"

namespace summary_text {

QString songCount(int songs) {
    return songs == 1 ? QStringLiteral("1 song") : QStringLiteral("%1 songs").arg(songs);
}

QString line(const Figures& figures) {
    QString text = songCount(figures.songs) + QStringLiteral("; running time: ") +
                   durations::text(figures.runningTime);
    if (figures.timeBetween >= 1) {
        text += QStringLiteral(" (%1 of songs)").arg(durations::text(figures.songTime));
    }
    if (figures.startMinutes && figures.end) {
        // The start is in minutes and the end in seconds: 1200 minutes becomes 72000 seconds
        // before it is written as a clock time.
        text += QStringLiteral("; starts ") +
                clock_times::clockText(qint64(*figures.startMinutes) * 60) +
                (figures.curfewText.isEmpty()
                     ? QStringLiteral(", ends ") + clock_times::clockText(*figures.end)
                     : QStringLiteral(", ") + figures.curfewText);
        // The end is planned with a length for the songs that give none; say so, or it reads
        // as if every song's length were known.
        text += clock_times::undatedNote(figures.undatedSongs, figures.undatedLength);
    }
    return text;
}

QString toolTip(const Figures& figures) {
    QString text = figures.startMinutes ? QStringLiteral("Set the start time (click to change it)")
                                        : QStringLiteral("Set the start time");
    if (figures.timeBetween >= 1) {
        // Each arg() fills the lowest-numbered place left, so the calls must stay in the order of
        // %1, %2 and %3.
        text += QStringLiteral(
                    "\n%1: the running time, with %2 s around every song\n"
                    "%3 of songs: the songs alone")
                    .arg(durations::text(figures.runningTime))
                    .arg(figures.timeBetween)
                    .arg(durations::text(figures.songTime));
    } else {
        text += QStringLiteral("\n%1: the songs' lengths added up")
                    .arg(durations::text(figures.runningTime));
    }
    return text;
}

}  // namespace summary_text
