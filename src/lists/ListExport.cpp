/*
 * Copies the records of a query on a source database into a new file of one of four kinds: a
 * program list, a database with one named table, comma-separated CP949 text, or a workbook sheet.
 * Write checks the table name, opens the query forward-only and counts its rows. It then builds
 * the output under a unique .part name beside the target and renames it over the target only once
 * everything was written. On any early return, whether an error or a stop asked for by the
 * progress callback, a scoped guard deletes the part file and leaves the target untouched. The
 * Outcome carries the count of records written, the records with replaced characters or cut cells,
 * and the error.
 */
#include "lists/ListExport.h"

#include "app/Cp949.h"
#include "app/db/Connection.h"
#include "app/db/SqlText.h"
#include "document/LabelDocument.h"
#include "lists/ListFile.h"
#include "render/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

using namespace db;

namespace ListExport {

namespace {

// The index can differ from the column's output position once internal and binary columns are
// dropped.
struct Column {
    int index;  // in the source recordset
    FieldDef def;
};

// The source's fields in order, without the internal columns of a program list.
std::vector<Column> columnsOf(const Recordset& rs, int sourceType) {
    std::vector<Column> out;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const FieldDef& f = rs.Field(i).def;
        if (sourceType == kListProgramFile && ListFile::IsInternalColumn(f.name)) continue;
        // Definitions are rebuilt from name and type alone: text fields get kDefaultTextSize and
        // all others size 0, whatever the source declared.
        FieldDef d =
            FieldDef::make(f.name, f.type, f.type == FieldType::Text ? kDefaultTextSize : 0);
        // Long binary columns are dropped for every target.
        if (d.type == FieldType::LongBinary) continue;
        out.push_back({i, d});
    }
    return out;
}

// A free name beside `path` for the file being built.
QString partName(const QString& path) {
    // A QTemporaryFile in the target's own directory reserves a unique hidden stem; the probe is
    // deleted when it leaves scope, and the returned name adds .part to the stem. Building beside
    // the target keeps the part on the same file system, which the final rename needs. The result
    // is empty when the directory takes no new file.
    const QFileInfo info(path);
    QTemporaryFile probe(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() +
                                                     QStringLiteral(".XXXXXX")));
    probe.setAutoRemove(true);
    if (!probe.open()) return {};
    return probe.fileName() + QStringLiteral(".part");
}

// Moves the finished file over the target in one step.
DbError replaceTarget(const QString& part, const QString& path) {
    // On failure the part is removed here, and the error names the target path.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(part);
        return DbError::make(kCannotOpenFile, path);
    }
    return {};
}

// A date as the list shows it: the day alone at midnight, else the day and the time.
QString dateText(const QDateTime& dt) {
    if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Null gives an empty text, booleans become True or False, and dates use the list's own forms.
QString valueText(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            return ShortestNumberText(v.toDouble());
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return dateText(v.toDateTime());
        default:
            return v.toString();
    }
}

// A text as a workbook cell stores it: the file format reads "_xHHHH_" as the character HHHH,
// so a literal one is written with its underscore escaped.
QString workbookText(const QString& text) {
    // Example: a text holding _x0041_ is written as _x005F_x0041_, which the format reads back as
    // the literal _x0041_. Texts without _x skip the regular expression.
    if (!text.contains(QLatin1String("_x"))) return text;
    static const QRegularExpression code(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out = text;
    return out.replace(code, QStringLiteral("_x005F_x\\1_"));
}

// Prepares one INSERT of the given columns with positional markers and reuses it for every row. A
// failed prepare is reported through e, which the caller checks before calling add.
class Inserter {
public:
    Inserter(Database& db, const QString& table, const QStringList& columns, DbError* e) : mDb(db) {
        QString sql =
            QStringLiteral("INSERT INTO ") + QuoteIdentifier(table) + QStringLiteral(" (");
        QString marks;
        for (int i = 0; i < columns.size(); ++i) {
            sql += (i ? QStringLiteral(", ") : QString()) + QuoteIdentifier(columns[i]);
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        }
        sql += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
        const QByteArray utf8 = sql.toUtf8();
        const int rc =
            sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &mSt, nullptr);
        *e = rc == SQLITE_OK ? DbError{} : MapSqliteError(db.handle(), rc, table);
    }
    ~Inserter() { sqlite3_finalize(mSt); }
    // Binds the values by position from 1 and runs the statement. It then resets the statement and
    // clears its bindings, so the next row starts with no leftover value. Anything but SQLITE_DONE
    // maps to an error.
    DbError add(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) BindValue(mSt, i + 1, values[i]);
        const int rc = sqlite3_step(mSt);
        sqlite3_reset(mSt);
        sqlite3_clear_bindings(mSt);
        return rc == SQLITE_DONE ? DbError{} : MapSqliteError(mDb.handle(), rc);
    }

