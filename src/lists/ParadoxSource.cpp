#include "lists/ParadoxSource.h"

#include "app/Cp949.h"
#include "lists/ExternalSource.h"
#include "lists/TextSource.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
// pxlib's decryption of a data block, exported by the library though not declared in its header:
// the function pxlib itself runs on every block it reads from a table with a password.
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
}

#include <optional>
#include <vector>

using namespace db;

namespace ParadoxSource {

namespace {

struct Document {
    pxdoc_t* px = nullptr;
    bool open = false;
    QString failure;
    ~Document() {
        if (open) PX_close(px);
        if (px) PX_delete(px);
    }
};

// pxlib reports through this instead of printing.
void keepError(pxdoc_t*, int, const char* message, void* data) {
    auto* doc = static_cast<Document*>(data);
    if (doc->failure.isEmpty()) doc->failure = QString::fromUtf8(message);
}

// Alpha fields and names are bytes of the table's code page: UTF-8 when they are valid UTF-8,
// else CP949 (Korean tables), else Latin-1.
QString decode(const QByteArray& bytes) {
    if (auto utf8 = TextSource::ToUtf8(bytes)) return QString::fromUtf8(*utf8);
    return QString::fromLatin1(bytes);
}

FieldType fieldType(char pxType) {
    switch (pxType) {
        case pxfShort:
        case pxfLong:
        case pxfAutoInc:
            return FieldType::Long;
        case pxfCurrency:
            return FieldType::Currency;
        case pxfNumber:
            return FieldType::Double;
        case pxfLogical:
            return FieldType::Boolean;
        case pxfDate:
        case pxfTimestamp:
            return FieldType::Date;
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
            return FieldType::Memo;
        case pxfBLOb:
        case pxfOLE:
        case pxfGraphic:
        case pxfBytes:
            return FieldType::LongBinary;
        default:  // alpha, time, BCD
            return FieldType::Text;
    }
}

QDate fromDayNumber(long days) {
    int y = 0, m = 0, d = 0;
    PX_SdnToGregorian(days + 1721425, &y, &m, &d);
    return QDate(y, m, d);
}

// A memo or binary value larger than this is not read into the list.
constexpr quint32 kMaxBlobBytes = 64 * 1024 * 1024;

quint32 little32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// Memo and binary values. The record's field ends with ten bytes: where the value lies in the
// table's .MB file (four bytes: the block's file offset, with the value's entry in a shared block
// in the low byte, 0xFF for a block of its own), the value's length (four) and a modification
// number (two). The bytes before them hold the value's start; a value that short lives in the
// record alone. A block of its own starts with type 2, its 4 KB chunk count, the length and the
// modification number, the value after them; a shared block starts with type 3 and holds a table
// of 64 five-byte entries from byte 12: the value's place and length in 16-byte units, the
// modification number, and the length's remainder.
class BlobFile {
public:
    explicit BlobFile(const QString& path) : mFile(path) {}

