#pragma once

// Reading a song file's chart for showing it: the file is read whole up to a limit, so a huge
// file never holds the window, and a file that cannot be read says why.

#include "chart/chart.h"
#include "chart/chart_parser.h"

#include <QString>

namespace chart_file {

// Song files are a few kilobytes; past this only the beginning is read, so that a stray huge
// file costs the window a moment at most.
constexpr qint64 kLargestChartRead = 256 * 1024;

struct ReadChart {
    chart::Song song;
    QString problem;   // why the file could not be read; empty when it was
    bool cut = false;  // longer than kLargestChartRead: only its beginning was read
};

ReadChart read(const QString& path, const chart::ParseOptions& options = {});

}  // namespace chart_file
