/*
 * Registers the four kinds of report object and, for each, the ordered list of properties that
 * describe it. Every property is a descriptor built once in a function-local static. It holds its
 * XML attribute, value type, default, getter and setter on a ReportObject, and the settings for
 * its editor panel. Kinds share the common descriptors by pointer, so has() matches by identity.
 * The writer walks a kind's list in order to emit attributes, and all(), of() and forElement()
 * look kinds up in the single table built by makeKinds.
 */
#include "core/report/ObjectKind.h"

#include "core/report/BarcodeObject.h"
#include "core/report/LayoutFormat.h"
#include "core/report/LineObject.h"
#include "core/report/PictureObject.h"
#include "core/report/TextObject.h"

#include <QColor>

namespace lorvan::report {

namespace {

using Type = ObjectProperty::Type;
using Editor = ObjectProperty::Editor;
using Group = ObjectProperty::Group;

// Unchecked casts. Each is used only inside descriptors that are registered for the matching kind
// alone, so the object passed in is of that class.
TextObject &asText(ReportObject &o) { return static_cast<TextObject &>(o); }
const TextObject &asText(const ReportObject &o) { return static_cast<const TextObject &>(o); }
PictureObject &asPicture(ReportObject &o) { return static_cast<PictureObject &>(o); }
const PictureObject &asPicture(const ReportObject &o) { return static_cast<const PictureObject &>(o); }

// Applies one QRectF mutator to a copy of the object's geometry and stores the copy back. For a
// rectangle at left 10 and width 30, moveLeft to 20 gives left 20 with width 30, whereas setLeft
// would have shrunk it to width 20.
void setGeometry(ReportObject &o, void (QRectF::*apply)(qreal), const QVariant &v)
{
    QRectF g = o.geometry();
    (g.*apply)(v.toDouble());
    o.setGeometry(g);
}

// Panel for a geometry value in millimetres, with an upper limit of 2000 and mergeEdits set. All
// four geometry fields use this helper and so share the same undo text.
ObjectProperty::Panel millimetres(const char *label, const char *objectName, double minimum)
{
    ObjectProperty::Panel panel;
    panel.editor = Editor::Millimetres;
    panel.group = Group::Placement;
    panel.label = QString::fromUtf8(label);
    panel.objectName = QString::fromLatin1(objectName);
    panel.undoText = QStringLiteral("Konum / boyut");
    panel.mergeEdits = true;
    panel.minimum = minimum;
    panel.maximum = 2000;
    panel.suffix = QStringLiteral(" mm");
    return panel;
}

// Panel for a check box. sameRow is passed through from the caller: set for italic and underline,
// clear for bold and the other checks.
ObjectProperty::Panel check(const char *label, const char *objectName, const char *undoText, Group group, bool sameRow)
{
    ObjectProperty::Panel panel;
    panel.editor = Editor::Check;
    panel.group = group;
    panel.label = QString::fromUtf8(label);
    panel.objectName = QString::fromLatin1(objectName);
    panel.undoText = QString::fromUtf8(undoText);
    panel.sameRow = sameRow;
    return panel;
}

// ---- shared by every kind ----

const ObjectProperty &nameProperty()
{
    // Built on the first call and kept for the program's life, so every kind that lists this
    // property points at the same object.
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("name");
        p.type = Type::Text;
        p.defaultValue = QString();
        // An empty name equals the default, so unnamed objects write no name attribute.
        p.get = [](const ReportObject &o) -> QVariant { return o.name(); };
        p.set = [](ReportObject &o, const QVariant &v) { o.setName(v.toString()); };
        p.panel.editor = Editor::Line;
        p.panel.group = Group::Placement;
        p.panel.label = QStringLiteral("Ad :");
        p.panel.objectName = QStringLiteral("objectNameEdit");
        p.panel.undoText = QStringLiteral("Ad");
        p.panel.mergeEdits = true;
        return p;
    }();
    return property;
}

const ObjectProperty &leftProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("left");
        p.type = Type::Number;
        p.defaultValue = 0.0;
        // alwaysWritten makes the writer emit left even when it is 0, so an object's position is
        // always in the file.
        p.alwaysWritten = true;
        p.get = [](const ReportObject &o) -> QVariant { return o.left(); };
        // moveLeft shifts the rectangle and keeps its width, so editing left never resizes the
        // object.
        p.set = [](ReportObject &o, const QVariant &v) { setGeometry(o, &QRectF::moveLeft, v); };
        // Left and top accept negative positions down to -1000 in the panel, while width and
        // height have minimum 0.
        p.panel = millimetres("Sol :", "leftBox", -1000);
        return p;
    }();
    return property;
}

