/*
 * Reads SETUP.LST. Read finds the "[Setup1 Files]" section and hands each line to ParseEntry,
 * which splits the line into fields and replaces "$(AppPath)" with the program folder. ParseEntry
 * then derives the kind, the target below the program folder, the date, the size and the digest.
 * Handled afterwards filters entries by field count, kind and folder.
 */
#include "update/UpdateList.h"

#include "app/ProgramEnvironment.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString AppPath = QStringLiteral("$(AppPath)");
const QString WinSysPath = QStringLiteral("$(WinSysPath)");

// The installed path of `name` in `folder`, or empty when that is not below the program folder.
QString TargetPath(const QString& folder, const QString& name, const QString& programFolder) {
    QString relative = folder;
    // With program folder "/opt/T", folder "/opt/T/Data" and name "a.mdb" give the parts "Data"
    // and "a.mdb"; folder "/opt/Tools" leaves "ools", which does not start at a separator, and
    // gives empty.
    if (!relative.startsWith(programFolder, Qt::CaseInsensitive)) return {};
    relative = relative.mid(programFolder.size());
    if (!relative.isEmpty() && relative[0] != QLatin1Char('/') && relative[0] != QLatin1Char('\\'))
        return {};
    relative += QLatin1Char('/') + name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A ".." or "." anywhere in the path gives empty, as does a path with no parts.
    if (parts.isEmpty() || parts.contains(QLatin1String("..")) ||
        parts.contains(QLatin1String(".")))
        return {};
    return QDir::cleanPath(ResolvePath(programFolder, parts.join(QLatin1Char('/'))));
}

UpdateEntry ParseEntry(const QString& line, const QString& programFolder) {
    UpdateEntry e;
    // The program folder goes in after splitting, so a comma in it cannot shift the fields.
    e.fields =
        QString(line).replace(QLatin1String("=@"), QLatin1String(",")).split(QLatin1Char(','));
    for (QString& f : e.fields) f.replace(AppPath, programFolder);
    const auto field = [&](int i) {
        return i < e.fields.size() ? e.fields[i].trimmed() : QString();
    };
    e.name = field(1);
    e.kind = UpdateList::KindOf(e.name);
    e.folder = field(2);
    if (!e.folder.contains(WinSysPath)) e.target = TargetPath(e.folder, e.name, programFolder);
    e.date = UpdateList::ParseListedDate(field(5));
    e.sizeText = field(6);
    bool ok = false;
    const qint64 size = e.sizeText.toLongLong(&ok);
    // A negative or non-numeric size leaves size unset, while sizeText keeps the text for the
    // download window, such as "-1".
    if (ok && size >= 0) e.size = size;
    static const QRegularExpression digest(QStringLiteral("^sha256:([0-9a-fA-F]{64})$"));
    const auto m = digest.match(field(7));
    // Exactly 64 hex digits give the 32-byte digest; any other last field, such as an old version
    // number, leaves sha256 empty, and Run then skips the entry.
    if (m.hasMatch()) e.sha256 = QByteArray::fromHex(m.captured(1).toLatin1());
    return e;
}

}  // namespace

bool UpdateEntry::Handled() const {
    static const QStringList kinds{QStringLiteral("EXE"), QStringLiteral("MDB"),
                                   QStringLiteral("CHM"), QStringLiteral("DAT")};
    return fields.size() >= 6 && kinds.contains(kind) && !folder.contains(WinSysPath);
}

QList<UpdateEntry> UpdateList::Read(const QByteArray& text, const QString& programFolder) {
    QList<UpdateEntry> entries;
    bool inSection = false;
    for (QByteArray raw : text.split('\n')) {
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        if (!inSection) {
            // Every line up to the section line is passed over; without that line the list yields
            // no entries.
            inSection = line.trimmed() == QLatin1String("[Setup1 Files]");
            continue;
        }
        // The first blank line ends the section; later sections are not read.
        if (line.trimmed().isEmpty()) break;
        entries << ParseEntry(line, programFolder);
    }
    return entries;
}

std::optional<QDateTime> UpdateList::ParseListedDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    int hour = m.captured(4).toInt();
    const QString half = m.captured(7).toUpper();
    // Twelve-hour times convert here: "1:05 PM" becomes 13:05 and "12:30 AM" becomes 00:30. A date
    // with no time is midnight, because empty captures read as 0.
    if (half == QLatin1String("PM") && hour < 12) hour += 12;
    if (half == QLatin1String("AM") && hour == 12) hour = 0;
    const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt());
    // Out-of-range fields, such as month 13 or hour 25, give nothing.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

QString UpdateList::KindOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "tavlo" gives "EXE", "Help.chm" gives "CHM", and "setup.exe" gives empty.
    if (dot < 0) return QStringLiteral("EXE");
    const QString ext = fileName.mid(dot + 1).toUpper();
    return ext == QLatin1String("EXE") ? QString() : ext;
}
