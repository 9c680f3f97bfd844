#pragma once

// Titles and artists that make a collated order hard to get right: the same words in several
// cases and with and without accents, numbers compared by value, empty artists, and many ties.

#include "library/library.h"
#include "support/test_support.h"

#include <QList>
#include <QString>
#include <QStringList>

inline QStringList messyTitles() {
    return {QStringLiteral("Song 10"),
            QStringLiteral("song 2"),
            QStringLiteral("Song 2"),
            QStringLiteral("Song 1"),
            QString::fromUtf8("\xC3\x89t\xC3\xA9"),  // Été
            QStringLiteral("ete"),
            QStringLiteral("Ete"),
            QString::fromUtf8("\xC3\xA9t\xC3\xA9"),  // été
            QStringLiteral("Zebra"),
            QStringLiteral("zebra"),
            QStringLiteral("Angie"),
            QStringLiteral("angie"),
            QString::fromUtf8("\xC3\x87"
                              "a plane"),  // Ça plane
            QStringLiteral("Ca plane"),
            QStringLiteral("Blue 1024"),
            QStringLiteral("blue 166"),
            QStringLiteral("")};
}

inline QStringList messyArtists() {
    return {QString(),
            QStringLiteral("The Band"),
            QStringLiteral("the band"),
            QString::fromUtf8("Beyonc\xC3\xA9"),
            QStringLiteral("Beyonce"),
            QStringLiteral("ABBA"),
            QStringLiteral("abba"),
            QStringLiteral("Band 9"),
            QStringLiteral("Band 10"),
            QString()};
}

// `count` songs cycling through the texts at different strides, so that equal titles meet
// different artists, tempos and energies; file names tell the records apart.
inline QList<SetlistItemPtr> messySongs(int count) {
    const QStringList titles = messyTitles();
    const QStringList artists = messyArtists();
    QList<SetlistItemPtr> songs;
    for (int i = 0; i < count; ++i) {
        SetlistItemPtr song =
            SetlistItem::song(QStringLiteral("s%1.cho").arg(i, 3, 10, QLatin1Char('0')),
                              titles[(i * 7) % titles.size()], artists[(i * 3) % artists.size()],
                              QString(), 0, (i * 5) % 4, (i * 11) % 6 * 20);
        song->key = QStringList{"Am", "am", "", "C", "c#", "Bb"}[i % 6];
        songs.append(song);
    }
    return songs;
}

// Those songs as files of `folder`; every other one is in the book "Odd".
inline void writeMessyLibrary(const TempFolder& folder, int count) {
    for (const SetlistItemPtr& song : messySongs(count)) {
        QString text = QStringLiteral("{title: %1}\n{tempo: %2}\n{energy: %3}\n")
                           .arg(song->title)
                           .arg(song->tempo)
                           .arg(song->energy);
        if (!song->artist.isEmpty()) text += QStringLiteral("{artist: %1}\n").arg(song->artist);
        if (!song->key.isEmpty()) text += QStringLiteral("{key: %1}\n").arg(song->key);
        if (song->fileName.mid(1, 3).toInt() % 2) text += QStringLiteral("{book: Odd}\n");
        folder.write(song->fileName, text.toUtf8());
    }
}
