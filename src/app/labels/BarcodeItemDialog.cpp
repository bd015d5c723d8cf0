/*
 * Asks for a barcode item's symbology, content kind and text in a modal form. A responder set
 * through setResponder answers instead, and then no window opens. The form starts from
 * request.current and enables the field box only for card-field content and the text box only for
 * fixed text. On "Tamam" it builds a Choice from the boxes; cancelling returns nothing.
 */
#include "app/labels/BarcodeItemDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lorvan::app {

namespace {

// One responder for the whole program, held in a function-local static. It is empty until
// setResponder, and clearResponder empties it again.
BarcodeItemDialog::Responder &responder()
{
    static BarcodeItemDialog::Responder r;
    return r;
}

} // namespace

std::optional<BarcodeItemDialog::Choice> BarcodeItemDialog::ask(const Request &request, QWidget *parent)
{
    if (responder())
        return responder()(request);

    QDialog box(parent);
    box.setObjectName(QStringLiteral("BarcodeItemDialog"));
    box.setWindowTitle(request.title);
    auto *form = new QFormLayout(&box);
    auto *symbology = new QComboBox(&box);
    symbology->setObjectName(QStringLiteral("BarkodTuruBox"));
    for (const barcode::SymbologyInfo &info : barcode::symbologies())
        symbology->addItem(info.title, static_cast<int>(info.symbology));
    // If the current symbology is not listed, findData gives -1 and the box shows no selection.
    symbology->setCurrentIndex(symbology->findData(static_cast<int>(request.current.symbology)));
    auto *content = new QComboBox(&box);
    content->setObjectName(QStringLiteral("BarkodIcerikBox"));
    content->addItems({QStringLiteral("Kart alanı"), QStringLiteral("Sabit metin"),
                       QStringLiteral("Kartın tamamı (vCard: telefon kamerası kişiyi rehbere ekler)")});
    // The item order must follow Content's numbering, since index and value are cast into each
    // other both here and when reading the choice.
    content->setCurrentIndex(static_cast<int>(request.current.content));
    auto *field = new QComboBox(&box);
    field->setObjectName(QStringLiteral("BarkodAlanBox"));
    field->addItems(request.fields);
    auto *text = new QLineEdit(&box);
    text->setObjectName(QStringLiteral("BarkodMetniEdit"));
    if (request.current.content == Content::CardField)
        field->setCurrentIndex(field->findText(request.current.text));
    else if (request.current.content == Content::FixedText)
        text->setText(request.current.text);
    form->addRow(QStringLiteral("Tür :"), symbology);
    form->addRow(QStringLiteral("İçerik :"), content);
    form->addRow(QStringLiteral("Alan :"), field);
    form->addRow(QStringLiteral("Metin :"), text);
    const auto follow = [content, field, text] {
        field->setEnabled(content->currentIndex() == static_cast<int>(Content::CardField));
        text->setEnabled(content->currentIndex() == static_cast<int>(Content::FixedText));
    };
    follow();
    // The dialog is the context, and follow runs again on each content change.
    QObject::connect(content, &QComboBox::currentIndexChanged, &box, follow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    Choice choice;
    choice.symbology = barcode::symbologyFromNumber(symbology->currentData().toInt());
    choice.content = static_cast<Content>(content->currentIndex());
    // For whole-card content the choice keeps an empty text.
    if (choice.content == Content::CardField)
        choice.text = field->currentText();
    else if (choice.content == Content::FixedText)
        choice.text = text->text();
    return choice;
}

void BarcodeItemDialog::setResponder(Responder r) { responder() = std::move(r); }

void BarcodeItemDialog::clearResponder() { responder() = nullptr; }

} // namespace lorvan::app
