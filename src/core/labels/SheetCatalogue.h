#pragma once

#include "core/Result.h"
#include "core/labels/CatalogueSheet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lorvan::labels {

// The label sheets shipped with the program (EtiketSayfalari.txt in the program folder), in a text
// format of our own that the file describes at its top: one sheet a line, fields separated by ";".
class SheetCatalogue {
public:
    static QString fileName() { return QStringLiteral("EtiketSayfalari.txt"); }
    // The shipped file in the program folder.
    static QString shippedPath();

    // A refused line refuses the file, naming the line: half a catalogue would hide the fault.
    static Result<QList<CatalogueSheet>> parse(const QByteArray &text, const QString &source);
    static Result<QList<CatalogueSheet>> readFile(const QString &path);

    // "63.5" millimetres or "2.625in" inches, as hundredths of a millimetre.
    static std::optional<qint64> length(const QString &text);

    // Larger files are not read.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
};

} // namespace lorvan::labels
