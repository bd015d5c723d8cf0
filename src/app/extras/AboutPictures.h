#pragma once

#include <QPixmap>

namespace lorvan::app {

// The pictures of the two about boxes, drawn here rather than shipped as files.
class AboutPictures {
public:
    // 550 × 400 on white: the maker's logo and slogan, address, telephone and fax, the
    // database mark. The left part leaves room for the two links, the right for the scrolling text.
    static QPixmap maker();
    // 500 × 452: a telephone and an office card, the product's name and version, a line about it,
    // the database mark and the maker's logo. Everything outside the shape is pure black, which
    // the window cuts out; nothing inside is pure black.
    static QPixmap product();
};

} // namespace lorvan::app
