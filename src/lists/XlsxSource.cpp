/*
 * Reads one worksheet of an .xlsx workbook into a database table. openWorkbook follows the package
 * relationships from "_rels/.rels" to the workbook part, then through its own .rels to the shared
 * strings, styles and worksheets. Read then loads cell styles and shared strings, because cells
 * refer to both by index, and streams the chosen sheet through ExternalSource::TableWriter. Every
 * part goes through readPart and EntryDevice, which cap how far a member unpacks and how long a
 * run between two '<' may grow. Each cell with a value becomes UTF-8 text, numbers formatted by
 * their style, and the first row with a value becomes the header.
 */
#include "lists/XlsxSource.h"

#include "lists/ExternalSource.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using namespace db;

namespace XlsxSource {

namespace {

// How far one part of the archive may unpack. A worksheet streams into the table, so only time
// bounds it; the shared strings are held in memory while the sheet is read.
constexpr qint64 kMaxSmallPart = 64ll << 20;
// Unpacked bytes allowed for the shared-strings part (128 MiB), a worksheet (4 GiB), and the
// number of shared strings kept (4,194,304).
constexpr qint64 kMaxSharedStrings = 128ll << 20;
constexpr qint64 kMaxSheet = 4ll << 30;
constexpr size_t kMaxSharedStringCount = 4u << 20;
// The strings' text as UTF-8, well inside the pool's 32-bit offsets.
constexpr qsizetype kMaxStringPool = qsizetype(1) << 30;
// The XML reader holds one text or tag whole: no run between two '<' may be longer than this (a
// cell holds at most 32,767 characters).
constexpr qint64 kMaxRun = 4ll << 20;
// Style entries kept for date detection.
constexpr int kMaxStyles = 65536;

// The reason goes in parentheses after the kExternalFormat description, e.g. " (zip)" or "
// (xl/styles.xml too large)"; an empty reason adds nothing.
DbError formatError(const QString& file, const QString& reason) {
    DbError e = DbError::make(kExternalFormat, file);
    if (!reason.isEmpty()) e.description += QStringLiteral(" (") + reason + QLatin1Char(')');
    return e;
}

// Text of the file format's string type: a character XML cannot carry (a carriage return, a
// control character) is written as "_xHHHH_", and a literal "_x" as "_x005F_x".
QString unescapeXstring(QString text) {
    // Text without "_x" cannot hold an escape and is returned as it came.
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is seven characters, '_', 'x', four hex digits and '_'. For "A_x000D_B" at i =
        // 1, the digits "000D" give a carriage return, and i moves onto the closing '_' so the
        // loop resumes at 'B'.
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            // Digits that are not hex leave ok false, and the '_' is copied as a plain character.
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Owns the minizip handle and closes it when the workbook goes out of scope, on every return path
// of Read and SheetNames.
struct Archive {
    unzFile zip = nullptr;
    ~Archive() {
        if (zip) unzClose(zip);
    }
};

// One member of the archive as a sequential device that refuses to unpack beyond its limit.
class EntryDevice : public QIODevice {
public:
    // Reads whatever member the handle currently points at, so the caller must first select it
    // with unzLocateFile.
    EntryDevice(unzFile zip, qint64 limit) : mZip(zip), mLimit(limit) {}
    ~EntryDevice() override {
        if (mOpen) unzCloseCurrentFile(mZip);
    }
    // The member is opened in minizip before the QIODevice. A failure here leaves mOpen false, so
    // neither the destructor nor finish closes a member that was never opened.
    bool start() {
        mOpen = unzOpenCurrentFile(mZip) == UNZ_OK;
        return mOpen && open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Claims 64 KiB pending until the member ends, on top of QIODevice's own buffer, so the device
    // never looks drained before minizip has reported the end.
    qint64 bytesAvailable() const override {
        return (mEnd ? 0 : 1 << 16) + QIODevice::bytesAvailable();
    }
    bool atEnd() const override { return mEnd && QIODevice::bytesAvailable() == 0; }
    // Why reading stopped early, empty when it did not.
    QString failure() const { return mFailure; }
    // Checks the member's checksum once it has been read to its end.
    bool finish() {
        // Clearing mOpen keeps the destructor from closing the member a second time. A non-OK
        // close, such as minizip's checksum error, is reported as "CRC" unless an earlier failure
        // is already recorded.
        if (!mOpen) return true;
        mOpen = false;
        const int rc = unzCloseCurrentFile(mZip);
        if (rc != UNZ_OK && mFailure.isEmpty()) mFailure = QStringLiteral("CRC");
        return rc == UNZ_OK;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // QIODevice asks for nothing at times: that is no end of the member.
        if (mEnd || maxSize <= 0) return 0;
        // Once mLimit bytes have been handed out, the next request fails with "too large" and ends
        // the device.
        if (mTotal >= mLimit) {
            mFailure = QStringLiteral("too large");
            mEnd = true;
            return -1;
        }
        // Each request is capped at 1 MiB and at what is left of the limit. The cap cannot exceed
        // the unsigned range minizip takes.
        const unsigned chunk = unsigned(std::min<qint64>({maxSize, mLimit - mTotal, 1 << 20}));
        const int n = unzReadCurrentFile(mZip, data, chunk);
        if (n < 0) {
            mFailure = QStringLiteral("zip");
            mEnd = true;
            return -1;
        }
        // Zero bytes from minizip means the member is finished. Later reads return 0.
        if (n == 0) mEnd = true;
        mTotal += n;
        // mRun counts the bytes since the last '<'. A 10-byte chunk whose last '<' is at offset 7
        // leaves a run of 2. A chunk with no '<' adds all its bytes to the run carried over.
        const void* open = n ? memrchr(data, '<', size_t(n)) : nullptr;
        mRun = open ? n - (static_cast<const char*>(open) - data) - 1 : mRun + n;
        if (mRun > kMaxRun) {
            mFailure = QStringLiteral("too large");
            mEnd = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile mZip;
    qint64 mLimit;
    qint64 mTotal = 0;
    qint64 mRun = 0;
    bool mOpen = false;
    bool mEnd = false;
    QString mFailure;
};

// A missing path gives kFileNotFound. A path that exists but is a folder or cannot be opened gives
// kCannotOpenFile. Only a file that minizip cannot open as an archive is a format error.
DbError openArchive(const QString& file, Archive& archive) {
    const QFileInfo info(file);
    if (!info.exists()) return DbError::make(kFileNotFound, file);
    {
        QFile probe(file);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
            return DbError::make(kCannotOpenFile, file);
    }
    archive.zip = unzOpen64(QFile::encodeName(file).constData());
    if (!archive.zip) return formatError(file, QStringLiteral("zip"));
    return {};
}

// Runs `parse` over member `name` of the archive; a missing member is `missingOk` or an error.
template <typename Parse>
DbError readPart(const QString& file, Archive& archive, const QString& name, qint64 limit,
                 bool missingOk, Parse&& parse) {
    // Case sensitivity 2 makes minizip match member names without regard to case. An absent member
    // is skipped only when missingOk is set.
    if (unzLocateFile(archive.zip, name.toUtf8().constData(), 2) != UNZ_OK)
        return missingOk ? DbError{} : formatError(file, name);
    EntryDevice device(archive.zip, limit);
    if (!device.start()) return formatError(file, name);
    QXmlStreamReader xml(&device);
    // Error order: the parser's own error, then the device's reason (so a cut-off read shows "too
    // large" rather than an XML error), then the XML error, then the checksum. finish runs only
    // when all of these passed; otherwise the destructor closes the member.
    DbError e = parse(xml);
    if (e) return e;
    if (!device.failure().isEmpty())
        return formatError(file, name + QLatin1Char(' ') + device.failure());
    if (xml.hasError()) return formatError(file, name + QLatin1Char(' ') + xml.errorString());
    if (!device.finish()) return formatError(file, name + QLatin1Char(' ') + device.failure());
    return {};
}

// A part path named by a relationship, relative to the folder of the part that names it.
QString resolveTarget(const QString& fromPart, const QString& target) {
    if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
    const int slash = int(fromPart.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : fromPart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

// The relationships of a part: id -> (type, target).
struct Relation {
    QString id, type, target;
};

// Relations are appended to `out` in document order. A missing .rels part gives no relations
// rather than an error.
DbError readRelations(const QString& file, Archive& archive, const QString& relsPart,
                      std::vector<Relation>& out) {
    return readPart(file, archive, relsPart, kMaxSmallPart, true, [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("Relationship")) {
                const auto a = xml.attributes();
                out.push_back({a.value(QLatin1String("Id")).toString(),
                               a.value(QLatin1String("Type")).toString(),
                               a.value(QLatin1String("Target")).toString()});
            }
        }
        return DbError{};
    });
}

struct Sheet {
    QString name, part;
};

struct Workbook {
    Archive archive;
    QString workbookPart;
    std::vector<Sheet> sheets;
    bool date1904 = false;
    QString sharedStringsPart, stylesPart;
};

// Reads only the structure: sheet names and their parts, the date system, and where the shared
// strings and styles live. Their contents are read later by Read.
DbError openWorkbook(const QString& file, Workbook& book) {
    if (DbError e = openArchive(file, book.archive)) return e;
    std::vector<Relation> root;
    if (DbError e = readRelations(file, book.archive, QStringLiteral("_rels/.rels"), root))
        return e;
    // Used when the root relations name no officeDocument. If several match, the last one wins.
    book.workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relation& r : root)
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            book.workbookPart = resolveTarget(QString(), r.target);

    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". A part with no folder gives slash = -1
    // and "_rels/<name>.rels".
    const int slash = int(book.workbookPart.lastIndexOf(QLatin1Char('/')));
    const QString relsPart = book.workbookPart.left(slash + 1) + QStringLiteral("_rels/") +
                             book.workbookPart.mid(slash + 1) + QStringLiteral(".rels");
    std::vector<Relation> rels;
    if (DbError e = readRelations(file, book.archive, relsPart, rels)) return e;
    for (const Relation& r : rels) {
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            book.sharedStringsPart = resolveTarget(book.workbookPart, r.target);
        else if (r.type.endsWith(QLatin1String("/styles")))
            book.stylesPart = resolveTarget(book.workbookPart, r.target);
    }

    return readPart(
        file, book.archive, book.workbookPart, kMaxSmallPart, false, [&](QXmlStreamReader& xml) {
            bool sawWorkbook = false;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                const auto a = xml.attributes();
                if (xml.name() == QLatin1String("workbook")) {
                    sawWorkbook = true;
                } else if (xml.name() == QLatin1String("workbookPr")) {
                    const auto v = a.value(QLatin1String("date1904"));
                    book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
                } else if (xml.name() == QLatin1String("sheet")) {
                    // The relationship id is matched by local name, whatever prefix the file binds
                    // to its namespace.
                    QString id;
                    for (const auto& attr : a)
                        if (attr.name() == QLatin1String("id")) id = attr.value().toString();
                    // Only worksheets are tables; chart sheets hold no cells.
                    for (const Relation& r : rels)
                        if (r.id == id && r.type.endsWith(QLatin1String("/worksheet")))
                            book.sheets.push_back({a.value(QLatin1String("name")).toString(),
                                                   resolveTarget(book.workbookPart, r.target)});
                }
            }
            // Well-formed XML without a <workbook> element is rejected, naming the part. An XML
            // error is left for readPart to report with its message.
            if (!xml.hasError() && !sawWorkbook) return formatError(file, book.workbookPart);
            return DbError{};
        });
}

// Quoted text, the character after '\', '_' or '*', and anything in brackets such as "[Red]" or
// "[$-409]" are skipped. Any y, m, d, h or s outside them makes the code a date. So "[h]:mm" is a
// date through its "mm", while "0\" h\"" is not.
bool isDateFormatCode(const QString& code) {
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return false;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;  // the next character is shown as it is
        } else if (c == QLatin1Char('[')) {
            ++bracket;
        } else if (c == QLatin1Char(']')) {
            bracket = std::max(0, bracket - 1);
        } else if (!bracket && QStringLiteral("yYmMdDhHsS").contains(c)) {
            return true;
        }
    }
    return false;
}

// How a cell style shows a number: as a date, with a fixed pattern of digits ("00000" keeps a
// postcode's zero, "#,##0.00" groups and rounds), or in the general form.
struct NumberFormat {
    enum Kind { General, Date, Digits };
    Kind kind = General;
    int integerDigits = 1;  // zeros before the point: the least digits shown
    int minDecimals = 0;    // zeros after the point
    int maxDecimals = 0;    // zeros and #s after the point
    // Thousands separators in the integer part.
    bool grouping = false;
    // A trailing '%': the value is multiplied by 100 and shown with the sign.
    bool percent = false;
};

// "#,##0.00" gives integerDigits 1, grouping, and 2 decimals at least and at most. "00000" gives 5
// integer digits. "0.0#" gives 1 to 2 decimals. "#" gives 0 integer digits. Codes longer than 64
// characters stay General.
NumberFormat formatOfCode(const QString& code) {
    NumberFormat f;
    if (isDateFormatCode(code)) {
        f.kind = NumberFormat::Date;
        return f;
    }
    // Only plain digit patterns are shown as written; a pattern with text, colours or sections
    // for negative numbers reads in the general form.
    static const QRegularExpression digits(
        QStringLiteral(R"(^([#0,]*0[#0,]*|[#,]+)(\.(0*)(#*))?(%?)$)"));
    const auto m = digits.match(code);
    if (!m.hasMatch() || code.size() > 64) return f;
    f.kind = NumberFormat::Digits;
    f.integerDigits = int(m.captured(1).count(QLatin1Char('0')));
    f.grouping = m.captured(1).contains(QLatin1Char(','));
    f.minDecimals = int(m.captured(3).size());
    f.maxDecimals = f.minDecimals + int(m.captured(4).size());
    f.percent = !m.captured(5).isEmpty();
    return f;
}

// These built-in ids carry no formatCode in the styles part. Ids other than those listed read as
// General.
NumberFormat builtInFormat(int id) {
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 are the East Asian date formats.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58))
        return {NumberFormat::Date};
    switch (id) {
        case 1:
            return formatOfCode(QStringLiteral("0"));
        case 2:
            return formatOfCode(QStringLiteral("0.00"));
        case 3:
            return formatOfCode(QStringLiteral("#,##0"));
        case 4:
            return formatOfCode(QStringLiteral("#,##0.00"));
        case 9:
            return formatOfCode(QStringLiteral("0%"));
        case 10:
            return formatOfCode(QStringLiteral("0.00%"));
        default:
            return {};
    }
}

