/*
 * Builds the modal "Sayfa Düzeni" dialog, which edits paper size, orientation and margins in
 * millimetres. Values is the plain data the dialog reads and returns: Values::of copies it out of
 * a ReportPage and applyTo writes it back. The paper combo and the width and height boxes are kept
 * in step: picking a paper fills in its size, and editing a size selects the matching paper or
 * "Özel". accept() refuses margins that leave no printable area on the page as it is turned. ask()
 * either runs the dialog or, if a responder has been set, returns the responder's answer without
 * showing anything.
 */
#include "ui/report/PageSetupDialog.h"

#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lorvan::ui {

namespace {

// A preset paper, with its sizes in millimetres in portrait.
struct Paper {
    const char *name;
    double width;
    double height;
};

// Combo index i is kPapers[i], and "Özel" comes right after the last preset at index kPaperCount,
// so these entries must stay in the same order as the combo items.
constexpr Paper kPapers[] = {
    {"A3 (297 × 420 mm)", 297, 420},
    {"A4 (210 × 297 mm)", 210, 297},
    {"A5 (148 × 210 mm)", 148, 210},
    {"B5 (176 × 250 mm)", 176, 250},
    {"Letter (215,9 × 279,4 mm)", 215.9, 279.4},
    {"Legal (215,9 × 355,6 mm)", 215.9, 355.6},
};
constexpr int kPaperCount = int(sizeof(kPapers) / sizeof(kPapers[0]));

// A function-local static shared by every dialog; it is empty until setResponder is called, and
// while it is empty ask() shows the real dialog.
PageSetupDialog::Responder &responder()
{
    static PageSetupDialog::Responder r;
    return r;
}

// Values have one decimal and run from 0 to maximum; the object name lets the box be looked up by
// name.
QDoubleSpinBox *millimetres(const QString &name, double maximum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setRange(0, maximum);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

} // namespace

PageSetupDialog::Values PageSetupDialog::Values::of(const report::ReportPage &page)
{
    return Values{page.paperWidth(), page.paperHeight(), page.orientation(), page.margins()};
}

void PageSetupDialog::Values::applyTo(report::ReportPage &page) const
{
    page.setPaperSize(paperWidth, paperHeight);
    page.setOrientation(orientation);
    page.setMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
}

PageSetupDialog::PageSetupDialog(const Values &values, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sayfa Düzeni"));
    setObjectName(QStringLiteral("pageSetupDialog"));

    auto *paperGroup = new QGroupBox(QStringLiteral("Kağıt"), this);
    auto *paperForm = new QFormLayout(paperGroup);
    m_paper = new QComboBox(paperGroup);
    m_paper->setObjectName(QStringLiteral("paperBox"));
    for (const Paper &p : kPapers)
        m_paper->addItem(QString::fromUtf8(p.name));
    m_paper->addItem(QStringLiteral("Özel"));
    // Paper sides run from 10 to 2000 mm, and each margin from 0 to 500 mm.
    m_width = millimetres(QStringLiteral("paperWidthBox"), 2000, paperGroup);
    m_height = millimetres(QStringLiteral("paperHeightBox"), 2000, paperGroup);
    m_width->setMinimum(10);
    m_height->setMinimum(10);
    paperForm->addRow(QStringLiteral("Boyut :"), m_paper);
    paperForm->addRow(QStringLiteral("Genişlik :"), m_width);
    paperForm->addRow(QStringLiteral("Yükseklik :"), m_height);

    auto *orientationGroup = new QGroupBox(QStringLiteral("Yön"), this);
    auto *orientationRow = new QHBoxLayout(orientationGroup);
    m_portrait = new QRadioButton(QStringLiteral("Dikey"), orientationGroup);
    m_portrait->setObjectName(QStringLiteral("portraitButton"));
    m_landscape = new QRadioButton(QStringLiteral("Yatay"), orientationGroup);
    m_landscape->setObjectName(QStringLiteral("landscapeButton"));
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);

