#include "lists/XlsSource.h"

#include "lists/ExternalSource.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <memory>

using namespace db;

namespace XlsSource {

namespace {

struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle) freexl_close(handle);
    }
};

DbError openBook(const QString& file, Workbook& book) {
    if (!QFileInfo::exists(file)) return DbError::make(kFileNotFound, file);
    {
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, file);
    }
    if (freexl_open(QFile::encodeName(file).constData(), &book.handle) != FREEXL_OK) {
        book.handle = nullptr;
        return DbError::make(kExternalFormat, file);
    }
    return {};
}

QString cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            return QString::number(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return QString::number(cell.value.double_value, 'g', 15);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
        default:
            return {};
    }
}

}  // namespace

QStringList SheetNames(const QString& file, DbError* error) {
    QStringList names;
    Workbook book;
    DbError e = openBook(file, book);
    unsigned int count = 0;
    if (!e && freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        e = DbError::make(kExternalFormat, file);
    for (unsigned int i = 0; !e && i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle, static_cast<unsigned short>(i), &name) ==
                FREEXL_OK &&
            name)
            names << QString::fromUtf8(name);
    }
    if (error) *error = e;
    return names;
}

DbError Read(const QString& file, const QString& sheet, Database& target, const QString& table) {
    DbError e;
    const QStringList sheets = SheetNames(file, &e);
    if (e) return e;
    const int index = int(sheets.indexOf(sheet));
    if (index < 0) return DbError::make(kTableNotFound, sheet);
    Workbook book;
    if ((e = openBook(file, book))) return e;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.handle, static_cast<unsigned short>(index)) !=
            FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rows, &columns) != FREEXL_OK)
        return DbError::make(kExternalFormat, file);

    // The first row names the columns; an empty sheet gives one empty column.
    QStringList raw;
    for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell;
        raw << (rows > 0 && freexl_get_cell_value(book.handle, 0, c, &cell) == FREEXL_OK
                    ? cellText(cell)
                    : QString());
    }
    if (raw.isEmpty()) raw << QString();
    std::vector<FieldDef> defs;
    for (const QString& name : ExternalSource::MakeColumnNames(raw))
        defs.push_back(FieldDef::make(name, FieldType::Text, kDefaultTextSize));
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;
    std::vector<QByteArray> values(columns);
    for (unsigned int r = 1; r < rows; ++r) {
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.handle, r, c, &cell) != FREEXL_OK)
                return DbError::make(kExternalFormat, file);
            const QString text = cellText(cell);
            any = any || !text.isEmpty();
            values[c] = cell.type == FREEXL_CELL_NULL ? QByteArray() : text.toUtf8();
        }
        // Rows left empty in the middle of a sheet are no records.
        if (!any) continue;
        if ((e = writer.AddTextRow(values))) return e;
    }
    return writer.Finish();
}

}  // namespace XlsSource
