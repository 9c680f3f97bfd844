#pragma once

// Finding an entry of a long list by a text it holds (a file name), for lists of a whole
// library. The table holds only positions into the caller's list, four bytes a slot, in one
// block: a QHash of 100,000 names is thousands of small blocks, which a load builds again
// beside the ones it replaces and which then keep the freed memory from going back to the
// system; this is one block, given back whole when freed.

#include <QHashFunctions>
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <type_traits>
#include <vector>

class PositionTable {
public:
    // Room for `count` positions without growing; before the first add.
    void reserve(qsizetype count) {
        Q_ASSERT(count_ == 0);
        if (slotsFor(count) > qsizetype(slots_.size())) rehash(slotsFor(count), nullptr);
    }

    qsizetype size() const { return count_; }

    // The position held under the key `keyOf(position)`, which becomes `position` when none is:
    // of equal keys the first added is kept. `keyOf(p)` gives the key of any position added.
    template <typename KeyOf>
    qsizetype add(qsizetype position, const KeyOf& keyOf) {
        if (slotsFor(count_ + 1) > qsizetype(slots_.size())) {
            rehash(slotsFor(count_ + 1), [&keyOf](qsizetype p) { return hashOf(keyOf(p)); });
        }
        const QStringView key = keyOf(position);
        std::size_t slot = firstSlot(hashOf(key));
        for (;; slot = (slot + 1) & mask()) {
            const std::int32_t held = slots_[slot];
            if (held == kEmpty) break;
            if (keyOf(held) == key) return held;
        }
        slots_[slot] = std::int32_t(position);
        ++count_;
        return position;
    }

    // The position whose key is `key`, or -1.
    template <typename KeyOf>
    qsizetype find(QStringView key, const KeyOf& keyOf) const {
        if (count_ == 0) return -1;
        for (std::size_t slot = firstSlot(hashOf(key));; slot = (slot + 1) & mask()) {
            const std::int32_t held = slots_[slot];
            if (held == kEmpty) return -1;
            if (keyOf(held) == key) return held;
        }
    }

private:
    static constexpr std::int32_t kEmpty = -1;

    static std::size_t hashOf(QStringView key) { return qHash(key, QHashSeed::globalSeed()); }
    // At most half the slots in use, so a look-up ends after a step or two.
    static qsizetype slotsFor(qsizetype count) {
        qsizetype capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        return capacity;
    }
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t firstSlot(std::size_t hash) const { return hash & mask(); }

    // Spreads the positions held over `capacity` slots; `hashAt(p)` gives the hash of position p.
    template <typename HashAt>
    void rehash(qsizetype capacity, const HashAt& hashAt) {
        std::vector<std::int32_t> old(std::size_t(capacity), kEmpty);
        old.swap(slots_);
        if constexpr (!std::is_null_pointer_v<HashAt>) {
            for (const std::int32_t held : old) {
                if (held == kEmpty) continue;
                std::size_t slot = firstSlot(hashAt(held));
                while (slots_[slot] != kEmpty) slot = (slot + 1) & mask();
                slots_[slot] = held;
            }
        }
    }

    std::vector<std::int32_t> slots_;
    qsizetype count_ = 0;
};
