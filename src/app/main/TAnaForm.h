#pragma once

#include <QMainWindow>

namespace lorvan::app {

// The program's main window. It does no database work unless the start succeeded.
class TAnaForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TAnaForm(QWidget *parent = nullptr);
};

} // namespace lorvan::app
