#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace lorvan::cardio {

// One content line of a vCard after unfolding and decoding: "item1.TEL;TYPE=CELL:+90 532 …".
// Names and parameter names are upper case; the value is decoded text (quoted-printable and the
// line's character set undone) with the vCard escapes still in it, or the bytes of a base64 value.
struct VCardProperty {
    QString group;
    QString name;
    QList<QPair<QString, QString>> params; // name (upper case), value; TYPE=a,b gives two TYPE entries
    QString value;
    QByteArray binary; // base64 values (PHOTO;ENCODING=b, 2.1's ENCODING=BASE64)
    bool isBinary = false;

    // Every value of a parameter; a bare 2.1 parameter ("TEL;CELL;VOICE") counts as a TYPE.
    QStringList param(const QString &name) const;
    // TYPE values in upper case, including the 2.1 bare ones and a 4.0 "TYPE=\"work,voice\"".
    bool hasType(const QString &type) const;
    // The value split at unescaped ";" with each part unescaped (N, ADR, ORG).
    QStringList components() const;
    // The value split at unescaped "," with each part unescaped (CATEGORIES, NICKNAME).
    QStringList list() const;
    // The whole value unescaped (NOTE, FN, TITLE …).
    QString text() const;
};

struct VCard {
    QString version; // "2.1", "3.0" or "4.0" as the card says
    int line = 0; // the BEGIN line, 1-based, for messages
    QList<VCardProperty> properties;
    QStringList problems; // what could not be read as written (an unknown character set …)

    const VCardProperty *first(const QString &name) const;
    QList<const VCardProperty *> all(const QString &name) const;
};

// vCard text escapes: "\\", "\n", "\,", "\;".
QString unescapeVCardText(QStringView text);
QString escapeVCardText(const QString &text);

} // namespace lorvan::cardio