// Entry i of `styles` is the i-th <xf> inside <cellXfs>, which is what a cell's s attribute
// indexes. <xf> elements elsewhere, as in cellStyleXfs, are ignored. A custom numFmtId defined
// earlier in the part shadows the built-in format of the same id.
DbError readNumberFormats(const QString& file, Workbook& book, std::vector<NumberFormat>& styles) {
    if (book.stylesPart.isEmpty()) return {};
    return readPart(
        file, book.archive, book.stylesPart, kMaxSmallPart, true, [&](QXmlStreamReader& xml) {
            // By format number: each cell style looks its format up once. A code met before is
            // not read again.
            QHash<int, NumberFormat> custom;
            QHash<QString, NumberFormat> codes;
            bool inXfs = false;
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
                    inXfs = false;
                if (token != QXmlStreamReader::StartElement) continue;
                const auto a = xml.attributes();
                if (xml.name() == QLatin1String("numFmt")) {
                    const QString code = a.value(QLatin1String("formatCode")).toString();
                    auto known = codes.constFind(code);
                    // Once the cache holds kMaxStyles codes, new codes are still parsed but no
                    // longer kept.
                    if (known == codes.constEnd() && codes.size() < kMaxStyles)
                        known = codes.insert(code, formatOfCode(code));
                    custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  known != codes.constEnd() ? *known : formatOfCode(code));
                } else if (xml.name() == QLatin1String("cellXfs")) {
                    inXfs = true;
                } else if (inXfs && xml.name() == QLatin1String("xf") &&
                           int(styles.size()) < kMaxStyles) {
                    const int id = a.value(QLatin1String("numFmtId")).toInt();
                    const auto found = custom.constFind(id);
                    styles.push_back(found != custom.constEnd() ? *found : builtInFormat(id));
                }
            }
            return DbError{};
        });
}

