#pragma once

// Measuring the Title and Artist columns of a table and sharing the width left for them.

#include <QFont>
#include <QStringList>

#include <memory>

class TextWidths;

// What measuring one column finds, each at least 100 and with the cells' padding included.
struct ColumnMeasure {
    qreal longest = 100;  // the widest text
    qreal typical = 100;  // the 90th percentile of the texts' widths
};

class ColumnMeasurer {
public:
    // The song table measures a list longer than this on a sample and then in slices
    // (kSliceTexts rows each): going through every text of a big library reaches into a hundred
    // thousand scattered records and strings, more than a frame's work.
    static constexpr qsizetype kMeasuredAtOnce = 16384;
    static constexpr qsizetype kSliceTexts = 4096;

    explicit ColumnMeasurer(const QFont& font);
    ~ColumnMeasurer();

    ColumnMeasure measure(const QStringList& texts);

private:
    qreal longest(const QStringList& texts, const std::vector<qreal>& bounds);

    std::unique_ptr<TextWidths> widths_;
};

struct TitleArtistWidths {
    int title = 0;
    int artist = 0;
};

// Shares `available` pixels between Title and Artist. With room for both widest texts, each gets
// its widest and the rest stays empty. With less, each first gets what fits most of its texts
// (typical), then the rest goes to the columns in proportion to what their longer texts still
// need. With too little even for that, Title gets its typical width up to two thirds of the room.
// Title, the column a song is looked for by, never gets less than half while its texts need more.
TitleArtistWidths fitTitleArtist(int available, const ColumnMeasure& title,
                                 const ColumnMeasure& artist);
