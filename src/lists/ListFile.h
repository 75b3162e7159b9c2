#pragma once
// The program's own list files (.adb): the table DATA1 with the columns wlIndex, wlPrnSel and
// wlPrnCount before the user's fields, how a new one is made, and the check of new field names.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ListFile {

inline const QString kTable = QStringLiteral("DATA1");
inline const QString kIndexColumn = QStringLiteral("wlIndex");     // entry order, auto-increment
inline const QString kSelectColumn = QStringLiteral("wlPrnSel");   // selected for printing
inline const QString kCountColumn = QStringLiteral("wlPrnCount");  // copies of the record's label
// The copy count is a 16-bit number: a stored value beyond it prints this many copies.
inline constexpr qint64 kMaxRecordCopies = 32767;
// The condition that finds the records selected for printing.
inline const QString kSelectedCondition = QStringLiteral("wlPrnSel = TRUE");

// True for wlIndex, wlPrnSel and wlPrnCount (compared exactly): never offered as list fields.
bool IsInternalColumn(const QString& name);

struct FieldDefinition {
    QString name;
    db::FieldType type = db::FieldType::Text;
};

// The program-list table `table`: the internal columns, then one column per field in order (size
// 255, zero-length values allowed), and the primary index "wlIndex".
db::TableDef TableDefinition(const QString& table, const std::vector<FieldDefinition>& fields);

// Writes a new list file at `path` (an existing file is deleted first): DATA1 with the internal
// columns, then one column per field in order (size 255, zero-length values allowed), and the
// primary index "wlIndex". The file is closed again; it holds no record yet.
db::DbError Create(const QString& path, const std::vector<FieldDefinition>& fields);

// Gives the internal columns of an older list ("일련번호", "인쇄선택", "인쇄매수") their current
// names in the file. Failures are ignored.
void RenameLegacyColumns(db::Database& database);

// The check a new field name goes through in the field definition dialog.
enum class NameCheck {
    Empty,      // ignored
    Internal,   // refused: InternalNameMessage
    Duplicate,  // already listed: skipped silently
    Accepted,
};
NameCheck CheckNewFieldName(const QStringList& listed, const QString& name);
// "<name>는(은) 내부에서 사용하는 필드명입니다." CRLF "다른 필드 이름을 입력하세요".
QString InternalNameMessage(const QString& name);

}  // namespace ListFile
