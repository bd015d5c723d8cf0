#pragma once

#include "core/Result.h"
#include "headless/cardio/CardRecord.h"
#include "headless/cardio/VCardMapping.h"

#include <QByteArray>
#include <QList>

namespace lorvan::cardio {

// Writes cards as vCard 3.0 or 4.0 in UTF-8 with CRLF line ends, lines folded at 75 octets
// (never inside a UTF-8 character), texts escaped, the picture in base64.
class VCardWriter {
public:
    static QByteArray write(const QList<CardRecord> &records, VCardMapping::Version version);
    static QByteArray contentLine(const VCardProperty &property);
    // Folds one content line (without its line end) into lines of at most 75 octets.
    static QByteArray fold(const QByteArray &line);
    // Writes through a temporary file renamed into place when complete.
    static Result<void> writeFile(const QString &path, const QList<CardRecord> &records, VCardMapping::Version version);
};

} // namespace lorvan::cardio
