/*
 * Finds a song's precomputed ranks by the address of its record, through a hash table that the
 * constructor fills once and that never grows. A lookup starts at the slot hashed from the
 * address, steps along to the matching entry, and gives a rank only while the record's text equals
 * the copy kept there. Forgetting records blanks their entries but leaves the slots and the rank
 * counts as they were.
 */
#include "workspace/text_ranks.h"

#include "workspace/song_order.h"

#include <QCollator>

#include <algorithm>
#include <bit>
#include <cstdint>

TextRanks::TextRanks(const QList<SetlistItemPtr>& songs, const std::vector<quint32>& titleRanks,
                     const std::vector<quint32>& artistRanks, QString language)
    : language_(std::move(language)) {
    const std::size_t count = std::size_t(songs.size());
    // A power of two, so that masking with size - 1 wraps the probe: 100 songs get bit_ceil(200) =
    // 256 slots. At least half stay free, which is what ends the loops here and in find().
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, count * 2)), 0);
    entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SetlistItem* record = songs[qsizetype(i)].get();
        // A record listed twice keeps the ranks of its first place.
        if (find(record)) continue;
        std::size_t slot = slotOf(record);
        while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
        entries_.push_back({record, record->title, record->artist, titleRanks[i], artistRanks[i]});
        // Taken after the push, so the first entry is stored as 1 and 0 still means free.
        slots_[slot] = quint32(entries_.size());
        titleCount_ = std::max(titleCount_, titleRanks[i] + 1);
        artistCount_ = std::max(artistCount_, artistRanks[i] + 1);
    }
}

std::size_t TextRanks::slotOf(const SetlistItem* record) const {
    // Records are aligned allocations: the low bits say nothing, a multiply spreads the rest.
    const auto bits = quint64(reinterpret_cast<std::uintptr_t>(record));
    return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

const TextRanks::Entry* TextRanks::find(const SetlistItem* record) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t slot = slotOf(record);; slot = (slot + 1) & (slots_.size() - 1)) {
        const quint32 at = slots_[slot];
        if (at == 0) return nullptr;
        const Entry& entry = entries_[at - 1];
        if (entry.record == record) return &entry;
    }
}

TextRanks::Entry* TextRanks::find(const SetlistItem* record) {
    return const_cast<Entry*>(std::as_const(*this).find(record));
}

std::optional<quint32> TextRanks::rank(const SetlistItem& item, bool artist) const {
    const Entry* entry = find(&item);
    if (!entry || !entry->record) return std::nullopt;
    if (artist) {
        // Only the text asked for is compared: a changed title leaves the artist's rank usable.
        if (!library_text::sameText(item.artist, entry->artist)) return std::nullopt;
        return entry->artistRank;
    }
    if (!library_text::sameText(item.title, entry->title)) return std::nullopt;
    return entry->titleRank;
}

bool TextRanks::followLanguage() const {
    return song_order::textCollator().locale().name() == language_;
}

void TextRanks::forget(const QList<SetlistItemPtr>& records) {
    for (const SetlistItemPtr& record : records) {
        // The slot stays taken, so the records placed after it are still found; the entry
        // itself no longer matches any record.
        if (Entry* entry = find(record.get())) {
            entry->record = nullptr;
            entry->title = QString();
            entry->artist = QString();
        }
    }
}
