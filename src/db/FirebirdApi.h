#pragma once

// Internal to the data layer: the Firebird client entry points and error conversion.

#include "core/Result.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

namespace lorvan::db {

class FirebirdApi {
public:
    static Firebird::IMaster *master();
    static Firebird::IUtil *util();
    static Firebird::IProvider *provider();

    // The formatted status text (the database's own words) and the isc_* codes.
    static Error toError(const Firebird::IStatus *status);
    static Error toError(const Firebird::FbException &e) { return toError(e.getStatus()); }
    static Error notOpen();

    // Character length of a text column of the given byte length and character set.
    static int charLength(unsigned byteLength, unsigned charSet);

    static QByteArray readBlob(Firebird::ThrowStatusWrapper *status, Firebird::IAttachment *attachment,
                               Firebird::ITransaction *transaction, const ISC_QUAD &id);
    static ISC_QUAD writeBlob(Firebird::ThrowStatusWrapper *status, Firebird::IAttachment *attachment,
                              Firebird::ITransaction *transaction, const QByteArray &data);
};

} // namespace lorvan::db
