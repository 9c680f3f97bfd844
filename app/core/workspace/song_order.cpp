#include "workspace/song_order.h"

#include "workspace/workspace.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

bool keySortsBefore(const SetlistItem& a, const SetlistItem& b) {
    if (a.key.isEmpty() || b.key.isEmpty()) return !a.key.isEmpty() && b.key.isEmpty();
    return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
}

namespace song_order {

namespace {

QMutex localeLock;
QLocale textLocale = QLocale::system();

}  // namespace

void setTextLocale(const QLocale& locale) {
    const QMutexLocker lock(&localeLock);
    textLocale = locale;
}

const QCollator& textCollator() {
    // One per thread, as a load sorts on its own; made again when the language changes.
    thread_local QString language;
    thread_local QCollator collator;
    QLocale locale;
    {
        const QMutexLocker lock(&localeLock);
        locale = textLocale;
    }
    // "C" names no language at all: a reader still expects the order of letters, not of code
    // units.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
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

void sortRows(QList<TableRow>& rows, Sort sort) {
    if (sort == Sort::original) return;
    if (sort == Sort::title || sort == Sort::artist) {
        // Each text's key made once, not at every comparison.
        const QCollator& collator = textCollator();
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(std::size_t(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const SetlistItem& item = *rows[i].item;
            keys.emplace_back(collator.sortKey(sort == Sort::title ? item.title : item.artist), i);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        QList<TableRow> sorted;
        sorted.reserve(rows.size());
        for (const auto& key : keys) sorted.append(std::move(rows[key.second]));
        rows = std::move(sorted);
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [sort](const TableRow& a, const TableRow& b) {
        return sortsBefore(sort, *a.item, *b.item);
    });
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
