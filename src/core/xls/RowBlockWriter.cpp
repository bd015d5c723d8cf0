/*
 * Streams one worksheet's cell records to a device in 32-row blocks. beginRow() writes out the
 * held block when a row falls in another block, and each cell method appends a finished record to
 * m_cells and widens the current RowSpan. flushBlock() writes the ROW records, the cells and a
 * DBCELL, and notes where the DBCELL landed and the sheet's row and column extent. start() must
 * come first, and finish() writes the last block.
 */
#include "core/xls/RowBlockWriter.h"

#include "core/xls/RecordBuffer.h"

#include <cmath>
#include <cstring>

namespace lorvan::xls {

namespace {

constexpr quint16 RecRow = 0x0208;
constexpr quint16 RecDbCell = 0x00D7;
constexpr quint16 RecLabelSst = 0x00FD;
constexpr quint16 RecNumber = 0x0203;
constexpr quint16 RecRk = 0x027E;
constexpr quint16 RecBoolErr = 0x0205;
// This is the 4-byte header plus the eight u16 fields that flushBlock() writes for each ROW
// record.
constexpr int RowRecordSize = 20;

inline void put16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

inline void put32(char *p, quint32 v)
{
    put16(p, quint16(v & 0xFFFF));
    put16(p + 2, quint16(v >> 16));
}

} // namespace

void RowBlockWriter::start(QIODevice *device)
{
    m_device = device;
    m_cells.clear();
    m_cells.reserve(64 * 1024);
    m_rows.clear();
    m_dbCells.clear();
    m_written = 0;
    m_block = -1;
    m_firstRow = -1;
    m_lastRow = -1;
    m_columnEnd = 0;
    m_failed = false;
}

void RowBlockWriter::beginRow(int row)
{
    // Row 70 lies in block 2 (70 / 32). If the held block is a different one, it is written out
    // before the row is recorded.
    const int block = row / RowsPerBlock;
    if (block != m_block) {
        flushBlock();
        m_block = block;
    }
    // cellStart is the offset of this row's cells within the held block's m_cells, and the DBCELL
    // offsets are computed from it.
    m_rows.append({row, -1, 0, m_cells.size()});
}

void RowBlockWriter::cellHeader(quint16 type, quint16 length, int column, quint16 xf)
{
    RowSpan &r = m_rows.last();
    if (r.firstColumn < 0)
        r.firstColumn = column;
    r.endColumn = column + 1;
    // The data length is row, column and XF (6 bytes) plus the value. The caller writes the value
    // into the last bytes, such as the 4-byte SST index of a 10-byte LABELSST body.
    const qsizetype at = m_cells.size();
    m_cells.resize(at + 4 + length);
    char *p = m_cells.data() + at;
    put16(p, type);
    put16(p + 2, length);
    put16(p + 4, quint16(r.row));
    put16(p + 6, quint16(column));
    put16(p + 8, xf);
}

void RowBlockWriter::labelSst(int column, quint16 xf, quint32 index)
{
    cellHeader(RecLabelSst, 10, column, xf);
    put32(m_cells.data() + m_cells.size() - 4, index);
}

void RowBlockWriter::number(int column, quint16 xf, double value)
{
    // Whole numbers of up to 30 bits fit the 4-byte RK form.
    constexpr double rkLimit = 1 << 29;
    // RK keeps a whole number shifted left two bits with 0x02 in the low bits, so only values
    // inside ±2^29 fit, and 5 is stored as 22. Negative zero goes to NUMBER so that its sign
    // survives.
    if (value == double(qint32(value)) && value > -rkLimit && value < rkLimit && !(value == 0 && std::signbit(value))) {
        cellHeader(RecRk, 10, column, xf);
        put32(m_cells.data() + m_cells.size() - 4, (quint32(qint32(value)) << 2) | 0x02);
        return;
    }
    cellHeader(RecNumber, 14, column, xf);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char *p = m_cells.data() + m_cells.size() - 8;
    put32(p, quint32(bits & 0xFFFFFFFFu));
    put32(p + 4, quint32(bits >> 32));
}

void RowBlockWriter::boolean(int column, quint16 xf, bool value)
{
    cellHeader(RecBoolErr, 8, column, xf);
    char *p = m_cells.data() + m_cells.size() - 2;
    p[0] = value ? 1 : 0;
    p[1] = 0;
}

void RowBlockWriter::error(int column, quint16 xf, quint8 code)
{
    cellHeader(RecBoolErr, 8, column, xf);
    char *p = m_cells.data() + m_cells.size() - 2;
    p[0] = char(code);
    p[1] = 1;
}

void RowBlockWriter::flushBlock()
{
    // Rows without a cell need no ROW record.
    QList<RowSpan> rows;
    rows.reserve(m_rows.size());
    for (const RowSpan &r : std::as_const(m_rows)) {
        if (r.firstColumn >= 0)
            rows.append(r);
    }
    m_rows.clear();
    // After a failed device write, no more is written, but the held cells are still dropped so the
    // memory stays bounded.
    if (rows.isEmpty() || m_failed) {
        m_cells.clear();
        return;
    }

    QByteArray out;
    // The size is ROW records plus cells plus the DBCELL: a 4-byte header, a 4-byte back offset
    // and 2 bytes per row.
    out.reserve(rows.size() * RowRecordSize + m_cells.size() + 4 + 4 + 2 * rows.size());
    RecordBuffer rec;
    for (const RowSpan &r : std::as_const(rows)) {
        rec.begin(RecRow);
        rec.u16(quint16(r.row));
        rec.u16(quint16(r.firstColumn));
        rec.u16(quint16(r.endColumn));
        rec.u16(0x00FF); // default height
        rec.u16(0);
        rec.u16(0);
        rec.u16(0x0100);
        rec.u16(0x000F); // default cell format
        rec.end();
        if (m_firstRow < 0)
            m_firstRow = r.row;
        m_lastRow = r.row;
        m_columnEnd = qMax(m_columnEnd, r.endColumn);
    }
    out.append(rec.data());
    out.append(m_cells);

    // DBCELL: back to the first ROW record, then from the second ROW record to the first row's first
    // cell, then from each row's first cell to the next row's.
    RecordBuffer db;
    db.begin(RecDbCell);
    // Before the DBCELL is appended, out.size() is exactly the distance from it back to the first
    // ROW record.
    db.u32(quint32(out.size()));
    // With 3 rows, the second ROW record starts 2 * 20 = 40 bytes before the cells, plus the first
    // row's cellStart.
    db.u16(quint16((rows.size() - 1) * RowRecordSize + rows[0].cellStart));
    for (qsizetype i = 1; i < rows.size(); ++i)
        db.u16(quint16(rows[i].cellStart - rows[i - 1].cellStart));
    db.end();
    // m_written holds the bytes of all earlier blocks, so this offset counts from the sheet's
    // first byte on the device.
    m_dbCells.append(m_written + out.size());
    out.append(db.data());

    if (m_device->write(out) != out.size())
        m_failed = true;
    m_written += out.size();
    m_cells.clear();
}

bool RowBlockWriter::finish()
{
    // Resetting m_block means a later beginRow() treats any row as a new block.
    flushBlock();
    m_block = -1;
    return !m_failed;
}

} // namespace lorvan::xls
