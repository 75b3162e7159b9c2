#include "lists/ListBinding.h"

#include "app/Messages.h"
#include "app/db/SqlText.h"
#include "document/LabelDocument.h"
#include "lists/DbfSource.h"
#include "lists/ExternalSource.h"
#include "lists/ListTable.h"
#include "lists/ServerDatabase.h"

#include <QDir>
#include <QFileInfo>

using namespace db;

namespace {

// The last component of a path written with either separator.
QString lastComponent(const QString& path) {
    QString p = path;
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))) p.chop(1);
    const int cut =
        int(std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\'))));
    return p.mid(cut + 1);
}

QString selectQuery(const QString& fields, const QString& table) {
    return QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + QuoteIdentifier(table);
}

bool isHiddenType(FieldType t) {
    return t == FieldType::Boolean || t == FieldType::LongBinary || t == FieldType::Memo;
}

}  // namespace

ListBinding::ListBinding(LabelDocument& doc) : mDoc(doc) {}

ListBinding::~ListBinding() {
    Close();
}

QString ListBinding::ListQuery(bool withFilter) const {
    QString sql = selectQuery(SelectFields, mDoc.DataTblName);
    // The condition stands in parentheses exactly as Database::CheckCondition compiles it, so the
    // text that runs is the text that was checked.
    if (withFilter && !mDoc.DataFilter.isEmpty())
        sql += QStringLiteral(" WHERE (") + mDoc.DataFilter + QStringLiteral("\n)");
    return sql;
}

void ListBinding::take(std::unique_ptr<Database> database, std::unique_ptr<Recordset> recordset) {
    Close();
    mDatabase = std::move(database);
    mRecordset = std::move(recordset);
}

DbError ListBinding::Connect(const QString& path, int type, const QString& connectString,
                             const QString& chosenTable) {
    SelectFields = QStringLiteral("*");
    if (!ExternalSource::IsSupported(type))
        return DbError::make(kNoInstallableFormat, QString::number(type));
    const QString connect =
        connectString.isEmpty() ? ExternalSource::ConnectStringFor(type) : connectString;

    DbError e;
    const QStringList previousNames = AveryFieldNames;
    std::unique_ptr<Database> database;
    QString dbPath;
    QString table;
    if (ExternalSource::IsSingleFile(type)) {
        // The folder is the database and the file the table.
        const QFileInfo file(path);
        dbPath = file.absolutePath();
        table = file.fileName();
        if (type == kListAvery) ReadAveryFieldNames(file.absoluteFilePath());
        database = ExternalSource::Open(type, dbPath, table, connect, &e);
    } else if (ExternalSource::ReadsIntoCopy(type)) {
        // A database source read into a private copy: the chosen table.
        table = chosenTable;
        // An ODBC source has no path: the list keeps the folder it had. A server list's path is
        // its address.
        dbPath = type == kListOdbc     ? mDoc.DataDBPath
                 : type == kListServer ? path
                                       : QFileInfo(path).absoluteFilePath();
        database = ExternalSource::Open(type, dbPath, table, connect, &e);
    } else {
        // The program's own files hold DATA1; another program's database the named table.
        table = ExternalSource::IsLinkedDatabase(type) ? chosenTable : ListFile::kTable;
        if (table.isEmpty()) return DbError::make(kTableNotFound);
        // The name is saved with the design and must read back as a name.
        if (!IsValidName(table)) return DbError::make(kInvalidName, table);
        dbPath = QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : path;
        database = Database::Open(path, false, false, connect, &e);
        if (database && type == kListProgramFile) ListFile::RenameLegacyColumns(*database);
    }
    // Opening the list recordset itself proves that the table can be read.
    std::unique_ptr<Recordset> recordset;
    if (database)
        recordset = database->OpenRecordset(selectQuery(SelectFields, table), dbOpenDynaset, 0, &e);
    if (!recordset) {
        // The list still bound keeps its names.
        if (type == kListAvery) AveryFieldNames = previousNames;
        return e;
    }

    take(std::move(database), std::move(recordset));
    mDoc.DataDBPath = dbPath;
    mDoc.DataTblName = table;
    mDoc.DBType = qint16(type);
    mDoc.DBConnectStr = connect;
    mDoc.DataFilter.clear();
    mDoc.DataUsed = true;
    PositionCurrentRecord();
    return {};
}