const ObjectProperty &topProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("top");
        p.type = Type::Number;
        p.defaultValue = 0.0;
        p.alwaysWritten = true;
        p.get = [](const ReportObject &o) -> QVariant { return o.top(); };
        // moveTop likewise keeps the height while changing top.
        p.set = [](ReportObject &o, const QVariant &v) { setGeometry(o, &QRectF::moveTop, v); };
        p.panel = millimetres("Üst :", "topBox", -1000);
        return p;
    }();
    return property;
}

const ObjectProperty &widthProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("width");
        p.type = Type::Number;
        p.defaultValue = 0.0;
        p.alwaysWritten = true;
        p.negativeAllowed = false;
        p.get = [](const ReportObject &o) -> QVariant { return o.width(); };
        // setWidth keeps the left edge, so a new width grows or shrinks the object on its right
        // side.
        p.set = [](ReportObject &o, const QVariant &v) { setGeometry(o, &QRectF::setWidth, v); };
        p.panel = millimetres("Genişlik :", "widthBox", 0);
        return p;
    }();
    return property;
}

const ObjectProperty &heightProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("height");
        p.type = Type::Number;
        p.defaultValue = 0.0;
        p.alwaysWritten = true;
        p.negativeAllowed = false;
        p.get = [](const ReportObject &o) -> QVariant { return o.height(); };
        // setHeight keeps the top edge, so a new height changes the bottom side.
        p.set = [](ReportObject &o, const QVariant &v) { setGeometry(o, &QRectF::setHeight, v); };
        p.panel = millimetres("Yükseklik :", "heightBox", 0);
        return p;
    }();
    return property;
}

const ObjectProperty &visibleProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("visible");
        p.type = Type::Flag;
        // Visible is the default, so the attribute appears only for hidden objects, as "false".
        p.defaultValue = true;
        p.get = [](const ReportObject &o) -> QVariant { return o.isVisible(); };
        p.set = [](ReportObject &o, const QVariant &v) { o.setVisible(v.toBool()); };
        p.panel = check("Görünür", "visibleCheck", "Görünürlük", Group::Placement, false);
        return p;
    }();
    return property;
}

const ObjectProperty &frameProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("frame");
        p.type = Type::FrameSides;
        // Stored as the int side mask; with FrameNone as default, an unframed object writes no
        // frame attribute.
        p.defaultValue = int(ReportObject::FrameNone);
        p.get = [](const ReportObject &o) -> QVariant { return o.frame(); };
        p.set = [](ReportObject &o, const QVariant &v) { o.setFrame(v.toInt()); };
        p.panel.editor = Editor::FrameSides;
        p.panel.group = Group::Frame;
        p.panel.undoText = QStringLiteral("Çerçeve");
        return p;
    }();
    return property;
}

const ObjectProperty &frameWidthProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("frameWidth");
        p.type = Type::Number;
        // Default 1.0, so only a frame width other than 1 reaches the file; the panel allows 0.1
        // to 20 in steps of 0.5.
        p.defaultValue = 1.0;
        p.negativeAllowed = false;
        p.get = [](const ReportObject &o) -> QVariant { return o.frameWidth(); };
        p.set = [](ReportObject &o, const QVariant &v) { o.setFrameWidth(v.toDouble()); };
        p.panel.editor = Editor::Number;
        p.panel.group = Group::Frame;
        p.panel.label = QStringLiteral("Kalınlık :");
        p.panel.objectName = QStringLiteral("frameWidthBox");
        p.panel.undoText = QStringLiteral("Çerçeve kalınlığı");
        p.panel.mergeEdits = true;
        p.panel.minimum = 0.1;
        p.panel.maximum = 20;
        p.panel.decimals = 1;
        p.panel.step = 0.5;
        return p;
    }();
    return property;
}

