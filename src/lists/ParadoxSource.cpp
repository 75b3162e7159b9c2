#include "lists/ParadoxSource.h"

#include "app/Cp949.h"
#include "lists/ExternalSource.h"
#include "lists/TextSource.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>

// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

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

QVariant fieldValue(pxdoc_t* px, const pxfield_t& f, char* data) {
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
        default:
            return {};
    }
}

}  // namespace

DbError Read(const QString& file, Database& target, const QString& table) {
    const QFileInfo info(file);
    if (!info.exists()) return DbError::make(kFileNotFound, file);
    {
        QFile probe(file);
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
            return DbError::make(kCannotOpenFile, file);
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
    std::vector<char> record(size_t(head->px_recordsize));
    QVariantList row;
    for (int r = 0; r < head->px_numrecords; ++r) {
        if (!PX_get_record(doc.px, r, record.data())) return DbError::make(kExternalFormat, file);
        row.clear();
        int offset = 0;
        for (int i = 0; i < fieldCount; ++i) {
            const pxfield_t& f = head->px_fields[i];
            row << fieldValue(doc.px, f, record.data() + offset);
            offset += f.px_flen;
        }
        if ((e = writer.AddRow(row))) return e;
    }
    return writer.Finish();
}

}  // namespace ParadoxSource
