#include "workspace/song_filter.h"

#include "workspace/workspace.h"

#include <QHash>

#include <algorithm>

namespace {

// Letters that keep no accent to drop in their decomposed form but are read as plain letters.
QStringView plainLetters(char16_t c) {
    switch (c) {
        case u'ø':
            return u"o";
        case u'đ':
        case u'ð':
            return u"d";
        case u'ł':
            return u"l";
        case u'ß':
            return u"ss";
        case u'æ':
            return u"ae";
        case u'œ':
            return u"oe";
        case u'þ':
            return u"th";
        case u'ı':
            return u"i";
        default:
            return {};
    }
}

bool isApostrophe(char16_t c) {
    return c == u'\'' || c == u'\u2019' || c == u'\u02BC' || c == u'`' || c == u'\u00B4';
}

// Answers held for one list; more than a query is ever typed long, so that a burst of typing
// cannot pile up indexes of a big library.
constexpr std::size_t kMaxAnswers = 32;

QString foldedText(const SetlistItem& item) {
    // The line breaks keep a word from matching across two fields; the extension is the same
    // for most songs and would match them all.
    return SongFilter::fold(item.title) + QLatin1Char('\n') + SongFilter::fold(item.artist) +
           QLatin1Char('\n') + SongFilter::fold(library_text::withoutExtension(item.fileName));
}

}  // namespace

QString SongFilter::fold(const QString& text) {
    // Compatibility decomposition also splits ligatures and full-width forms.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        switch (c.category()) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
                continue;
            default:
                break;
        }
        if (isApostrophe(c.unicode())) continue;
        const QChar lower = c.toCaseFolded();
        const QStringView plain = plainLetters(lower.unicode());
        if (plain.isEmpty()) {
            folded += lower;
        } else {
            folded += plain;
        }
    }
    return folded;
}

void SongFilter::setQuery(const QString& query) {
    query_ = query;
    words_ = fold(query).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool SongFilter::narrows(const QStringList& before, const QStringList& after) {
    return std::all_of(before.cbegin(), before.cend(), [&after](const QString& word) {
        return std::any_of(after.cbegin(), after.cend(),
                           [&word](const QString& longer) { return longer.contains(word); });
    });
}

SongFilter::Matches SongFilter::matchingRows(const QList<TableRow>& rows) {
    if (!follow(rows)) answers_.clear();
    // Letters taken back or another query typed: the answers this query does not narrow say
    // nothing of it.
    while (!answers_.empty() && !narrows(answers_.back().words, words_)) answers_.pop_back();
    Matches matches;
    if (answers_.empty()) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (matchesRow(i)) matches.rows.append(i);
        }
    } else if (answers_.back().words == words_) {
        matches.rows = answers_.back().rows;
        matches.reused = true;
        return matches;
    } else {
        // Every row this query lets through is among the ones of the query it narrows.
        const QList<qsizetype>& before = answers_.back().rows;
        matches.rows.reserve(before.size());
        for (const qsizetype i : before) {
            if (matchesRow(i)) matches.rows.append(i);
        }
        matches.reused = true;
    }
    if (answers_.size() == kMaxAnswers) answers_.erase(answers_.begin());
    answers_.push_back({words_, matches.rows});
    return matches;
}

bool SongFilter::Source::isOf(const SetlistItem& item) const {
    return library_text::sameText(item.title, title) &&
           library_text::sameText(item.artist, artist) &&
           library_text::sameText(item.fileName, fileName);
}

bool SongFilter::follow(const QList<TableRow>& rows) {
    // Records may be edited in place; an edit gives a field another string.
    if (qsizetype(sources_.size()) == rows.size()) {
        qsizetype i = 0;
        while (i < rows.size() && sources_[std::size_t(i)].isOf(*rows[i].item)) ++i;
        if (i == rows.size()) return true;
    }
    refold(rows);
    return false;
}

void SongFilter::refold(const QList<TableRow>& rows) {
    // Where each record's text was, looked up only once a row is found away from its old place
    // (another order, another list): most rows of a reload keep theirs.
    QHash<const SetlistItem*, qsizetype> before;
    const auto placeBefore = [&](const SetlistItem* item, qsizetype row) -> qsizetype {
        if (row < qsizetype(records_.size()) && records_[std::size_t(row)] == item) return row;
        if (before.isEmpty() && !records_.empty()) {
            before.reserve(qsizetype(records_.size()));
            for (qsizetype i = qsizetype(records_.size()) - 1; i >= 0; --i) {
                before.insert(records_[std::size_t(i)], i);
            }
        }
        return before.value(item, -1);
    };
    QString texts;
    texts.reserve(std::max(texts_.size(), rows.size() * 32));
    std::vector<qsizetype> ends;
    std::vector<Source> sources;
    std::vector<const SetlistItem*> records;
    ends.reserve(std::size_t(rows.size()));
    sources.reserve(std::size_t(rows.size()));
    records.reserve(std::size_t(rows.size()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const SetlistItem& item = *rows[row].item;
        const qsizetype at = placeBefore(&item, row);
        if (at >= 0 && sources_[std::size_t(at)].isOf(item)) {
            const qsizetype start = at == 0 ? 0 : ends_[std::size_t(at - 1)];
            texts += QStringView(texts_).sliced(start, ends_[std::size_t(at)] - start);
            sources.push_back(sources_[std::size_t(at)]);
        } else {
            texts += foldedText(item);
            sources.push_back({item.title, item.artist, item.fileName});
        }
        ends.push_back(texts.size());
        records.push_back(&item);
    }
    texts.squeeze();
    texts_ = std::move(texts);
    ends_ = std::move(ends);
    sources_ = std::move(sources);
    records_ = std::move(records);
}

bool SongFilter::matchesRow(qsizetype row) const {
    const qsizetype start = row == 0 ? 0 : ends_[std::size_t(row - 1)];
    const QStringView text = QStringView(texts_).sliced(start, ends_[std::size_t(row)] - start);
    for (const QString& word : std::as_const(words_)) {
        if (!text.contains(word)) return false;
    }
    return true;
}
