#pragma once

#include <QDialog>

class QPushButton;

namespace lorvan::app {

class LinkLabel;
class ScrollingText;

// The maker's about window: borderless, 550 × 400, centred; the maker's picture, links to its web
// site and its information mail address, a scrolling text about the maker, and "&Kapat".
class THkForm : public QDialog {
    Q_OBJECT
public:
    explicit THkForm(QWidget *parent = nullptr);

    static QStringList scrollLines();

private:
    LinkLabel *m_web;
    LinkLabel *m_mail;
    ScrollingText *m_text;
    QPushButton *m_close;
};

} // namespace lorvan::app
