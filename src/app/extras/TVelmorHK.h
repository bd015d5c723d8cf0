#pragma once

#include <QObject>

class QWidget;

namespace lorvan::app {

// The maker's about box as the main window holds it: Goster opens the window modally and frees it
// when it closes.
class TVelmorHK : public QObject {
    Q_OBJECT
public:
    explicit TVelmorHK(QObject *parent = nullptr);

    void Goster(QWidget *parent);
};

} // namespace lorvan::app
