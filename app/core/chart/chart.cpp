/*
 * Answers questions about a parsed song by scanning its lists in order: names match
 * case-sensitively, repeated names keep file order, and one line that is not Empty makes a chart.
 */
#include "chart/chart.h"

namespace chart {

QStringList Metadata::values(QStringView name) const {
    QStringList found;
    for (const auto& [key, value] : entries) {
        if (key == name) found.append(value);
    }
    return found;
}

QString Metadata::first(QStringView name) const {
    for (const auto& [key, value] : entries) {
        if (key == name) return value;
    }
    return {};
}

bool Song::hasChart() const {
    for (const Section& section : sections) {
        for (const Line& line : section.lines) {
            if (line.kind != LineKind::Empty) return true;
        }
    }
    return false;
}

}  // namespace chart
