#pragma once
// Delimited text files as list sources: the connect string the text-format dialog builds, the
// detection of the file's encoding and an RFC 4180 reader into a private table whose columns are
// all Text (so "06236" keeps its zero).

#include "app/db/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace TextSource {

struct Format {
    enum Kind { Tab = 0, Comma = 1, User = 2 };
    Kind kind = Tab;
    QString userSeparator;  // one character, for User
    bool firstRowNames = false;

    QString separator() const;
};

// "Text;Format = TabDelimited|CSVDelimited|Delimited(x)" + ";ColNameHeader =" + "True"/"False".
QString ConnectString(const Format& format);
// Reads a connect string back. "Delimited(x)" is taken before the text is split at ";", so a ";"
// or ")" separator survives. Nothing when the separator is not one character that can separate
// (a quote or a line break cannot).
std::optional<Format> ParseConnectString(const QString& connect);

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp949 };
// The file's bytes as UTF-8 (a BOM removed): a BOM decides, else valid UTF-8 is taken as it is,
// else the bytes must be valid CP949. Nothing when they are neither.
std::optional<QByteArray> ToUtf8(const QByteArray& bytes, Encoding* found = nullptr);

// Reads `file` into `table` of `target`. Errors: 3051 unreadable, 3274 not text in a known
// encoding or a quoted field left open (the description names the line).
db::DbError Read(const QString& file, const QString& connect, db::Database& target,
                 const QString& table);

}  // namespace TextSource