const ObjectProperty &frameColorProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("frameColor");
        p.type = Type::Color;
        // Black default compared by QColor equality, so only a non-black frame colour is written.
        p.defaultValue = QColor(Qt::black);
        p.get = [](const ReportObject &o) -> QVariant { return o.frameColor(); };
        p.set = [](ReportObject &o, const QVariant &v) { o.setFrameColor(v.value<QColor>()); };
        return p;
    }();
    return property;
}

const ObjectProperty &fillProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("fill");
        p.type = Type::Color;
        // An invalid QColor marks "no fill"; an unfilled object compares equal to it and writes no
        // fill attribute.
        p.defaultValue = QColor(), // not filled;
            p.get = [](const ReportObject &o) -> QVariant { return o.fillColor(); };
        p.set = [](ReportObject &o, const QVariant &v) { o.setFillColor(v.value<QColor>()); };
        return p;
    }();
    return property;
}

// The shared list for every kind, in this order: name, geometry, visibility, then frame and fill.
// The frame entry also carries the framed argument, which is false only for lines.
QList<ObjectKind::Entry> common(bool framed)
{
    return {{&nameProperty()},       {&leftProperty()},    {&topProperty()},           {&widthProperty()},
            {&heightProperty()},     {&visibleProperty()}, {&frameProperty(), framed}, {&frameWidthProperty()},
            {&frameColorProperty()}, {&fillProperty()}};
}

// ---- text boxes ----

const ObjectProperty &textProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        // Content type with no attribute: the writer puts the text between the element's tags
        // instead of in an attribute.
        p.type = Type::Content;
        p.defaultValue = QString();
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).text(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setText(v.toString()); };
        p.panel.editor = Editor::Expressions;
        p.panel.objectName = QStringLiteral("textEdit");
        p.panel.undoText = QStringLiteral("Metin");
        p.panel.mergeEdits = true;
        return p;
    }();
    return property;
}

const ObjectProperty &fontProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("font");
        p.type = Type::Text;
        // The default comes from TextObject, the same constant writeBand compares a band's font
        // against, so an unchanged font is left out for both.
        p.defaultValue = QString::fromLatin1(TextObject::kDefaultFont);
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).fontFamily(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setFontFamily(v.toString()); };
        p.panel.editor = Editor::Font;
        p.panel.label = QStringLiteral("Yazı tipi :");
        p.panel.objectName = QStringLiteral("fontBox");
        p.panel.undoText = QStringLiteral("Yazı tipi");
        return p;
    }();
    return property;
}

const ObjectProperty &sizeProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("size");
        p.type = Type::Number;
        // Default size from TextObject; the panel range is 1 to 200 pt.
        p.defaultValue = TextObject::kDefaultFontSize;
        p.negativeAllowed = false;
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).fontSize(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setFontSize(v.toDouble()); };
        p.panel.editor = Editor::Number;
        p.panel.label = QStringLiteral("Boyut :");
        p.panel.objectName = QStringLiteral("fontSizeBox");
        p.panel.undoText = QStringLiteral("Yazı boyutu");
        p.panel.mergeEdits = true;
        p.panel.minimum = 1;
        p.panel.maximum = 200;
        p.panel.suffix = QStringLiteral(" pt");
        return p;
    }();
    return property;
}

const ObjectProperty &boldProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("bold");
        p.type = Type::Flag;
        // Bold, italic, underline and wordWrap all default to false, so each appears in the file
        // only when switched on.
        p.defaultValue = false;
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).bold(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setBold(v.toBool()); };
        p.panel = check("Kalın", "boldCheck", "Kalın", Group::Kind, false);
        return p;
    }();
    return property;
}

