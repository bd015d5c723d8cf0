#include "app/main/TAnaForm.h"

#include <QLabel>

namespace lorvan::app {

TAnaForm::TAnaForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AnaForm"));
    setWindowTitle(QStringLiteral("Velmor Lorvan 2.0"));
    resize(1000, 700);
    auto *placeholder = new QLabel(QStringLiteral("Lorvan 2.0"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

} // namespace lorvan::app
