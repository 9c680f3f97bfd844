#pragma once

// The orders of the song table: what a header click asks for, the state it leads to, and how
// two songs compare in that state. The table sorts, a reload puts changed songs in their place
// and the header shows its indicator all from here, so they can never disagree.

#include "library/library.h"

#include <QList>

class QCollator;
class QLocale;

#include <optional>
#include <vector>

struct TableRow;
class TextRanks;

// Sort requests (tempo, energy) and states (the rest).
enum class Sort {
    original,
    title,
    artist,
    key,
    tempo,
    tempoInc,
    tempoDec,
    energy,
    energyInc,
    energyDec
};

// The key order of the song table: songs with a key first, keys compared without regard to case
// ("am" beside "Am"), songs without one last.
bool keySortsBefore(const SetlistItem& a, const SetlistItem& b);

namespace song_order {

// The field a state orders by, for the header's indicator.
enum class Field { none, title, artist, key, tempo, energy };

// The state a header click leads to from `current`: only a second tempo (energy) request in a
// row turns the order round. None for a state given as a request: the loaded order comes back
// only by loading the list.
std::optional<Sort> after(Sort current, Sort request);

// The order of titles and artists in the song table: the user's language, numbers by their value
// ("Song 2" before "Song 10"), case aside; all songs and books are first shown in it by title.
// (Files, the library's lists and the printed page keep the order of code units.)
const QCollator& textCollator();
// The user's language for that order: the system's unless set (the program sets it at start,
// tests choose one).
void setTextLocale(const QLocale& locale);

// Whether `a` comes before `b` in the state `sort`. The original order of all songs and of a
// book, as the table shows them, is by title in the language's order.
bool sortsBefore(Sort sort, const SetlistItem& a, const SetlistItem& b);

// Puts `rows` in the state `sort`, stably, so that rows with equal keys stay where the previous
// order put them and repeated header clicks never shuffle the table. The original order is left
// as it is. With `ranks`, titles and artists they still hold are ordered by them; the order is
// the same.
void sortRows(QList<TableRow>& rows, Sort sort, const TextRanks* ranks = nullptr);
// The order `sortRows` gives rows of `items`: the k-th row in it is items[order[k]].
std::vector<qsizetype> sortedOrder(const QList<SetlistItemPtr>& items, Sort sort);
// The order `sortRows` gives rows of items[from[0]], items[from[1]], ...: the k-th row in it is
// items[order[k]].
std::vector<qsizetype> sortedOrder(const QList<SetlistItemPtr>& items,
                                   const std::vector<qsizetype>& from, Sort sort,
                                   const TextRanks* ranks);

// That order by title (artist), with each item's rank in it: items[i] has ranks[i], and texts
// the collator takes as equal share one.
struct RankedOrder {
    std::vector<qsizetype> order;
    std::vector<quint32> ranks;
};
RankedOrder rankedOrder(const QList<SetlistItemPtr>& items, bool artist);

Field field(Sort sort);
bool isDescending(Sort sort);

}  // namespace song_order
