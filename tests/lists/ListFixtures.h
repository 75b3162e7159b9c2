#pragma once
// Small list files for tests, written with the engine directly.

#include "app/db/Database.h"
#include "lists/ListFile.h"

#include <QString>
#include <QVariantList>

#include <ostream>
#include <vector>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

// A list file with the given user fields (all text) and records (values of the user fields, in
// order); `selected` gives wlPrnSel per record (all true when shorter).
inline void WriteList(const QString& path, const QStringList& fields,
                      const std::vector<QVariantList>& records,
                      const std::vector<bool>& selected = {}) {
    std::vector<ListFile::FieldDefinition> definitions;
    for (const QString& f : fields) definitions.push_back({f, db::FieldType::Text});
    ListFile::Create(path, definitions);
    auto database = db::Database::Open(path);
    QString cols = QStringLiteral("wlPrnSel");
    QString marks = QStringLiteral("?");
    for (const QString& f : fields) {
        cols += QStringLiteral(", [") + f + QLatin1Char(']');
        marks += QStringLiteral(", ?");
    }
    for (size_t i = 0; i < records.size(); ++i) {
        QVariantList values{QVariant(i < selected.size() ? bool(selected[i]) : true)};
        values += records[i];
        database->Execute(QStringLiteral("INSERT INTO DATA1 (%1) VALUES (%2)").arg(cols, marks),
                          values);
    }
    database->Close();
}

// A list file of the older kind, whose internal columns carry Korean names, with one text field
// "이름" and records given as (selected, name).
inline void WriteOlderList(const QString& path,
                           const std::vector<std::pair<bool, QString>>& records) {
    using namespace db;
    auto database = Database::Create(path);
    TableDef def(QStringLiteral("DATA1"));
    def.CreateField(QStringLiteral("일련번호"), FieldType::Long).attributes = dbAutoIncrField;
    def.CreateField(QStringLiteral("인쇄선택"), FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    def.CreateField(QStringLiteral("인쇄매수"), FieldType::Integer);
    def.CreateField(QStringLiteral("이름"), FieldType::Text, 255);
    def.CreateIndex(QStringLiteral("일련번호"), {QStringLiteral("일련번호")}, true);
    database->AppendTableDef(def);
    for (const auto& [selected, name] : records)
        database->Execute(QStringLiteral("INSERT INTO DATA1 (인쇄선택, 이름) VALUES (?, ?)"),
                          {selected, name});
}

// The column names of DATA1 in a file, in order.
inline QStringList ListColumns(const QString& path) {
    QStringList names;
    auto database = db::Database::Open(path);
    if (!database) return names;
    if (auto def = database->GetTableDef(QStringLiteral("DATA1")))
        for (const db::FieldDef& f : def->fields) names << f.name;
    return names;
}
