#include "workspace/song_order.h"

#include "workspace/workspace.h"

#include <algorithm>

bool keySortsBefore(const SetlistItem& a, const SetlistItem& b) {
    if (a.key.isEmpty() || b.key.isEmpty()) return !a.key.isEmpty() && b.key.isEmpty();
    return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
}

namespace song_order {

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
        case Sort::artist:
            return a.artist < b.artist;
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
            return a.title < b.title;
    }
}

void sortRows(QList<TableRow>& rows, Sort sort) {
    if (sort == Sort::original) return;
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
