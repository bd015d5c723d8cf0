#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace lorvan::ui {

// Enter as a form key: in the given window Enter never reaches a control; it moves the focus to
// the next control in tab order instead (from a multi-line box too, which so takes no line break
// from Enter). Popups of the window (drop-down lists, calendars) keep their own Enter.
//
//     new ui::EnterMovesFocus(this);
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    explicit EnterMovesFocus(QWidget *window);
    ~EnterMovesFocus() override;

    // The control after from in tab order that can take the focus, or nullptr.
    static QWidget *nextControl(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace lorvan::ui
