#pragma once

// The search of the song table: which songs a typed query lets through. Every word of the query
// must be found in the song's title, artist or file name, in any order, ignoring case and
// accents.

#include "library/library.h"

#include <QHash>
#include <QString>
#include <QStringList>

class SongFilter {
public:
    // The form both sides are compared in: case folded, accents and other marks dropped, letters
    // such as ø, ł and ß written plainly, apostrophes left out ("Don't" and "dont" meet).
    static QString fold(const QString& text);

    void setQuery(const QString& query);
    const QString& query() const { return query_; }
    // The query has at least one word; an empty or blank query lets every song through.
    bool isActive() const { return !words_.isEmpty(); }

    bool matches(const SetlistItemPtr& item);

    // Drops the folded texts kept for records; called when a list is filled anew, so texts of
    // records that are gone do not pile up across reloads.
    void forgetRecordsBeyond(qsizetype count);

private:
    // The folded texts of a record, kept while its texts stay the same strings.
    struct Folded {
        SetlistItemPtr record;  // keeps the address from being reused while the entry lives
        QString title;
        QString artist;
        QString fileName;
        QString text;
    };
    const QString& foldedText(const SetlistItemPtr& item);

    QString query_;
    QStringList words_;
    QHash<const SetlistItem*, Folded> folded_;
};
