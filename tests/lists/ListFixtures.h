#pragma once
// Small list files for tests, written with the engine directly.

#include "ListFile.h"
#include "db/Database.h"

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
    std::vector<ListFile::FieldSpec> specs;
    for (const QString& f : fields) specs.push_back({f, db::FieldType::Text});
    ListFile::Create(path, specs);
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

// The column names of DATA1 in a file, in order.
inline QStringList ListColumns(const QString& path) {
    QStringList names;
    auto database = db::Database::Open(path);
    if (!database) return names;
    if (auto def = database->GetTableDef(QStringLiteral("DATA1")))
        for (const db::FieldDef& f : def->fields) names << f.name;
    return names;
}
