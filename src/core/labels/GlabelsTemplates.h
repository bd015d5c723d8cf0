#pragma once

#include "core/Result.h"
#include "core/labels/CatalogueSheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lorvan::labels {

// Label sheets from the template files of the gLabels label designer (its documented XML format:
// a <Glabels-templates> root holding <Template brand part size [width height] [equiv]>, each
// with one label shape such as <Label-rectangle width height> and its <Layout nx ny x0 y0 dx dy>;
// lengths carry a unit, "pt" when none). Where that program is installed, its sheets join ours.
// Only rectangular labels in a single layout print here; the others are listed as not supported.
class GlabelsTemplates {
public:
    // Where the program and its users keep template files.
    static QStringList standardFolders();

    // A file that is not well-formed, or whose templates lack what every template needs, is refused
    // as a whole with the reason and its line: no sheet of it is taken.
    static Result<QList<CatalogueSheet>> parse(const QByteArray &xml, const QString &source);
    static Result<QList<CatalogueSheet>> readFile(const QString &path);
    // Every template file of the standard folders; files that cannot be read are named in problems.
    static QList<CatalogueSheet> readStandardFolders(QStringList *problems);

    // "189pt", "2.625in", "63.5mm", "1.2cm", "3pc", "72" (points) as hundredths of a millimetre.
    static std::optional<qint64> length(const QString &text);

    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
};

} // namespace lorvan::labels