DbError ListBinding::CreateAndBind(const QString& path,
                                   const std::vector<ListFile::FieldDefinition>& fields) {
    // Writing over the list that is open now: let go of it first.
    if (mDatabase && QFileInfo(mDatabase->Name()) == QFileInfo(path)) Close();
    if (DbError e = ListFile::Create(path, fields)) return e;

    SelectFields = QStringLiteral("*");
    DbError e;
    auto database = Database::Open(path, false, false, {}, &e);
    if (!database) return e;
    auto recordset =
        database->OpenRecordset(selectQuery(SelectFields, ListFile::kTable), dbOpenDynaset, 0, &e);
    if (!recordset) return e;
    e = recordset->AddNew();
    if (!e) e = recordset->Update();
    if (e) return e;

    take(std::move(database), std::move(recordset));
    mDoc.DataDBPath = path;
    mDoc.DataTblName = ListFile::kTable;
    mDoc.DBConnectStr.clear();
    mDoc.DBType = kListProgramFile;
    mDoc.DataFilter.clear();
    mDoc.DataUsed = true;
    PositionCurrentRecord();
    return {};
}

DbError ListBinding::CreateServerListAndBind(const ServerAddress& address, const QString& table,
                                             const std::vector<ListFile::FieldDefinition>& fields) {
    DbError e;
    {
        auto server = ServerDatabase::Open(address, &e);
        if (!server) return e;
        e = server->Begin();
        if (!e) e = server->CreateListTable(table, fields);
        if (!e) {
            ListTable created(*server, table);
            e = created.Load();
            if (!e) e = created.Add({});
        }
        if (!e) e = server->Commit();
        if (e) {
            if (server->InTransaction()) server->Rollback();
            return e;
        }
    }
    SelectFields = QStringLiteral("*");
    return Connect(address.ToStored(), kListServer, {}, table);
}

DbError ListBinding::Reopen() {
    Close();
    const bool singleFile = ExternalSource::IsSingleFile(mDoc.DBType);
    const QString designFolder =
        mDoc.FileName.isEmpty() ? QString() : QFileInfo(mDoc.FileName).absolutePath();
    if (singleFile) {
        // A table file missing from its recorded folder is looked for in the design's folder.
        if (!QFileInfo::exists(QDir(mDoc.DataDBPath).filePath(mDoc.DataTblName)) &&
            !designFolder.isEmpty() &&
            QFileInfo::exists(QDir(designFolder).filePath(mDoc.DataTblName)))
            mDoc.DataDBPath = designFolder;
    } else if (mDoc.DBType != kListServer && !QFileInfo::exists(mDoc.DataDBPath) &&
               !designFolder.isEmpty()) {
        const QString beside = QDir(designFolder).filePath(lastComponent(mDoc.DataDBPath));
        if (!lastComponent(mDoc.DataDBPath).isEmpty() && QFileInfo::exists(beside))
            mDoc.DataDBPath = beside;
    }
    SelectFields = QStringLiteral("*");

    // The table name comes from a design file: it must be a name, never a piece of SQL (a file
    // name for single-file sources, which the private copy's table carries).
    const bool copied = ExternalSource::ReadsIntoCopy(mDoc.DBType);
    if (!copied && !IsValidName(mDoc.DataTblName))
        return DbError::make(kInvalidName, mDoc.DataTblName);

    DbError e;
    std::unique_ptr<Database> database;
    if (copied) {
        if (mDoc.DBType == kListAvery)
            ReadAveryFieldNames(QDir(mDoc.DataDBPath).filePath(mDoc.DataTblName));
        database = ExternalSource::Open(mDoc.DBType, mDoc.DataDBPath, mDoc.DataTblName,
                                        mDoc.DBConnectStr, &e);
    } else {
        database = Database::Open(mDoc.DataDBPath, false, false, mDoc.DBConnectStr, &e);
    }
    if (!database) return e;
    // A program list written by an older version gets today's column names however it is opened.
    if (mDoc.DBType == kListProgramFile) ListFile::RenameLegacyColumns(*database);
    // The condition comes from a design file: it may only read the list's own table.
    if (!mDoc.DataFilter.isEmpty())
        if (DbError c = database->CheckCondition(mDoc.DataTblName, mDoc.DataFilter)) return c;
    auto recordset = database->OpenRecordset(ListQuery(true), dbOpenDynaset, 0, &e);
    if (!recordset) return e;
    take(std::move(database), std::move(recordset));
    PositionCurrentRecord();
    return {};
}

