/*
 * Moves a window's Placement into and out of one ini section, alongside the control values kept
 * there under "<control>_<property>" keys. write rewrites the section with the seven placement
 * keys first and every other key after them. read turns those keys back into a Restore, taking
 * from Current whatever the section lacks or cannot parse. save and load wrap these calls around
 * an IniFile loaded from disk, and save also writes it back. setControlValue stores a typed value
 * as text, and controlValue converts it back by the type of the default.
 */
#include "core/settings/PlacementStore.h"

#include "core/settings/IniFile.h"

#include <array>

namespace lorvan::settings {

namespace {

const QString kFormVersion = QStringLiteral("FormVersion");
const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kPixelsPerInch = QStringLiteral("PixelsPerInch");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");
const QString kVisible = QStringLiteral("Visible");

// For example, fourNumbers(10, 20, 810, 620) gives "10,20,810,620".
QString fourNumbers(int a, int b, int c, int d) { return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d); }

// Splits "a,b,c,d"; a missing or unreadable number keeps the fallback.
std::array<int, 4> readFour(const QString &text, const std::array<int, 4> &fallback)
{
    // For example, "5,,x,8" with the fallback {1,2,3,4} gives {5,2,3,8}. Numbers past the fourth
    // are ignored.
    std::array<int, 4> out = fallback;
    const auto parts = QStringView(text).split(u',');
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (ok)
            out[i] = v;
    }
    return out;
}

int readInt(const IniFile &ini, const QString &section, const QString &key, int fallback)
{
    bool ok = false;
    const int v = ini.value(section, key).trimmed().toInt(&ok);
    // A missing key reads as empty text, which fails toInt and gives the fallback.
    return ok ? v : fallback;
}

QString controlKey(const QString &control, const QString &property) { return control + u'_' + property; }

} // namespace

void PlacementStore::write(IniFile &ini, const QString &section, const Placement &p)
{
    // Keep the control values, but behind the placement keys whatever order the file had.
    static const QStringList placementKeys = {kFormVersion, kFlags,   kShowCmd, kPixelsPerInch,
                                              kMinMaxPos,   kNormPos, kVisible};
    QList<std::pair<QString, QString>> others;
    // Matching ignores ASCII case, so a "flags" key in the file counts as a placement key and is
    // replaced rather than kept twice.
    for (const QString &key : ini.keys(section)) {
        bool isPlacement = false;
        for (const QString &k : placementKeys)
            isPlacement = isPlacement || IniFile::sameName(k, key);
        if (!isPlacement)
            others.append({key, ini.value(section, key)});
    }
    // Remove and re-add only the keys of this section; the section keeps its place in the file.
    for (const QString &key : ini.keys(section))
        ini.remove(section, key);

    // The section is empty now, so these calls append in exactly this order. FormVersion is always
    // written as 0.
    ini.setValue(section, kFormVersion, QStringLiteral("0"));
    ini.setValue(section, kFlags, QString::number(p.flags));
    ini.setValue(section, kShowCmd, QString::number(p.showCmd()));
    ini.setValue(section, kPixelsPerInch, QString::number(p.pixelsPerInch));
    ini.setValue(section, kMinMaxPos,
                 fourNumbers(p.minPosition.x(), p.minPosition.y(), p.maxPosition.x(), p.maxPosition.y()));
    // Right and bottom are exclusive, as Placement keeps them.
    ini.setValue(section, kNormPos, fourNumbers(p.left, p.top, p.right, p.bottom));
    ini.setValue(section, kVisible, p.visible ? QStringLiteral("1") : QStringLiteral("0"));
    // The control values follow in their old order and spelling.
    for (const auto &[key, value] : others)
        ini.setValue(section, key, value);
}

