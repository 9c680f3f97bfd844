#pragma once

// The order of many records by a text of theirs, for the lists a load sorts: titles and file
// names of a whole library.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace text_order {

namespace detail {

// A text as the sort compares it. Most comparisons are settled by the first four code units,
// held here as one number, without a look at the text itself, which lies elsewhere in memory
// behind a record and its string.
struct Key {
    quint64 head = 0;
    QStringView text;
    int position = 0;
};

inline Key keyOf(QStringView text, int position) {
    Key key{0, text, position};
    // Units past the end count as 0, below any unit but 0 itself: a text before one it begins
    // gets a smaller head, and where the heads still tie, the texts are compared.
    for (qsizetype i = 0; i < 4; ++i) {
        key.head = (key.head << 16) | (i < text.size() ? text[i].unicode() : 0);
    }
    return key;
}

// QString's operator< (code unit by code unit, a text before those it begins), then the
// position, which keeps equal texts in their order and makes an unstable sort a stable one.
inline bool before(const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    const int byText = a.text.compare(b.text, Qt::CaseSensitive);
    if (byText != 0) return byText < 0;
    return a.position < b.position;
}

// Below this many records a second thread costs more than it saves.
constexpr int kSplitAt = 16384;

}  // namespace detail

// The positions 0 .. count-1 in the order of textOf(position), which returns a QString or a
// view that stays valid meanwhile: the order of std::stable_sort with QString's operator<.
// Large lists are sorted in two halves at once and merged.
template <typename TextOf>
std::vector<int> stableOrder(int count, TextOf&& textOf) {
    using detail::Key;
    std::vector<Key> keys;
    keys.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) keys.push_back(detail::keyOf(QStringView(textOf(i)), i));
    if (count < detail::kSplitAt) {
        std::sort(keys.begin(), keys.end(), detail::before);
    } else {
        const auto middle = keys.begin() + count / 2;
        const auto sortSecondHalf = [&] { std::sort(middle, keys.end(), detail::before); };
        std::thread second;
        try {
            second = std::thread(sortSecondHalf);
        } catch (const std::system_error&) {
            sortSecondHalf();  // no thread to be had: the same order, on this one
        }
        std::sort(keys.begin(), middle, detail::before);
        if (second.joinable()) second.join();
        std::inplace_merge(keys.begin(), middle, keys.end(), detail::before);
    }
    std::vector<int> order;
    order.reserve(std::size_t(count));
    for (const Key& key : keys) order.push_back(key.position);
    return order;
}

}  // namespace text_order
