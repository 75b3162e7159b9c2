/*
 * Turns delimited text files into private tables whose columns are all Text. ParseConnectString
 * recovers the Format from a connect string, ToUtf8 settles the encoding, and Read scans the UTF-8
 * bytes once, splitting fields at the separator and records at line ends. Each record goes to an
 * ExternalSource::TableWriter that the first non-empty record creates. isValidUtf8 also serves as
 * the strict check in ToUtf8, and firstUnreadableLine runs only to name a line in the error.
 */
#include "lists/TextSource.h"

#include "app/Cp949.h"
#include "app/Messages.h"
#include "lists/ExternalSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <vector>

using namespace db;

namespace TextSource {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isValidUtf8(const char* p, qsizetype n) {
    // Bytes are read unsigned so the comparisons against 0x80 and the bit masks see values 0 to
    // 255.
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the sequence length, the smallest code point allowed at that length
        // and the lead's payload bits; 0xC3 gives length 2, minimum 0x80, payload 3.
        int len;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            // A continuation byte (10xxxxxx) or any byte from 0xF8 up cannot start a character.
            return false;
        }
        // A sequence cut off by the end of the buffer is invalid.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Rejects overlong forms, such as C0 80 decoding to 0, below the 0x80 minimum, as well as
        // surrogates and values past U+10FFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// The line (from 1) where the bytes stop being text in a known encoding: of the two encodings,
// the one the file is written in reads further, so the later of their first bad lines is named.
qsizetype firstUnreadableLine(const QByteArray& bytes) {
    // Zero means no bad line found yet for that encoding; lines count from 1, so a found line is
    // never zero.
    qsizetype badUtf8 = 0;
    qsizetype badCp949 = 0;
    qsizetype line = 1;
    // A line break byte is never part of a UTF-8 or CP949 character: lines are checked alone.
    for (qsizetype start = 0; start < bytes.size() && !(badUtf8 && badCp949); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QByteArrayView text(bytes.constData() + start, end - start);
        if (!badUtf8 && !isValidUtf8(text.data(), text.size())) badUtf8 = line;
        if (!badCp949 && !DecodeCp949(text.toByteArray())) badCp949 = line;
        start = end + 1;
    }
    return std::max(badUtf8, badCp949);
}

}  // namespace

// Gives the separator text for the kind; any other value of kind yields an empty string.
QString Format::separator() const {
    switch (kind) {
        case Tab:
            return QStringLiteral("\t");
        case Comma:
            return QStringLiteral(",");
        case User:
            return userSeparator;
    }
    return {};
}

// A Comma format with names in the first row gives "Text;Format = CSVDelimited;ColNameHeader
// =True"; a User format with ";" gives "Text;Format = Delimited(;);ColNameHeader =False".
QString ConnectString(const Format& f) {
    QString s = QStringLiteral("Text;Format = ");
    if (f.kind == Format::Tab)
        s += QStringLiteral("TabDelimited");
    else if (f.kind == Format::Comma)
        s += QStringLiteral("CSVDelimited");
    else
        s += QStringLiteral("Delimited(") + f.userSeparator + QLatin1Char(')');
    return s + QStringLiteral(";ColNameHeader =") +
           (f.firstRowNames ? QStringLiteral("True") : QStringLiteral("False"));
}

std::optional<Format> ParseConnectString(const QString& connect) {
    Format f;
    QString rest = connect;
    // The capture is lazy, so it ends at the first ")" that is followed by ";ColNameHeader" or the
    // end: in "Delimited());ColNameHeader=True" the first ")" is followed by another ")", so the
    // capture grows to ")" and that separator survives.
    static const QRegularExpression delimited(
        QStringLiteral(R"(Format\s*=\s*Delimited\((.*)\)(?=\s*;\s*ColNameHeader|\s*$))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::InvertedGreedinessOption);
    const auto m = delimited.match(rest);
    if (m.hasMatch()) {
        f.kind = Format::User;
        f.userSeparator = m.captured(1);
        // The matched part is cut out so a ";" separator cannot split the rest.
        rest.remove(m.capturedStart(), m.capturedLength());
    }
    // Parts without a known key, such as the leading "Text", are ignored; a Format value other
    // than the two named kinds rejects the whole string.
    for (const QString& part : rest.split(QLatin1Char(';'))) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = part.section(QLatin1Char('='), 1).trimmed();
        if (key.compare(QLatin1String("Format"), Qt::CaseInsensitive) == 0) {
            if (value.compare(QLatin1String("TabDelimited"), Qt::CaseInsensitive) == 0)
                f.kind = Format::Tab;
            else if (value.compare(QLatin1String("CSVDelimited"), Qt::CaseInsensitive) == 0)
                f.kind = Format::Comma;
            else
                return std::nullopt;
        } else if (key.compare(QLatin1String("ColNameHeader"), Qt::CaseInsensitive) == 0) {
            // Any value other than "True" (in any case) means no header row, and a missing
            // ColNameHeader leaves the default false.
            f.firstRowNames = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        }
    }
    if (f.kind == Format::User) {
        const QString& s = f.userSeparator;
        // One character (a surrogate pair is one character), and not one that quoting or line
        // ends use.
        const bool one = s.size() == 1 || (s.size() == 2 && s[0].isHighSurrogate());
        if (!one || s == QLatin1String("\"") || s == QLatin1String("\r") ||
            s == QLatin1String("\n"))
            return std::nullopt;
    }
    return f;
}

std::optional<QByteArray> ToUtf8(const QByteArray& bytes, Encoding* found) {
    auto report = [&](Encoding e) {
        if (found) *found = e;
    };
    // With a UTF-8 BOM the rest must be strict UTF-8; there is no fallback to CP949.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray body = bytes.mid(3);
        if (!isValidUtf8(body.constData(), body.size())) return std::nullopt;
        report(Encoding::Utf8Bom);
        return body;
    }
    // The two UTF-16 BOMs are told apart by byte order, and a decoding error rejects the file.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        QStringDecoder decode(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decode(QByteArrayView(bytes).sliced(2));
        if (decode.hasError()) return std::nullopt;
        report(le ? Encoding::Utf16Le : Encoding::Utf16Be);
        return text.toUtf8();
    }
    // Without a BOM UTF-8 is tried before CP949, so pure ASCII is reported as Utf8.
    if (isValidUtf8(bytes.constData(), bytes.size())) {
        report(Encoding::Utf8);
        return bytes;
    }
    if (auto text = DecodeCp949(bytes)) {
        report(Encoding::Cp949);
        return text->toUtf8();
    }
    return std::nullopt;
}

