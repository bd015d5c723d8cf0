#pragma once

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QSize>

namespace lorvan::tray {

// The pictures of a desktop note, drawn here: the large note sheet (152 x 151) and the small tab
// (48 x 25) on a surround of pure red, which is cut out of the window, and the two small button
// pictures. Drawn as shapes, so they stay sharp at any device pixel ratio.
class NoteSkin {
public:
    enum class Kind { Large, Small };

    static QSize size(Kind kind);
    // The picture at the ratio; its logical size is size(kind).
    static QPixmap picture(Kind kind, qreal devicePixelRatio);
    // The picture at ratio 1 as an image (pure red where the window is cut out).
    static QImage image(Kind kind);
    // What remains of the window when the red pixels are cut out.
    static QRegion region(Kind kind);
    // The region of every pixel of an image that is not pure red.
    static QRegion regionWithoutRed(const QImage &image);

    // The shrink button's dash and the close button's mark, 15 x 13.
    static QPixmap dashPicture(qreal devicePixelRatio);
    static QPixmap closePicture(qreal devicePixelRatio);
    // The restore button's glyph in the small state.
    static QPixmap restorePicture(qreal devicePixelRatio);
};

} // namespace lorvan::tray