void ListBinding::ReadAveryFieldNames(const QString& avdPath) {
    mAveryNamesError = DbfSource::ReadAveryFieldNames(avdPath, AveryFieldNames);
}

void ListBinding::Close() {
    ++mGeneration;
    if (mRecordset) mRecordset->Close();
    mRecordset.reset();
    if (mDatabase) mDatabase->Close();
    mDatabase.reset();
}

void ListBinding::PositionCurrentRecord() {
    if (!mRecordset || mRecordset->RecordCount() == 0) return;
    if (IsProgramList(mDoc.ListSourceKind())) {
        const DbError e = mRecordset->FindFirst(ListFile::kSelectedCondition);
        if (!e && !mRecordset->NoMatch()) return;
    }
    mRecordset->MoveFirst();
}

void ListBinding::AdoptRecordset(std::unique_ptr<Recordset> recordset) {
    if (mRecordset && mRecordset.get() != recordset.get()) mRecordset->Close();
    mRecordset = std::move(recordset);
    if (mRecordset && mRecordset->RecordCount() > 0) mRecordset->MoveFirst();
}

QStringList ListBinding::FieldNames(bool includeAllTypes) const {
    QStringList names;
    if (!mDoc.DataUsed || !mDatabase) return names;
    if (mDoc.ListSourceKind() == kListAvery) return AveryFieldNames.mid(1, 15);
    // A forward-only read of the table's columns as they are in the file now.
    auto rs = mDatabase->OpenRecordset(ListQuery(false), dbOpenForwardOnly,
                                       mDoc.ListSourceKind() == kListOdbc ? dbSeeChanges : 0);
    if (!rs) return names;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const FieldDef& f = rs->Field(i).def;
        if (IsProgramList(mDoc.ListSourceKind()) && ListFile::IsInternalColumn(f.name)) continue;
        if (!includeAllTypes && isHiddenType(f.type)) continue;
        names << f.name;
    }
    return names;
}

QString ListBinding::StatusName() const {
    if (!mDoc.DataUsed) return wlGetText(2581);
    if (QFileInfo(mDoc.DataDBPath).isFile()) return QFileInfo(mDoc.DataDBPath).fileName();
    return mDoc.DataTblName;
}

bool ListBinding::HasRecord() const {
    return mRecordset && mRecordset->IsOpen() && !mRecordset->Eof() && !mRecordset->Bof() &&
           mRecordset->AbsolutePosition() >= 0;
}

std::optional<QVariant> ListBinding::FieldValue(const QString& name) const {
    if (!mRecordset || !mRecordset->IsOpen()) return std::nullopt;
    const int index = mRecordset->FieldIndex(name);
    if (index < 0) return std::nullopt;
    return HasRecord() ? mRecordset->Value(index) : QVariant();
}

std::optional<QVariant> ListBinding::FieldValueAt(int position) const {
    if (!mRecordset || !mRecordset->IsOpen() || position < 0 ||
        position >= mRecordset->FieldCount())
        return std::nullopt;
    return HasRecord() ? mRecordset->Value(position) : QVariant();
}
