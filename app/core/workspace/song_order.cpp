#include "workspace/song_order.h"

#include "util/prefetch.h"
#include "workspace/text_ranks.h"
#include "workspace/workspace.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

bool keySortsBefore(const SetlistItem& a, const SetlistItem& b) {
    // True only if `a` has a key and `b` has none. Two records without a key are equal, as the
    // strict ordering of std::stable_sort demands.
    if (a.key.isEmpty() || b.key.isEmpty()) return !a.key.isEmpty() && b.key.isEmpty();
    return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
}

namespace song_order {

namespace {

// Guards textLocale, which one thread may set while another sorts.
QMutex localeLock;
QLocale textLocale = QLocale::system();

}  // namespace

void setTextLocale(const QLocale& locale) {
    const QMutexLocker lock(&localeLock);
    textLocale = locale;
}

// The reference is to the calling thread's own collator: it must not be passed to another thread,
// and a later call here may change it in place.
const QCollator& textCollator() {
    // One per thread, as a load sorts on its own; made again when the language changes.
    thread_local QString language;
    thread_local QCollator collator;
    QLocale locale;
    {
        // Copied under the lock and used outside it, so that building a collator keeps no other
        // thread waiting.
        const QMutexLocker lock(&localeLock);
        locale = textLocale;
    }
    // "C" names no language at all: a reader still expects the order of letters, not of code
    // units.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    // `language` starts empty and a locale's name never is, so the first call in a thread sets the
    // collator up.
    if (language != locale.name()) {
        language = locale.name();
        collator = QCollator(locale);
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator;
}

namespace {

bool textBefore(const QString& a, const QString& b) {
    return textCollator().compare(a, b) < 0;
}

}  // namespace

std::optional<Sort> after(Sort current, Sort request) {
    switch (request) {
        case Sort::title:
        case Sort::artist:
        case Sort::key:
            return request;
        case Sort::tempo:
            // From title, repeated tempo requests give tempoInc, tempoDec, tempoInc: any state but
            // tempoInc leads to the rising order.
            return current == Sort::tempoInc ? Sort::tempoDec : Sort::tempoInc;
        case Sort::energy:
            return current == Sort::energyInc ? Sort::energyDec : Sort::energyInc;
        default:
            return std::nullopt;
    }
}

bool sortsBefore(Sort sort, const SetlistItem& a, const SetlistItem& b) {
    switch (sort) {
        case Sort::title:
            return textBefore(a.title, b.title);
        case Sort::artist:
            return textBefore(a.artist, b.artist);
        case Sort::key:
            return keySortsBefore(a, b);
        case Sort::tempoInc:
            return a.tempo < b.tempo;
        // The operands are swapped, not the result negated: equal tempos must compare false both
        // ways.
        case Sort::tempoDec:
            return b.tempo < a.tempo;
        case Sort::energyInc:
            return a.energy < b.energy;
        case Sort::energyDec:
            return b.energy < a.energy;
        default:
            // All songs and books as first shown: by title, in the language's order too.
            return textBefore(a.title, b.title);
    }
}

namespace {

// How many rows ahead a pass over the rows asks for their records.
constexpr qsizetype kAhead = 12;

const QString& textOf(const SetlistItem& item, bool artist) {
    return artist ? item.artist : item.title;
}

// Each text's key made once, not at every comparison; ties stay in the order they came in.
template <typename TextAt>
std::vector<std::pair<QCollatorSortKey, qsizetype>> sortedTextKeys(qsizetype count, TextAt textAt) {
    const QCollator& collator = textCollator();
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) keys.emplace_back(collator.sortKey(textAt(i)), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    return keys;
}

template <typename ItemAt>
std::vector<std::pair<QCollatorSortKey, qsizetype>> sortedKeys(qsizetype count, ItemAt itemAt,
                                                               bool artist) {
    return sortedTextKeys(count, [&itemAt, artist](qsizetype i) -> const QString& {
        return textOf(itemAt(i), artist);
    });
}

// Each record is read once for its number; the order then moves numbers, not memory accesses
// into 100,000 records. Numbers within a modest range (tempos, energies, key ranks) are counted
// into place, in their order; others are sorted with the position breaking ties.
template <typename ItemAt, typename Value>
std::vector<qsizetype> orderByValue(qsizetype count, ItemAt itemAt, Value value, bool descending) {
    std::vector<qint64> values(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        if (i + kAhead < count) prefetchMemory(&itemAt(i + kAhead).tempo);
        values[std::size_t(i)] = value(itemAt(i), i);
    }
    std::vector<qsizetype> order(values.size());
    if (values.empty()) return order;
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    const qint64 lowest = *low;
    const qint64 highest = *high;
    // The span, computed without overflow: songs may hold any number the file gave.
    const quint64 span = quint64(highest) - quint64(lowest);
    if (span <= quint64(count) * 4 + 1024) {
        std::vector<qsizetype> starts(std::size_t(span) + 2, 0);
        const auto bucket = [&](qint64 v) {
            return std::size_t(descending ? quint64(highest) - quint64(v)
                                          : quint64(v) - quint64(lowest));
        };
        for (const qint64 v : values) ++starts[bucket(v) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (qsizetype i = 0; i < count; ++i) {
            order[std::size_t(starts[bucket(values[std::size_t(i)])]++)] = i;
        }
        return order;
    }
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&values, descending](qsizetype a, qsizetype b) {
        const qint64 va = values[std::size_t(a)];
        const qint64 vb = values[std::size_t(b)];
        if (va != vb) return descending ? vb < va : va < vb;
        return a < b;
    });
    return order;
}

// Each row's key as a number in the key order: a library holds few distinct keys, so they are
// compared once each rather than at every comparison of rows.
template <typename ItemAt>
std::vector<qint64> keyRanks(qsizetype count, ItemAt itemAt) {
    QHash<QString, qint64> rankOf;
    for (qsizetype i = 0; i < count; ++i) rankOf.insert(itemAt(i).key, 0);
    QStringList keys = rankOf.keys();
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        if (a.isEmpty() || b.isEmpty()) return !a.isEmpty() && b.isEmpty();
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    qint64 rank = 0;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // Keys the order takes as equal ("am", "Am") are ties, as are the songs without one.
        if (k > 0 && (keys[k].isEmpty() ||
                      QString::compare(keys[k - 1], keys[k], Qt::CaseInsensitive) != 0)) {
            ++rank;
        }
        rankOf[keys[k]] = rank;
    }
    std::vector<qint64> ranks(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) ranks[std::size_t(i)] = rankOf.value(itemAt(i).key);
    return ranks;
}

// The title (artist) order by the ranks made with the library: a counting pass, stable, over the
// rows that have one. The few rows without (a song changed since) are collated and each put
// after the ranked rows that do not sort after it, by text and then by place. None when too many
// rows have no rank for that to be cheaper than collating them all.
template <typename ItemAt>
std::optional<std::vector<qsizetype>> orderByRanks(qsizetype count, ItemAt itemAt, bool artist,
                                                   const TextRanks& ranks) {
    constexpr quint32 unrankedMark = std::numeric_limits<quint32>::max();
    const std::size_t most = std::size_t(count / 32 + 8);
    std::vector<quint32> rankAt(static_cast<std::size_t>(count));
    std::vector<qsizetype> unranked;
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<quint32> rank = ranks.rank(itemAt(i), artist);
        rankAt[std::size_t(i)] = rank ? *rank : unrankedMark;
        if (rank) continue;
        unranked.push_back(i);
        if (unranked.size() > most) return std::nullopt;
    }
    std::vector<qsizetype> starts(std::size_t(ranks.rankCount(artist)) + 1, 0);
    for (const quint32 rank : rankAt) {
        if (rank != unrankedMark) ++starts[std::size_t(rank) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<qsizetype> ranked(std::size_t(count) - unranked.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 rank = rankAt[std::size_t(i)];
        if (rank != unrankedMark) ranked[std::size_t(starts[rank]++)] = i;
    }
    if (unranked.empty()) return ranked;

    const auto keys = sortedKeys(
        qsizetype(unranked.size()),
        [&](qsizetype k) -> const SetlistItem& { return itemAt(unranked[std::size_t(k)]); },
        artist);
    const QCollator& collator = textCollator();
    std::vector<qsizetype> order;
    order.reserve(std::size_t(count));
    std::size_t from = 0;
    for (const auto& [key, k] : keys) {
        const qsizetype row = unranked[std::size_t(k)];
        // Ranked rows that sort after this one follow it: the later of equal texts by place.
        std::size_t first = from;
        std::size_t length = ranked.size() - from;
        while (length > 0) {
            const std::size_t half = length / 2;
            const qsizetype probe = ranked[first + half];
            const int c = collator.sortKey(textOf(itemAt(probe), artist)).compare(key);
            if (c > 0 || (c == 0 && probe > row)) {
                length = half;
            } else {
                first += half + 1;
                length -= half + 1;
            }
        }
        order.insert(order.end(), ranked.begin() + qsizetype(from),
                     ranked.begin() + qsizetype(first));
        order.push_back(row);
        from = first;
    }
    order.insert(order.end(), ranked.begin() + qsizetype(from), ranked.end());
    return order;
}

// The order of `count` records in the state `sort`, stably: the k-th is the one at order[k].
template <typename ItemAt>
std::vector<qsizetype> orderOf(qsizetype count, ItemAt itemAt, Sort sort,
                               const TextRanks* ranks = nullptr) {
    if (sort == Sort::title || sort == Sort::artist) {
        const bool artist = sort == Sort::artist;
        if (ranks && ranks->followLanguage()) {
            if (auto order = orderByRanks(count, itemAt, artist, *ranks)) return std::move(*order);
        }
        const auto keys = sortedKeys(count, itemAt, artist);
        std::vector<qsizetype> order(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].second;
        return order;
    }
    switch (sort) {
        case Sort::key: {
            const std::vector<qint64> keyOrder = keyRanks(count, itemAt);
            return orderByValue(
                count, itemAt,
                [&keyOrder](const SetlistItem&, qsizetype i) { return keyOrder[std::size_t(i)]; },
                false);
        }
        case Sort::tempoInc:
        case Sort::tempoDec:
            return orderByValue(
                count, itemAt, [](const SetlistItem& item, qsizetype) { return item.tempo; },
                sort == Sort::tempoDec);
        case Sort::energyInc:
        case Sort::energyDec:
            return orderByValue(
                count, itemAt, [](const SetlistItem& item, qsizetype) { return item.energy; },
                sort == Sort::energyDec);
        default: {
            std::vector<qsizetype> order(static_cast<std::size_t>(count));
            std::iota(order.begin(), order.end(), qsizetype(0));
            return order;
        }
    }
}

// Puts rows[order[k]] at k, each row moved once along its cycle: no second list of the rows.
void applyOrder(QList<TableRow>& rows, std::vector<qsizetype>& order) {
    // With rows A B C and order {2, 0, 1}: A is held, C moves to 0, B to 2 and A ends at 1, giving
    // C A B.
    for (qsizetype start = 0; start < qsizetype(order.size()); ++start) {
        if (order[std::size_t(start)] == start) continue;
        TableRow held = std::move(rows[start]);
        qsizetype at = start;
        while (order[std::size_t(at)] != start) {
            const qsizetype from = order[std::size_t(at)];
            rows[at] = std::move(rows[from]);
            // A settled place gets its own index, so the outer loop skips cycles already done. The
            // order is used up by this and reads 0, 1, 2… at the end.
            order[std::size_t(at)] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[std::size_t(at)] = at;
    }
}

}  // namespace

std::vector<qsizetype> sortedOrder(const QList<SetlistItemPtr>& items, Sort sort) {
    return orderOf(
        items.size(), [&items](qsizetype i) -> const SetlistItem& { return *items[i]; }, sort);
}

namespace {

// The rank of each sorted key's position, equal keys sharing one, handed to `rankAt(position,
// rank)` in key order.
template <typename RankAt>
void rankSortedKeys(const std::vector<std::pair<QCollatorSortKey, qsizetype>>& keys,
                    RankAt rankAt) {
    quint32 rank = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k > 0 && keys[k - 1].first.compare(keys[k].first) != 0) ++rank;
        rankAt(keys[k].second, rank);
    }
}

// rankedOrder of the artists. Most songs share their artist's text with others (a scan keeps one
// copy of each text it reads, and an index holds each text once), so each distinct text is
// collated once instead of once per song: at 100,000 songs a few thousand keys, not 100,000.
RankedOrder rankedArtists(const QList<SetlistItemPtr>& items) {
    std::vector<qsizetype> textOfItem(std::size_t(items.size()));
    std::vector<const QString*> texts;
    {
        QHash<const QChar*, qsizetype> byData;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString& artist = items[i]->artist;
            // One empty text for all: empty strings need not share their (null) data.
            const QChar* data = artist.isEmpty() ? nullptr : artist.constData();
            auto known = byData.constFind(data);
            if (known == byData.cend() || texts[std::size_t(*known)]->size() != artist.size()) {
                known = byData.insert(data, qsizetype(texts.size()));
                texts.push_back(&artist);
            }
            textOfItem[std::size_t(i)] = *known;
        }
    }
    // Equal texts stored apart share a rank, as equal keys.
    std::vector<quint32> rankOfText(texts.size());
    rankSortedKeys(
        sortedTextKeys(qsizetype(texts.size()),
                       [&texts](qsizetype t) -> const QString& { return *texts[std::size_t(t)]; }),
        [&rankOfText](qsizetype text, quint32 rank) { rankOfText[std::size_t(text)] = rank; });
    RankedOrder ranked;
    ranked.ranks.resize(std::size_t(items.size()));
    for (std::size_t i = 0; i < ranked.ranks.size(); ++i) {
        ranked.ranks[i] = rankOfText[std::size_t(textOfItem[i])];
    }
    // Counted into place: songs of one artist keep their order, as the stable sort keeps them.
    ranked.order = orderByValue(
        items.size(), [&items](qsizetype i) -> const SetlistItem& { return *items[i]; },
        [&ranked](const SetlistItem&, qsizetype i) { return qint64(ranked.ranks[std::size_t(i)]); },
        false);
    return ranked;
}

}  // namespace