DbError Read(const QString& file, const QString& connect, Database& target, const QString& table) {
    const auto format = ParseConnectString(connect);
    if (!format) return DbError::make(kInvalidArgument, connect);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, file);
    const QByteArray raw = f.readAll();
    f.close();
    const auto text = ToUtf8(raw);
    if (!text) {
        // A file with one stray byte is named with the line that holds it.
        const bool bom = raw.startsWith("\xEF\xBB\xBF") || raw.startsWith("\xFF\xFE") ||
                         raw.startsWith("\xFE\xFF");
        // With a BOM the encoding was already decided, so no line is named.
        if (bom) return DbError::make(kExternalFormat, file);
        return DbError{kExternalFormat,
                       wlGetText(4101, file, QString::number(firstUnreadableLine(raw)))};
    }
    // The separator is compared as UTF-8 bytes, so a separator outside ASCII is matched as its
    // whole byte sequence.
    const QByteArray sep = format->separator().toUtf8();
    const char* p = text->constData();
    const qsizetype n = text->size();

    std::optional<ExternalSource::TableWriter> writer;
    DbError e;
    std::vector<QByteArray> fields;
    QByteArray current;
    // Counts every line break, including those inside quoted fields, so error messages name real
    // file lines.
    qsizetype line = 1;
    bool firstRecord = true;

    auto endRecord = [&]() -> DbError {
        fields.push_back(current);
        current.clear();
        // A line with nothing on it is no record.
        if (fields.size() == 1 && fields[0].isEmpty()) {
            fields.clear();
            return {};
        }
        // The first record fixes the column count; without a header its names are empty, and
        // MakeColumnNames supplies them. A header record is consumed here and never written as a
        // row.
        if (firstRecord) {
            firstRecord = false;
            QStringList raw;
            for (size_t i = 0; i < fields.size(); ++i)
                raw << (format->firstRowNames ? QString::fromUtf8(fields[i]) : QString());
            std::vector<FieldDef> defs;
            for (const QString& name : ExternalSource::MakeColumnNames(raw))
                defs.push_back(FieldDef::make(name, FieldType::Text, kDefaultTextSize));
            writer.emplace(target, table, std::move(defs), &e);
            if (e) return e;
            if (format->firstRowNames) {
                fields.clear();
                return {};
            }
        }
        // A later record longer than the columns so far adds columns one at a time, each named
        // from the current names plus one empty name.
        while (int(fields.size()) > writer->ColumnCount()) {
            // A column added later still gets a name no other column has.
            QStringList names = writer->ColumnNames();
            names << QString();
            if (DbError a =
                    writer->AddTextColumn(ExternalSource::MakeColumnNames(names).constLast()))
                return a;
        }
        DbError r = writer->AddTextRow(fields);
        fields.clear();
        return r;
    };

    qsizetype i = 0;
    qsizetype fieldStart = 0;  // where the current field began, to know a quote opens it
    while (i < n) {
        const char c = p[i];
        // A quote opens a quoted field only as the field's first byte; a quote inside a field is
        // kept as text.
        if (c == '"' && current.isEmpty() && i == fieldStart) {
            // A quoted field: up to the quote that is not doubled.
            const qsizetype openedOn = line;
            ++i;
            bool closed = false;
            while (i < n) {
                if (p[i] == '"') {
                    // A doubled quote inside quotes stands for one quote; bytes after the closing
                    // quote are appended unquoted, so "a"b reads as ab.
                    if (i + 1 < n && p[i + 1] == '"') {
                        current += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (p[i] == '\n') ++line;
                current += p[i++];
            }
            // An unclosed quote is reported with the line where the field opened.
            if (!closed)
                return DbError::make(
                    kExternalFormat,
                    file + QStringLiteral(" (") + QString::number(openedOn) + QLatin1Char(')'));
            continue;
        }
        if (sep.size() > 0 && c == sep[0] && i + sep.size() <= n &&
            QByteArrayView(p + i, sep.size()) == sep) {
            fields.push_back(current);
            current.clear();
            i += sep.size();
            fieldStart = i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, and a lone CR also ends a record.
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
            ++i;
            ++line;
            fieldStart = i;
            if ((e = endRecord())) return e;
            continue;
        }
        current += c;
        ++i;
    }
    // A last record without a trailing line break is still written; a file that ends with a line
    // break leaves nothing pending.
    if (!current.isEmpty() || !fields.empty())
        if ((e = endRecord())) return e;
    // No record came through (an empty file or only blank lines), so the table gets a single
    // column F1 and no rows.
    if (!writer) {
        // An empty file: one empty column, no records.
        writer.emplace(target, table,
                       std::vector<FieldDef>{
                           FieldDef::make(QStringLiteral("F1"), FieldType::Text, kDefaultTextSize)},
                       &e);
        if (e) return e;
    }
    return writer->Finish();
}

}  // namespace TextSource
