#pragma once

#include "core/report/ReportBand.h"

#include <QMarginsF>
#include <QSizeF>

namespace lorvan::report {

// A page of the layout: paper, margins (mm) and its bands in the order they were designed.
class ReportPage {
public:
    enum class Orientation { Portrait, Landscape };

    explicit ReportPage(const QString &name = QStringLiteral("Page1"));

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Paper as designed (A4 unless set); landscape turns it on printing.
    double paperWidth() const { return m_paperWidth; }
    double paperHeight() const { return m_paperHeight; }
    void setPaperSize(double widthMm, double heightMm);
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    QSizeF printedPaperSize() const; // mm, orientation applied

    double leftMargin() const { return m_margins.left(); }
    double topMargin() const { return m_margins.top(); }
    double rightMargin() const { return m_margins.right(); }
    double bottomMargin() const { return m_margins.bottom(); }
    QMarginsF margins() const { return m_margins; }
    void setMargins(double left, double top, double right, double bottom);
    void setLeftMargin(double mm) { m_margins.setLeft(mm); }
    void setTopMargin(double mm) { m_margins.setTop(mm); }
    void setRightMargin(double mm) { m_margins.setRight(mm); }
    void setBottomMargin(double mm) { m_margins.setBottom(mm); }

    // The dataset that bands without one of their own read (a title band printing the current row).
    QString dataset() const { return m_dataset; }
    void setDataset(const QString &name) { m_dataset = name; }
    // Script function called when the page starts, before its first band.
    QString onStart() const { return m_onStart; }
    void setOnStart(const QString &function) { m_onStart = function; }

    std::vector<ReportBand> &bands() { return m_bands; }
    const std::vector<ReportBand> &bands() const { return m_bands; }
    ReportBand *findBand(const QString &name);
    ReportBand &addBand(ReportBand band);

private:
    QString m_name;
    double m_paperWidth = 210;
    double m_paperHeight = 297;
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    QString m_dataset;
    QString m_onStart;
    std::vector<ReportBand> m_bands;
};

} // namespace lorvan::report
