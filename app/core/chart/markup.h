#pragma once

// The simple markup of lyrics and comments (<b>, <i>, <span weight="bold">, …): the text it
// marks up and how each run is set. Tags never reach the page; a "<" that opens no known tag is
// text.

#include "chart/chart.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace chart {

struct StyledRun {
    QString text;
    unsigned char style = Plain;
};

// Reads a line piece by piece (a tag opened before a chord still holds after it).
class Markup {
public:
    // The runs of the piece, each of one style, tags dropped and entities (&amp; …) decoded.
    QList<StyledRun> read(QStringView piece);
    // The piece's text without its markup.
    QString plain(QStringView piece);
    unsigned char style() const;

private:
    void count(unsigned char added, int step);

    QList<unsigned char> open_;  // what each open tag adds to the style
    int bold_ = 0;               // open tags that set bold
    int italic_ = 0;
};

}  // namespace chart
