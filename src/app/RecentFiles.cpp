/*
 * Keeps the recent design files in order and moves a reopened path to the front. Slot i is read
 * from and written to key "i" (from "0" to "3") of the RecentFile section.
 */
#include "app/RecentFiles.h"

#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

void RecentFiles::Load(const SettingsStore& settings) {
    for (int i = 0; i < kCount; ++i)
        entries[size_t(i)] = settings.Read(Settings::RecentFile, QString::number(i));
}

void RecentFiles::Save(SettingsStore& settings) const {
    for (int i = 0; i < kCount; ++i)
        settings.Write(Settings::RecentFile, QString::number(i), entries[size_t(i)]);
}

bool RecentFiles::Add(const QString& path) {
    if (entries[0] == path) return false;
    // With entries A,B,C,D, Add(C) finds C at index 2, shifts B and A down one slot and gives
    // C,A,B,D. Add(E) keeps `from` at 3, so D drops off and the list becomes E,A,B,C.
    int from = kCount - 1;  // the entry that is overwritten
    for (int k = 1; k < kCount; ++k)
        if (entries[size_t(k)] == path) {
            from = k;
            break;
        }
    for (int k = from; k > 0; --k) entries[size_t(k)] = entries[size_t(k - 1)];
    entries[0] = path;
    return true;
}

QString RecentFiles::MenuCaption(const QString& path, const QString& userFolder) {
    const QString upper = path.toUpper();
    // Any path containing "A:" or "B:" anywhere, in any case, is returned whole before the file
    // system is touched.
    if (upper.contains(QLatin1String("A:")) || upper.contains(QLatin1String("B:"))) return path;
    const QFileInfo fi(path);
    if (!fi.isFile()) return path;
    // Both folders are cleaned and compared case-insensitively, so a trailing separator or a
    // difference in letter case still matches.
    if (QDir::cleanPath(fi.absolutePath())
            .compare(QDir::cleanPath(userFolder), Qt::CaseInsensitive) == 0)
        return fi.fileName();
    return path;
}
