/*
 * Paints the two about-box pictures in code with QPainter. Both use the same two helpers, one for
 * the stroked logo and one for the disc-and-caption mark. Each helper saves and restores the
 * painter state, so the caller's pen, brush and font survive. maker fills white and lays out a
 * gradient band, text blocks and an empty rounded frame. product fills black, draws an unsmoothed
 * card shape, then turns smoothing on for everything inside it.
 */
#include "app/extras/AboutPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lorvan::app {

namespace {

const QColor kInk(0x12, 0x2a, 0x40); // dark blue instead of black: black is the cut-out colour
const QColor kCyan(0x35, 0xb3, 0xcf);
const QColor kDeepCyan(0x0b, 0x55, 0x66);

// For maker's box (20, 18, 80, 74) the pen is 74/7 ≈ 10.6 wide. The strokes run from (28, 25.4)
// down to (60, 84.6) and back up to (92, 25.4), joined by their round caps, and the second stroke
// is recoloured.
void drawMakerLogo(QPainter &p, const QRectF &box)
{
    // Two interlocking arcs forming a "V".
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kCyan, box.height() / 7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QPointF top1(box.left() + box.width() * 0.1, box.top() + box.height() * 0.1);
    const QPointF bottom(box.center().x(), box.bottom() - box.height() * 0.1);
    const QPointF top2(box.right() - box.width() * 0.1, box.top() + box.height() * 0.1);
    p.drawLine(top1, bottom);
    pen.setColor(kDeepCyan);
    p.setPen(pen);
    p.drawLine(bottom, top2);
    p.restore();
}

void drawDatabaseMark(QPainter &p, const QRectF &box, const QColor &text)
{
    // A stack of three discs with a flame-orange top: "runs on Firebird".
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // With maker's box (20, 335, 230, 40), h is 10 and each disc is 32 × 13 at y 355, 345 and 335.
    // The caption is 12 px, in a rect starting at x 60 that is 190 wide.
    const qreal h = box.height() / 4;
    // Drawn bottom first, so the top disc, the only one filled differently, overlaps the other
    // two.
    for (int i = 2; i >= 0; --i) {
        const QRectF disc(box.left(), box.top() + i * h, box.height() * 0.8, h * 1.3);
        p.setPen(QPen(kDeepCyan, 1));
        p.setBrush(i == 0 ? QColor(0xf0, 0x8a, 0x24) : QColor(0xc8, 0xe8, 0xf0));
        p.drawEllipse(disc);
    }
    p.setPen(text);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(h * 1.2));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(box.left() + box.height(), box.top(), box.width() - box.height(), box.height()),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Firebird ile çalışır"));
    p.restore();
}

} // namespace

QPixmap AboutPictures::maker()
{
    QPixmap pm(550, 400);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The gradient runs horizontally across the band's full 550 px width.
    QLinearGradient band(0, 0, 550, 0);
    band.setColorAt(0, kDeepCyan);
    band.setColorAt(1, kCyan);
    p.fillRect(QRectF(0, 0, 550, 110), band);
    drawMakerLogo(p, QRectF(20, 18, 80, 74));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(115, 14, 420, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velmor Yazılım"));
    QFont slogan(QStringLiteral("DejaVu Sans"));
    slogan.setPixelSize(16);
    slogan.setItalic(true);
    p.setFont(slogan);
    p.drawText(QRectF(117, 62, 420, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("İşinizi kolaylaştıran yazılımlar"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(kInk);
    p.drawText(QRectF(20, 240, 250, 80), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Velmor Yazılım\nÖrnek Mah. Deneme Sok. No: 1\nAnkara\nTel: (000) 000 00 00\n"
                              "Faks: (000) 000 00 01"));
    drawDatabaseMark(p, QRectF(20, 335, 230, 40), kInk);

    // The frame of the scrolling text.
    p.setPen(QPen(kCyan, 1));
    p.setBrush(Qt::NoBrush);
    // Half-pixel coordinates put the 1 px antialiased border on pixel centres, so it stays one
    // crisp pixel wide.
    p.drawRoundedRect(QRectF(276.5, 140.5, 239, 208), 4, 4);
    return pm;
}

QPixmap AboutPictures::product()
{
    QPixmap pm(500, 452);
    // Black is the background the window cuts away, so it must appear only outside the shape.
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The shape: a card with rounded corners and a tab on top, drawn without smoothing so that its
    // edge has no almost-black pixels.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(10, 40, 480, 402), 28, 28);
    shape.addRoundedRect(QRectF(40, 8, 170, 60), 18, 18);
    // WindingFill and simplified() merge the card and the overlapping tab into one outline, so
    // their overlap is filled once with no seam.
    shape.setFillRule(Qt::WindingFill);
    QLinearGradient fill(0, 0, 0, 452);
    fill.setColorAt(0, QColor(0xf4, 0xfd, 0xff));
    fill.setColorAt(1, QColor(0x9f, 0xdc, 0xea));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape.simplified());

    // Smoothing is turned on only now. Everything drawn later lies inside the shape, so blended
    // edge pixels mix with the light fill, not with black.
    p.setRenderHint(QPainter::Antialiasing);
    // A desk telephone.
    p.setPen(QPen(kDeepCyan, 3));
    p.setBrush(kCyan);
    p.drawRoundedRect(QRectF(50, 120, 150, 90), 16, 16);
    p.setBrush(QColor(0xe8, 0xf8, 0xfb));
    p.drawRoundedRect(QRectF(40, 95, 170, 34), 14, 14);
    p.setBrush(kDeepCyan);
    // A keypad of 3 × 3 dots at x 95, 125 and 155 and y 148, 168 and 188.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawEllipse(QPointF(95 + c * 30, 148 + r * 20), 5, 5);
    // An address card beside it.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(240, 105, 210, 120), 8, 8);
    p.setPen(QPen(kCyan, 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(260, 135 + i * 22), QPointF(430 - i * 25, 135 + i * 22));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(54);
    name.setBold(true);
    p.setFont(name);
    // kInk rather than black keeps the large text from being cut out.
    p.setPen(kInk);
    p.drawText(QRectF(30, 240, 440, 66), Qt::AlignCenter, QStringLiteral("Lorvan 2.0"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(14);
    p.setFont(line);
    p.drawText(QRectF(40, 305, 420, 44), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Kişi ve firma kartları, gruplar, notlar, ajanda ve etiket basımı tek programda."));
    drawDatabaseMark(p, QRectF(40, 392, 200, 34), kInk);
    drawMakerLogo(p, QRectF(60, 16, 40, 44));
    QFont maker(QStringLiteral("DejaVu Sans"));
    maker.setPixelSize(16);
    maker.setBold(true);
    p.setFont(maker);
    p.setPen(kDeepCyan);
    p.drawText(QRectF(104, 16, 100, 44), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Velmor"));
    return pm;
}

} // namespace lorvan::app
