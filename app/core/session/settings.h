#pragma once

// The preferences Corvelle keeps between runs.

#include "platform/platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A song library: a name the user gives it and its folder.
struct SourceEntry {
    QString name;
    QString path;
    bool operator==(const SourceEntry&) const = default;
};

class Settings {
public:
    qint64 timeBetween = 0;
    bool startWithColors = true;
    bool resetNumbersPerSection = true;
    bool followFolder = true;  // read the library again when its folder changes
    QString currentSource = QStringLiteral("Default");
    QList<SourceEntry> sources{SourceEntry{QStringLiteral("Default"), QString()}};
    double winX = 10.0;
    double winY = 10.0;
    double winWidth = 800.0;
    double winHeight = 600.0;
    // The window was maximised when it closed; winX to winHeight keep its normal frame.
    bool winMaximized = false;
    // Whether the store held a window size: without, this is the first start.
    bool winStored = false;
    // Display and printing options beyond the original layout; all off by default, so the
    // tables and the printed page look as they always did until the user asks.
    bool showKeyColumn = false;
    bool printClockTimes = false;
    bool showSetShape = false;
    // The chart pane: whether it is shown, its lyric size in pixels, whether a song with a capo
    // shows the sounding chords rather than the shapes to play, and the instrument whose
    // selector directives apply.
    bool showChart = false;
    int chartTextSize = kDefaultChartTextSize;
    bool chartSoundingWithCapo = false;
    QString chartInstrument = QStringLiteral("guitar");
    // The stage view: the screen it last opened on (by name), and the light theme instead of
    // the dark one a dim stage wants.
    QString stageScreen;
    bool stageLightTheme = false;
    // The gig pack's paper: "A4", "Letter", or "" for the one the system's region uses.
    QString gigPackPaper;
    static constexpr int kDefaultChartTextSize = 15;
    static constexpr int kSmallestChartTextSize = 8;
    static constexpr int kLargestChartTextSize = 48;
    // Seconds a song without a duration is taken to last in clock times, the end of the set and
    // the set-shape strip: most song files give none, and counting them as nothing would plan
    // the evening far too short.
    qint64 undatedSongLength = kDefaultUndatedSongLength;
    static constexpr qint64 kDefaultUndatedSongLength = 210;
    static constexpr qint64 kLongestUndatedSongLength = 60 * 60 - 1;

    // The sources the drawer and the settings page list: all of them except the "Default" the
    // first start made, once another source exists, while it has no folder and is not current.
    QList<SourceEntry> listedSources() const;

    // Reads every key present in the store, then keeps the window on screen and at least
    // 800 x 600.
    void load(const PreferenceStore& store);
    // Writes every key. Sources another run of Corvelle stored since this one last read or wrote
    // the store are taken into `sources` first, so that neither run drops the other's.
    void save(PreferenceStore& store);

    // Stored `sources` texts (absent: nothing stored yet) to entries.
    static QList<SourceEntry> _readSourcesList(const std::optional<QStringList>& stored);
    // The current sources as compact JSON texts, one per entry.
    QStringList _createSourcesList() const;

private:
    // The sources as this run last read or wrote them: an entry stored since then by another run
    // is new; one of these that `sources` no longer holds was removed here.
    QList<SourceEntry> storedSources_;
};
