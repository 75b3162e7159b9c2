#include "scan/ImageSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

QString NextScanFileName(const QString& folder) {
    const QDir dir(folder);
    // Any kind of entry takes a name, whatever the letter case of the existing one.
    QSet<QString> taken;
    for (const QString& e : dir.entryList({QStringLiteral("scaned???.bmp")},
                                          QDir::AllEntries | QDir::System | QDir::Hidden))
        taken.insert(e.toLower());
    for (int n = 0; n < 1000; ++n) {
        const QString name = QStringLiteral("Scaned%1.bmp").arg(n, 3, 10, QLatin1Char('0'));
        if (!taken.contains(name.toLower()) && !QFileInfo::exists(dir.filePath(name)))
            return dir.filePath(name);
    }
    return {};
}

bool SaveScanAsBmp(const QImage& image, const QString& path, QString* error) {
    if (image.isNull()) {
        if (error) *error = QStringLiteral("no image");
        return false;
    }
    QFile file(path);
    // NewOnly: a file that appeared since the name was chosen stays as it is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!image.save(&file, "BMP")) {
        if (error) *error = QStringLiteral("cannot write BMP");
        file.close();
        file.remove();
        return false;
    }
    return true;
}
