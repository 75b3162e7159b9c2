#include "printing/RecordsToPrint.h"

#include "app/db/SqlText.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListFile.h"
#include "printing/PrintJob.h"
#include "printing/PrintOptions.h"
#include "printing/RecordWalk.h"

#include <algorithm>
#include <limits>

using namespace db;

namespace {

qint32 clamp32(qint64 v) {
    return qint32(std::clamp<qint64>(v, 0, std::numeric_limits<qint32>::max()));
}

// True when the list recordset holds every row of its table (no record condition, no selection
// of the list manager): then a query over the table counts exactly the records of the recordset.
bool coversTable(Database& database, Recordset& records, const QString& table) {
    DbError e;
    const QVariant all = database.QueryValue(
        QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(table), {}, &e);
    return !e && all.toLongLong() == records.RecordCount();
}

// Walks the records the pass prints on a clone of the list recordset; adds each one's copies
// (record copies) or 1, and hands each one's copies to `each` when given.
std::optional<qint64> walk(Database& database, Recordset& records, int kind,
                           const PrintOptions& options, bool recordCopies,
                           const std::function<void(qint64)>& each = {}) {
    DbError e;
    std::unique_ptr<Recordset> clone = records.Clone(&e);
    if (!clone) return std::nullopt;
    // One read transaction: the list file is locked once, not once per record read.
    const bool ownTransaction = !database.InTransaction() && !database.BeginTrans();
    const int countColumn = recordCopies ? clone->FieldIndex(ListFile::kCountColumn) : -1;
    RecordWalk walk(*clone, kind, options);
    qint64 total = 0;
    for (bool on = walk.First(&e); on; on = walk.Next(&e)) {
        if (!recordCopies) {
            ++total;
            continue;
        }
        const QVariant copies = countColumn >= 0 ? clone->Value(countColumn, &e) : QVariant();
        if (e) break;
        const qint64 n = ClampRecordCopies(copies.toLongLong());
        total += n;
        if (each) each(n);
    }
    if (ownTransaction) database.CommitTrans();
    if (e) return std::nullopt;
    return total;
}

}  // namespace

qint32 CountRecordsToPrint(const LabelDocument& doc, ListBinding* list, PrintOptions& options) {
    options.RecordsToPrint = 0;
    Recordset* records = list && doc.DataUsed ? list->ListRecordset() : nullptr;
    Database* database = list ? list->ListDatabase() : nullptr;
    if (!records || !database || !records->IsOpen() || records->RecordCount() == 0) return 0;

    const ListKind kind = doc.ListSourceKind();
    const bool recordCopies = IsProgramList(kind) && options.UseRecordCopies;
    if (!recordCopies) options.UseRecordCopies = false;

    std::optional<qint64> count;
    if (recordCopies && !options.RangeOn && coversTable(*database, *records, ListFile::kTable)) {
        // Negative copy counts print nothing, so they add nothing here either.
        DbError e;
        const QVariant sum = database->QueryValue(
            QStringLiteral("SELECT SUM(MIN([") + ListFile::kCountColumn + QStringLiteral("], ") +
                QString::number(ListFile::kMaxRecordCopies) +
                QStringLiteral(")) AS PRINTCOUNT FROM DATA1 WHERE wlPrnSel = TRUE AND [") +
                ListFile::kCountColumn + QStringLiteral("] > 0"),
            {}, &e);
        if (!e) count = sum.toLongLong();
    } else if (!recordCopies && !options.RangeOn && RecordWalk::SelectionColumn(kind).isEmpty()) {
        count = records->RecordCount();
    } else if (!recordCopies && !options.RangeOn &&
               coversTable(*database, *records, doc.DataTblName)) {
        DbError e;
        const QVariant marked = database->QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(doc.DataTblName) +
                QStringLiteral(" WHERE ") + QuoteIdentifier(RecordWalk::SelectionColumn(kind)) +
                QStringLiteral(" = TRUE"),
            {}, &e);
        if (!e) count = marked.toLongLong();
    } else {
        count = walk(*database, *records, kind, options, recordCopies);
    }
    options.RecordsToPrint = clamp32(count.value_or(0));
    return options.RecordsToPrint;
}

bool ForEachRecordCopies(const LabelDocument& doc, ListBinding* list, const PrintOptions& options,
                         const std::function<void(qint64)>& copies) {
    Recordset* records = list && doc.DataUsed ? list->ListRecordset() : nullptr;
    Database* database = list ? list->ListDatabase() : nullptr;
    if (!records || !database || !records->IsOpen()) return false;
    if (records->RecordCount() == 0) return true;
    return walk(*database, *records, doc.DBType, options, true, copies).has_value();
}
