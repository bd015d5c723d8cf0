/*
 * Serialises cards as vCard text. write frames each record with BEGIN, a VERSION line and END,
 * asks VCardMapping::fromRecord for its properties, builds each with contentLine, folds it with
 * fold and ends it with CRLF. writeFile renders everything in memory and passes it through
 * AtomicFile, committing only when every byte was written.
 */
#include "headless/cardio/VCardWriter.h"

#include "core/files/AtomicFile.h"

#include <QDir>

namespace lorvan::cardio {

// TYPE parameters are collected and written once at the end as a single TYPE=a,b, while other
// parameters keep their order: TYPE=CELL, PREF=1, TYPE=VOICE gives ";PREF=1;TYPE=CELL,VOICE". A
// binary value goes out as one base64 run for fold to break.
QByteArray VCardWriter::contentLine(const VCardProperty &p)
{
    QByteArray line;
    if (!p.group.isEmpty())
        line += p.group.toUtf8() + '.';
    line += p.name.toUtf8();
    QStringList typeValues;
    for (const auto &[key, value] : p.params) {
        if (key == QLatin1String("TYPE"))
            typeValues << value;
        else
            line += ';' + key.toUtf8() + '=' + value.toUtf8();
    }
    if (!typeValues.isEmpty())
        line += ";TYPE=" + typeValues.join(QLatin1Char(',')).toUtf8();
    line += ':';
    line += p.isBinary ? p.binary.toBase64() : p.value.toUtf8();
    return line;
}

QByteArray VCardWriter::fold(const QByteArray &line)
{
    constexpr qsizetype width = 75;
    if (line.size() <= width)
        return line;
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3);
    qsizetype pos = 0;
    bool firstLine = true;
    while (pos < line.size()) {
        // The first piece takes 75 bytes and later ones 74 after their leading blank, so a
        // 160-byte ASCII line becomes pieces of 75, 74 and 11.
        const qsizetype room = firstLine ? width : width - 1; // a continuation starts with a blank
        qsizetype end = std::min(line.size(), pos + room);
        // Step back off the continuation bytes of a UTF-8 character.
        while (end < line.size() && end > pos && (static_cast<unsigned char>(line.at(end)) & 0xC0) == 0x80)
            --end;
        if (!firstLine)
            out += "\r\n ";
        out += line.mid(pos, end - pos);
        pos = end;
        firstLine = false;
    }
    return out;
}

QByteArray VCardWriter::write(const QList<CardRecord> &records, VCardMapping::Version version)
{
    QByteArray out;
    for (const CardRecord &r : records) {
        out += "BEGIN:VCARD\r\n";
        out += version == VCardMapping::Version::V40 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
        for (const VCardProperty &p : VCardMapping::fromRecord(r, version))
            out += fold(contentLine(p)) + "\r\n";
        out += "END:VCARD\r\n";
    }
    return out;
}

Result<void> VCardWriter::writeFile(const QString &path, const QList<CardRecord> &records,
                                    VCardMapping::Version version)
{
    files::AtomicFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open())
        return Error{QStringLiteral("%1 yazılamadı: %2").arg(shown, file.errorString()), {}};
    const QByteArray content = write(records, version);
    // A short write or a failed commit discards the temporary file, and the error text is read
    // before discard().
    if (file.write(content) != content.size() || !file.commit()) {
        const QString why = file.errorString();
        file.discard();
        return Error{QStringLiteral("%1 yazılamadı: %2").arg(shown, why), {}};
    }
    return success();
}

} // namespace lorvan::cardio
