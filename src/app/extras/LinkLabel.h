#pragma once

#include <QLabel>

namespace lorvan::app {

// A text that opens an address when clicked: black, blue and underlined under the mouse, with a
// hand cursor. The address goes to the installed URL opener.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString &text, const QString &address, QWidget *parent = nullptr);

    QString address() const { return m_address; }
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    QString m_address;
    bool m_hovered = false;
};

} // namespace lorvan::app
