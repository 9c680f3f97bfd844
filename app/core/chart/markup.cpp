#include "chart/markup.h"

#include <QLatin1String>

namespace chart {
namespace {

// The tags of the markup; only these are taken out of the text.
constexpr QLatin1String kTags[] = {
    QLatin1String("b"),      QLatin1String("i"),    QLatin1String("u"),      QLatin1String("s"),
    QLatin1String("tt"),     QLatin1String("sub"),  QLatin1String("sup"),    QLatin1String("big"),
    QLatin1String("small"),  QLatin1String("span"), QLatin1String("strike"), QLatin1String("em"),
    QLatin1String("strong"),
};

bool isTag(QStringView name) {
    for (const QLatin1String tag : kTags) {
        if (name.compare(tag, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The style an opening tag adds: <b>, <strong>, <i>, <em>, or a span that asks for it.
unsigned char styleOf(QStringView name, QStringView attributes) {
    if (name.compare(u"b", Qt::CaseInsensitive) == 0 ||
        name.compare(u"strong", Qt::CaseInsensitive) == 0) {
        return Bold;
    }
    if (name.compare(u"i", Qt::CaseInsensitive) == 0 ||
        name.compare(u"em", Qt::CaseInsensitive) == 0) {
        return Italic;
    }
    unsigned char style = Plain;
    if (attributes.contains(u"bold", Qt::CaseInsensitive)) style |= Bold;
    if (attributes.contains(u"italic", Qt::CaseInsensitive)) style |= Italic;
    return style;
}

void decodeEntities(QString& text) {
    if (!text.contains(u'&')) return;
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

}  // namespace

unsigned char Markup::style() const {
    return (bold_ > 0 ? Bold : Plain) | (italic_ > 0 ? Italic : Plain);
}

void Markup::count(unsigned char added, int step) {
    if (added & Bold) bold_ += step;
    if (added & Italic) italic_ += step;
}

QList<StyledRun> Markup::read(QStringView piece) {
    QList<StyledRun> runs;
    QString text;
    unsigned char current = style();
    const auto flush = [&] {
        decodeEntities(text);
        if (!text.isEmpty()) runs.append(StyledRun{text, current});
        text.clear();
    };
    qsizetype closing = -1;  // the next '>' at or after the current place; -2: there is none
    qsizetype i = 0;
    while (i < piece.size()) {
        const qsizetype open = piece.indexOf(u'<', i);
        if (open < 0) break;
        // Searched once for all the '<' before it, so a line of many '<' stays linear.
        if (closing != -2 && closing <= open) {
            closing = piece.indexOf(u'>', open + 1);
            if (closing < 0) closing = -2;
        }
        if (closing == -2) break;
        QStringView inside = piece.sliced(open + 1, closing - open - 1);
        const bool end = inside.startsWith(u'/');
        if (end) inside = inside.sliced(1);
        // Tag names are short words: looking no further keeps a line of many '<' linear.
        qsizetype nameEnd = 0;
        while (nameEnd < inside.size() && nameEnd < 8 && inside[nameEnd].isLetter()) ++nameEnd;
        const QStringView name = inside.first(nameEnd);
        const bool bare = nameEnd == inside.size();
        if (!isTag(name) || (end && !bare) || (!bare && !inside[nameEnd].isSpace())) {
            text += piece.sliced(i, open + 1 - i);
            i = open + 1;
            continue;
        }
        text += piece.sliced(i, open - i);
        if (end) {
            if (!open_.isEmpty()) count(open_.takeLast(), -1);
        } else {
            open_.append(styleOf(name, inside.sliced(nameEnd)));
            count(open_.last(), +1);
        }
        if (style() != current) {
            flush();
            current = style();
        }
        i = closing + 1;
    }
    text += piece.sliced(i);
    flush();
    return runs;
}

QString Markup::plain(QStringView piece) {
    QString text;
    for (const StyledRun& run : read(piece)) text += run.text;
    return text;
}

}  // namespace chart
