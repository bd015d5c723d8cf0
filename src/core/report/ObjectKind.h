#pragma once

#include "core/report/ObjectProperty.h"
#include "core/report/ReportObject.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <memory>

namespace lorvan::report {

// A kind of report object and its properties, in the order the layout file writes them (the element's text,
// if the kind has one, comes after the attributes wherever it stands here; the panel shows properties in this
// order). Every kind is one entry of all(): the layout reader, the layout writer and the designer's property
// panel all work from these entries.
struct ObjectKind {
    struct Entry {
        const ObjectProperty *property;
        bool edited = true; // false: kept in the file, not offered by the panel for this kind
    };

    ReportObject::Kind kind;
    QLatin1StringView element; // element name in the layout file
    QString title; // what the designer calls it
    std::unique_ptr<ReportObject> (*create)();
    QList<Entry> properties;

    bool has(const ObjectProperty *property) const;

    static const QList<ObjectKind> &all();
    static const ObjectKind &of(ReportObject::Kind kind);
    // nullptr when no kind has that element name.
    static const ObjectKind *forElement(QStringView element);
};

} // namespace lorvan::report
