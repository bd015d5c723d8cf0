#pragma once

#include <QLabel>

class QMovie;

namespace lorvan::app {

// One banner area of 470 × 60: plays an animated picture in a loop, scaled to fit whole and
// centred. It starts empty.
class BannerPlayer : public QLabel {
    Q_OBJECT
public:
    explicit BannerPlayer(QWidget *parent = nullptr);

    static QSize areaSize() { return {470, 60}; }

    // Replaces whatever played before. False (and the area left as it was) when the file is no
    // animation this player can show.
    bool play(const QString &file);
    void clearBanner();

    // The file playing now, empty when none.
    QString currentFile() const { return m_file; }
    QMovie *movie() const { return m_movie; }

private:
    QMovie *m_movie = nullptr;
    QString m_file;
};

} // namespace lorvan::app