    auto *marginGroup = new QGroupBox(QStringLiteral("Kenar Boşlukları"), this);
    auto *marginForm = new QFormLayout(marginGroup);
    m_left = millimetres(QStringLiteral("leftMarginBox"), 500, marginGroup);
    m_top = millimetres(QStringLiteral("topMarginBox"), 500, marginGroup);
    m_right = millimetres(QStringLiteral("rightMarginBox"), 500, marginGroup);
    m_bottom = millimetres(QStringLiteral("bottomMarginBox"), 500, marginGroup);
    marginForm->addRow(QStringLiteral("Sol :"), m_left);
    marginForm->addRow(QStringLiteral("Üst :"), m_top);
    marginForm->addRow(QStringLiteral("Sağ :"), m_right);
    marginForm->addRow(QStringLiteral("Alt :"), m_bottom);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    auto *cancel = buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperGroup);
    layout->addWidget(orientationGroup);
    layout->addWidget(marginGroup);
    layout->addWidget(buttons);

    // These values are set before the signals are connected below, so no slot runs yet; sizeEdited
    // is then called once by hand to select the matching preset, for example 215,9 × 279,4 selects
    // Letter at index 4.
    m_width->setValue(values.paperWidth);
    m_height->setValue(values.paperHeight);
    sizeEdited();
    (values.orientation == report::ReportPage::Orientation::Landscape ? m_landscape : m_portrait)->setChecked(true);
    m_left->setValue(values.margins.left());
    m_top->setValue(values.margins.top());
    m_right->setValue(values.margins.right());
    m_bottom->setValue(values.margins.bottom());

    // activated fires only on a user choice and not on the setCurrentIndex call in sizeEdited, so
    // the two slots cannot set each other off in a loop.
    connect(m_paper, &QComboBox::activated, this, &PageSetupDialog::paperChosen);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
    connect(m_height, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
}

void PageSetupDialog::paperChosen(int index)
{
    // Choosing "Özel" (index kPaperCount) keeps whatever size is already entered.
    if (index < 0 || index >= kPaperCount)
        return;
    // The combo already shows the chosen paper. Blocking stops sizeEdited from running on the
    // half-set pair of new width and old height.
    const QSignalBlocker blockWidth(m_width);
    const QSignalBlocker blockHeight(m_height);
    m_width->setValue(kPapers[index].width);
    m_height->setValue(kPapers[index].height);
}

void PageSetupDialog::sizeEdited()
{
    // The 0.05 mm tolerance fits the one-decimal boxes. No two presets have the same size, so at
    // most one entry can match. Orientation is not compared because sizes are held in portrait:
    // 210 × 297 selects A4, but 297 × 210 falls to "Özel".
    int match = kPaperCount; // "Özel"
    for (int i = 0; i < kPaperCount; ++i) {
        if (qAbs(kPapers[i].width - m_width->value()) < 0.05 && qAbs(kPapers[i].height - m_height->value()) < 0.05)
            match = i;
    }
    m_paper->setCurrentIndex(match);
}

PageSetupDialog::Values PageSetupDialog::values() const
{
    return Values{m_width->value(), m_height->value(),
                  m_landscape->isChecked() ? report::ReportPage::Orientation::Landscape
                                           : report::ReportPage::Orientation::Portrait,
                  QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value())};
}

// Checks margins against the page as it is turned. With A4 landscape the width is 297 and the
// height 210, so a top margin of 110 and a bottom of 100 add up to 210 and are refused.
void PageSetupDialog::accept()
{
    const Values chosen = values();
    const bool landscape = chosen.orientation == report::ReportPage::Orientation::Landscape;
    const double width = landscape ? chosen.paperHeight : chosen.paperWidth;
    const double height = landscape ? chosen.paperWidth : chosen.paperHeight;
    if (chosen.margins.left() + chosen.margins.right() >= width
        || chosen.margins.top() + chosen.margins.bottom() >= height) {
        MessageBox::show({QStringLiteral(".:: ! ::."),
                          QStringLiteral("Kenar boşlukları kağıda sığmıyor; yazdırılacak alan kalmıyor."),
                          MessageBox::Icon::Warning, MessageBox::Buttons::Ok},
                         this);
        // Returning here keeps the dialog open with the user's entries, so they can be corrected.
        return;
    }
    QDialog::accept();
}

// An answer from the responder is returned as it is; it does not go through the margin check in
// accept().
std::optional<PageSetupDialog::Values> PageSetupDialog::ask(const Values &current, QWidget *parent)
{
    if (responder())
        return responder()(current);
    PageSetupDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

void PageSetupDialog::setResponder(Responder r) { responder() = std::move(r); }
void PageSetupDialog::clearResponder() { responder() = nullptr; }

} // namespace lorvan::ui
