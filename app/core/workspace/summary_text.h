#pragma once

// The line under the setlist that sums it up, and the tooltip that explains its figures. The
// printed page has its own words (setlists/print_page), which stay as they are.

#include <QString>

#include <optional>

namespace summary_text {

// What the line is made of.
struct Figures {
    int songs = 0;
    qint64 runningTime = 0;  // songs plus the time around each
    qint64 songTime = 0;     // the songs alone
    qint64 timeBetween = 0;  // seconds around each song
    std::optional<int> startMinutes;
    std::optional<qint64> end;  // seconds after the start day's midnight
    int undatedSongs = 0;
    qint64 undatedLength = 0;
    // Against an end time the set must keep: "ends 22:47, 13 min to spare"; empty without one.
    QString curfewText;
};

// "1 song", "2 songs".
QString songCount(int songs);

// "12 songs; running time: 33:35 (25:35 of songs); starts 20:00, ends 20:33"
// (or "…; starts 20:00, ends 20:33, 12 min over" against an end time).
QString line(const Figures& figures);

// What a click does and what the two times mean.
QString toolTip(const Figures& figures);

}  // namespace summary_text
