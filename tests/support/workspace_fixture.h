#pragma once

// A workspace over a small song library in a temporary folder, loaded the way the main window
// loads it: through Session.

#include "session/session.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Songs by file name: title, artist, duration, tempo, energy, books.
//   angie.pro  Angie  Stones  270  70  2  Rock, a
//   blue.cho   Blue   -       200   0  0  B
//   creep.txt  Creep  Radio   180  92  4  Rock
//   dust.cho   Dust   -         0   0  0  -
// Stored setlists: "x" (songs, dividers, an instruction, Angie twice) and "Gig".
inline void writeLibrary(const TempFolder& folder) {
    folder.write(QStringLiteral("angie.pro"),
                 "{title: Angie}\n{artist: Stones}\n{duration: 4:30}\n{tempo: 70}\n"
                 "{energy: 2}\n{book: Rock}\n{book: a}\n[Am]Angie\n");
    folder.write(QStringLiteral("blue.cho"), "{title: Blue}\n{duration: 200}\n{book: B}\n");
    folder.write(QStringLiteral("creep.txt"),
                 "{title: Creep}\n{artist: Radio}\n{duration: 3:00}\n{tempo: 92}\n"
                 "{energy: 4}\n{book: Rock}\n");
    folder.write(QStringLiteral("dust.cho"), "{title: Dust}\n");
    folder.write(QStringLiteral("Setlists/x.txt"),
                 "angie\n--- Set 1 ---\n/lights down\nblue\n- Tune -\nangie\n--- Encore ---\n"
                 "creep\n");
    folder.write(QStringLiteral("Setlists/Gig.txt"), "dust\n");
}

struct WorkspaceFixture {
    FakePlatform platform;
    Session data{platform.services()};
    Workspace manager{data, platform.urlLauncher};
    TempFolder folder;

    // Writes the standard library and loads it as the current source.
    void loadLibrary() {
        writeLibrary(folder);
        reload();
    }

    void reload() {
        data.settings.sources = {SourceEntry{QStringLiteral("Test"), folder.path()}};
        data.loadSource(QStringLiteral("Test"));
    }
};

// Fresh rows for the records, as the workspace makes them.
inline QList<TableRow> rowsFor(const QList<SetlistItemPtr>& items) {
    QList<TableRow> rows;
    for (const SetlistItemPtr& item : items) rows.append(TableRow(item));
    return rows;
}

inline QStringList fileNames(const QList<TableRow>& rows) {
    QStringList names;
    for (const TableRow& row : rows) names << row.item->fileName;
    return names;
}
