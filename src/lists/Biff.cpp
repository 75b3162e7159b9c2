/*
 * Reads the text of cells from a BIFF5 or BIFF8 workbook stream held in memory. Open runs
 * readGlobals once over the globals substream, which records the version, code page, date system,
 * each XF's date kind, the shared strings and the offsets of the worksheets in Workbook::Data.
 * ReadSheet then walks one worksheet's substream from its recorded offset. It turns each cell
 * record into display text through numberText, the shared strings and Reader, and finally sorts
 * the cells and keeps one per position. Reader joins a record with its CONTINUE records, and
 * CodePage decodes BIFF5 byte strings through iconv.
 */
#include "lists/Biff.h"

#include <QDate>
#include <QTime>

#include <iconv.h>

#include <unordered_map>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace biff {

namespace {

// Record types as read from the first two bytes of each record's 4-byte header; the next two bytes
// are the data length.
enum Record : uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormula4 = 0x0406,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// The first two fields of a BOF record: the BIFF version, then the kind of substream it opens.
constexpr uint16_t kBiff5 = 0x0500;
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobals = 0x0005;
constexpr uint16_t kWorksheet = 0x0010;
// Nested substreams (charts inside a sheet) deeper than this are no workbook Excel writes.
constexpr int kMaxDepth = 16;

// Fields are little-endian. Reading through unsigned char keeps bytes of 0x80 and above from
// sign-extending.
uint16_t u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// The bytes are assembled as a little-endian integer and its bits copied into the double, so the
// result does not depend on how the host orders bytes in memory.
double f64(const char* p) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(p[i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Bit 1 set: the top 30 bits are a signed integer, e.g. rk 0x0000000F gives 15 >> 2 = 3, and bit 0
// then divides it to 0.03. Bit 1 clear: the top 30 bits become the high bits of a double whose low
// 32 bits are zero.
double rkValue(uint32_t rk) {
    double v;
    if (rk & 2) {
        v = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// Returns false so callers can write `return fail(...)`. A null `reason` just drops the text.
bool fail(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

// One record: its type and the offset and length of its data in the stream.
struct Rec {
    uint16_t type = 0;
    qsizetype data = 0;
    qsizetype size = 0;
};

// The record at `pos` of `stream`, nothing when its header or data run past the end.
std::optional<Rec> recordAt(const QByteArray& stream, qsizetype pos) {
    // Both the 4-byte header and the full data length must lie inside the stream, so callers may
    // read r.size bytes from r.data without further checks.
    if (pos < 0 || pos + 4 > stream.size()) return std::nullopt;
    Rec r;
    r.type = u16(stream.constData() + pos);
    r.size = u16(stream.constData() + pos + 2);
    r.data = pos + 4;
    if (r.data + r.size > stream.size()) return std::nullopt;
    return r;
}

// Reads across a record and the CONTINUE records after it. Plain bytes run on from one record
// into the next; BIFF8 characters do too, but each record they continue into starts with a byte
// telling whether they go on as one byte (compressed) or two bytes per character.
class Reader {
public:
    // The first part may start partway into a record, as cellString and the FORMAT case do, so
    // reading can begin after fixed fields.
    Reader(const QByteArray& stream, std::vector<Rec> parts)
        : mStream(stream), mParts(std::move(parts)) {}

    bool ok() const { return mOk; }
    // True when neither the current part nor any later part has an unread byte; empty parts do not
    // count.
    bool atEnd() const {
        for (size_t i = mPart; i < mParts.size(); ++i)
            if ((i == mPart ? mParts[i].size - mPos : mParts[i].size) > 0) return false;
        return true;
    }

    uint32_t uint(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    // Plain bytes only: crossing into a CONTINUE record here does not consume its option byte,
    // unlike chars.
    void skip(uint64_t n) {
        while (n > 0 && mOk) {
            if (!settle()) return;
            const qsizetype take = qsizetype(std::min<uint64_t>(n, uint64_t(left())));
            mPos += take;
            n -= uint64_t(take);
        }
    }
    // `count` BIFF8 characters, starting one or two bytes each as `wide` says.
    QString chars(uint32_t count, bool wide) {
        QString out;
        while (count > 0 && mOk) {
            if (left() == 0) {
                if (!next()) return out;
                wide = byte() & 1;
                if (!mOk) return out;
            }
            const qsizetype width = wide ? 2 : 1;
            const qsizetype n = std::min<qsizetype>(qsizetype(count), left() / width);
            // One byte left with wide characters would split a character, which fails the read.
            if (n == 0) {  // half a character at a record's end
                mOk = false;
                return out;
            }
            const char* p = mStream.constData() + mParts[mPart].data + mPos;
            const qsizetype start = out.size();
            out.resize(start + n);
            QChar* dst = out.data() + start;
            for (qsizetype i = 0; i < n; ++i)
                dst[i] = wide ? QChar(u16(p + 2 * i)) : QChar(uchar(p[i]));
            mPos += n * width;
            count -= uint32_t(n);
        }
        return out;
    }
    // The BIFF8 string of a cell or a shared string: a 16-bit length, flags, then the
    // characters; the formatting runs and phonetic text after them are skipped.
    QString unicodeString(bool richAllowed) {
        const uint32_t count = uint(2);
        const uint8_t flags = byte();
        uint32_t runs = 0, extra = 0;
        if (richAllowed && (flags & 0x08)) runs = uint(2);
        if (richAllowed && (flags & 0x04)) extra = uint(4);
        QString text = chars(count, flags & 1);
        skip(4 * uint64_t(runs));
        skip(extra);
        return text;
    }

private:
    // 0 once past the last part, so reads there fail instead of running beyond the record.
    qsizetype left() const { return mPart < mParts.size() ? mParts[mPart].size - mPos : 0; }
    // Running out of parts latches mOk to false, so every later read yields 0 and callers need
    // check ok() only once at the end.
    bool next() {
        if (mPart + 1 >= mParts.size()) {
            mOk = false;
            return false;
        }
        ++mPart;
        mPos = 0;
        return true;
    }
    // Skips empty CONTINUE parts so reads land on the next byte that exists.
    bool settle() {
        while (left() == 0)
            if (!next()) return false;
        return true;
    }
    uint8_t byte() {
        if (!mOk || !settle()) return 0;
        return static_cast<unsigned char>(mStream[mParts[mPart].data + mPos++]);
    }

    const QByteArray& mStream;
    std::vector<Rec> mParts;
    size_t mPart = 0;
    qsizetype mPos = 0;
    bool mOk = true;
};

// Text in a BIFF5 workbook's code page; a byte the code page does not map becomes U+FFFD.
class CodePage {
public:
    // The number is mapped to an iconv name, with any other number in range tried as "CP<n>". If
    // iconv rejects the name, CP1252 is opened instead, and if even that fails decode falls back
    // to Latin-1.
    explicit CodePage(int codePage) {
        QByteArray name;
        switch (codePage) {
            case 367:
                name = "ASCII";
                break;
            case 1361:
                name = "JOHAB";
                break;
            case 10000:
            case 32768:
                name = "MACINTOSH";
                break;
            case 1200:   // not a byte code page: the writer meant its default
            case 32769:  // Excel's own name of Windows Western
                name = "CP1252";
                break;
            default:
                name = codePage > 0 && codePage < 65536 ? "CP" + QByteArray::number(codePage)
                                                        : QByteArray("CP1252");
        }
        mIconv = iconv_open("UTF-16LE", name.constData());
        if (mIconv == iconv_t(-1)) mIconv = iconv_open("UTF-16LE", "CP1252");
    }
    ~CodePage() {
        if (mIconv != iconv_t(-1)) iconv_close(mIconv);
    }
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    QString decode(const QByteArray& bytes) const {
        if (mIconv == iconv_t(-1)) return QString::fromLatin1(bytes);
        QString out;
        // Room for two UTF-16 units per input byte, plus a little, usually converts a string in
        // one pass; E2BIG is handled by looping.
        std::vector<char16_t> buffer(size_t(bytes.size()) * 2 + 4);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        // Resets the conversion state so no shift state from an earlier string carries over.
        iconv(mIconv, nullptr, nullptr, nullptr, nullptr);
        // Each pass converts or skips at least one byte.
        while (inLeft > 0) {
            char* dst = reinterpret_cast<char*>(buffer.data());
            size_t dstLeft = buffer.size() * sizeof(char16_t);
            const size_t before = inLeft;
            const size_t r = iconv(mIconv, &in, &inLeft, &dst, &dstLeft);
            out.append(reinterpret_cast<const QChar*>(buffer.data()),
                       qsizetype((reinterpret_cast<char16_t*>(dst) - buffer.data())));
            // An unconvertible or truncated sequence, or a full buffer with no progress, emits
            // U+FFFD and skips one byte. A full buffer after progress just loops to flush more.
            if (r == size_t(-1) && inLeft > 0 && (errno != E2BIG || inLeft == before)) {
                out.append(QChar(0xFFFD));
                ++in;
                --inLeft;
                iconv(mIconv, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t mIconv = iconv_t(-1);
};

enum class DateKind { None, Date, Time, DateTime };

// Whether a number format code shows a date, a time of day or both. Quoted text, escaped
// characters and bracketed colours and locales do not count; "m" is minutes next to hours or
// seconds and a month otherwise.
DateKind formatKind(const QString& code) {
    // Examples: "yyyy-mm-dd" is Date; "h:mm" is Time because its m sits with an h; "mm" alone is
    // Date; "[h]:mm:ss" is Time; "[Red]0.00", "0.00_)" and "\"d\"0" are None; "d-mmm h:mm" is
    // DateTime.
    bool date = false, time = false, month = false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after a backslash, underscore or asterisk is literal padding or text,
            // so it is skipped unread.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            // An unclosed bracket ends the scan; what was seen before it still counts.
            if (end < 0) break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            // Elapsed hours, minutes or seconds: [h], [mm], [ss].
            if (!inside.isEmpty() && (inside.count(inside[0]) == inside.size()) &&
                QStringLiteral("hms").contains(inside[0]))
                time = true;
            i = end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        } else if (c == QLatin1Char('a') && code.mid(i, 5).toUpper() == QLatin1String("AM/PM")) {
            time = true;
            i += 4;
        }
    }
    // Minutes and months share the letter m. Any h, s or AM/PM in the code makes m minutes;
    // otherwise it is a month.
    if (month && !time) date = true;
    if (date && time) return DateKind::DateTime;
    if (date) return DateKind::Date;
    if (time) return DateKind::Time;
    return DateKind::None;
}

// Kinds of the built-in number formats, used when no FORMAT record in the globals defines the id.
// Ids outside these ranges show as plain numbers.
DateKind builtInKind(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) ||
        id == 57 || id == 58)
        return DateKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 ||
        id == 56)
        return DateKind::Time;
    if (id == 22) return DateKind::DateTime;
    return DateKind::None;
}

QString errorText(uint8_t code) {
    switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        default:
            // Any code not listed, including an unknown one, becomes "#N/A".
            return QStringLiteral("#N/A");
    }
}

}  // namespace

// State that readGlobals fills once and ReadSheet only reads. The stream is kept whole because
// each sheet is read later from its recorded offset.
struct Workbook::Data {
    QByteArray stream;
    uint16_t version = kBiff8;
    bool date1904 = false;
    std::unique_ptr<CodePage> codePage;
    std::unordered_map<int, DateKind> formats;  // custom format id -> kind
    // Indexed in the order the XF records appear; cell records name their XF by this index.
    std::vector<DateKind> xfKinds;              // per XF: the kind of its number format
    std::vector<QString> strings;               // the shared strings (BIFF8)
    struct Sheet {
        QString name;
        uint32_t offset = 0;
    };
    std::vector<Sheet> sheets;

    // The BIFF5 byte string at `at` with an 8- or 16-bit length, within `end`.
    std::optional<QString> byteString(qsizetype at, qsizetype end, int lengthBytes) const {
        if (at + lengthBytes > end) return std::nullopt;
        const int length = lengthBytes == 1 ? uchar(stream[at]) : u16(stream.constData() + at);
        if (at + lengthBytes + length > end) return std::nullopt;
        return codePage->decode(stream.mid(at + lengthBytes, length));
    }

    // The parts of the record at `r` and the CONTINUE records straight after it.
    std::vector<Rec> withContinues(const Rec& r, qsizetype* after) const {
        std::vector<Rec> parts{r};
        qsizetype pos = r.data + r.size;
        while (auto c = recordAt(stream, pos)) {
            if (c->type != kContinue) break;
            parts.push_back(*c);
            pos = c->data + c->size;
        }
        if (after) *after = pos;
        return parts;
    }

    // A cell string: BIFF8 text in its own encoding, BIFF5 text in the code page (16-bit length).
    std::optional<QString> cellString(const Rec& r, qsizetype at, bool rich) const {
        if (version == kBiff8) {
            // The synthetic part starts at `at` inside the record and runs to its end, so the
            // string may go on into CONTINUE records after it.
            Reader reader(stream, withContinues({r.type, at, r.data + r.size - at}, nullptr));
            QString text = reader.unicodeString(rich);
            if (!reader.ok()) return std::nullopt;
            return text;
        }
        return byteString(at, r.data + r.size, 2);
    }

    QString numberText(double value, uint16_t xf) const {
        const DateKind kind = xf < xfKinds.size() ? xfKinds[xf] : DateKind::None;
        // Serial dates from 1900 (or 1904) to the year 9999.
        if (kind != DateKind::None && std::isfinite(value) && value >= 0 && value < 2958466) {
            // Rounding to whole seconds can carry into the next day: 0.9999999 gives total 86400,
            // so days 1 and seconds 0.
            const qint64 total = std::llround(value * 86400.0);
            const qint64 days = total / 86400;
            const int seconds = int(total % 86400);
            QDate day;
            if (date1904)
                day = QDate(1904, 1, 1).addDays(days);
            else  // the 1900 system counts a 29 February 1900 that never was
                day = days < 61 ? QDate(1899, 12, 31).addDays(days)
                                : QDate(1899, 12, 30).addDays(days);
            const QString dayText = days == 60 && !date1904
                                        ? QStringLiteral("1900-02-29")
                                        : day.toString(QStringLiteral("yyyy-MM-dd"));
            const QString timeText =
                QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
            switch (kind) {
                case DateKind::Date:
                    return dayText;
                case DateKind::Time:
                    return timeText;
                default:
                    return dayText + QLatin1Char(' ') + timeText;
            }
        }
        // 15 significant digits, so binary noise such as 0.30000000000000004 shows as "0.3".
        return QString::number(value, 'g', 15);
    }

    bool readGlobals(QString* reason);
};

bool Workbook::Data::readGlobals(QString* reason) {
    const auto bof = recordAt(stream, 0);
    // The globals substream must open at offset 0 with a BOF whose data holds at least the version
    // and kind fields.
    if (!bof || bof->type != kBof || bof->size < 4)
        return fail(reason, QStringLiteral("no BIFF5/BIFF8 workbook"));
    version = u16(stream.constData() + bof->data);
    if ((version != kBiff5 && version != kBiff8) ||
        u16(stream.constData() + bof->data + 2) != kGlobals)
        return fail(reason, QStringLiteral("no BIFF5/BIFF8 workbook"));
    // CP1252 applies until a CODEPAGE record replaces it, so strings read before that record are
    // decoded in CP1252.
    codePage = std::make_unique<CodePage>(1252);

    qsizetype pos = bof->data + bof->size;
    // Each record moves `pos` forward by at least its 4-byte header.
    for (;;) {
        const auto r = recordAt(stream, pos);
        if (!r) return fail(reason, QStringLiteral("workbook globals cut short"));
        pos = r->data + r->size;
        const char* p = stream.constData() + r->data;
        switch (r->type) {
            case kEof:
                return true;
            case kFilePass:
                return fail(reason, QStringLiteral("encrypted workbook"));
            case kCodePage:
                // Replacing codePage affects only strings read after this record.
                if (r->size >= 2) codePage = std::make_unique<CodePage>(u16(p));
                break;
            case kDateMode:
                if (r->size >= 2) date1904 = u16(p) == 1;
                break;
            case kFormat: {
                if (r->size < 2) return fail(reason, QStringLiteral("damaged number format"));
                std::optional<QString> code;
                if (version == kBiff8) {
                    Reader reader(stream, {{r->type, r->data + 2, r->size - 2}});
                    code = reader.unicodeString(false);
                    if (!reader.ok()) code.reset();
                } else {
                    code = byteString(r->data + 2, r->data + r->size, 1);
                }
                if (!code) return fail(reason, QStringLiteral("damaged number format"));
                // A later FORMAT with the same id overwrites the earlier one.
                formats[u16(p)] = formatKind(*code);
                break;
            }
            case kXf: {
                if (r->size < 4) return fail(reason, QStringLiteral("damaged cell format"));
                const int id = u16(p + 2);
                const auto custom = formats.find(id);
                // An XF is classed only by the FORMAT records read so far, so a custom id whose
                // FORMAT comes later falls back to builtInKind.
                xfKinds.push_back(custom != formats.end() ? custom->second : builtInKind(id));
                break;
            }
            case kBoundSheet: {
                if (r->size < 6) return fail(reason, QStringLiteral("damaged sheet list"));
                const uint32_t offset = u32(p);
                const uint8_t type = uchar(p[5]);
                std::optional<QString> name;
                if (version == kBiff8) {
                    if (r->size < 8) return fail(reason, QStringLiteral("damaged sheet list"));
                    Reader reader(stream, {{r->type, r->data + 8, r->size - 8}});
                    // In BIFF8 the name's character count is p[6] and its width flag is bit 0 of
                    // p[7].
                    name = reader.chars(uchar(p[6]), uchar(p[7]) & 1);
                    if (!reader.ok()) name.reset();
                } else {
                    name = byteString(r->data + 6, r->data + r->size, 1);
                }
                if (!name) return fail(reason, QStringLiteral("damaged sheet list"));
                if (offset >= uint32_t(stream.size()))
                    return fail(reason, QStringLiteral("sheet %1 outside the stream").arg(*name));
                // Only entries with type 0 are kept, so sheet indices in SheetNames and ReadSheet
                // count worksheets only.
                if (type == 0) sheets.push_back({*name, offset});
                break;
            }
            case kSst: {
                if (version != kBiff8 || r->size < 8)
                    return fail(reason, QStringLiteral("damaged shared strings"));
                // The second 32-bit field is read as the number of strings; the data after the two
                // counts may go on into CONTINUE records, which `pos` then skips.
                const uint32_t count = u32(p + 4);
                Reader reader(stream, withContinues({r->type, r->data + 8, r->size - 8}, &pos));
                // Every string takes at least 3 bytes, so the count read is bounded by the data.
                while (strings.size() < count && !reader.atEnd()) {
                    QString text = reader.unicodeString(true);
                    if (!reader.ok())
                        return fail(
                            reason,
                            QStringLiteral("shared string %1 damaged").arg(strings.size() + 1));
                    strings.push_back(std::move(text));
                }
                break;
            }
            default:
                break;
        }
    }
}

// The special members are defaulted here, where Data is a complete type, as unique_ptr needs for
// destruction.
Workbook::Workbook() : d(std::make_unique<Data>()) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

// The stream is moved into the workbook and all globals are read before it is returned. On failure
// nothing is returned and `reason` holds the cause.
std::optional<Workbook> Workbook::Open(QByteArray stream, QString* reason) {
    Workbook book;
    book.d->stream = std::move(stream);
    if (!book.d->readGlobals(reason)) return std::nullopt;
    return book;
}

QStringList Workbook::SheetNames() const {
    QStringList names;
    for (const auto& s : d->sheets) names << s.name;
    return names;
}

std::optional<std::vector<Cell>> Workbook::ReadSheet(int index, QString* reason) const {
    if (index < 0 || size_t(index) >= d->sheets.size()) {
        fail(reason, QStringLiteral("no such sheet"));
        return std::nullopt;
    }
    const QByteArray& stream = d->stream;
    const bool biff8 = d->version == kBiff8;
    auto damaged = [&](const QString& what) {
        fail(reason, what);
        return std::nullopt;
    };
    const auto bof = recordAt(stream, d->sheets[size_t(index)].offset);
    if (!bof || bof->type != kBof || bof->size < 4)
        return damaged(QStringLiteral("sheet does not start where the list says"));
    std::vector<Cell> cells;
    // A valid BOF of another substream kind yields an empty cell list, not an error.
    if (u16(stream.constData() + bof->data + 2) != kWorksheet) return cells;

    auto add = [&](uint16_t row, uint16_t column, QString text) {
        cells.push_back({row, column, std::move(text)});
    };
    // More cell records than a sheet has cells are no sheet Excel writes.
    const size_t maxCells = size_t(kMaxRows) * kMaxColumns;
    const QString tooWide = QStringLiteral("more than %1 columns").arg(kMaxColumns);
    // A formula whose text result follows in a STRING record.
    std::optional<std::pair<uint16_t, uint16_t>> pendingString;

    // BOF and EOF records nest. Only records at depth 1 belong to this worksheet, and the loop
    // ends at the EOF matching the sheet's BOF.
    int depth = 1;
    qsizetype pos = bof->data + bof->size;
    // Each record moves `pos` forward by at least its 4-byte header.
    while (depth > 0) {
        const auto r = recordAt(stream, pos);
        if (!r) return damaged(QStringLiteral("sheet cut short"));
        pos = r->data + r->size;
        if (r->type == kBof) {
            if (++depth > kMaxDepth) return damaged(QStringLiteral("sheets nested too deep"));
            continue;
        }
        if (r->type == kEof) {
            --depth;
            continue;
        }
        if (depth != 1) continue;
        const char* p = stream.constData() + r->data;
        // Row, column and XF lead every cell record. They are 0 for a shorter record, which the
        // cell checks below reject.
        const uint16_t row = r->size >= 4 ? u16(p) : 0;
        const uint16_t column = r->size >= 4 ? u16(p + 2) : 0;
        const uint16_t xf = r->size >= 6 ? u16(p + 4) : 0;
        auto cell = [&]() {
            return QStringLiteral("cell at row %1, column %2").arg(row + 1).arg(column + 1);
        };
        switch (r->type) {
            case kLabelSst:
            case kLabel:
            case kRString:
            case kNumber:
            case kRk:
            case kMulRk:
            case kBoolErr:
            case kFormula:
            case kFormula4:
            case kBlank:
            case kMulBlank:
                // Any cell record cancels a pending formula string, so a STRING record is used
                // only when it comes before the next cell. Records of other types between them do
                // not cancel it.
                pendingString.reset();
                if (r->size < 6) return damaged(QStringLiteral("cell record cut short"));
                // Caps the number of cells kept, and so the memory, at what a sheet can hold.
                if (cells.size() >= maxCells) return damaged(QStringLiteral("too many cells"));
                if (column >= kMaxColumns) return damaged(tooWide);
                break;
            default:
                break;
        }
        switch (r->type) {
            case kLabelSst: {
                // The shared-string index follows the 6-byte header, so 10 bytes are needed.
                if (r->size < 10) return damaged(cell());
                const uint32_t i = u32(p + 6);
                if (i >= d->strings.size())
                    return damaged(cell() + QStringLiteral(": no shared string %1").arg(i));
                add(row, column, d->strings[i]);
                break;
            }
            case kLabel:
            case kRString: {
                if (r->size < 8) return damaged(cell());
                // No rich-text fields are read inside the string; any formatting runs of an
                // RSTRING come after it and are left unread.
                auto text = d->cellString(*r, r->data + 6, false);
                if (!text) return damaged(cell());
                add(row, column, *text);
                break;
            }
            case kNumber:
                // 6 bytes of header plus an 8-byte double.
                if (r->size < 14) return damaged(cell());
                add(row, column, d->numberText(f64(p + 6), xf));
                break;
            case kRk:
                if (r->size < 10) return damaged(cell());
                add(row, column, d->numberText(rkValue(u32(p + 6)), xf));
                break;
            case kMulRk: {
                // row, first column, (xf, rk) per cell, last column
                if (r->size < 6 || (r->size - 6) % 6 != 0) return damaged(cell());
                const qsizetype n = (r->size - 6) / 6;
                for (qsizetype i = 0; i < n; ++i) {
                    const char* q = p + 4 + 6 * i;
                    if (column + i >= kMaxColumns) return damaged(tooWide);
                    add(row, uint16_t(column + i), d->numberText(rkValue(u32(q + 2)), u16(q)));
                }
                break;
            }
            case kBoolErr:
                if (r->size < 8) return damaged(cell());
                // p[6] is the value and p[7] marks it as an error code; true and false become "1"
                // and "0".
                add(row, column,
                    p[7] ? errorText(uchar(p[6]))
                         : (p[6] ? QStringLiteral("1") : QStringLiteral("0")));
                break;
            case kFormula:
            case kFormula4: {
                if (r->size < 14) return damaged(cell());
                // 0xFFFF in the last two bytes of the result marks a non-numeric result whose type
                // is in p[6]; any other bytes are the double itself.
                const bool special = uchar(p[12]) == 0xFF && uchar(p[13]) == 0xFF;
                if (!special) {
                    add(row, column, d->numberText(f64(p + 6), xf));
                    break;
                }
                switch (uchar(p[6])) {
                    case 0:  // text, in the STRING record that follows
                        pendingString = std::make_pair(row, column);
                        break;
                    case 1:
                        add(row, column, p[8] ? QStringLiteral("1") : QStringLiteral("0"));
                        break;
                    case 2:
                        add(row, column, errorText(uchar(p[8])));
                        break;
                    case 3:
                        // Type 3 still creates the cell, with empty text; unknown types create no
                        // cell.
                        add(row, column, QString(""));
                        break;
                    default:
                        break;
                }
                break;
            }
            case kString: {
                // A STRING record with no formula waiting for it is ignored.
                if (!pendingString) break;
                std::optional<QString> text;
                if (biff8) {
                    Reader reader(stream, d->withContinues(*r, nullptr));
                    text = reader.unicodeString(false);
                    if (!reader.ok()) text.reset();
                } else {
                    text = d->byteString(r->data, r->data + r->size, 2);
                }
                if (!text) return damaged(QStringLiteral("formula text damaged"));
                add(pendingString->first, pendingString->second, *text);
                pendingString.reset();
                break;
            }
            default:
                break;
        }
    }

    // Ordered by row and column; of a cell written twice the later value stands.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<Cell> unique;
    unique.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row &&
            cells[i + 1].column == cells[i].column)
            continue;
        unique.push_back(std::move(cells[i]));
    }
    return unique;
}

}  // namespace biff
