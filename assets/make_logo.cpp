// Draws the Corvelle mark: a white "C" arc around an eighth note on a blue tile.
// Build and run by hand when the mark changes:
//   g++ -std=c++20 -fPIC make_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_logo
//   QT_QPA_PLATFORM=offscreen ./make_logo pictures/brantor_256.png

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logo.png");
    const int size = 256;

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Tile
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0.0, QColor(0x42, 0xA5, 0xF5));
    fill.setColorAt(1.0, QColor(0x15, 0x65, 0xC0));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, size - 16, size - 16), 52, 52);
    p.fillPath(tile, fill);

    // The "C": an open ring, its gap facing right.
    const QColor white(0xFF, 0xFF, 0xFF);
    QPen ring(white, 24, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    const QRectF ringBox(50, 50, 156, 156);
    p.drawArc(ringBox, 48 * 16, 264 * 16);

    // Eighth note inside the ring.
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.save();
    p.translate(118, 160);
    p.rotate(-22);
    p.drawEllipse(QRectF(-21, -14, 42, 28));
    p.restore();
    const double stemX = 134;
    p.drawRect(QRectF(stemX, 84, 9, 76));
    QPainterPath flag;
    flag.moveTo(stemX + 9, 84);
    flag.cubicTo(stemX + 14, 104, stemX + 44, 108, stemX + 36, 140);
    flag.cubicTo(stemX + 34, 120, stemX + 22, 114, stemX + 9, 112);
    flag.closeSubpath();
    p.drawPath(flag);

    p.end();
    return image.save(out) ? 0 : 1;
}
