/*
 * Turns a song's one-letter code into a row colour, and a style sheet's "$name" marks into hex
 * colours. The two paths share only the constants of the header; the lookup table serves the sheet
 * path alone and is built on first use.
 */
#include "style/palette.h"

#include <QHash>
#include <QRegularExpression>

namespace palette {

namespace {

const QHash<QString, QColor>& sheetColors() {
    // A name has to be listed here before sheet() can replace it; a constant in the header is not
    // enough.
    static const QHash<QString, QColor> colors{
        {QStringLiteral("white"), kWhite},           {QStringLiteral("black"), kBlack},
        {QStringLiteral("grey100"), kGrey100},       {QStringLiteral("grey200"), kGrey200},
        {QStringLiteral("grey300"), kGrey300},       {QStringLiteral("grey400"), kGrey400},
        {QStringLiteral("grey500"), kGrey500},       {QStringLiteral("grey600"), kGrey600},
        {QStringLiteral("grey700"), kGrey700},       {QStringLiteral("grey800"), kGrey800},
        {QStringLiteral("grey900"), kGrey900},       {QStringLiteral("blue50"), kBlue50},
        {QStringLiteral("blue200"), kBlue200},       {QStringLiteral("blue500"), kBlue500},
        {QStringLiteral("blue700"), kBlue700},       {QStringLiteral("blue800"), kBlue800},
        {QStringLiteral("blue900"), kBlue900},       {QStringLiteral("topBar"), kTopBar},
        {QStringLiteral("topBarEdge"), kTopBarEdge}, {QStringLiteral("notice"), kNotice},
        {QStringLiteral("drawerEdge"), kDrawerEdge},
    };
    return colors;
}

}  // namespace

QColor codeColor(const QString& code) {
    // Asked for on every painted cell and bar, so it lowercases the one character, not a copy.
    if (code.size() != 1) return kWhite;
    // The length check above guarantees that at(0) exists; an empty code is already answered with
    // white.
    switch (code.at(0).toLower().unicode()) {
        case 'r':
            return kRed100;
        case 'g':
            return kGreen100;
        case 'b':
            return kBlue100;
        case 'y':
            return kYellow100;
        case 'c':
            return kCyan100;
        case 'p':
            return kPurple100;
        default:
            return kWhite;
    }
}

QString sheet(const QString& text) {
    // The match is greedy: "$blue500" is read whole, not as blue50 with a 0 after it.
    static const QRegularExpression name(QStringLiteral("\\$([A-Za-z0-9]+)"));
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : name.globalMatch(text)) {
        const auto color = sheetColors().constFind(m.captured(1));
        Q_ASSERT_X(color != sheetColors().cend(), "palette::sheet", "no colour of that name");
        // Where assertions are compiled out, an unknown name stays in the text as written, because
        // done does not move past it.
        if (color == sheetColors().cend()) continue;
        // In "color: $white;" the match spans 7 to 13: "color: " is copied, "#FFFFFF" added, and
        // ";" follows after the loop.
        out += QStringView(text).sliced(done, m.capturedStart() - done);
        out += color->name(QColor::HexRgb).toUpper();
        done = m.capturedEnd();
    }
    out += QStringView(text).sliced(done);
    return out;
}

}  // namespace palette
