/*
 * Sets one look and one language for the whole application: the Fusion style when available, a
 * fixed style sheet, Turkish as the default locale and the toolkit's own Turkish translations.
 * Widgets opt into the caption and input looks through a dynamic property that the sheet's
 * attribute selectors match, and the message box title is styled through its object name.
 */
#include "ui/Style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

namespace lorvan::ui {

QString Style::styleSheet()
{
    // The lorvanStyle selectors match the values set by markCaption and markInput; the
    // MessageBoxTitle selector matches the object name given to the message box title label.
    return QStringLiteral(R"(
QMainWindow, QDialog { background: #d9f3f7; }
QGroupBox {
    border: 1px solid #3a9fb5; border-radius: 4px; margin-top: 1.2em; background: #e8f8fb;
    font-weight: bold; color: #0b5566;
}
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QFrame[lorvanPanel="true"] { background: #c4ebf2; border: 1px solid #3a9fb5; border-radius: 4px; }
QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4fdff, stop:1 #9fdcea);
    border: 1px solid #2f8aa0; border-radius: 3px; padding: 4px 12px; color: #06323c;
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #b9e9f3); }
QPushButton:pressed { background: #7fcfe0; }
QPushButton:disabled { color: #7a9aa1; border-color: #9cc4cd; background: #e3f1f4; }
QPushButton:default { border: 2px solid #1b6f83; }
QProgressBar { border: 1px solid #808080; background: white; text-align: center; color: #06323c; }
QProgressBar::chunk { background: #35b3cf; }
QMenuBar { background: #bfe8f0; }
QMenuBar::item:selected, QMenu::item:selected { background: #35b3cf; color: white; }
QMenu { background: #f2fbfd; border: 1px solid #2f8aa0; }
QHeaderView::section { background: #bfe8f0; border: 1px solid #8cc9d6; padding: 3px; color: #06323c; }
QTableView, QTreeView, QListView { background: white; alternate-background-color: #f0fafc;
    selection-background-color: #35b3cf; selection-color: white; gridline-color: #c9e6ec; }
QLabel[lorvanStyle="caption"] {
    color: white; background: rgb(0, 128, 192); border: 1px solid black; padding: 1px 4px;
}
QLineEdit[lorvanStyle="input"], QPlainTextEdit[lorvanStyle="input"], QTextEdit[lorvanStyle="input"],
QComboBox[lorvanStyle="input"], QDateEdit[lorvanStyle="input"], QSpinBox[lorvanStyle="input"],
QDoubleSpinBox[lorvanStyle="input"] {
    color: black; background: white; border: 1px solid black;
}
QLineEdit[lorvanStyle="input"]:focus, QPlainTextEdit[lorvanStyle="input"]:focus,
QTextEdit[lorvanStyle="input"]:focus, QComboBox[lorvanStyle="input"]:focus,
QDateEdit[lorvanStyle="input"]:focus, QSpinBox[lorvanStyle="input"]:focus,
QDoubleSpinBox[lorvanStyle="input"]:focus {
    background: rgb(170, 212, 255);
}
#MessageBoxTitle { font-weight: bold; color: white; background: #1b8aa3; padding: 4px; }
)");
}

void Style::apply(QApplication &app)
{
    // create returns null when the style is not available; the application then keeps its current
    // style.
    if (auto *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setStyleSheet(styleSheet());

    // Turkish everywhere: the toolkit's own texts (standard dialogs, context menus) and the
    // number and date formats of the views.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Parented to the application so it lives as long as it; deleted at once when no Turkish
    // qtbase translation file is found in the translations directory.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// The value matches the sheet's caption selector; any widget can be marked, not only labels.
void Style::markCaption(QWidget *label) { label->setProperty("lorvanStyle", QStringLiteral("caption")); }
// Matches the input selectors, which list line, text, combo, date and spin box types; other widget
// types get no input style.
void Style::markInput(QWidget *input) { input->setProperty("lorvanStyle", QStringLiteral("input")); }

} // namespace lorvan::ui