// For example, take a Current of 0,0,400,300 at 96 ppi that is not sizeable, and a NormPos of
// "100,50,900,700" at 96 ppi. The result is 100,50,500,350: the window moves, but its designed
// 400×300 size stays.
PlacementStore::Restore PlacementStore::read(const IniFile &ini, const QString &section, const Current &c)
{
    Restore r;
    r.flags = readInt(ini, section, kFlags, c.flags);

    const bool hasMinMax = ini.contains(section, kMinMaxPos);
    const bool hasNorm = ini.contains(section, kNormPos);
    // MinMaxPos falls back to zeros, since Current has no minimised or maximised positions.
    const auto minMax = readFour(ini.value(section, kMinMaxPos), {0, 0, 0, 0});
    const auto norm = readFour(ini.value(section, kNormPos), {c.left, c.top, c.right, c.bottom});
    // A missing PixelsPerInch counts as the current value, so a section written without it still
    // restores its rectangle.
    const int ppi = readInt(ini, section, kPixelsPerInch, c.pixelsPerInch);

    r.minPosition = QPoint(minMax[0], minMax[1]);
    r.maxPosition = QPoint(minMax[2], minMax[3]);
    r.left = c.left;
    r.top = c.top;
    r.right = c.right;
    r.bottom = c.bottom;
    // A rectangle from a screen of another resolution would not fit: keep the designed one.
    if ((hasMinMax || hasNorm) && ppi == c.pixelsPerInch) {
        // Either key is enough. With only MinMaxPos present, norm falls back to Current, and the
        // rectangle is applied unchanged.
        r.applyRect = true;
        r.left = norm[0];
        r.top = norm[1];
        if (c.sizeable) {
            r.right = norm[2];
            r.bottom = norm[3];
        } else {
            r.right = norm[0] + (c.right - c.left);
            r.bottom = norm[1] + (c.bottom - c.top);
        }
    }
    // A missing ShowCmd reads as 0, which gives AsDesigned.
    r.state = Placement::stateFromShowCmd(readInt(ini, section, kShowCmd, 0));
    return r;
}

Result<void> PlacementStore::save(const QString &iniPath, const QString &section, const Placement &placement)
{
    IniFile ini;
    // A file that exists but cannot be read is left alone rather than replaced by one holding only
    // this section. A missing file loads empty and is created.
    if (auto r = ini.load(iniPath); !r)
        return r;
    write(ini, section, placement);
    return ini.save();
}

PlacementStore::Restore PlacementStore::load(const QString &iniPath, const QString &section, const Current &current)
{
    IniFile ini;
    (void)ini.load(iniPath); // unreadable: restores nothing, like a missing file
    return read(ini, section, current);
}

void PlacementStore::setControlValue(IniFile &ini, const QString &section, const QString &control,
                                     const QString &property, const QVariant &value)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        text = QString::number(value.toLongLong());
        break;
    default:
        text = value.toString();
        break;
    }
    // For example, control "Grid", property "Width" and value 120 are stored as "Grid_Width=120".
    ini.setValue(section, controlKey(control, property), text);
}

QVariant PlacementStore::controlValue(const IniFile &ini, const QString &section, const QString &control,
                                      const QString &property, const QVariant &defaultValue)
{
    const QString key = controlKey(control, property);
    // Once the key exists, a text default never comes back; the stored text, even when empty, is
    // returned instead.
    if (!ini.contains(section, key))
        return defaultValue;
    const QString text = ini.value(section, key).trimmed();
    // Only Bool, Int and LongLong defaults are converted. For a default of any other type, such as
    // UInt or double, the stored text is returned as a QString.
    switch (defaultValue.typeId()) {
    case QMetaType::Bool:
        // Accepts "True" or "False" in any case, and "1" or "0". Anything else, such as "yes",
        // gives the default.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == u'1')
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == u'0')
            return false;
        return defaultValue;
    case QMetaType::Int: {
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok ? QVariant(v) : defaultValue;
    }
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        return ok ? QVariant(v) : defaultValue;
    }
    default:
        return ini.value(section, key);
    }
}

} // namespace lorvan::settings