    // The value of the field at `field`, `length` bytes long; nothing for an empty value, and a
    // failure for a value the file does not hold.
    QVariant Read(const char* field, int length, DbError& failure) {
        const int leading = length - 10;
        if (leading < 0) return {};
        const quint32 place = little32(field + leading);
        const quint32 size = little32(field + leading + 4);
        if (size == 0) return {};
        if (size <= quint32(leading)) return QByteArray(field, qsizetype(size));
        if (size > kMaxBlobBytes) return failed(failure, kExternalFormat);
        if (!mFile.isOpen() && !mFile.open(QIODevice::ReadOnly))
            return failed(failure, kCannotOpenFile);
        const qint64 block = qint64(place & 0xFFFFFF00u);
        const unsigned entry = place & 0xFFu;
        qint64 at = 0;
        if (entry == 0xFF) {
            const QByteArray head = readAt(block, 9);
            if (head.size() != 9 || head[0] != 2 || little32(head.constData() + 3) != size)
                return failed(failure, kExternalFormat);
            at = block + 9;
        } else {
            if (entry >= 64) return failed(failure, kExternalFormat);
            const QByteArray head = readAt(block, 12);
            const QByteArray slot = readAt(block + 12 + qint64(entry) * 5, 5);
            if (head.size() != 12 || head[0] != 3 || slot.size() != 5)
                return failed(failure, kExternalFormat);
            const auto units = quint32(quint8(slot[1]));
            const auto remainder = quint32(quint8(slot[4]));
            if (units == 0 || (units - 1) * 16 + remainder != size)
                return failed(failure, kExternalFormat);
            at = block + qint64(quint8(slot[0])) * 16;
        }
        QByteArray value = readAt(at, qint64(size));
        if (value.size() != qsizetype(size)) return failed(failure, kExternalFormat);
        return value;
    }

private:
    QByteArray readAt(qint64 at, qint64 count) {
        if (at < 0 || at + count > mFile.size() || !mFile.seek(at)) return {};
        return mFile.read(count);
    }
    QVariant failed(DbError& failure, int number) {
        failure = DbError::make(number, mFile.fileName());
        return {};
    }
    QFile mFile;
};

// The companion file of memos and binary values: the table's name with ".MB" in any case.
QString blobFileOf(const QFileInfo& table) {
    const QDir folder = table.dir();
    const QString base = table.completeBaseName();
    for (const QString& name : folder.entryList({QStringLiteral("*.[mM][bB]")}, QDir::Files))
        if (QFileInfo(name).completeBaseName() == base) return folder.filePath(name);
    return folder.filePath(base + QStringLiteral(".MB"));
}

QVariant fieldValue(pxdoc_t* px, const pxfield_t& f, char* data, BlobFile& blobs,
                    DbError& failure) {
    switch (f.px_ftype) {
        case pxfAlpha: {
            char* value = nullptr;
            if (PX_get_data_alpha(px, data, f.px_flen, &value) <= 0 || !value) return {};
            const QString text = decode(QByteArray(value));
            px->free(px, value);
            return text;
        }
        case pxfShort: {
            short v = 0;
            return PX_get_data_short(px, data, f.px_flen, &v) > 0 ? QVariant(int(v)) : QVariant();
        }
        case pxfLong:
        case pxfAutoInc: {
            long v = 0;
            return PX_get_data_long(px, data, f.px_flen, &v) > 0 ? QVariant(qlonglong(v))
                                                                 : QVariant();
        }
        case pxfCurrency:
        case pxfNumber: {
            double v = 0;
            return PX_get_data_double(px, data, f.px_flen, &v) > 0 ? QVariant(v) : QVariant();
        }
        case pxfLogical: {
            char v = 0;
            return PX_get_data_byte(px, data, f.px_flen, &v) > 0 ? QVariant(v != 0) : QVariant();
        }
        case pxfDate: {
            long v = 0;
            if (PX_get_data_long(px, data, f.px_flen, &v) <= 0) return {};
            const QDate day = fromDayNumber(v);
            return day.isValid() ? QVariant(day.toString(QStringLiteral("yyyy-MM-dd")))
                                 : QVariant();
        }
        case pxfTime: {
            long v = 0;
            if (PX_get_data_long(px, data, f.px_flen, &v) <= 0 || v < 0 || v >= 86400000) return {};
            return QTime(0, 0).addMSecs(int(v)).toString(QStringLiteral("HH:mm:ss"));
        }
        case pxfTimestamp: {
            double v = 0;
            if (PX_get_data_double(px, data, f.px_flen, &v) <= 0 || !(v >= 0) || v > 4e14)
                return {};
            const qint64 ms = qint64(v);
            const QDate day = fromDayNumber(long(ms / 86400000));
            if (!day.isValid()) return {};
            return QString(
                day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                QTime(0, 0).addMSecs(int(ms % 86400000)).toString(QStringLiteral("HH:mm:ss")));
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            const QVariant value = blobs.Read(data, f.px_flen, failure);
            if (value.isNull()) return {};
            // Paradox pads a memo with NULs.
            const QByteArray bytes = value.toByteArray();
            const qsizetype end = bytes.indexOf('\0');
            return decode(end < 0 ? bytes : bytes.left(end));
        }
        case pxfBLOb:
        case pxfOLE:
            return blobs.Read(data, f.px_flen, failure);
        default:  // graphic fields carry a picture header of their own: not read
            return {};
    }
}

quint32 littleAt(const QByteArray& bytes, int at, int size) {
    quint32 n = 0;
    for (int i = size - 1; i >= 0; --i) n = n << 8 | quint8(bytes[at + i]);
    return n;
}

// The key pxlib decrypts the blocks of a table with a password by: the header's encryption word,
// or, when that holds 0xFF00FF00, the data header's (tables of version 4.0 to 7); 0 for none.
// Nothing when pxlib would take it from a data header it never read.
std::optional<quint32> encryptionKey(const QByteArray& head) {
    const quint32 key = littleAt(head, 0x25, 4);
    if (key != 0xFF00FF00u) return key;
    const int version = quint8(head[0x39]);
    if (version < 5 || version > 12 || head.size() < 0x60) return std::nullopt;
    return littleAt(head, 0x5C, 4);
}

// The header's sizes, counts and block numbers against the file, and the chain of data blocks
// walked once as pxlib walks it (the heads of a table with a password decrypted as pxlib decrypts
// them), before pxlib sees the file: pxlib trusts them and seeks block after block past the end
// (or round a chain that loops) without ever returning.
bool layoutFitsFile(QFile& f) {
    const qint64 fileSize = f.size();
    const QByteArray head = f.read(0x60);
    if (head.size() < 0x58) return false;
    const qint64 recordSize = littleAt(head, 0x00, 2);
    const qint64 headerSize = littleAt(head, 0x02, 2);
    const int fileType = quint8(head[0x04]);
    const qint64 blockSize = qint64(quint8(head[0x05])) * 1024;
    const qint64 records = littleAt(head, 0x06, 4);
    const qint64 blocks = littleAt(head, 0x0C, 2);
    const qint64 firstBlock = littleAt(head, 0x0E, 2);
    const qint64 fields = littleAt(head, 0x21, 2);
    const std::optional<quint32> key = encryptionKey(head);
    constexpr qint64 kBlockHead = 6;
    // pxlib decrypts a block in chunks of 256 bytes, each on its own: the first holds the head.
    constexpr qint64 kChunk = 256;
    // Data tables only (keyed or not); blocks of 1 to 32 KB as Paradox writes them.
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) return false;
    if (blockSize < 1024 || blockSize > 32 * 1024) return false;
    if (recordSize < 1 || recordSize > blockSize - kBlockHead) return false;
    if (fields < 1 || fields > 255 || headerSize < 0x58 + fields * 2) return false;
    if (headerSize > fileSize || headerSize + blocks * blockSize > fileSize) return false;
    if (!key) return false;
    const qint64 perBlock = (blockSize - kBlockHead) / recordSize;
    if (records > blocks * perBlock) return false;

