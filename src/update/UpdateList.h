#pragma once
// The update list ("SETUP.LST"): the entries of its "[Setup1 Files]" section, each with the
// installed file it stands for, its listed date and size, and the SHA-256 digest that an
// update must match before it is installed.
//
// An entry line reads  key=@name,folder,registration,sharing,M/D/YYYY H:MM:SS,size,sha256:<hex>
// where the last field (a version number in older lists) carries the digest of the file.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct UpdateEntry {
    QStringList fields;  // the line split at ",", "$(AppPath)" replaced
    QString name;        // field 1
    QString kind;        // KindOf(name)
    QString folder;      // field 2
    // The installed copy, resolved below the program folder without regard to case; empty when
    // the folder lies outside the program folder.
    QString target;
    std::optional<QDateTime> date;  // field 5, local time
    QString sizeText;               // field 6
    std::optional<qint64> size;
    QByteArray sha256;  // 32 bytes, or empty when the entry carries no digest

    // At least six fields, a handled kind and a folder that is not the system folder.
    bool Handled() const;
};

class UpdateList {
public:
    // The entries of the "[Setup1 Files]" section of `text`: lines before the section line and
    // from the first empty line after it are not read.
    static QList<UpdateEntry> Read(const QByteArray& text, const QString& programFolder);

    // "M/D/YYYY H:MM[:SS]" as a local date and time.
    static std::optional<QDateTime> ParseListedDate(const QString& text);

    // The kind that decides whether a file is handled: the upper-cased extension; "EXE" for a
    // name without one (a program on this platform); empty for ".exe", a program of another
    // platform.
    static QString KindOf(const QString& fileName);
};