// The shared strings as one UTF-8 pool: string i is pool[offsets[i], offsets[i + 1]).
struct SharedStrings {
    QByteArray pool;
    std::vector<quint32> offsets{0};
    size_t size() const { return offsets.size() - 1; }
    QByteArray at(size_t i) const {
        return pool.mid(qsizetype(offsets[i]), qsizetype(offsets[i + 1] - offsets[i]));
    }
};

// Each outermost <si> becomes one string, joining all its <t> runs, rich-text runs included. The
// strings are stored in file order, so a cell's index finds its string by position.
DbError readSharedStrings(const QString& file, Workbook& book, SharedStrings& strings) {
    if (book.sharedStringsPart.isEmpty()) return {};
    return readPart(
        file, book.archive, book.sharedStringsPart, kMaxSharedStrings, true,
        [&](QXmlStreamReader& xml) {
            QString text;
            // An <si> inside another is part of the outer string, not a string of its own.
            int depth = 0;
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (xml.name() == QLatin1String("si")) {
                        // Only the outermost <si> starts a new string. A nested one keeps adding
                        // to it.
                        if (depth++ == 0) text.clear();
                    } else if (depth > 0 && xml.name() == QLatin1String("t")) {
                        text += unescapeXstring(xml.readElementText());
                    } else if (xml.name() == QLatin1String("rPh")) {
                        xml.skipCurrentElement();  // phonetic reading, not the text
                    }
                } else if (token == QXmlStreamReader::EndElement &&
                           xml.name() == QLatin1String("si") && depth > 0 && --depth == 0) {
                    // Both caps are checked before appending. The 1 GiB pool cap keeps every end
                    // offset within quint32.
                    if (strings.size() >= kMaxSharedStringCount)
                        return formatError(file, QStringLiteral("too many strings"));
                    const QByteArray utf8 = text.toUtf8();
                    text.clear();
                    if (strings.pool.size() + utf8.size() > kMaxStringPool)
                        return formatError(file, QStringLiteral("shared strings too large"));
                    strings.pool += utf8;
                    strings.offsets.push_back(quint32(strings.pool.size()));
                }
            }
            return DbError{};
        });
}

