#pragma once
// Per-user settings: text values by section and key under the application name "Dornle", kept in
// an INI file in the user's configuration folder (~/.config/Dornle/Dornle.ini).

#include <QString>

#include <memory>

class QSettings;

class SettingsStore {
public:
    // The user's store.
    SettingsStore();
    // A store in a given INI file (tests, batch tools).
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();

    QString Read(const QString& section, const QString& key,
                 const QString& defaultValue = {}) const;
    int ReadInt(const QString& section, const QString& key, int defaultValue) const;
    double ReadDouble(const QString& section, const QString& key, double defaultValue) const;
    void Write(const QString& section, const QString& key, const QString& value);
    void Write(const QString& section, const QString& key, int value);
    void Write(const QString& section, const QString& key, double value);
    void Sync();
    QString FileName() const;

    static inline const QString ApplicationName = QStringLiteral("Dornle");

private:
    std::unique_ptr<QSettings> mSettings;
};

// Sections and keys, with their defaults.
namespace Settings {
inline const QString RecentFile = QStringLiteral("RecentFile");
inline const QString RecentOpenFile = QStringLiteral("RecentOpenFile");
inline const QString View = QStringLiteral("View");
inline const QString Print = QStringLiteral("print");
inline const QString BarCode = QStringLiteral("BarCode");
inline const QString DataForm = QStringLiteral("DataForm");
inline const QString PicturePath = QStringLiteral("PicturePath");
inline const QString Zip = QStringLiteral("Zip");

// The default text font of the editor ("View").
struct ViewFont {
    QString name;
    int size = 12;
    int style = 0;
    int color = 0;
    static ViewFont Load(const SettingsStore& s);
    void Save(SettingsStore& s) const;
};

// The printer calibration ("print").
struct Calibration {
    bool autoMargin = true;
    double topMm = 4, leftMm = 4, bottomMm = 0, rightMm = 0;
    bool keepPrinterSettings = true;  // "PrinterErr"
    static Calibration Load(const SettingsStore& s);
    void Save(SettingsStore& s) const;
};

QString DataFormMode(const SettingsStore& s);                                   // "1"
QString LastPicturePath(const SettingsStore& s, const QString& programFolder);  // program folder
QString ZipFieldName(const SettingsStore& s);                                   // message 13005
}  // namespace Settings
