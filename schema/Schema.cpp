#include "db/Schema.h"

#include <QFile>

// A resource in a static library has to be registered by hand.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace lorvan::db {

QString Schema::sql()
{
    initSchemaResource();
    QFile file(QStringLiteral(":/schema/lorvan20.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace lorvan::db
