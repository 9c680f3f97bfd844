#pragma once

// A parsed chart written out as short text, one line per chart line, so a test can state a
// whole song in a table row:
//   "## chorus 'Chorus 2' recalled"   a section (kind, label, whether it repeats the chorus)
//   "[G]Hello [D]world"               a lyric line; "[*Riff]" an annotation; "<b>…</b>" bold,
//                                     "<i>…</i>" italic
//   "c: text", "ci: text", "cb: text" comments; "| text" a verbatim line; "" an empty line
//   "(+2) …"                          a line under {transpose: 2}
// Sections of lines outside any section are "##".

#include "chart/chart.h"

#include <QString>
#include <QStringList>

namespace chart_outline {

inline QString kindName(chart::SectionKind kind, const QString& name) {
    switch (kind) {
        case chart::SectionKind::None:
            return {};
        case chart::SectionKind::Verse:
            return QStringLiteral(" verse");
        case chart::SectionKind::Chorus:
            return QStringLiteral(" chorus");
        case chart::SectionKind::Bridge:
            return QStringLiteral(" bridge");
        case chart::SectionKind::Tab:
            return QStringLiteral(" tab");
        case chart::SectionKind::Grid:
            return QStringLiteral(" grid");
        case chart::SectionKind::Other:
            return QStringLiteral(" other:") + name;
    }
    return {};
}

inline QString styled(const QString& text, unsigned char style) {
    QString out = text;
    if (style & chart::Italic) out = QStringLiteral("<i>") + out + QStringLiteral("</i>");
    if (style & chart::Bold) out = QStringLiteral("<b>") + out + QStringLiteral("</b>");
    return out;
}

inline QString lineText(const chart::Line& line) {
    QString text;
    switch (line.kind) {
        case chart::LineKind::Lyrics:
            for (const chart::Segment& s : line.segments) {
                if (!s.chord.isEmpty()) {
                    text += (s.annotation ? QStringLiteral("[*") : QStringLiteral("[")) + s.chord +
                            u']';
                }
                if (!s.lyrics.isEmpty()) text += styled(s.lyrics, s.style);
            }
            break;
        case chart::LineKind::Empty:
            break;
        case chart::LineKind::Comment:
            text = QStringLiteral("c: ") + line.text;
            break;
        case chart::LineKind::CommentItalic:
            text = QStringLiteral("ci: ") + line.text;
            break;
        case chart::LineKind::CommentBox:
            text = QStringLiteral("cb: ") + line.text;
            break;
        case chart::LineKind::Verbatim:
            text = QStringLiteral("| ") + line.text;
            break;
    }
    if (line.transpose != 0) {
        text.prepend(QStringLiteral("(%1%2) ")
                         .arg(line.transpose > 0 ? QStringLiteral("+") : QString())
                         .arg(line.transpose));
    }
    return text;
}

inline QStringList outline(const chart::Song& song) {
    QStringList lines;
    for (const chart::Section& section : song.sections) {
        QString head = QStringLiteral("##") + kindName(section.kind, section.name);
        if (!section.label.isEmpty()) head += QStringLiteral(" '") + section.label + u'\'';
        if (section.recalled) head += QStringLiteral(" recalled");
        lines << head;
        for (const chart::Line& line : section.lines) lines << lineText(line);
    }
    return lines;
}

inline QStringList metadata(const chart::Song& song) {
    QStringList lines;
    for (const auto& [name, value] : song.metadata.entries) lines << name + u'=' + value;
    return lines;
}

}  // namespace chart_outline