const ObjectProperty &italicProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("italic");
        p.type = Type::Flag;
        p.defaultValue = false;
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).italic(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setItalic(v.toBool()); };
        p.panel = check("İtalik", "italicCheck", "İtalik", Group::Kind, true);
        return p;
    }();
    return property;
}

const ObjectProperty &underlineProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("underline");
        p.type = Type::Flag;
        p.defaultValue = false;
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).underline(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setUnderline(v.toBool()); };
        p.panel = check("Altı Çizili", "underlineCheck", "Altı çizili", Group::Kind, true);
        return p;
    }();
    return property;
}

const ObjectProperty &hAlignProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("halign");
        p.type = Type::Choice;
        p.defaultValue = int(TextObject::HAlign::Left);
        // A position in this list is the int stored for the alignment, so the order has to follow
        // HAlign's numbering. choiceTexts gives the panel labels in the same order.
        p.choices = {QLatin1StringView("left"), QLatin1StringView("center"), QLatin1StringView("right"),
                     QLatin1StringView("justify")};
        p.get = [](const ReportObject &o) -> QVariant { return int(asText(o).hAlign()); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setHAlign(TextObject::HAlign(v.toInt())); };
        p.panel.editor = Editor::Choice;
        p.panel.label = QStringLiteral("Yatay :");
        p.panel.objectName = QStringLiteral("hAlignBox");
        p.panel.undoText = QStringLiteral("Hizalama");
        p.panel.choiceTexts = {QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa"),
                               QStringLiteral("İki Yana")};
        return p;
    }();
    return property;
}

const ObjectProperty &vAlignProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("valign");
        p.type = Type::Choice;
        p.defaultValue = int(TextObject::VAlign::Top);
        // Same indexing as the horizontal list: top, center and bottom at the VAlign numbers.
        p.choices = {QLatin1StringView("top"), QLatin1StringView("center"), QLatin1StringView("bottom")};
        p.get = [](const ReportObject &o) -> QVariant { return int(asText(o).vAlign()); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setVAlign(TextObject::VAlign(v.toInt())); };
        p.panel.editor = Editor::Choice;
        p.panel.label = QStringLiteral("Dikey :");
        p.panel.objectName = QStringLiteral("vAlignBox");
        p.panel.undoText = QStringLiteral("Hizalama");
        p.panel.choiceTexts = {QStringLiteral("Üste"), QStringLiteral("Ortaya"), QStringLiteral("Alta")};
        return p;
    }();
    return property;
}

const ObjectProperty &wordWrapProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("wordWrap");
        p.type = Type::Flag;
        p.defaultValue = false;
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).wordWrap(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setWordWrap(v.toBool()); };
        p.panel = check("Satır kaydır", "wordWrapCheck", "Satır kaydırma", Group::Kind, false);
        return p;
    }();
    return property;
}

const ObjectProperty &textColorProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("color");
        p.type = Type::Color;
        // Black default, so plain black text writes no color attribute.
        p.defaultValue = QColor(Qt::black);
        p.get = [](const ReportObject &o) -> QVariant { return asText(o).textColor(); };
        p.set = [](ReportObject &o, const QVariant &v) { asText(o).setTextColor(v.value<QColor>()); };
        return p;
    }();
    return property;
}

// ---- pictures ----

const ObjectProperty &fieldProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("field");
        p.type = Type::Text;
        // Empty by default, so a picture bound to no field writes no field attribute.
        p.defaultValue = QString();
        p.get = [](const ReportObject &o) -> QVariant { return asPicture(o).field(); };
        p.set = [](ReportObject &o, const QVariant &v) { asPicture(o).setField(v.toString()); };
        p.panel.editor = Editor::Line;
        p.panel.label = QStringLiteral("Alan :");
        p.panel.objectName = QStringLiteral("pictureFieldEdit");
        p.panel.undoText = QStringLiteral("Resim alanı");
        p.panel.mergeEdits = true;
        p.panel.toolTip = QStringLiteral("Resmin okunduğu alan, ör. KART_RESMI");
        return p;
    }();
    return property;
}