// Column position (from 0) of a cell reference such as "AB12"; nullopt when it has no letters or
// lies beyond `limit`.
std::optional<int> referenceColumn(QStringView ref, int limit) {
    qint64 column = 0;
    int letters = 0;
    for (QChar c : ref) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            column = column * 26 + (u - 'A' + 1);
        else if (u >= 'a' && u <= 'z')
            column = column * 26 + (u - 'a' + 1);
        else
            break;
        if (++letters > 4 || column > limit) return std::nullopt;
    }
    if (!letters) return std::nullopt;
    return int(column - 1);
}

// A time of exactly midnight is dropped, leaving only the date.
QString dateTimeText(const QDate& day, const QTime& time) {
    if (time == QTime(0, 0)) return day.toString(QStringLiteral("yyyy-MM-dd"));
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

// An ISO 8601 date cell (t="d") as the sheet shows it: "2024-03-01", with the time when it has one.
QString isoDateText(const QString& raw) {
    // Tries a date-time with milliseconds, then without, truncating the time to whole seconds. It
    // falls back to a date alone, then a time alone. Text that is none of these is kept as
    // written.
    QDateTime dt = QDateTime::fromString(raw, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(raw, Qt::ISODate);
    if (dt.isValid())
        return dateTimeText(dt.date(),
                            QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    const QDate day = QDate::fromString(raw, Qt::ISODate);
    if (day.isValid()) return dateTimeText(day, QTime(0, 0));
    const QTime time = QTime::fromString(raw, Qt::ISODateWithMs);
    if (time.isValid()) return time.toString(QStringLiteral("HH:mm:ss"));
    return raw;
}

// A number in a pattern of digits: rounded to its decimals, padded to its least digits.
QString digitsText(double value, const NumberFormat& f) {
    if (f.percent) value *= 100;
    // Values too large for the double's whole-number precision are shown with 15 significant
    // digits, unpadded and ungrouped.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return QString::number(value, 'g', 15);
    // Halves round away from zero, as the sheet shows them.
    if (f.maxDecimals <= 15) {
        const double scale = std::pow(10.0, f.maxDecimals);
        const double scaled = std::round(value * scale);
        // std::round takes halves away from zero: 2.5 in "0" becomes 3.
        if (std::fabs(scaled) < 1e15) value = scaled / scale;
    }
    QString text = QString::number(std::fabs(value), 'f', f.maxDecimals);
    if (f.maxDecimals > f.minDecimals) {
        qsizetype keep = text.size();
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        while (keep > point + 1 + f.minDecimals && text[keep - 1] == QLatin1Char('0')) --keep;
        if (keep == point + 1) keep = point;  // no decimals left: no point either
        text.truncate(keep);
    }
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) point = text.size();
    QString whole = text.left(point);
    const QString rest = text.mid(point);
    if (whole == QLatin1String("0") && f.integerDigits == 0) whole.clear();
    while (whole.size() < f.integerDigits) whole.prepend(QLatin1Char('0'));
    if (f.grouping)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
    text = whole + rest;
    // The sign is written only when a nonzero digit survives rounding, so -0.001 in "0.00" shows
    // "0.00".
    const bool zero = !text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (value < 0 && !zero ? QStringLiteral("-") : QString()) + text +
           (f.percent ? QStringLiteral("%") : QString());
}

// Text that is not a finite number is returned unchanged. Numbers with a digit pattern go to
// digitsText, date styles become dates, and the rest take 15 significant digits, so
// 0.30000000000000004 shows as "0.3".
QString numberText(const QString& raw, const NumberFormat& format, bool date1904) {
    bool ok = false;
    const double value = raw.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return raw;
    if (format.kind == NumberFormat::Digits) return digitsText(value, format);
    // Serial dates from 1900 (or 1904) to the year 9999.
    if (format.kind == NumberFormat::Date && value >= 0 && value < 2958466) {
        double whole = std::floor(value);
        qint64 seconds = std::llround((value - whole) * 86400.0);
        // A fraction that rounds up to a full day moves to the next day at midnight.
        if (seconds >= 86400) {
            whole += 1;
            seconds -= 86400;
        }
        const qint64 days = qint64(whole);
        QDate day;
        if (date1904)
            day = QDate(1904, 1, 1).addDays(days);
        else  // the 1900 system counts a 29 February 1900 that never was
            day = days < 61 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
        const QTime time = QTime(0, 0).addSecs(int(seconds));
        // In the 1900 system a serial below 1 with a fraction is a bare time: 0.5 gives
        // "12:00:00".
        if (days == 0 && seconds > 0 && !date1904) return time.toString(QStringLiteral("HH:mm:ss"));
        if (seconds == 0) return day.toString(QStringLiteral("yyyy-MM-dd"));
        return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
               time.toString(QStringLiteral("HH:mm:ss"));
    }
    return QString::number(value, 'g', 15);
}

}  // namespace

bool IsXlsx(const QString& file) {
    QFile f(file);
    // Only the first four bytes are checked, against the zip local-file-header signature. A file
    // that cannot be opened counts as not a workbook.
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

// The list is empty on any error. The error is written only when the pointer is non-null, and it
// is empty on success.
QStringList SheetNames(const QString& file, DbError* error) {
    Workbook book;
    DbError e = openWorkbook(file, book);
    QStringList names;
    if (!e)
        for (const Sheet& s : book.sheets) names << s.name;
    if (error) *error = e;
    return names;
}

// When two sheets share a name, the last one wins.
DbError Read(const QString& file, const QString& sheet, Database& target, const QString& table) {
    Workbook book;
    if (DbError e = openWorkbook(file, book)) return e;
    QString part;
    for (const Sheet& s : book.sheets)
        if (s.name == sheet) part = s.part;
    if (part.isEmpty()) return DbError::make(kTableNotFound, sheet);
    std::vector<NumberFormat> styles;
    if (DbError e = readNumberFormats(file, book, styles)) return e;
    SharedStrings strings;
    if (DbError e = readSharedStrings(file, book, strings)) return e;

    // The writer is created only once the header row is known. Until then `header` collects the
    // header's texts.
    std::optional<ExternalSource::TableWriter> writer;
    QStringList header;
    std::vector<QByteArray> row;
    bool finishing = false;
    // Called at the end of each <row>, and once more with `finishing` set when no row had any
    // value. In that last case the empty row makes a table with a single unnamed column.
    auto addRow = [&]() -> DbError {
        DbError e;
        bool any = false;
        for (const QByteArray& v : row) any = any || !v.isEmpty();
        if (!writer) {
            // The first row with a value names the columns (rows above it hold only formats);
            // an empty sheet gives one empty column.
            if (!any && !finishing) return {};
            for (const QByteArray& v : row) header << QString::fromUtf8(v);
            if (header.isEmpty()) header << QString();
            std::vector<FieldDef> defs;
            for (const QString& name : ExternalSource::MakeColumnNames(header))
                defs.push_back(FieldDef::make(name, FieldType::Text, kDefaultTextSize));
            // The writer reports a creation failure through `e`, which is returned as this row's
            // result.
            writer.emplace(target, table, defs, &e);
            return e;
        }
        // Rows without a value are no records.
        if (!any) return {};
        // A data row wider than the header adds unnamed Text columns, named by passing the
        // lengthened header to MakeColumnNames.
        while (writer->ColumnCount() < int(row.size())) {
            header << QString();
            if ((e = writer->AddTextColumn(ExternalSource::MakeColumnNames(header).constLast())))
                return e;
        }
        return writer->AddTextRow(row, true);
    };

    DbError e = readPart(file, book.archive, part, kMaxSheet, false, [&](QXmlStreamReader& xml) {
        int column = -1;
        int lastRow = 0;
        bool inCell = false;
        bool inInline = false;
        QString type, value, inlineText;
        bool hasValue = false;
        int style = -1;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const auto name = xml.name();
                if (name == QLatin1String("row")) {
                    const auto r = xml.attributes().value(QLatin1String("r"));
                    // A row without r follows the previous row. Rows must strictly ascend and stay
                    // within kMaxRows, so a repeated or backward row number fails the read.
                    const int number = r.isEmpty() ? lastRow + 1 : r.toInt();
                    if (number <= lastRow || number > kMaxRows)
                        return formatError(file, QStringLiteral("row ") + r.toString());
                    lastRow = number;
                    row.clear();
                    column = -1;
                } else if (name == QLatin1String("c")) {
                    const auto a = xml.attributes();
                    const auto r = a.value(QLatin1String("r"));
                    // A cell without r follows the previous cell, starting at column 0 since each
                    // row resets column to -1.
                    if (r.isEmpty()) {
                        ++column;
                    } else {
                        const auto c = referenceColumn(r, kMaxColumns);
                        if (!c) return formatError(file, QStringLiteral("cell ") + r.toString());
                        column = *c;
                    }
                    if (column >= kMaxColumns)
                        return formatError(file,
                                           QStringLiteral("more than %1 columns").arg(kMaxColumns));
                    type = a.value(QLatin1String("t")).toString();
                    // A cell without s uses style -1, which reads as General.
                    style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt()
                                                               : -1;
                    value.clear();
                    inlineText.clear();
                    hasValue = false;
                    inCell = true;
                } else if (inCell && name == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (inCell && name == QLatin1String("is")) {
                    inInline = true;
                    hasValue = true;
                } else if (inInline && name == QLatin1String("t")) {
                    inlineText += unescapeXstring(xml.readElementText());
                } else if (inInline && name == QLatin1String("rPh")) {
                    xml.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                const auto name = xml.name();
                if (name == QLatin1String("is")) {
                    inInline = false;
                } else if (name == QLatin1String("c") && inCell) {
                    inCell = false;
                    // A cell with neither <v> nor <is> writes nothing. A gap before a later cell
                    // is filled by resize with a null value.
                    if (!hasValue) continue;
                    QByteArray text;
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const qulonglong index = value.toULongLong(&ok);
                        // A shared-string index that is not a number or lies past the last string
                        // fails the read.
                        if (!ok || index >= strings.size())
                            return formatError(file, QStringLiteral("string ") + value);
                        text = strings.at(size_t(index));
                        if (text.isNull()) text = QByteArray("");
                    } else if (type == QLatin1String("inlineStr")) {
                        text = inlineText.toUtf8();
                    } else if (type.isEmpty() || type == QLatin1String("n")) {
                        const NumberFormat format = style >= 0 && style < int(styles.size())
                                                        ? styles[size_t(style)]
                                                        : NumberFormat{};
                        text = numberText(value, format, book.date1904).toUtf8();
                    } else if (type == QLatin1String("d")) {
                        text = isoDateText(value.trimmed()).toUtf8();
                    } else {
                        // formula strings, booleans, errors, ISO dates
                        text = unescapeXstring(value).toUtf8();
                    }
                    // A cell that has a value but no text becomes an empty non-null array, unlike
                    // the null gaps left by resize.
                    if (text.isNull()) text = QByteArray("");
                    if (int(row.size()) <= column) row.resize(size_t(column) + 1);
                    row[size_t(column)] = text;
                } else if (name == QLatin1String("row")) {
                    if (DbError w = addRow()) return w;
                } else if (name == QLatin1String("sheetData")) {
                    // Cells live only inside <sheetData>, so the rest of the part is not read.
                    break;
                }
            }
        }
        return DbError{};
    });
    if (e) return e;
    // No row had a value, so the header is built from an empty row.
    if (!writer) {
        row.clear();
        finishing = true;
        if ((e = addRow())) return e;
    }
    return writer->Finish();
}

}  // namespace XlsxSource
