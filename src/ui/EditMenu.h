#pragma once

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace lorvan::ui {

// The Turkish edit popup menu of the text boxes and memos: "K&es", "&Kopyala", "&Yapıştır",
// "&Sil", each enabled only when it can do something (a read-only box offers copying alone).
class EditMenu {
public:
    // A new menu for the box, owned by the caller (the box is its parent).
    static QMenu *create(QLineEdit *box);
    static QMenu *create(QPlainTextEdit *box);
};

} // namespace lorvan::ui
