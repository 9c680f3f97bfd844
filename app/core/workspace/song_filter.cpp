#include "workspace/song_filter.h"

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

bool SongFilter::matches(const SetlistItemPtr& item) {
    if (words_.isEmpty()) return true;
    const QString& text = foldedText(item);
    for (const QString& word : std::as_const(words_)) {
        if (!text.contains(word)) return false;
    }
    return true;
}

void SongFilter::forgetRecordsBeyond(qsizetype count) {
    if (folded_.size() > 2 * count + 1000) folded_.clear();
}

const QString& SongFilter::foldedText(const SetlistItemPtr& item) {
    Folded& entry = folded_[item.get()];
    // Records may be edited in place; an edit gives a field another string.
    if (entry.record && entry.title.constData() == item->title.constData() &&
        entry.artist.constData() == item->artist.constData() &&
        entry.fileName.constData() == item->fileName.constData()) {
        return entry.text;
    }
    entry.record = item;
    entry.title = item->title;
    entry.artist = item->artist;
    entry.fileName = item->fileName;
    // The line breaks keep a word from matching across two fields; the extension is the same
    // for most songs and would match them all.
    entry.text = fold(item->title) + QLatin1Char('\n') + fold(item->artist) + QLatin1Char('\n') +
                 fold(library_text::withoutExtension(item->fileName));
    return entry.text;
}
