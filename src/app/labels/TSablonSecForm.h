#pragma once

#include "headless/labels/StoredTemplate.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;
class QWidget;

namespace lorvan::db {
class DatasetTableModel;
}

namespace lorvan::app {

class TDM;
class TemplateStore;

// "Şablon Seç ": the stored templates, the focused one's values and label, the map of one sheet
// on which the user picks the first label position, and the label printout of the chosen cards
// ("Önizleme", "Yazdır"). Opened modally by the card selection window, which hands over its filter.
//
//     TSablonSecForm form(&dm, parent);
//     form.setFilterCondition(filter);
//     form.exec();
class TSablonSecForm : public QDialog {
    Q_OBJECT
public:
    explicit TSablonSecForm(TDM *dm, QWidget *parent = nullptr);
    ~TSablonSecForm() override;

    // The card selection window's filter as an SQL condition over KART (empty: none).
    void setFilterCondition(const QString &condition) { m_filter = condition; }
    QString filterCondition() const { return m_filter; }

    // The label position of the first sheet where printing starts, from 1.
    qint64 startPosition() const { return m_startPosition; }
    double pixelsPerMillimetre() const { return m_pixelsPerMillimetre; }

    QTableView *list() const { return m_list; }
    QWidget *labelSurface() const { return m_surface; }
    QFrame *positionMap() const { return m_map; }
    QList<QToolButton *> positionButtons() const { return m_positionButtons; }

    void done(int result) override;

    static QString noTemplateText() { return QStringLiteral("<Hiç Şablon Yok..>"); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openDatasets();
    void templateChanged();
    void buildPreview();
    void buildMap();
    void showValues();
    TemplateStore templateStore() const;
    StoredTemplate focusedTemplate() const;
    void runOutput(bool print);
    void deleteTemplate();
    void copyTemplate();
    void showSummary();
    void storeOffset();
    void showError(const QString &message);

    TDM *m_dm;
    db::DatasetTableModel *m_model;
    QString m_filter;
    double m_pixelsPerMillimetre = 0;
    qint64 m_startPosition = 1;
    bool m_closed = false;

    QTableView *m_list;
    QSpinBox *m_copies = nullptr;
    QLabel *m_summary = nullptr;
    QSpinBox *m_offsetX = nullptr;
    QSpinBox *m_offsetY = nullptr;
    bool m_showingOffset = false;
    static constexpr int kMostOffset = 200; // 20 mm either way
    QLabel *m_emptyList;
    QWidget *m_surface;
    QList<QLabel *> m_items;
    QGroupBox *m_values;
    QList<QLabel *> m_valueLabels;
    QFrame *m_map = nullptr;
    QButtonGroup *m_positions = nullptr;
    QList<QToolButton *> m_positionButtons;
};

} // namespace lorvan::app
