#pragma once
// The post office's bulk registered-mail receipt file (".sam"): one fixed-width line per list
// record in CP949, CR LF after each line, no header or trailer. Columns (in CP949 bytes):
// running number (4, right-aligned), 2 spaces, postal code (7), 2 spaces, name (30), 2 spaces,
// detailed address (70). Every value is cut at a character boundary or padded to its width, so
// every column starts at the same byte on every line.
//
// What goes into a line, so that one record is always one line of the same width:
// - a line break (CR LF, CR, LF, U+2028, U+2029, NEL), a tab or any other control character in a
//   value becomes one space (quoted CSV fields and memo fields hold line breaks);
// - the postal code (wide digits made narrow) and the name are trimmed at both ends;
// - the two address fields are trimmed and joined by one space; the first two words of the joined
//   text are dropped, words being split at any run of white space; an empty second address leaves
//   the first whole, and an address of fewer than three words is kept whole;
// - widths count CP949 bytes: a Hangul syllable takes two, and a value is cut before the
//   character that would cross its column's width.

#include "app/db/Recordset.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace RegisteredMail {

inline constexpr int kNumberWidth = 4;
inline constexpr int kZipWidth = 7;
inline constexpr int kNameWidth = 30;
inline constexpr int kAddressWidth = 70;
// A whole line in bytes, CR LF included.
inline constexpr int kLineBytes =
    kNumberWidth + 2 + kZipWidth + 2 + kNameWidth + 2 + kAddressWidth + 2;
// The running number has four columns: a longer list would widen it and shift every column.
inline constexpr int kMaxRecords = 9999;

// The chosen fields of the list; an empty name reads as an empty value.
struct Fields {
    QString zip;
    QString name;
    QString address1;
    QString address2;
};

// The address part of a line: the first and second address (each trimmed, joined by a space
// when both hold text) without its first two words (province and city or district, which the
// postal code fixes). Fewer than three words: the address whole.
QString DetailedAddress(const QString& address1, const QString& address2);

// `text` on one line: line breaks, tabs and other control characters become one space each (CR LF
// counts as one line break).
QString OneLine(const QString& text);

// One line with its CR LF. `lossy` is set when a character had no CP949 form and became "?".
QByteArray Line(int number, const QString& zip, const QString& name, const QString& address1,
                const QString& address2, bool* lossy = nullptr);

struct Result {
    enum class Status { Written, TooManyRecords, ReadFailed, WriteFailed, DiskFull };
    Status status = Status::Written;
    qint64 records = 0;          // lines written (or records in the list when refused)
    QList<qint64> lossyRecords;  // running numbers of lines with a character made "?"
    QString error;  // the system's or the engine's description (DiskFull: the system's)
    bool ok() const { return status == Status::Written; }
};

// Writes one line per record of `rs`, from its first record in its order, into `path` through a
// save file: the file appears whole or not at all (an existing file stays untouched on failure).
// `progress` gets the count after each line. The recordset's position is left at its end.
Result Write(db::Recordset& rs, const Fields& fields, const QString& path,
             const std::function<void(qint64)>& progress = {});

// The message for a refused or damaged run (empty for a clean one): the record limit, the
// system's error, or the records whose characters were replaced.
QString Message(const Result& result);

}  // namespace RegisteredMail

// Text followed by spaces up to `width` CP949 bytes (two for a double-byte character); a longer
// text is cut before the character that would cross the width. The bytes are CP949.
QByteArray PadToWidth(const QString& text, int width, bool* lossy = nullptr);
