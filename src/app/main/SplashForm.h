#pragma once

#include "app/data/Startup.h"

#include <QDialog>
#include <QTimer>

class QProgressBar;

namespace lorvan::app {

// The borderless start window: shows progress while the data module is made and the database
// is connected, half a second after it appears (so that it is painted first).
class SplashForm : public QDialog {
    Q_OBJECT
public:
    explicit SplashForm(QWidget *parent = nullptr);

    Startup &startup() { return m_startup; }
    Startup::Outcome outcome() const { return m_outcome; }
    QProgressBar *progressBar() const { return m_progress; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Timer1Timer();

    QProgressBar *m_progress;
    QTimer m_timer;
    Startup m_startup;
    Startup::Outcome m_outcome = Startup::Outcome::Failed;
};

} // namespace lorvan::app
