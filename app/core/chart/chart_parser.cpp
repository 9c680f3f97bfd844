#include "chart/chart_parser.h"

#include <QString>

namespace chart {

// Placeholder until the directive parser lands: every line is a lyric line.
Song parse(QStringView text, const ParseOptions&) {
    Song song;
    Section section;
    for (QStringView lineText : text.split(u'\n')) {
        Line line;
        if (lineText.trimmed().isEmpty()) {
            line.kind = LineKind::Empty;
        } else {
            line.segments.append(Segment{{}, false, lineText.toString(), Plain});
        }
        section.lines.append(line);
    }
    song.sections.append(section);
    return song;
}

Song parseUtf8(QByteArrayView bytes, const ParseOptions& options) {
    return parse(QString::fromUtf8(bytes), options);
}

}  // namespace chart
