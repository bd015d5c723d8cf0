/*
 * Hands out the process-wide Firebird master, util and provider interfaces, each created on first
 * use, turns status vectors into Error values, and reads or writes blob contents in 32768-byte
 * segments. The blob functions release the blob when a call throws and pass the exception on.
 */
#include "db/FirebirdApi.h"

#include "core/text/Windows1254.h"

#include <QCoreApplication>

#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace lorvan::db {

IMaster *FirebirdApi::master()
{
    // A function-local static is initialised once, on the first call, even with several threads.
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *FirebirdApi::util()
{
    static IUtil *u = master()->getUtilInterface();
    return u;
}

IProvider *FirebirdApi::provider()
{
    static IProvider *p = master()->getDispatcher();
    return p;
}

Error FirebirdApi::toError(const IStatus *status)
{
    Error error;
    auto *s = const_cast<IStatus *>(status);
    char text[4096];
    text[0] = '\0';
    util()->formatStatus(text, sizeof text, s);
    QByteArray raw(text);
    // Trailing newlines and blanks from formatStatus are removed.
    while (raw.endsWith('\n') || raw.endsWith(' '))
        raw.chop(1);
    // File names come in UTF-8; a value the database quotes back is in the connection's code page.
    QString message = QString::fromUtf8(raw);
    // If the bytes are not valid UTF-8, the whole text is decoded again as Windows-1254.
    if (message.contains(QChar::ReplacementCharacter))
        message = text::Windows1254::decode(raw);
    error.message = message;
    const intptr_t *v = s->getErrors();
    // Each entry is a kind followed by one value, except a counted string, which carries a length
    // and a pointer; only isc_arg_gds codes are collected for hasCode.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            error.codes.append(static_cast<qint64>(v[1]));
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    // An empty formatted text still leaves the user a general message.
    if (error.message.isEmpty())
        error.message = QCoreApplication::translate("lorvan::db", "Veritabanı hatası.");
    return error;
}

Error FirebirdApi::notOpen()
{
    return Error{QCoreApplication::translate("lorvan::db", "Veritabanı bağlantısı açık değil."), {}};
}

int FirebirdApi::charLength(unsigned byteLength, unsigned charSet)
{
    // The byte length is divided by the most bytes a character takes: a 40-byte UTF8 column holds
    // 10 characters. Other character sets count one byte per character.
    switch (charSet & 0xFF) {
    case 3:
        return int(byteLength / 3); // UNICODE_FSS
    case 4:
        return int(byteLength / 4); // UTF8
    default:
        return int(byteLength);
    }
}

QByteArray FirebirdApi::readBlob(ThrowStatusWrapper *status, IAttachment *attachment, ITransaction *transaction,
                                 const ISC_QUAD &id)
{
    // Copied because openBlob takes a non-const pointer to the id.
    ISC_QUAD blobId = id;
    IBlob *blob = attachment->openBlob(status, transaction, &blobId, 0, nullptr);
    QByteArray data;
    char buffer[32768];
    try {
        // Segments are appended until getSegment reports no more data.
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(status, sizeof buffer, buffer, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            data.append(buffer, got);
        }
        blob->close(status);
    } catch (...) {
        blob->release();
        throw;
    }
    return data;
}

ISC_QUAD FirebirdApi::writeBlob(ThrowStatusWrapper *status, IAttachment *attachment, ITransaction *transaction,
                                const QByteArray &data)
{
    ISC_QUAD id{};
    IBlob *blob = attachment->createBlob(status, transaction, &id, 0, nullptr);
    try {
        constexpr qsizetype segment = 32768;
        // Data is cut into segments of at most 32768 bytes: 70000 bytes go as 32768, 32768 and
        // 4464; empty data writes no segment and yields an empty blob.
        for (qsizetype pos = 0; pos < data.size(); pos += segment) {
            const qsizetype n = std::min(segment, data.size() - pos);
            blob->putSegment(status, unsigned(n), data.constData() + pos);
        }
        blob->close(status);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

} // namespace lorvan::db
