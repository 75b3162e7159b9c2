#pragma once
// Link-execute requests of other programs, one line: a two-letter code, the path of the data
// file; optionally a TAB and the table; optionally another TAB and a design file (.ald) to open
// with it. Paths are absolute and must name existing files; they are only ever read.

#include <QString>
#include <QtGlobal>

#include <optional>

// The longest request line in bytes (UTF-8, with its line end); a longer one is refused unread.
constexpr qint64 kLinkRequestMaxBytes = 4096;

struct LinkRequest {
    int kind = 0;  // the list kind the code names (kListPhoneMemo21...)
    QString source;
    QString table;
    QString design;
};

// The request in one line as received (a trailing line end is allowed); nothing when the code is
// unknown, a path is not absolute or names no file, the design is no .ald or there are more than
// three parts.
std::optional<LinkRequest> ParseLinkRequest(const QString& request);

// The list kind of a two-letter request code, 0 for an unknown code.
int LinkSourceKind(const QString& code);
