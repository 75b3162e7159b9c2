#include "lists/XlsSource.h"

#include "lists/Biff.h"
#include "lists/Cfb.h"
#include "lists/ExternalSource.h"

#include <QFile>
#include <QFileInfo>

// The workbooks are read by a reader of this program's own (Cfb, Biff) rather than a library:
// the one library packaged for the platform overran its stack on damaged files, refused valid
// ones (a workbook small enough to live in the container's mini stream, an empty text cell), and
// a reader that takes outside files must end every input in values or a reason. Reading only
// values keeps it small enough to check every count and offset it meets.

using namespace db;

namespace XlsSource {

namespace {

// Larger files are no workbook Excel 97-2003 writes (65,536 rows of 256 cells).
constexpr qint64 kMaxFileSize = qint64(1) << 30;
// The text one sheet may put into the list: shared strings let a small file name a long text in
// every cell, so the copy is bounded, not the file.
constexpr qint64 kMaxSheetText = qint64(1) << 30;

DbError damaged(const QString& file, const QString& reason) {
    DbError e = DbError::make(kExternalFormat, file);
    if (!reason.isEmpty()) e.description += QStringLiteral(" (") + reason + QLatin1Char(')');
    return e;
}

DbError openBook(const QString& file, std::optional<biff::Workbook>& book) {
    if (!QFileInfo::exists(file)) return DbError::make(kFileNotFound, file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, file);
    if (in.size() > kMaxFileSize) return damaged(file, QStringLiteral("file too large"));
    // As much as the file holds: reading up to the limit would reserve the limit's memory first.
    QByteArray bytes = in.read(in.size());
    if (in.error() != QFileDevice::NoError) return DbError::make(kCannotOpenFile, file);
    QString reason;
    const auto container = cfb::Container::Open(std::move(bytes), &reason);
    if (!container) return damaged(file, reason);
    // Excel 97 and later write "Workbook"; Excel 5.0 and 95 wrote "Book".
    const QStringList names = container->StreamNames();
    const QString name = names.contains(QStringLiteral("Workbook"), Qt::CaseInsensitive)
                             ? QStringLiteral("Workbook")
                             : QStringLiteral("Book");
    if (!names.contains(name, Qt::CaseInsensitive))
        return damaged(file, QStringLiteral("no workbook stream"));
    auto stream = container->Stream(name, &reason);
    if (!stream) return damaged(file, reason);
    book = biff::Workbook::Open(std::move(*stream), &reason);
    if (!book) return damaged(file, reason);
    return {};
}

}  // namespace

QStringList SheetNames(const QString& file, DbError* error) {
    std::optional<biff::Workbook> book;
    const DbError e = openBook(file, book);
    if (error) *error = e;
    return e ? QStringList() : book->SheetNames();
}

DbError Read(const QString& file, const QString& sheet, Database& target, const QString& table) {
    std::optional<biff::Workbook> book;
    if (DbError e = openBook(file, book)) return e;
    const int index = int(book->SheetNames().indexOf(sheet));
    if (index < 0) return DbError::make(kTableNotFound, sheet);
    QString reason;
    const auto cells = book->ReadSheet(index, &reason);
    if (!cells) return damaged(file, reason);

    int columns = 0;
    for (const biff::Cell& c : *cells) columns = std::max(columns, c.column + 1);

    // The first row names the columns; an empty sheet gives one empty column.
    QStringList raw;
    for (int c = 0; c < columns; ++c) raw << QString();
    size_t at = 0;
    for (; at < cells->size() && (*cells)[at].row == 0; ++at)
        raw[(*cells)[at].column] = (*cells)[at].text;
    if (raw.isEmpty()) raw << QString();
    std::vector<FieldDef> defs;
    for (const QString& name : ExternalSource::MakeColumnNames(raw))
        defs.push_back(FieldDef::make(name, FieldType::Text, kDefaultTextSize));
    DbError e;
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;

    qint64 text = 0;
    std::vector<QByteArray> values(size_t(std::max(columns, 1)));
    while (at < cells->size()) {
        const uint16_t row = (*cells)[at].row;
        std::fill(values.begin(), values.end(), QByteArray());
        bool any = false;
        for (; at < cells->size() && (*cells)[at].row == row; ++at) {
            const biff::Cell& c = (*cells)[at];
            values[c.column] = c.text.toUtf8();
            any = any || !c.text.isEmpty();
            text += values[c.column].size();
        }
        if (text > kMaxSheetText) return damaged(file, QStringLiteral("too much text"));
        // Rows left empty in the middle of a sheet are no records.
        if (!any) continue;
        if ((e = writer.AddTextRow(values))) return e;
    }
    return writer.Finish();
}

}  // namespace XlsSource
