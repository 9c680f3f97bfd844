#include "library/song_index.h"

#include "library/text_order.h"

#include <algorithm>
#include <limits>

SongIndex::SongIndex(const QList<SetlistItemPtr>& songs) : songs_(songs) {
    byBaseName_.reserve(songs_.size());
    // In title order: of songs with the same base name the first is the one kept.
    const auto baseName = [this](qsizetype i) { return baseNameAt(i); };
    for (qsizetype i = 0; i < songs_.size(); ++i) byBaseName_.add(i, baseName);
}

QStringView SongIndex::baseNameAt(qsizetype position) const {
    // Read through a const list: a write access would copy the shared list for the index.
    const QString& name = std::as_const(songs_)[position]->fileName;
    const qsizetype dot = library_text::extensionStart(name);
    return dot < 0 ? QStringView(name) : QStringView(name).first(dot);
}

SetlistItemPtr SongIndex::find(const QString& line) {
    const qsizetype exact = byBaseName_.find(line, [this](qsizetype i) { return baseNameAt(i); });
    if (exact >= 0) return std::as_const(songs_)[exact];
    return findByPrefix(line);
}

SetlistItemPtr SongIndex::findByPrefix(const QString& line) {
    if (songs_.isEmpty()) return nullptr;
    if (byFileName_.empty()) buildPrefixIndex();
    // The file names that begin with the line sit together in code-unit order, starting
    // where the line itself would go.
    const auto nameAt = [this](int pos) -> const QString& {
        return std::as_const(songs_)[pos]->fileName;
    };
    const auto first =
        std::lower_bound(byFileName_.begin(), byFileName_.end(), line,
                         [&](int pos, const QString& text) { return nameAt(pos) < text; });
    const auto last = std::partition_point(first, byFileName_.end(),
                                           [&](int pos) { return nameAt(pos).startsWith(line); });
    if (first == last) return nullptr;
    return std::as_const(songs_)[rangeMin(first - byFileName_.begin(), last - byFileName_.begin())];
}

namespace {
// Positions per block of the range minima: a query scans at most two partial blocks, and the
// table over whole blocks is this many times smaller than one over every position.
constexpr qsizetype kMinimaBlock = 32;
}  // namespace

void SongIndex::buildPrefixIndex() {
    const int n = int(songs_.size());
    byFileName_ = text_order::stableOrder(
        n, [this](int i) -> const QString& { return std::as_const(songs_)[i]->fileName; });
    // Sparse table of minima over blocks: level k holds the smallest title position of every run
    // of 2^k neighbouring blocks, so the whole blocks of any range take two look-ups. A table
    // over every position would hold 17 levels of 100,000 numbers for a big library.
    std::vector<int> blocks;
    blocks.reserve(std::size_t((n + kMinimaBlock - 1) / kMinimaBlock));
    for (qsizetype begin = 0; begin < n; begin += kMinimaBlock) {
        const auto from = byFileName_.begin() + begin;
        blocks.push_back(
            *std::min_element(from, from + std::min<qsizetype>(kMinimaBlock, n - begin)));
    }
    const qsizetype count = qsizetype(blocks.size());
    blockMinima_.push_back(std::move(blocks));
    for (qsizetype width = 2; width <= count; width *= 2) {
        const std::vector<int>& below = blockMinima_.back();
        std::vector<int> level(std::size_t(count - width + 1));
        for (qsizetype i = 0; i + width <= count; ++i) {
            level[std::size_t(i)] =
                std::min(below[std::size_t(i)], below[std::size_t(i + width / 2)]);
        }
        blockMinima_.push_back(std::move(level));
    }
}

int SongIndex::rangeMin(qsizetype begin, qsizetype end) const {
    const auto scan = [this](qsizetype from, qsizetype to) {
        return *std::min_element(byFileName_.begin() + from, byFileName_.begin() + to);
    };
    const qsizetype firstWhole = (begin + kMinimaBlock - 1) / kMinimaBlock;
    const qsizetype endWhole = end / kMinimaBlock;
    if (firstWhole >= endWhole) return scan(begin, end);
    int best = std::numeric_limits<int>::max();
    if (begin < firstWhole * kMinimaBlock) best = scan(begin, firstWhole * kMinimaBlock);
    if (endWhole * kMinimaBlock < end) best = std::min(best, scan(endWhole * kMinimaBlock, end));
    int k = 0;
    while ((qsizetype(2) << k) <= endWhole - firstWhole) ++k;
    const std::vector<int>& level = blockMinima_[std::size_t(k)];
    return std::min(
        {best, level[std::size_t(firstWhole)], level[std::size_t(endWhole - (qsizetype(1) << k))]});
}
