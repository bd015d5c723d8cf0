#pragma once

#include "core/report/ReportObject.h"

namespace lorvan::report {

// A text box. Its text may hold expressions in square brackets ([ADI_SOYADI], [Kartlar."GRUP"], [Page#] ...).
class TextObject : public ReportObject {
public:
    enum class HAlign { Left, Center, Right, Justify };
    enum class VAlign { Top, Center, Bottom };
    // What happens to a text that does not fit its box. None draws it as it always was drawn; the
    // others are settled when the page is prepared, so that preview, paper and PDF show the same
    // lines: Wrap breaks it into further lines, Shrink lowers the font down to a minimum, Ellipsis
    // cuts it at a word boundary and ends it with "…". Whatever still does not fit is cut and marked.
    enum class Fit { None, Wrap, Shrink, Ellipsis };

    static constexpr const char *kDefaultFont = "Arial";
    static constexpr double kDefaultFontSize = 10.0;

    Kind kind() const override { return Kind::Text; }
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<TextObject>(*this); }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family) { m_fontFamily = family; }
    double fontSize() const { return m_fontSize; } // points
    void setFontSize(double points) { m_fontSize = points; }
    bool bold() const { return m_bold; }
    void setBold(bool on) { m_bold = on; }
    bool italic() const { return m_italic; }
    void setItalic(bool on) { m_italic = on; }
    bool underline() const { return m_underline; }
    void setUnderline(bool on) { m_underline = on; }

    HAlign hAlign() const { return m_hAlign; }
    void setHAlign(HAlign align) { m_hAlign = align; }
    VAlign vAlign() const { return m_vAlign; }
    void setVAlign(VAlign align) { m_vAlign = align; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }

    Fit fit() const { return m_fit; }
    void setFit(Fit fit) { m_fit = fit; }
    double minimumFontSize() const { return m_minimumFontSize; } // points, for Fit::Shrink
    void setMinimumFontSize(double points) { m_minimumFontSize = points; }
    // Lines empty after expansion are left out, and so is a line equal to the one above it: an
    // address made of fields, some of them empty or repeating the firm's name.
    bool dropsEmptyAndRepeatedLines() const { return m_dropLines; }
    void setDropsEmptyAndRepeatedLines(bool on) { m_dropLines = on; }

private:
    QString m_text;
    QString m_fontFamily = QString::fromLatin1(kDefaultFont);
    double m_fontSize = kDefaultFontSize;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    HAlign m_hAlign = HAlign::Left;
    VAlign m_vAlign = VAlign::Top;
    bool m_wordWrap = false;
    QColor m_textColor = Qt::black;
    Fit m_fit = Fit::None;
    double m_minimumFontSize = 6.0;
    bool m_dropLines = false;
};

} // namespace lorvan::report