private:
    Database& mDb;
    sqlite3_stmt* mSt = nullptr;
};

// Closes, and thereby writes, a workbook left behind by an early return; the normal path releases
// the pointer and closes the workbook itself to read the result.
struct WorkbookCloser {
    void operator()(lxw_workbook* w) const { workbook_close(w); }
};

}  // namespace

// Memo values are always quoted; other values are quoted only when they hold a comma, quote, CR or
// LF. Inner quotes are doubled, so a,"b becomes "a,""b".
QString TextField(const QVariant& value, bool memo) {
    QString s = valueText(value);
    const bool quote = memo || s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
                       s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    if (!quote) return s;
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

Outcome Write(Database& source, const QString& query, int sourceType, Target target,
              const QString& path, const QString& table, const Progress& progress) {
    Outcome out;
    // Every failure returns the Outcome so far with its error set.
    auto fail = [&](DbError e) {
        out.error = std::move(e);
        return out;
    };
    if ((target == Target::Database || target == Target::Workbook) && !IsValidName(table))
        return fail(DbError::make(kInvalidName, table));
    // A workbook sheet name must also have at most 31 characters and none of [ ] : * ? / \.
    if (target == Target::Workbook &&
        (table.size() > 31 ||
         table.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")))))
        return fail(DbError::make(kInvalidName, table));

    DbError e;
    auto rs = source.OpenRecordset(query, dbOpenForwardOnly, 0, &e);
    if (!rs) return fail(e);
    const std::vector<Column> columns = columnsOf(*rs, sourceType);
    // The count comes first: it decides whether the records fit a sheet at all.
    qint64 total = 0;
    {
        const QVariant n = source.QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM (") + query + QLatin1Char(')'), {}, &e);
        if (e) return fail(e);
        total = n.toLongLong();
    }
    // The header takes one sheet row, so the records must fit in the rows left after it.
    if (target == Target::Workbook && total + 1 > kWorkbookRows)
        return fail(DbError::make(kInvalidArgument, QString::number(total)));

    const QString part = partName(path);
    if (part.isEmpty()) return fail(DbError::make(kCannotOpenFile, path));
    bool finished = false;
    // Whatever ends the export early takes the unfinished file with it.
    struct Cleanup {
        const QString& part;
        bool& finished;
        // Holds references, so it is declared after part and finished, which outlive it; finished
        // turns true only after the rename has succeeded.
        ~Cleanup() {
            if (!finished) QFile::remove(part);
        }
    } cleanup{part, finished};

    // Marks and copy counts are read only from a program list source. When the column is missing
    // (a negative index), every record is marked and its count is left empty.
    const int selIndex =
        sourceType == kListProgramFile ? rs->FieldIndex(ListFile::kSelectColumn) : -1;
    const int countIndex =
        sourceType == kListProgramFile ? rs->FieldIndex(ListFile::kCountColumn) : -1;
    // Counts the record just written, then passes the count and the total to the progress
    // callback; a false answer sets stopped, and every target then abandons its part file.
    auto advance = [&]() -> bool {
        ++out.records;
        if (progress && !progress(out.records, total)) {
            out.stopped = true;
            return false;
        }
        return true;
    };

    if (target == Target::ProgramList || target == Target::Database) {
        std::unique_ptr<Database> db;
        QStringList names;
        // A program list gets its schema from ListFile::Create, and its inserts lead with the
        // select and count columns; a database gets a fresh file holding one table of the exported
        // fields.
        if (target == Target::ProgramList) {
            std::vector<ListFile::FieldDefinition> definitions;
            for (const Column& c : columns) definitions.push_back({c.def.name, c.def.type});
            if ((e = ListFile::Create(part, definitions))) return fail(e);
            db = Database::Open(part, false, false, {}, &e);
            names << ListFile::kSelectColumn << ListFile::kCountColumn;
        } else {
            db = Database::Create(part, kLangGeneral, dbVersion30, &e);
            if (db) {
                TableDef def(table);
                for (const Column& c : columns) def.fields.push_back(c.def);
                e = db->AppendTableDef(def);
            }
        }
        if (!db || e) return fail(e);
        for (const Column& c : columns) names << c.def.name;
        Inserter insert(*db, target == Target::ProgramList ? ListFile::kTable : table, names, &e);
        if (e) return fail(e);
        // All rows go into one transaction, so a failed row or a stop rolls back every row before
        // it.
        if ((e = db->BeginTrans())) return fail(e);
        QVariantList values;
        for (; !rs->Eof(); rs->MoveNext()) {
            values.clear();
            if (target == Target::ProgramList) {
                // A program list keeps its marks and copy counts; other sources print every record.
                values << (selIndex >= 0 ? QVariant(rs->Value(selIndex).toBool()) : QVariant(true));
                values << (countIndex >= 0 ? rs->Value(countIndex) : QVariant());
            }
            for (const Column& c : columns) values << rs->Value(c.index);
            if ((e = insert.add(values))) break;
            if (!advance()) break;
        }
        // A stop leaves e empty, so the Outcome reports stopped without an error, and the guard
        // then deletes the part.
        if (e || out.stopped) {
            db->Rollback();
            db->Close();
            return fail(e);
        }
        e = db->CommitTrans();
        db->Close();
        if (e) return fail(e);
    } else if (target == Target::Text) {
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly)) return fail(DbError::make(kCannotOpenFile, path));
        // Encodes the line as CP949 and falls back to the lossy encoding, flagging the
        // replacement, when that fails. It ends the line with CRLF and reports whether every byte
        // was written.
        auto writeLine = [&](const QString& line, bool* replaced) {
            QByteArray bytes;
            if (auto exact = EncodeCp949(line)) {
                bytes = *exact;
            } else {
                bytes = EncodeCp949Lossy(line);
                if (replaced) *replaced = true;
            }
            bytes += "\r\n";
            return file.write(bytes) == bytes.size();
        };
        QStringList header;
        for (const Column& c : columns) header << TextField(c.def.name, false);
        // A replacement in the header is noted here but is not counted in replacedRecords.
        bool headerReplaced = false;
        if (!writeLine(header.join(QLatin1Char(',')), &headerReplaced))
            return fail(DbError::make(kDiskFull, path));
        QStringList fields;
        for (; !rs->Eof(); rs->MoveNext()) {
            fields.clear();
            for (const Column& c : columns)
                fields << TextField(rs->Value(c.index), c.def.type == FieldType::Memo);
            bool replaced = false;
            if (!writeLine(fields.join(QLatin1Char(',')), &replaced))
                return fail(DbError::make(kDiskFull, path));
            if (replaced) ++out.replacedRecords;
            // A stop returns without an error; file closes as it leaves scope, before the guard
            // removes the part.
            if (!advance()) return out;
        }
        // A short write or an error at the final flush counts as a full disk.
        if (!file.flush() || file.error() != QFileDevice::NoError)
            return fail(DbError::make(kDiskFull, path));
        file.close();
    } else {
        bool cut = false;
        lxw_workbook_options options{};
        // Constant-memory mode spills rows to temporary files and needs rows written in order. The
        // loop below keeps that order: the header in row 0, then one row per record.
        options.constant_memory = LXW_TRUE;
        // The byte array is declared before the workbook, so the path it points to outlives the
        // workbook.
        const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
        options.tmpdir = const_cast<char*>(tmpdir.constData());
        std::unique_ptr<lxw_workbook, WorkbookCloser> book(
            workbook_new_opt(QFile::encodeName(part).constData(), &options));
        if (!book) return fail(DbError::make(kCannotOpenFile, path));
        lxw_worksheet* sheet = workbook_add_worksheet(book.get(), table.toUtf8().constData());
        if (!sheet) return fail(DbError::make(kInvalidName, table));
        // Dates are date cells, shown as the list shows them.
        lxw_format* dayFormat = workbook_add_format(book.get());
        format_set_num_format(dayFormat, "yyyy-mm-dd");
        lxw_format* stampFormat = workbook_add_format(book.get());
        format_set_num_format(stampFormat, "yyyy-mm-dd hh:mm:ss");
        auto writeText = [&](lxw_row_t row, lxw_col_t col, QString text) {
            if (text.size() > kWorkbookCellChars) {
                // A cell holds no more: the rest is cut, and the closing message counts it.
                qsizetype keep = kWorkbookCellChars;
                // Steps back one character when the last kept one is a high surrogate, so a
                // surrogate pair is never split.
                if (text[keep - 1].isHighSurrogate()) --keep;
                text.truncate(keep);
                cut = true;
            }
            return worksheet_write_string(sheet, row, col, workbookText(text).toUtf8().constData(),
                                          nullptr);
        };
        for (size_t i = 0; i < columns.size(); ++i) writeText(0, lxw_col_t(i), columns[i].def.name);
        lxw_row_t row = 1;
        for (; !rs->Eof(); rs->MoveNext(), ++row) {
            // cut is reset for each record, so a record with any truncated cell adds exactly one
            // to cutRecords.
            cut = false;
            for (size_t i = 0; i < columns.size(); ++i) {
                const QVariant v = rs->Value(columns[i].index);
                const lxw_col_t col = lxw_col_t(i);
                if (v.isNull()) continue;
                lxw_error written = LXW_NO_ERROR;
                switch (columns[i].def.type) {
                    case FieldType::Boolean:
                        written = worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
                        break;
                    case FieldType::Byte:
                    case FieldType::Integer:
                    case FieldType::Long:
                    case FieldType::Currency:
                    case FieldType::Single:
                    case FieldType::Double:
                        written = worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                        break;
                    case FieldType::Date: {
                        const QDateTime dt = v.typeId() == QMetaType::QDate
                                                 ? v.toDate().startOfDay()
                                                 : v.toDateTime();
                        // The sheet's dates run from 1900 to 9999; others stay as text.
                        if (dt.isValid() && dt.date().year() >= 1900 && dt.date().year() <= 9999) {
                            const QTime t = dt.time();
                            lxw_datetime at = {dt.date().year(), dt.date().month(),
                                               dt.date().day(),  t.hour(),
                                               t.minute(),       t.second() + t.msec() / 1000.0};
                            written = worksheet_write_datetime(
                                sheet, row, col, &at, t == QTime(0, 0) ? dayFormat : stampFormat);
                        } else {
                            written = writeText(row, col, valueText(v));
                        }
                        break;
                    }
                    default:
                        // Texts stay texts: "06236" keeps its zero.
                        written = writeText(row, col, valueText(v));
                }
                if (written != LXW_NO_ERROR)
                    return fail(
                        DbError::make(kCannotOpenFile, QString::fromUtf8(lxw_strerror(written))));
            }
            if (cut) ++out.cutRecords;
            if (!advance()) return out;
        }
        // The pointer is released first so the deleter cannot close the workbook a second time;
        // this close writes the file, and its result decides success.
        const lxw_error closed = workbook_close(book.release());
        if (closed != LXW_NO_ERROR)
            return fail(DbError::make(kCannotOpenFile, QString::fromUtf8(lxw_strerror(closed))));
    }
    // The rename is the one step that touches the target; if it fails, the part is removed as
    // well.
    if ((e = replaceTarget(part, path))) return fail(e);
    finished = true;
    return out;
}

}  // namespace ListExport
