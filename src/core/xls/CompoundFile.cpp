/*
 * Writes an OLE compound file holding one stream named "Workbook", through libgsf. open() creates,
 * in order, a stdio output on the file, a compound-file container on that output, and the stream
 * inside the container. write() appends to the stream, and close() closes all three. Handles owns
 * the three objects, and release() ends them whether or not close() ran. Each failing call leaves
 * its message in m_error.
 */
#include "core/xls/CompoundFile.h"

#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lorvan::xls {

struct CompoundFile::Handles {
    GsfOutput *sink = nullptr;
    GsfOutfile *ole = nullptr;
    GsfOutput *stream = nullptr;

    // Child before parent: the stream, then the container that holds it, then the sink it writes
    // into. Outputs already closed are only unreferenced, and each pointer is cleared, so a second
    // call does nothing.
    void release()
    {
        if (stream) {
            if (!gsf_output_is_closed(stream))
                gsf_output_close(stream);
            g_object_unref(stream);
            stream = nullptr;
        }
        if (ole) {
            if (!gsf_output_is_closed(GSF_OUTPUT(ole)))
                gsf_output_close(GSF_OUTPUT(ole));
            g_object_unref(ole);
            ole = nullptr;
        }
        if (sink) {
            if (!gsf_output_is_closed(sink))
                gsf_output_close(sink);
            g_object_unref(sink);
            sink = nullptr;
        }
    }
};

namespace {

// The output's own GError message if it has one, otherwise the given fallback text.
QString gsfError(GsfOutput *output, const QString &fallback)
{
    const GError *e = output ? gsf_output_error(output) : nullptr;
    return e && e->message ? QString::fromUtf8(e->message) : fallback;
}

} // namespace

CompoundFile::CompoundFile() : m_h(std::make_unique<Handles>()) { }

CompoundFile::~CompoundFile() { m_h->release(); }

bool CompoundFile::open(const QString &path)
{
    // gsf_init runs once per process, on the first open(), under the thread-safe initialisation
    // C++ gives function-local statics.
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised);

    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The sink owns the FILE from here on and closes it with itself.
    m_h->sink = gsf_output_stdio_new_FILE(QFile::encodeName(path).constData(), file, FALSE);
    if (!m_h->sink) {
        std::fclose(file);
        m_error = QStringLiteral("libgsf");
        return false;
    }
    m_h->ole = gsf_outfile_msole_new(m_h->sink);
    if (!m_h->ole) {
        m_error = gsfError(m_h->sink, QStringLiteral("libgsf"));
        return false;
    }
    // The class id of an Excel workbook, so that shells and viewers know the file.
    static const guint8 excelClsid[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(m_h->ole), excelClsid);
    m_h->stream = gsf_outfile_new_child(m_h->ole, "Workbook", FALSE);
    if (!m_h->stream) {
        m_error = gsfError(GSF_OUTPUT(m_h->ole), QStringLiteral("libgsf"));
        return false;
    }
    return true;
}

bool CompoundFile::write(const char *data, qint64 size)
{
    if (!m_h->stream)
        return false;
    if (!gsf_output_write(m_h->stream, size_t(size), reinterpret_cast<const guint8 *>(data))) {
        // The message comes from the stream's error, else the sink's, else errno.
        m_error = gsfError(m_h->stream, gsfError(m_h->sink, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

bool CompoundFile::close()
{
    if (!m_h->stream)
        return false;
    bool ok = gsf_output_close(m_h->stream);
    // Each close runs before its && is tested, so a failure of the stream does not keep the
    // container or the sink from closing.
    ok = gsf_output_close(GSF_OUTPUT(m_h->ole)) && ok;
    // Closing the container usually closes its sink as well.
    if (!gsf_output_is_closed(m_h->sink))
        ok = gsf_output_close(m_h->sink) && ok;
    if (!ok)
        m_error = gsfError(m_h->sink, gsfError(GSF_OUTPUT(m_h->ole), QString::fromLocal8Bit(std::strerror(errno))));
    m_h->release();
    return ok;
}

} // namespace lorvan::xls
