/*
 * Reads a dBASE-family table into a private table through shapelib, and reads the field names of
 * an Avery data file. Read first checks that the file opens and that its header's counts fit its
 * size. It then opens the file with shapelib, through a temporary link when the extension is not
 * .dbf, and builds one FieldDef per field from shapelib's field types. Every undeleted record is
 * streamed through ExternalSource::TableWriter. One TextDecoder, chosen from shapelib's code page
 * text, decodes field names and texts alike; FoxPro doubles are read from the raw record rather
 * than from shapelib's string form.
 */
#include "lists/DbfSource.h"

#include "app/Cp949.h"
#include "lists/ExternalSource.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <shapefil.h>

#include <iconv.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace db;

namespace DbfSource {

namespace {

// The length of the name file's fixed header ahead of the names, and the number of name slots that
// follow the fixed entry 0.
constexpr int kAveryHeaderLength = 28;
constexpr int kAveryNames = 15;

// Decodes the texts of one table by its code page.
class TextDecoder {
public:
    // Chooses the decoding once per table, from the trimmed, upper-cased text: empty, LDID/0,
    // LDID/121, LDID/78 or any text holding 949 means CP949, and a UTF-8 name means UTF-8;
    // anything else goes to iconv. When iconvName gives no name or iconv_open fails, mIconv stays
    // iconv_t(-1) and the decoder falls back to CP949.
    explicit TextDecoder(const QString& codePage) {
        const QString cp = codePage.trimmed().toUpper();
        if (cp.isEmpty() || cp == QLatin1String("LDID/0") || cp == QLatin1String("LDID/121") ||
            cp == QLatin1String("LDID/78") || cp.contains(QLatin1String("949"))) {
            mKind = Kind::Cp949;
        } else if (cp.startsWith(QLatin1String("UTF-8")) || cp == QLatin1String("UTF8")) {
            mKind = Kind::Utf8;
        } else {
            const QByteArray name = iconvName(cp);
            if (!name.isEmpty()) mIconv = iconv_open("UTF-8", name.constData());
            mKind = mIconv != iconv_t(-1) ? Kind::Iconv : Kind::Cp949;
        }
    }
    // Closes the iconv handle only when one was opened.
    ~TextDecoder() {
        if (mIconv != iconv_t(-1)) iconv_close(mIconv);
    }
    // Copying is refused because two copies would close the same iconv handle twice.
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    QString operator()(const QByteArray& bytes) {
        switch (mKind) {
            case Kind::Utf8:
                return QString::fromUtf8(bytes);
            case Kind::Iconv: {
                // Leaves room for four output bytes per input byte plus four, the most UTF-8 needs
                // for one character; if iconv reports any error, the text falls back to Latin-1
                // below.
                QByteArray out(bytes.size() * 4 + 4, '\0');
                char* in = const_cast<char*>(bytes.constData());
                size_t inLeft = size_t(bytes.size());
                char* dst = out.data();
                size_t dstLeft = size_t(out.size());
                // Resets the converter's shift state so that one text's state never carries into
                // the next.
                iconv(mIconv, nullptr, nullptr, nullptr, nullptr);
                if (iconv(mIconv, &in, &inLeft, &dst, &dstLeft) != size_t(-1)) {
                    // dstLeft is the unused tail of the buffer; cutting it off leaves only the
                    // converted bytes.
                    out.truncate(out.size() - qsizetype(dstLeft));
                    return QString::fromUtf8(out);
                }
                return QString::fromLatin1(bytes);
            }
            case Kind::Cp949:
                break;
        }
        // A text that is not CP949 after all keeps its bytes readable as Latin-1.
        if (auto text = DecodeCp949(bytes)) return *text;
        return QString::fromLatin1(bytes);
    }

private:
    enum class Kind { Cp949, Utf8, Iconv };

    // The code pages of the language byte (as "LDID/n") or a .cpg text such as "1252".
    static QByteArray iconvName(const QString& cp) {
        if (cp.startsWith(QLatin1String("LDID/"))) {
            // An LDID number without a case gives an empty name, so the constructor falls back to
            // CP949; LDID/3, for example, gives CP1252.
            switch (cp.mid(5).toInt()) {
                case 1:
                    return "CP437";
                case 2:
                    return "CP850";
                case 3:
                case 87:
                case 88:
                case 89:
                    return "CP1252";
                case 77:
                case 122:
                    return "CP936";
                case 79:
                case 120:
                    return "CP950";
                case 19:
                case 123:
                    return "CP932";
                case 200:
                    return "CP1250";
                case 201:
                    return "CP1251";
                case 202:
                    return "CP1254";
                case 203:
                    return "CP1253";
                default:
                    return {};
            }
        }
        // A bare number such as 1252 becomes CP1252; any other text is handed to iconv as written.
        bool numeric = false;
        const int n = cp.toInt(&numeric);
        if (numeric) return "CP" + QByteArray::number(n);
        return cp.toLatin1();
    }