RankedOrder rankedOrder(const QList<SetlistItemPtr>& items, bool artist) {
    if (artist) return rankedArtists(items);
    const auto keys = sortedKeys(
        items.size(), [&items](qsizetype i) -> const SetlistItem& { return *items[i]; }, artist);
    RankedOrder ranked;
    ranked.order.resize(keys.size());
    ranked.ranks.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) ranked.order[k] = keys[k].second;
    rankSortedKeys(keys, [&ranked](qsizetype position, quint32 rank) {
        ranked.ranks[std::size_t(position)] = rank;
    });
    return ranked;
}

std::vector<qsizetype> sortedOrder(const QList<SetlistItemPtr>& items,
                                   const std::vector<qsizetype>& from, Sort sort,
                                   const TextRanks* ranks) {
    std::vector<qsizetype> order = orderOf(
        qsizetype(from.size()),
        [&items, &from](qsizetype k) -> const SetlistItem& { return *items[from[std::size_t(k)]]; },
        sort, ranks);
    for (qsizetype& at : order) at = from[std::size_t(at)];
    return order;
}

void sortRows(QList<TableRow>& rows, Sort sort, const TextRanks* ranks) {
    if (sort == Sort::original) return;
    const QList<TableRow>& read = rows;  // reading detaches nothing
    std::vector<qsizetype> order = orderOf(
        rows.size(), [&read](qsizetype i) -> const SetlistItem& { return *read[i].item; }, sort,
        ranks);
    applyOrder(rows, order);
}

Field field(Sort sort) {
    switch (sort) {
        case Sort::title:
            return Field::title;
        case Sort::artist:
            return Field::artist;
        case Sort::key:
            return Field::key;
        case Sort::tempoInc:
        case Sort::tempoDec:
            return Field::tempo;
        case Sort::energyInc:
        case Sort::energyDec:
            return Field::energy;
        default:
            return Field::none;
    }
}

bool isDescending(Sort sort) {
    return sort == Sort::tempoDec || sort == Sort::energyDec;
}

}  // namespace song_order
