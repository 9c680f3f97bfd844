/*
 * Finds out which fonts are available and builds the screens' fonts and icons from them.
 * loadFonts() fills one shared state, which the font functions and the icon engine read later, so
 * it has to run before either is used. Until then fonts keep the application's family and icons
 * paint nothing. An icon keeps only its description; its glyph is looked up and drawn when a
 * pixmap or a paint is asked for, and pixmaps are kept in Qt's cache.
 */
#include "style/style.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextLayout>

namespace style {

namespace {

// Families as the font files name them.
const QString kTitleFamily = QStringLiteral("Roboto");
const QString kBodyFamily = QStringLiteral("Roboto Condensed");
const QString kIconFamily = QStringLiteral("Material Icons");

// What loadFonts() found, plus the icon texts looked up since. With every flag still false, the
// code behaves as if none of the fonts were installed.
struct FontState {
    bool loaded = false;
    bool hasTitle = false;
    bool hasBody = false;
    bool hasIcons = false;
    // Ligature name -> the text to draw. Either the name itself (the font shapes it into one
    // glyph) or the icon's code point.
    QHash<QString, QString> iconTexts;
    // Decides which kind of text iconText() stores. Stored entries are not revisited, so this must
    // be settled before the first icon is painted.
    bool ligaturesWork = false;
};

FontState& state() {
    static FontState s;
    return s;
}

// Code points of the icons Corvelle draws, used only where the font's ligatures do not shape
// (an old shaping engine); any other name then draws as a blank.
const QHash<QString, char16_t>& knownCodePoints() {
    static const QHash<QString, char16_t> table{
        {QStringLiteral("inventory"), 0xe179},
        {QStringLiteral("menu_book"), 0xea19},
        {QStringLiteral("list"), 0xe896},
        {QStringLiteral("delete"), 0xe872},
        {QStringLiteral("folder_open"), 0xe2c8},
        {QStringLiteral("save"), 0xe161},
        {QStringLiteral("save_as"), 0xeb60},
        {QStringLiteral("print"), 0xe8ad},
        {QStringLiteral("content_copy"), 0xe14d},
        {QStringLiteral("edit"), 0xe3c9},
        {QStringLiteral("note_add"), 0xe89c},
        {QStringLiteral("menu"), 0xe5d2},
        {QStringLiteral("settings"), 0xe8b8},
        {QStringLiteral("palette"), 0xe40a},
        {QStringLiteral("sync"), 0xe627},
        {QStringLiteral("archive"), 0xe149},
        {QStringLiteral("schedule"), 0xe8b5},
        {QStringLiteral("coffee"), 0xefef},
        {QStringLiteral("arrow_back"), 0xe5c4},
        {QStringLiteral("format_list_numbered"), 0xe242},
        {QStringLiteral("info"), 0xe88e},
        {QStringLiteral("error"), 0xe000},
        {QStringLiteral("undo"), 0xe166},
        {QStringLiteral("redo"), 0xe15a},
        {QStringLiteral("bar_chart"), 0xe26b},
        {QStringLiteral("library_music"), 0xe030},
        {QStringLiteral("hourglass_empty"), 0xe88b},
        {QStringLiteral("fullscreen"), 0xe5d0},
    };
    return table;
}

// Shapes the text as a single line and adds up the glyphs of all its runs. "inventory" gives 9
// when each letter is drawn by itself and 1 when the ligature applies.
int glyphCount(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int count = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) count += run.glyphIndexes().size();
    return count;
}

QFont iconFont(int pixelSize) {
    QFont font(kIconFamily);
    // Qt rejects pixel sizes of zero or less, and an empty rectangle would ask for one.
    font.setPixelSize(qMax(1, pixelSize));
    // Without this, Qt could fill characters the icon font lacks from another family, and stray
    // letters would appear in place of an icon.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Gives the text to draw for an icon name and remembers it. An unknown name is stored as an empty
// text too, so it is looked up once and paint() then leaves the icon blank.
QString iconText(const QString& name) {
    FontState& s = state();
    auto it = s.iconTexts.constFind(name);
    if (it != s.iconTexts.constEnd()) return *it;
    QString text;
    if (s.ligaturesWork) {
        text = name;
    } else if (const auto code = knownCodePoints().constFind(name);
               code != knownCodePoints().cend()) {
        text = QString(QChar(*code));
    }
    s.iconTexts.insert(name, text);
    return text;
}

// Draws one glyph of the icon font, filled or outlined, scaled to whatever size the icon is asked
// for, so icons stay sharp on high-density screens and in every widget size.
class MaterialIconEngine : public QIconEngine {
public:
    // No font is touched here, so an icon may be created before loadFonts() as long as it is not
    // drawn until afterwards.
    MaterialIconEngine(QString name, QColor color, bool outlined)
        : name_(std::move(name)), color_(color), outlined_(outlined) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        if (!state().hasIcons) return;
        const QString text = iconText(name_);
        if (text.isEmpty()) return;
        QColor color = color_;
        // Scales the colour's own alpha instead of replacing it: an opaque colour ends at 0.38, a
        // half transparent one at 0.19.
        if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.38);
        if (mode == QIcon::Selected) color = Qt::white;
        // The shorter side sets the size, so the glyph fits: a 24 by 16 rectangle gets a 16 pixel
        // glyph.
        const int size = qMin(rect.width(), rect.height());
        painter->save();
        if (outlined_) {
            QPainterPath glyph;
            glyph.addText(0, 0, iconFont(size), text);
            // The glyph's box is smaller than the em square; centring the box keeps the icon
            // where its filled form stands.
            painter->setRenderHint(QPainter::Antialiasing);
            // The path was laid out with its baseline at the origin, so it lies mostly above zero.
            // With the rectangle's centre at (12, 12) and the glyph's at (12, -12), the painter
            // moves by (0, 24).
            painter->translate(QRectF(rect).center() - glyph.boundingRect().center());
            // The stroke grows with the icon, about 1.7 pixels at size 24, and stays at 1 for
            // sizes of 14 and below.
            painter->setPen(
                QPen(color, qMax(1.0, size / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(glyph);
        } else {
            painter->setRenderHint(QPainter::TextAntialiasing);
            painter->setFont(iconFont(size));
            painter->setPen(color);
            painter->drawText(rect, Qt::AlignCenter, text);
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State iconState) override {
        return scaledPixmap(size, mode, iconState, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State iconState,
                         qreal scale) override {
        // From here on everything is in device pixels: a size of 24 by 24 with a scale of 2.0 is
        // drawn as 48 by 48.
        const QSize device = size * scale;
        // HexArgb keeps colours apart that differ only in transparency. The on/off state is left
        // out because paint() ignores it.
        const QString key = QStringLiteral("corvelle-icon/%1/%2/%3/%4x%5/%6")
                                .arg(name_, color_.name(QColor::HexArgb))
                                .arg(int(outlined_))
                                .arg(device.width())
                                .arg(device.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm)) return pm;
        pm = QPixmap(device);
        // A new pixmap's contents are undefined, and paint() covers only the glyph or nothing at
        // all.
        pm.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is changed and shared through the
            // cache.
            QPainter painter(&pm);
            paint(&painter, QRect(QPoint(0, 0), device), mode, iconState);
        }
        // Set after painting: with the ratio already in place, the painter would scale the
        // device-sized rectangle a second time.
        pm.setDevicePixelRatio(scale);
        QPixmapCache::insert(key, pm);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new MaterialIconEngine(name_, color_, outlined_); }
    QString key() const override { return QStringLiteral("corvelle-material"); }
    QString iconName() override { return name_; }

private:
    QString name_;
    QColor color_;
    bool outlined_;
};

bool familyPresent(const QStringList& families, const QString& family) {
    return families.contains(family, Qt::CaseInsensitive);
}

}  // namespace

void loadFonts() {
    FontState& s = state();
    if (s.loaded) return;
    s.loaded = true;

    // Bundled files first (added to the resources at build time where the packages were found).
    const QDir bundled(QStringLiteral(":/corvelle/fonts"));
    for (const QString& file : bundled.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(bundled.filePath(file));
    }

    // Read after the registration above, so that bundled families are in the list. Without bundled
    // files the loop does nothing and only installed fonts count.
    const QStringList families = QFontDatabase::families();
    s.hasTitle = familyPresent(families, kTitleFamily);
    s.hasBody = familyPresent(families, kBodyFamily);
    s.hasIcons = familyPresent(families, kIconFamily);

    // Probed only when the family exists; otherwise Qt would substitute another font and the count
    // would describe that one.
    if (s.hasIcons) {
        // One glyph for a multi-letter name means the shaping engine applied the ligature.
        s.ligaturesWork = glyphCount(QStringLiteral("inventory"), iconFont(24)) == 1 &&
                          glyphCount(QStringLiteral("menu_book"), iconFont(24)) == 1;
    }
}

// Starts from the application's font and changes only family and size. Startup makes bodyFont()
// the application's font, so without Roboto later titles take the body family. A size of zero or
// less keeps the current one.
QFont titleFont(int pointSize) {
    QFont font = QGuiApplication::font();
    if (state().hasTitle) font.setFamilies({kTitleFamily});
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

QFont bodyFont(int pointSize) {
    QFont font = QGuiApplication::font();
    if (state().hasBody) {
        font.setFamilies({kBodyFamily});
    } else if (state().hasTitle) {
        font.setFamilies({kTitleFamily});
    }
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

QIcon materialIcon(const QString& name, const QColor& color) {
    // QIcon takes ownership of the engine.
    return QIcon(new MaterialIconEngine(name, color, false));
}

QIcon outlinedMaterialIcon(const QString& name, const QColor& color) {
    return QIcon(new MaterialIconEngine(name, color, true));
}

QIcon sourceIcon(bool active) {
    return active ? materialIcon(QStringLiteral("archive"), kAccent)
                  : outlinedMaterialIcon(QStringLiteral("archive"), kIconGrey);
}

}  // namespace style