    // Each block starts with the next block's number, the previous one's and the bytes used
    // minus one record.
    std::vector<bool> seen(size_t(blocks) + 1, false);
    qint64 reachable = 0;
    for (qint64 block = firstBlock; block != 0;) {
        if (block > blocks || seen[size_t(block)]) return false;
        seen[size_t(block)] = true;
        if (!f.seek(headerSize + (block - 1) * blockSize)) return false;
        QByteArray blockHead = f.read(*key != 0 ? kChunk : kBlockHead);
        if (blockHead.size() < kBlockHead) return false;
        if (*key != 0) {
            if (blockHead.size() != kChunk) return false;
            auto* bytes = reinterpret_cast<unsigned char*>(blockHead.data());
            px_decrypt_db_block(bytes, bytes, *key, kChunk, static_cast<unsigned long>(block));
        }
        const auto used = qint16(littleAt(blockHead, 4, 2));
        const qint64 held = used < 0 ? 0 : used / recordSize + 1;
        if (held > perBlock) return false;
        reachable += held;
        block = littleAt(blockHead, 0, 2);
    }
    return reachable >= records;
}

}  // namespace

DbError Read(const QString& file, Database& target, const QString& table) {
    const QFileInfo info(file);
    if (!info.exists()) return DbError::make(kFileNotFound, file);
    {
        QFile probe(file);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
            return DbError::make(kCannotOpenFile, file);
        if (!layoutFitsFile(probe)) return DbError::make(kExternalFormat, file);
    }
    Document doc;
    doc.px = PX_new3(keepError, nullptr, nullptr, nullptr, &doc);
    if (!doc.px) return DbError::make(kCannotOpenFile, file);
    if (PX_open_file(doc.px, QFile::encodeName(file).constData()) < 0 || !doc.px->px_head)
        return DbError::make(kExternalFormat, file);
    doc.open = true;
    const pxhead_t* head = doc.px->px_head;
    const int fieldCount = head->px_numfields;
    // A Paradox record holds at most 255 fields in a few kilobytes.
    if (fieldCount <= 0 || fieldCount > 255 || head->px_recordsize <= 0 ||
        head->px_recordsize > 65536 || head->px_numrecords < 0)
        return DbError::make(kExternalFormat, file);

    QStringList raw;
    std::vector<FieldType> types;
    int recordSize = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const pxfield_t& f = head->px_fields[i];
        raw << (f.px_fname ? decode(QByteArray(f.px_fname)) : QString());
        types.push_back(fieldType(f.px_ftype));
        if (f.px_flen <= 0) return DbError::make(kExternalFormat, file);
        recordSize += f.px_flen;
    }
    if (recordSize > head->px_recordsize) return DbError::make(kExternalFormat, file);
    std::vector<FieldDef> defs;
    const QStringList names = ExternalSource::MakeColumnNames(raw);
    for (int i = 0; i < fieldCount; ++i)
        defs.push_back(FieldDef::make(names[i], types[size_t(i)],
                                      types[size_t(i)] == FieldType::Text ? kDefaultTextSize : 0));

    DbError e;
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;
    writer.SetExpectedRows(head->px_numrecords);
    BlobFile blobs(blobFileOf(info));
    std::vector<char> record(size_t(head->px_recordsize));
    QVariantList row;
    for (int r = 0; r < head->px_numrecords; ++r) {
        if (!PX_get_record(doc.px, r, record.data())) return DbError::make(kExternalFormat, file);
        row.clear();
        int offset = 0;
        for (int i = 0; i < fieldCount; ++i) {
            const pxfield_t& f = head->px_fields[i];
            row << fieldValue(doc.px, f, record.data() + offset, blobs, e);
            if (e) return e;
            offset += f.px_flen;
        }
        if ((e = writer.AddRow(row))) return e;
    }
    return writer.Finish();
}

}  // namespace ParadoxSource
