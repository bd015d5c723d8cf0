#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

namespace lorvan::xls {

// Writes a worksheet's cell records the way Excel lays them out: rows in blocks of 32, each block
// its ROW records, then the cells, then a DBCELL that points back at them. Only one block is held
// in memory; finished blocks go to the device.
class RowBlockWriter {
public:
    static constexpr int RowsPerBlock = 32;

    // Starts a sheet at the device's current position.
    void start(QIODevice *device);

    void beginRow(int row);
    void labelSst(int column, quint16 xf, quint32 index);
    void number(int column, quint16 xf, double value);
    void boolean(int column, quint16 xf, bool value);
    void error(int column, quint16 xf, quint8 code);
    // Writes out the last block. False when the device refused the data.
    bool finish();
    bool failed() const { return m_failed; }

    // Where each DBCELL record lies, counted from the sheet's first byte on the device.
    const QList<qint64> &dbCellOffsets() const { return m_dbCells; }
    qint64 byteSize() const { return m_written; }
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; } // -1 when there is no cell
    int columnCount() const { return m_columnEnd; }

private:
    struct RowSpan {
        int row;
        int firstColumn;
        int endColumn;
        qsizetype cellStart;
    };
    void cellHeader(quint16 type, quint16 length, int column, quint16 xf);
    void flushBlock();

    QIODevice *m_device = nullptr;
    QByteArray m_cells;
    QList<RowSpan> m_rows;
    QList<qint64> m_dbCells;
    qint64 m_written = 0;
    int m_block = -1;
    int m_firstRow = -1;
    int m_lastRow = -1;
    int m_columnEnd = 0;
    bool m_failed = false;
};

} // namespace lorvan::xls