    Kind mKind = Kind::Cp949;
    iconv_t mIconv = iconv_t(-1);
};

// Deleter so that shapelib's handle is closed on every return path of Read.
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};

// Reads size bytes starting at offset at as a little-endian unsigned number: the bytes 0x10 0x27
// give 0x2710, which is 10000. Callers keep at + size within bytes.
quint32 little(const QByteArray& bytes, int at, int size) {
    quint32 n = 0;
    for (int i = size - 1; i >= 0; --i) n = n << 8 | quint8(bytes[at + i]);
    return n;
}

// The header's record count, header length and record length against the file's size, before
// shapelib loops over the records: a short file would otherwise become blank records, and a
// count of 2^31 a loop of minutes.
bool headerFitsFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(32);
    if (head.size() != 32) return false;
    // The arithmetic is done in 64 bits, so even 2^32-1 records of 65535 bytes cannot wrap. For
    // example, 100 records of 50 bytes behind a 97-byte header need at least 5097 bytes.
    const qint64 records = little(head, 4, 4);
    const qint64 headerLength = little(head, 8, 2);
    const qint64 recordLength = little(head, 10, 2);
    // The header holds at least one 32-byte field descriptor and its terminator; a record its
    // deletion flag and one byte of a field.
    if (headerLength < 65 || recordLength < 2) return false;
    return headerLength + records * recordLength <= f.size();
}

// Visual FoxPro's double field: eight bytes of a little-endian IEEE double.
QVariant foxProDouble(const char* bytes) {
    // Assembles the bytes least significant first, then copies the bit pattern into a double; NaN
    // and infinities become null.
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | quint8(bytes[i]);
    double d = 0;
    static_assert(sizeof d == sizeof bits);
    std::memcpy(&d, &bits, sizeof d);
    return std::isfinite(d) ? QVariant(d) : QVariant();
}

}  // namespace

