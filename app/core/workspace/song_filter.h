#pragma once

// The search of the song table: which songs a typed query lets through. Every word of the query
// must be found in the song's title, artist or file name, in any order, ignoring case and
// accents.

#include "library/library.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct TableRow;

class SongFilter {
public:
    // The form both sides are compared in: case folded, accents and other marks dropped, letters
    // such as ø, ł and ß written plainly, apostrophes left out ("Don't" and "dont" meet).
    static QString fold(const QString& text);

    // Whether every song that a query of the words `after` lets through is one that `before`
    // lets through too: each word of `before` is part of a word of `after`.
    static bool narrows(const QStringList& before, const QStringList& after);

    void setQuery(const QString& query);
    const QString& query() const { return query_; }
    const QStringList& words() const { return words_; }
    // The query has at least one word; an empty or blank query lets every song through.
    bool isActive() const { return !words_.isEmpty(); }

    // The rows the query lets through, by their index in `rows`, in order. `reused` tells that
    // the answer came from the rows an earlier query of the same list let through, so no row
    // beyond those can have been newly hidden.
    struct Matches {
        QList<qsizetype> rows;
        bool reused = false;
    };
    Matches matchingRows(const QList<TableRow>& rows);

    // The list behind the rows changed (other rows, another order): the answers held for the
    // queries typed on the way are of no use to it.
    void forgetAnswers() { answers_.clear(); }

private:
    // Brings the folded texts in line with the rows; false when any row holds other texts than
    // at the last call, which makes every held answer stale.
    bool follow(const QList<TableRow>& rows);
    void refold(const QList<TableRow>& rows);
    bool matchesRow(qsizetype row) const;

    // The texts a folded text was made from. Holding them keeps their addresses from being
    // taken by other strings, so an unchanged address means an unchanged text.
    struct Source {
        QString title;
        QString artist;
        QString fileName;
        bool isOf(const SetlistItem& item) const;
    };

    // A query and the rows it let through; each held answer narrows the one before it.
    struct Answer {
        QStringList words;
        QList<qsizetype> rows;
    };

    QString query_;
    QStringList words_;
    // The folded texts of the rows one after the other, in the rows' order: a few large blocks
    // rather than one per record, since a big library's search should not leave many small
    // allocations behind.
    QString texts_;
    std::vector<qsizetype> ends_;
    std::vector<Source> sources_;
    std::vector<const SetlistItem*> records_;  // only a hint of where a row's text was before
    std::vector<Answer> answers_;
};
