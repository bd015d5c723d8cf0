#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace lorvan::test {

// A PDF as poppler reads it (pdftotext -bbox, pdfinfo, pdftoppm): our own code is not used to check our output.
class PopplerPdf {
public:
    struct Word {
        int page = 0; // from 0
        QString text;
        QRectF box; // millimetres from the page's top-left corner
    };

    explicit PopplerPdf(const QString &path);

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    int pageCount() const { return m_pages; }
    QSizeF pageSizeMm(int page) const { return m_sizes.value(page); }
    const QList<Word> &words() const { return m_words; }
    QList<Word> words(int page) const;
    // Words of a page whose text is exactly this; in reading order.
    QList<Word> find(int page, const QString &text) const;
    // The words of a page on one line (tops within 1 mm), joined by single spaces, left to right.
    QString lineAt(int page, double topMm) const;
    // The page rendered at the given resolution.
    QImage render(int page, int dpi) const;

private:
    QString m_path;
    bool m_valid = false;
    QString m_error;
    int m_pages = 0;
    QList<QSizeF> m_sizes;
    QList<Word> m_words;
};

} // namespace lorvan::test