DbError Read(const QString& file, Database& target, const QString& table) {
    // shapelib opens "<base>.dbf" whatever the extension; a file of another extension (.avd) is
    // reached through a link in a private folder, so nothing appears beside the user's file.
    QTemporaryDir linkDir;
    QString open = file;
    if (QFileInfo(file).suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0) {
        if (!linkDir.isValid()) return DbError::make(kCannotOpenFile, file);
        open = linkDir.filePath(QStringLiteral("source.dbf"));
        if (!QFile::link(QFileInfo(file).absoluteFilePath(), open))
            return DbError::make(kCannotOpenFile, file);
    }
    {
        // The user's own file must open for reading, so an unreadable file reports kCannotOpenFile
        // before the format check can report kExternalFormat.
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, file);
    }
    if (!headerFitsFile(file)) return DbError::make(kExternalFormat, file);
    // dbf is declared after linkDir, so it is closed before the temporary folder and its link are
    // removed.
    std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFOpen(QFile::encodeName(open).constData(), "rb"));
    if (!dbf) return DbError::make(kExternalFormat, file);

    TextDecoder decode(QString::fromLatin1(DBFGetCodePage(dbf.get())));
    const int fieldCount = DBFGetFieldCount(dbf.get());
    const int recordCount = DBFGetRecordCount(dbf.get());
    // A table without fields, or a negative record count, is reported as a format error.
    if (fieldCount <= 0 || recordCount < 0) return DbError::make(kExternalFormat, file);

    QStringList raw;
    std::vector<DBFFieldType> types;
    std::vector<bool> foxDoubles;
    std::vector<FieldDef> defs;
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        types.push_back(DBFGetFieldInfo(dbf.get(), i, name, &width, &decimals));
        // The width and offset checks below keep foxProDouble's eight-byte read inside each
        // record.
        const bool foxDouble = DBFGetNativeFieldType(dbf.get(), i) == 'B';
        // A double field other than eight bytes wide is not one Visual FoxPro writes.
        if (foxDouble && (width != 8 || dbf->panFieldOffset[i] < 0 ||
                          dbf->panFieldOffset[i] + 8 > dbf->nRecordLength))
            return DbError::make(kExternalFormat, file);
        foxDoubles.push_back(foxDouble);
        raw << decode(QByteArray(name));
    }
    // MakeColumnNames returns one name per input in the same order, so names[i] stays aligned with
    // field i.
    const QStringList names = ExternalSource::MakeColumnNames(raw);
    for (int i = 0; i < fieldCount; ++i) {
        // Integer, double and FoxPro double fields become Double, logical fields Boolean and date
        // fields Date; every other type is Text of the default size.
        FieldType t = FieldType::Text;
        if (types[size_t(i)] == FTInteger || types[size_t(i)] == FTDouble || foxDoubles[size_t(i)])
            t = FieldType::Double;
        if (types[size_t(i)] == FTLogical) t = FieldType::Boolean;
        if (types[size_t(i)] == FTDate) t = FieldType::Date;
        defs.push_back(FieldDef::make(names[i], t, t == FieldType::Text ? kDefaultTextSize : 0));
    }

    DbError e;
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;
    writer.SetExpectedRows(recordCount);
    QVariantList values;
    for (int r = 0; r < recordCount; ++r) {
        // Deleted records produce no row, so the written table can have fewer rows than
        // recordCount.
        if (DBFIsRecordDeleted(dbf.get(), r)) continue;
        values.clear();
        for (int i = 0; i < fieldCount; ++i) {
            if (foxDoubles[size_t(i)]) {
                // FoxPro doubles are taken from the record's raw bytes at the field's offset, not
                // from shapelib's text.
                const char* record = DBFReadTuple(dbf.get(), r);
                if (!record) return DbError::make(kExternalFormat, file);
                values << foxProDouble(record + dbf->panFieldOffset[i]);
                continue;
            }
            if (DBFIsAttributeNULL(dbf.get(), r, i)) {
                values << QVariant();
                continue;
            }
            const char* s = DBFReadStringAttribute(dbf.get(), r, i);
            const QByteArray bytes(s ? s : "");
            switch (types[size_t(i)]) {
                case FTInteger:
                case FTDouble: {
                    bool ok = false;
                    // The text is trimmed before parsing; a blank or unparsable number becomes
                    // null rather than 0.
                    const double d = bytes.trimmed().toDouble(&ok);
                    values << (ok ? QVariant(d) : QVariant());
                    break;
                }
                case FTLogical: {
                    // T, t, Y or y gives true and F, f, N or n gives false; anything else, an
                    // empty field included, gives null.
                    const char c = bytes.isEmpty() ? '?' : bytes[0];
                    values << (c == 'T' || c == 't' || c == 'Y' || c == 'y'
                                   ? QVariant(true)
                                   : (c == 'F' || c == 'f' || c == 'N' || c == 'n' ? QVariant(false)
                                                                                   : QVariant()));
                    break;
                }
                case FTDate: {
                    // Dates are eight digits, year, month and day; blanks or an impossible day
                    // give an invalid QDate and so null.
                    const QDate d =
                        QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyyMMdd"));
                    values << (d.isValid() ? QVariant(d) : QVariant());
                    break;
                }
                default:
                    values << decode(bytes);
            }
        }
        // A failed row ends the read; the writer's destructor then rolls back the rows added so
        // far.
        if ((e = writer.AddRow(values))) return e;
    }
    return writer.Finish();
}

DbError ReadAveryFieldNames(const QString& avdPath, QStringList& names) {
    // names always holds 16 entries, so callers can index 0 to 15 even when the name file is short
    // or missing.
    names = QStringList(kAveryNames + 1, QString());
    names[0] = QStringLiteral("wlPrnSel");
    // The last three characters are replaced whatever they are: a.avd gives a.axd.
    const QString axd = avdPath.left(avdPath.size() - 3) + QStringLiteral("axd");
    if (!QFileInfo::exists(axd)) return DbError::make(kFileNotFound, axd);
    QFile f(axd);
    if (!f.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, axd);
    const QByteArray bytes = f.readAll();
    // The header is 28 single-byte characters; the names after it are in the Windows Korean code
    // page (or UTF-8 when written by a newer program).
    const QByteArray body = bytes.mid(kAveryHeaderLength);
    QString text;
    // When DecodeCp949 gives no value, the bytes are read as UTF-8 instead.
    if (auto cp949 = DecodeCp949(body))
        text = *cp949;
    else
        text = QString::fromUtf8(body);
    text = text.trimmed();
    // The names are separated by NUL characters; parts beyond the fifteenth are ignored, and slots
    // with no part stay empty.
    const QStringList parts = text.split(QChar(0));
    for (int k = 0; k < kAveryNames && k < parts.size(); ++k) names[k + 1] = parts[k];
    return {};
}

}  // namespace DbfSource
