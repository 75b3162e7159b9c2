/*
 * Builds and creates the program's own list files. TableDefinition lays out DATA1 with the three
 * internal columns before the user's fields. Create writes that table into a fresh database file,
 * so a file it makes always has the same column order. RenameLegacyColumns updates the old column
 * names in an open file. CheckNewFieldName and InternalNameMessage screen the names typed in the
 * field definition dialog.
 */
#include "lists/ListFile.h"

#include "app/Messages.h"

#include <QFile>

namespace ListFile {

bool IsInternalColumn(const QString& name) {
    return name == kIndexColumn || name == kSelectColumn || name == kCountColumn;
}

db::TableDef TableDefinition(const QString& table, const std::vector<FieldDefinition>& fields) {
    using namespace db;
    TableDef t(table);
    // The engine fills this column on each insert, so records added later never need to write it.
    t.CreateField(kIndexColumn, FieldType::Long).attributes = dbAutoIncrField;
    // A new record is selected for printing unless it is given a value of its own.
    t.CreateField(kSelectColumn, FieldType::Boolean).defaultValue = QStringLiteral("True");
    // A record added without a count (the first record of a new list, a row written by another
    // program) prints once, as a record added in the list manager does.
    t.CreateField(kCountColumn, FieldType::Integer).defaultValue = QStringLiteral("1");
    for (const FieldDefinition& f : fields) {
        FieldDef& d = t.CreateField(f.name, f.type, kDefaultTextSize);
        d.allowZeroLength = true;
    }
    // The index is named like its column and built on it alone; the third argument makes it the
    // primary index.
    t.CreateIndex(kIndexColumn, {kIndexColumn}, true);
    return t;
}

db::DbError Create(const QString& path, const std::vector<FieldDefinition>& fields) {
    using namespace db;
    // An existing file that cannot be removed stops the method here with kCannotOpenFile, before
    // the engine is called.
    if (QFile::exists(path) && !QFile::remove(path)) return DbError::make(kCannotOpenFile, path);
    DbError e;
    auto database = Database::Create(path, kLangGeneral, 0, &e);
    if (!database) return e;
    e = database->AppendTableDef(TableDefinition(kTable, fields));
    // The database is closed even when appending the table failed, and that error is still what
    // the caller gets.
    database->Close();
    return e;
}

void RenameLegacyColumns(db::Database& database) {
    const auto def = database.GetTableDef(kTable);
    if (!def) return;
    const std::pair<QString, QString> renames[] = {
        {QStringLiteral("일련번호"), kIndexColumn},
        {QStringLiteral("인쇄선택"), kSelectColumn},
        {QStringLiteral("인쇄매수"), kCountColumn},
    };
    // Only columns that still carry an old name are renamed. RenameField's result is dropped, so a
    // file that can only be partly renamed is left that way.
    for (const auto& [old, current] : renames)
        if (def->field(old)) database.RenameField(kTable, old, current);
}

NameCheck CheckNewFieldName(const QStringList& listed, const QString& name) {
    // The checks run in order. An internal name is reported as Internal even when it is also
    // listed, and the list is compared with letter case, so "Name" passes when "name" is listed.
    if (name.isEmpty()) return NameCheck::Empty;
    if (IsInternalColumn(name)) return NameCheck::Internal;
    if (listed.contains(name, Qt::CaseSensitive)) return NameCheck::Duplicate;
    return NameCheck::Accepted;
}

QString InternalNameMessage(const QString& name) {
    return name + wlGetText(2570) + QStringLiteral("\r\n") + wlGetText(2571);
}

}  // namespace ListFile
