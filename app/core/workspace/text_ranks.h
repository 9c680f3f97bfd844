#pragma once

// Where each song's title and artist stand among all of a library's, in the language's order:
// made with the library on the load's thread, so a header click orders 100,000 rows by counting
// instead of collating their texts on the window's thread. Equal texts (as the collator sees
// them) share a rank.
//
// A rank holds only while the record still has the very text it was made of: the table keeps a
// shared copy of each text, so a record given another text (edited in place, or a new record
// where a freed one was) never matches, and its row is collated instead.

#include "library/library.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class TextRanks {
public:
    // `titleRanks[i]` and `artistRanks[i]` belong to songs[i]; ranks run from 0 with no gaps.
    // `language` is the collator's locale name they follow.
    TextRanks(const QList<SetlistItemPtr>& songs, const std::vector<quint32>& titleRanks,
              const std::vector<quint32>& artistRanks, QString language);

    // The rank of the record's title (or artist), while it is the text it was ranked by.
    std::optional<quint32> rank(const SetlistItem& item, bool artist) const;
    // One more than the highest rank.
    quint32 rankCount(bool artist) const { return artist ? artistCount_ : titleCount_; }
    // Whether they follow the language the song table sorts in now.
    bool followLanguage() const;
    // These records are gone from the library (a reload replaced them): their ranks go, and with
    // them the texts kept for them.
    void forget(const QList<SetlistItemPtr>& records);

private:
    struct Entry {
        const SetlistItem* record = nullptr;
        QString title;
        QString artist;
        quint32 titleRank = 0;
        quint32 artistRank = 0;
    };
    // The entry of `record` (open addressing over `slots_`), or null.
    Entry* find(const SetlistItem* record);
    const Entry* find(const SetlistItem* record) const;
    std::size_t slotOf(const SetlistItem* record) const;

    // One flat block of positions into `entries_` (0: free, else position + 1), at most half
    // full, and one block of entries: no allocation per record.
    std::vector<quint32> slots_;
    std::vector<Entry> entries_;
    quint32 titleCount_ = 0;
    quint32 artistCount_ = 0;
    QString language_;
};