const ObjectProperty &centerProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("center");
        p.type = Type::Flag;
        // Pictures default to centred and aspect-keeping, so these attributes appear only when
        // turned off.
        p.defaultValue = true;
        p.get = [](const ReportObject &o) -> QVariant { return asPicture(o).centered(); };
        p.set = [](ReportObject &o, const QVariant &v) { asPicture(o).setCentered(v.toBool()); };
        return p;
    }();
    return property;
}

const ObjectProperty &keepAspectProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("keepAspect");
        p.type = Type::Flag;
        p.defaultValue = true;
        p.get = [](const ReportObject &o) -> QVariant { return asPicture(o).keepAspect(); };
        p.set = [](ReportObject &o, const QVariant &v) { asPicture(o).setKeepAspect(v.toBool()); };
        return p;
    }();
    return property;
}

// ---- barcodes ----

BarcodeObject &asBarcode(ReportObject &o) { return static_cast<BarcodeObject &>(o); }
// Like the text and picture casts, used only by barcode descriptors.
const BarcodeObject &asBarcode(const ReportObject &o) { return static_cast<const BarcodeObject &>(o); }

const ObjectProperty &barcodeDataProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        // A second Content property: the barcode data is written as element text, as a text box's
        // text is.
        p.type = Type::Content;
        p.defaultValue = QString();
        p.get = [](const ReportObject &o) -> QVariant { return asBarcode(o).text(); };
        p.set = [](ReportObject &o, const QVariant &v) { asBarcode(o).setText(v.toString()); };
        p.panel.editor = Editor::Line;
        p.panel.label = QStringLiteral("Veri :");
        p.panel.objectName = QStringLiteral("barcodeDataEdit");
        p.panel.undoText = QStringLiteral("Barkod verisi");
        p.panel.mergeEdits = true;
        p.panel.toolTip = QStringLiteral("Sabit bir metin ya da alanlar, ör. [Kartlar.\"CEP_TEL_1\"]");
        return p;
    }();
    return property;
}

const ObjectProperty &symbologyProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("symbology");
        p.type = Type::Choice;
        // QR code is the default symbology, so barcodes of that type write no symbology attribute.
        p.defaultValue = int(barcode::Symbology::QrCode);
        // choices and choiceTexts are filled in the same loop from symbologies(), so keys and
        // titles stay parallel. The getter's int indexes choices, so it has to match the
        // symbology's position in that list.
        for (const barcode::SymbologyInfo &info : barcode::symbologies()) {
            p.choices << info.key;
            p.panel.choiceTexts << info.title;
        }
        p.get = [](const ReportObject &o) -> QVariant { return int(asBarcode(o).symbology()); };
        p.set = [](ReportObject &o, const QVariant &v) {
            asBarcode(o).setSymbology(barcode::symbologyFromNumber(v.toInt()));
        };
        p.panel.editor = Editor::Choice;
        p.panel.label = QStringLiteral("Sembol :");
        p.panel.objectName = QStringLiteral("symbologyBox");
        p.panel.undoText = QStringLiteral("Barkod türü");
        return p;
    }();
    return property;
}

const ObjectProperty &barcodeContentProperty()
{
    static const ObjectProperty property = [] {
        ObjectProperty p;
        p.attribute = QLatin1StringView("content");
        p.type = Type::Choice;
        p.defaultValue = int(BarcodeObject::Content::Text);
        p.choices = {QLatin1StringView("text"), QLatin1StringView("vcard")};
        p.get = [](const ReportObject &o) -> QVariant { return int(asBarcode(o).content()); };
        p.set = [](ReportObject &o, const QVariant &v) {
            // Only 1 selects vCard; 0 and any other number set plain text.
            asBarcode(o).setContent(v.toInt() == 1 ? BarcodeObject::Content::VCard : BarcodeObject::Content::Text);
        };
        p.panel.editor = Editor::Choice;
        p.panel.label = QStringLiteral("İçerik :");
        p.panel.objectName = QStringLiteral("barcodeContentBox");
        p.panel.undoText = QStringLiteral("Barkod içeriği");
        p.panel.choiceTexts = {QStringLiteral("Veri (metin ya da alan)"), QStringLiteral("Kart (vCard)")};
        p.panel.toolTip = QStringLiteral("Kart (vCard): telefon kamerası kodu okuyunca kişiyi rehbere ekler");
        return p;
    }();
    return property;
}

