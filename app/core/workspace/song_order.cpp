/*
 * Sorting works out an order of positions first and moves the rows afterwards, so no row moves
 * while records are being compared. Titles and artists are compared through a collator kept per
 * thread, which follows a locale shared between threads under a mutex; key, tempo and energy are
 * compared on the records themselves. The in-place sort and the order handed out as a list come
 * from the same routine, so the two agree for equal input.
 */
#include "workspace/song_order.h"

#include "workspace/workspace.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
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

// The order of `count` records in the state `sort`, stably: the k-th is the one at order[k].
template <typename ItemAt>
std::vector<qsizetype> orderOf(qsizetype count, ItemAt itemAt, Sort sort) {
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    if (sort == Sort::title || sort == Sort::artist) {
        // Each text's key made once, not at every comparison.
        const QCollator& collator = textCollator();
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(std::size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const SetlistItem& item = itemAt(i);
            keys.emplace_back(collator.sortKey(sort == Sort::title ? item.title : item.artist), i);
        }
        // Only the texts' keys are compared, not the positions beside them; the stable sort leaves
        // equal texts in their earlier order.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        for (std::size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].second;
        return order;
    }
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (sort == Sort::original) return order;
    std::stable_sort(order.begin(), order.end(), [&itemAt, sort](qsizetype a, qsizetype b) {
        return sortsBefore(sort, itemAt(a), itemAt(b));
    });
    return order;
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

void sortRows(QList<TableRow>& rows, Sort sort) {
    if (sort == Sort::original) return;
    const QList<TableRow>& read = rows;  // reading detaches nothing
    std::vector<qsizetype> order = orderOf(
        rows.size(), [&read](qsizetype i) -> const SetlistItem& { return *read[i].item; }, sort);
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
