#include "pages/home_page/column_widths.h"

#include "pages/home_page/table_cells.h"

#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How much kerning may widen a text beyond the sum of its characters' advances, as a fraction.
constexpr qreal kBoundSlack = 0.05;
// The share of a column's texts that its typical width fits whole.
constexpr double kTypicalShare = 0.9;

}  // namespace

// Laying out a text costs tens of microseconds, too much to do for every title of a large library
// whenever the list changes. The sum of a text's character advances is cheap and, plus what
// kerning may add (kBoundSlack), bounds its laid-out width from above: texts whose bound settles
// the question are never laid out.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : metrics_(font), advances_(kTableSize, kUnknown) {
        for (char16_t c = 0; c < kTableSize; ++c) {
            // Latin, Greek and Cyrillic letters and the common punctuation (dashes, curly quotes).
            const bool simple = (c >= 0x20 && c < 0x300) || (c >= 0x370 && c < 0x530) ||
                                (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x2060);
            if (!simple) advances_[c] = kComplex;
        }
    }

    // The sum of the text's advances, or -1 for texts in scripts whose shaping may widen them.
    qreal advanceSum(const QString& text) {
        qreal sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= kTableSize) return -1;
            qreal advance = advances_[u];
            if (advance < 0) {
                if (advance == kComplex) return -1;
                advance = advances_[u] = metrics_.horizontalAdvance(c);
            }
            sum += advance;
        }
        return sum;
    }

    static qreal bound(qreal advanceSum) { return advanceSum * (1 + kBoundSlack) + 1; }

    qreal width(const QString& text) const { return metrics_.horizontalAdvance(text); }

private:
    static constexpr char16_t kTableSize = 0x2060;
    static constexpr qreal kUnknown = -1;
    static constexpr qreal kComplex = -2;

    QFontMetricsF metrics_;
    std::vector<qreal> advances_;
};

ColumnMeasurer::ColumnMeasurer(const QFont& font) : widths_(std::make_unique<TextWidths>(font)) {}

ColumnMeasurer::~ColumnMeasurer() = default;

ColumnMeasure ColumnMeasurer::measure(const QStringList& texts) {
    // The widths the percentile is taken of: the advance sums, close enough to rank texts by,
    // and for the few texts that need shaping their laid-out width.
    std::vector<qreal> estimates(texts.size(), 0);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        if (text.isEmpty()) continue;
        const qreal sum = widths_->advanceSum(text);
        estimates[i] = sum >= 0 ? sum : -widths_->width(text) - 1;  // negative: laid out already
    }

    ColumnMeasure result;
    result.longest = longest(texts, estimates);
    if (!estimates.empty()) {
        std::vector<qreal> ranked(estimates.size());
        std::transform(estimates.begin(), estimates.end(), ranked.begin(),
                       [](qreal e) { return e < 0 ? -e - 1 : e; });
        const auto rank = qsizetype(std::ceil(kTypicalShare * double(ranked.size()))) - 1;
        std::nth_element(ranked.begin(), ranked.begin() + rank, ranked.end());
        result.typical = std::clamp(ranked[rank] + tables::kMeasurePadding,
                                    tables::kMinMeasuredWidth, result.longest);
    }
    return result;
}

// Texts are laid out widest bound first, until no bound can beat the widest width found: the
// result is that of laying out every text.
qreal ColumnMeasurer::longest(const QStringList& texts, const std::vector<qreal>& estimates) {
    struct Candidate {
        qreal bound;
        qsizetype index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(texts.size());
    QSet<QString> laidOut;  // libraries repeat artists a lot
    qreal widest = tables::kMinMeasuredWidth;
    const auto layOut = [&](const QString& text) {
        const qsizetype before = laidOut.size();
        laidOut.insert(text);
        if (laidOut.size() == before) return;
        widest = qMax(widest, widths_->width(text) + tables::kMeasurePadding);
    };

    qsizetype top = -1;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const qreal estimate = estimates[i];
        if (estimate == 0) continue;
        if (estimate < 0) {
            widest = qMax(widest, -estimate - 1 + tables::kMeasurePadding);
            continue;
        }
        const qreal bound = TextWidths::bound(estimate);
        if (bound + tables::kMeasurePadding <= widest) continue;
        candidates.push_back({bound, i});
        if (top < 0 || bound > candidates[top].bound) top = qsizetype(candidates.size()) - 1;
    }
    if (candidates.empty()) return widest;

    // The text of the widest bound is usually close to the widest; it leaves few to sort.
    layOut(texts.at(candidates[top].index));
    std::erase_if(candidates,
                  [&](const Candidate& c) { return c.bound + tables::kMeasurePadding <= widest; });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
    for (const Candidate& candidate : candidates) {
        if (candidate.bound + tables::kMeasurePadding <= widest) break;
        layOut(texts.at(candidate.index));
    }
    return widest;
}

TitleArtistWidths fitTitleArtist(int available, const ColumnMeasure& title,
                                 const ColumnMeasure& artist) {
    if (available <= 0) return {0, 0};
    const int titleLongest = int(std::ceil(title.longest));
    const int artistLongest = int(std::ceil(artist.longest));
    if (available >= titleLongest + artistLongest) return {titleLongest, artistLongest};

    const int titleTypical = int(std::ceil(title.typical));
    const int artistTypical = int(std::ceil(artist.typical));
    int titleWidth = 0;
    if (available >= titleTypical + artistTypical) {
        const int extra = available - titleTypical - artistTypical;
        const int titleNeeds = titleLongest - titleTypical;
        const int artistNeeds = artistLongest - artistTypical;
        titleWidth =
            titleTypical +
            int(std::lround(double(extra) * titleNeeds / std::max(1, titleNeeds + artistNeeds)));
    } else {
        // Too little room even for most texts: Title, the column a song is looked for by, gets
        // what most of its texts need up to two thirds of the room, and never less than its
        // share in proportion to the needs of both.
        const int share =
            int(std::lround(double(titleTypical) * available / (titleTypical + artistTypical)));
        titleWidth = std::max(share, std::min(titleTypical, available * 2 / 3));
    }
    titleWidth = std::max(titleWidth, std::min(titleLongest, available / 2));
    titleWidth = std::min(titleWidth, available);
    return {titleWidth, available - titleWidth};
}