// Builds the table once for all(). The order of entries in each kind is the order its attributes
// appear in written files.
QList<ObjectKind> makeKinds()
{
    QList<ObjectKind> kinds;

    // Filled in field order: kind, XML element, display title, factory for a fresh object, and an
    // initially empty property list filled below.
    ObjectKind text{ReportObject::Kind::Text,
                    format::kText,
                    QStringLiteral("Metin"),
                    [] { return std::unique_ptr<ReportObject>(std::make_unique<TextObject>()); },
                    {}};
    // Text content goes first, then the common list, then font and layout entries. The writer
    // still places the content after all attributes.
    text.properties = QList<ObjectKind::Entry>{{&textProperty()}} + common(true);
    text.properties +=
        {{&fontProperty()},   {&sizeProperty()},   {&boldProperty()},     {&italicProperty()},   {&underlineProperty()},
         {&hAlignProperty()}, {&vAlignProperty()}, {&wordWrapProperty()}, {&textColorProperty()}};
    kinds.append(text);

    // Pictures list no Content property, so their elements are written with no text inside.
    ObjectKind picture{ReportObject::Kind::Picture, format::kPicture, QStringLiteral("Resim"),
                       [] { return std::unique_ptr<ReportObject>(std::make_unique<PictureObject>()); }, common(true)};
    picture.properties += {{&fieldProperty()}, {&centerProperty()}, {&keepAspectProperty()}};
    kinds.append(picture);

    // A rule draws with the frame pen: its frame sides stay in the file but mean nothing to it.
    kinds.append(ObjectKind{ReportObject::Kind::Line, format::kLine, QStringLiteral("Çizgi"),
                            [] { return std::unique_ptr<ReportObject>(std::make_unique<LineObject>()); },
                            common(false)});

    ObjectKind code{ReportObject::Kind::Barcode,
                    format::kBarcode,
                    QStringLiteral("Barkod"),
                    [] { return std::unique_ptr<ReportObject>(std::make_unique<BarcodeObject>()); },
                    {}};
    // Barcode data first, then the common list, then the symbology and content choices.
    code.properties = QList<ObjectKind::Entry>{{&barcodeDataProperty()}} + common(true);
    code.properties += QList<ObjectKind::Entry>{{&symbologyProperty()}, {&barcodeContentProperty()}};
    kinds.append(code);
    return kinds;
}

} // namespace

// Linear search comparing pointers, so only the registered descriptor itself matches, not another
// one with the same attribute.
bool ObjectKind::has(const ObjectProperty *property) const
{
    for (const Entry &entry : properties)
        if (entry.property == property)
            return true;
    return false;
}

// Built on the first call; C++ guarantees a function-local static is initialized once, even with
// concurrent callers.
const QList<ObjectKind> &ObjectKind::all()
{
    static const QList<ObjectKind> kinds = makeKinds();
    return kinds;
}

// The kind passed has to be one of the four in the table; Q_UNREACHABLE makes any other value
// undefined behaviour rather than a reported error.
const ObjectKind &ObjectKind::of(ReportObject::Kind kind)
{
    for (const ObjectKind &k : all())
        if (k.kind == kind)
            return k;
    Q_UNREACHABLE();
}

// Matches an XML element name against each kind's element; an unknown name gives nullptr for the
// caller to handle.
const ObjectKind *ObjectKind::forElement(QStringView element)
{
    for (const ObjectKind &k : all())
        if (element == k.element)
            return &k;
    return nullptr;
}

} // namespace lorvan::report
