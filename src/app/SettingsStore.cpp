/*
 * Keeps every setting as text under "section/key" in a QSettings INI store. Typed reads parse that
 * text and fall back to a caller's default, and typed writes format numbers into it. The Settings
 * namespace builds grouped load/save and single-value readers on these calls, so each key gets its
 * own default.
 */
#include "SettingsStore.h"

#include "Messages.h"

#include <QSettings>

namespace {
// QSettings treats the part before the slash as a group, so the value lands as `key=value` under
// `[section]` in the INI file.
QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
}  // namespace

// Per-user INI store, with both organisation and application set to ApplicationName.
SettingsStore::SettingsStore()
    : mSettings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            ApplicationName, ApplicationName)) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : mSettings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::Read(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const QVariant v = mSettings->value(path(section, key));
    // An absent key gives the default. A key that is present but empty gives the empty string, not
    // the default.
    return v.isValid() ? v.toString() : defaultValue;
}

int SettingsStore::ReadInt(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // The text is trimmed first, so " 42 " reads as 42. Missing, blank or non-numeric text such as
    // "12abc" fails toInt and gives the default.
    const int v = Read(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

double SettingsStore::ReadDouble(const QString& section, const QString& key,
                                 double defaultValue) const {
    bool ok = false;
    const double v = Read(section, key).trimmed().toDouble(&ok);
    return ok ? v : defaultValue;
}

void SettingsStore::Write(const QString& section, const QString& key, const QString& value) {
    mSettings->setValue(path(section, key), value);
}
void SettingsStore::Write(const QString& section, const QString& key, int value) {
    Write(section, key, QString::number(value));
}
void SettingsStore::Write(const QString& section, const QString& key, double value) {
    // Stored with ten significant digits in 'g' form: 4.0 is written as "4" and 1/3 as
    // "0.3333333333".
    Write(section, key, QString::number(value, 'g', 10));
}
void SettingsStore::Sync() {
    // Writes pending changes to the file and picks up changes other processes made to it.
    mSettings->sync();
}
QString SettingsStore::FileName() const {
    return mSettings->fileName();
}

namespace Settings {

ViewFont ViewFont::Load(const SettingsStore& s) {
    ViewFont f;
    // Each key falls back on its own default, so a store holding only DFontSize still yields the
    // default name, style and colour.
    f.name = s.Read(View, QStringLiteral("DFontName"), wlGetText(9001));
    f.size = s.ReadInt(View, QStringLiteral("DFontSize"), 12);
    f.style = s.ReadInt(View, QStringLiteral("DFontStyle"), 0);
    f.color = s.ReadInt(View, QStringLiteral("DFontColor"), 0);
    return f;
}

void ViewFont::Save(SettingsStore& s) const {
    s.Write(View, QStringLiteral("DFontName"), name);
    s.Write(View, QStringLiteral("DFontSize"), size);
    s.Write(View, QStringLiteral("DFontStyle"), style);
    s.Write(View, QStringLiteral("DFontColor"), color);
}

Calibration Calibration::Load(const SettingsStore& s) {
    Calibration c;
    // Any stored integer other than 0 means on. Missing or unparsable text gives the default of 1.
    c.autoMargin = s.ReadInt(Print, QStringLiteral("AutoMargin"), 1) != 0;
    c.topMm = s.ReadDouble(Print, QStringLiteral("topmargin"), 4);
    c.leftMm = s.ReadDouble(Print, QStringLiteral("leftmargin"), 4);
    c.bottomMm = s.ReadDouble(Print, QStringLiteral("bottommargin"), 0);
    c.rightMm = s.ReadDouble(Print, QStringLiteral("rightmargin"), 0);
    // Only a case-insensitive "True" turns the flag on. Stored text such as "1" or "yes" turns it
    // off, while a missing key gives "True" and so on.
    c.keepPrinterSettings = s.Read(Print, QStringLiteral("PrinterErr"), QStringLiteral("True"))
                                .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return c;
}

void Calibration::Save(SettingsStore& s) const {
    s.Write(Print, QStringLiteral("AutoMargin"), autoMargin ? 1 : 0);
    s.Write(Print, QStringLiteral("topmargin"), topMm);
    s.Write(Print, QStringLiteral("leftmargin"), leftMm);
    s.Write(Print, QStringLiteral("bottommargin"), bottomMm);
    s.Write(Print, QStringLiteral("rightmargin"), rightMm);
    // Written as the words True/False, so Load's text comparison reads it back.
    s.Write(Print, QStringLiteral("PrinterErr"),
            keepPrinterSettings ? QStringLiteral("True") : QStringLiteral("False"));
}

QString DataFormMode(const SettingsStore& s) {
    return s.Read(DataForm, QStringLiteral("Mode"), QStringLiteral("1"));
}
// The program folder is returned when no picture path has been stored.
QString LastPicturePath(const SettingsStore& s, const QString& programFolder) {
    return s.Read(PicturePath, QStringLiteral("Path"), programFolder);
}
QString ZipFieldName(const SettingsStore& s) {
    return s.Read(Zip, QStringLiteral("ZipFieldName"), wlGetText(3005));
}

}  // namespace Settings
