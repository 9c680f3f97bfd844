#include "library/song_index.h"

#include "library/text_order.h"

#include <algorithm>

SongIndex::SongIndex(const QList<SetlistItemPtr>& songs) : songs_(songs) {
    byBaseName_.reserve(songs_.size());
    // From the last song to the first, so that of songs with the same base name the first in
    // title order is the one kept.
    for (qsizetype i = songs_.size() - 1; i >= 0; --i) {
        // Read through a const list: a write access would copy the shared list for the index.
        const QString& name = std::as_const(songs_)[i]->fileName;
        const qsizetype dot = library_text::extensionStart(name);
        byBaseName_.insert(dot < 0 ? QStringView(name) : QStringView(name).first(dot), i);
    }
}

SetlistItemPtr SongIndex::find(const QString& line) {
    const auto exact = byBaseName_.constFind(QStringView(line));
    if (exact != byBaseName_.cend()) return std::as_const(songs_)[*exact];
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

void SongIndex::buildPrefixIndex() {
    const int n = int(songs_.size());
    byFileName_ = text_order::stableOrder(
        n, [this](int i) -> const QString& { return std::as_const(songs_)[i]->fileName; });
    // Sparse table of minima: level k holds the smallest title position of every run of
    // 2^k neighbours, so any range's minimum takes two look-ups.
    minima_.push_back(byFileName_);
    for (int width = 2; width <= n; width *= 2) {
        const std::vector<int>& below = minima_.back();
        std::vector<int> level(n - width + 1);
        for (int i = 0; i + width <= n; ++i) {
            level[i] = std::min(below[i], below[i + width / 2]);
        }
        minima_.push_back(std::move(level));
    }
}

int SongIndex::rangeMin(qsizetype begin, qsizetype end) const {
    int k = 0;
    while ((qsizetype(2) << k) <= end - begin) ++k;
    return std::min(minima_[k][begin], minima_[k][end - (qsizetype(1) << k)]);
}
