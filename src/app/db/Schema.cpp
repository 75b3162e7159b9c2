#include "Schema.h"

#include "Connection.h"
#include "SqlText.h"

#include <QRegularExpression>
#include <QSet>

namespace db {

// IsValidName rejects '.', so for valid names the first dot ends the table part. For example,
// table Orders and index ByDate give "Orders.ByDate".
QString StoredIndexName(const QString& table, const QString& index) {
    return table + QLatin1Char('.') + index;
}

// The ESCAPE clause makes the underscore literal, so only names starting with "sqlite_" (SQLite's
// own tables) are hidden. Both a failed prepare and no match give an empty string; a match gives
// the stored spelling, e.g. "orders" finds "Orders".
QString FindTableName(sqlite3* db, const QString& name) {
    Statement st;
    if (st.prepare(db,
                   QStringLiteral(
                       "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                       "AND name = ?1 COLLATE NOCASE AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return {};
    st.bind({name});
    if (sqlite3_step(st.get()) == SQLITE_ROW) return ColumnValue(st.get(), 0).toString();
    return {};
}

namespace {

// "CONSTRAINT [name] PRIMARY KEY" as written by CreateTableSql.
QString primaryConstraintName(const QString& createSql) {
    // The name may be bracketed, double-quoted (with "" inside) or a bare word, and only the first
    // match counts. For example, "CONSTRAINT [PK Orders] PRIMARY KEY" captures "[PK Orders]", and
    // the outer brackets are then cut to "PK Orders".
    static const QRegularExpression re(
        QStringLiteral(R"(CONSTRAINT\s+(\[[^\]]*\]|"(?:[^"]|"")*"|\w+)\s+PRIMARY\s+KEY)"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(createSql);
    if (!m.hasMatch()) return {};
    QString n = m.captured(1);
    if (n.startsWith(QLatin1Char('[')) || n.startsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    return n;
}

}  // namespace

// Returns nullopt with kItemNotFound when no table or view matches, or with the prepare error when
// table_xinfo can't be read.
std::optional<TableDef> ReadTableDef(sqlite3* db, const QString& name, DbError* error) {
    const QString real = FindTableName(db, name);
    if (real.isEmpty()) {
        if (error) *error = DbError::make(kItemNotFound, name);
        return std::nullopt;
    }
    TableDef def(real);
    QString createSql;
    {
        Statement st;
        st.prepare(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"));
        st.bind({real});
        if (sqlite3_step(st.get()) == SQLITE_ROW) createSql = ColumnValue(st.get(), 0).toString();
    }
    // This is used below only when the key has exactly one column; that column then becomes the
    // auto-increment field.
    const bool autoinc = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    QStringList pkColumns;
    {
        Statement st;
        if (DbError e =
                st.prepare(db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(QuoteString(real)))) {
            if (error) *error = e;
            return std::nullopt;
        }
        std::vector<std::pair<int, QString>> pk;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            // Column 6 of table_xinfo is the hidden flag. Columns 1 to 5 are name, declared type,
            // notnull, default and the key position.
            if (sqlite3_column_int(st.get(), 6) != 0) continue;  // hidden columns
            FieldDef f;
            f.name = ColumnValue(st.get(), 1).toString();
            const DecodedType t = DecodeDeclaredType(ColumnValue(st.get(), 2).toString());
            f.type = t.type;
            f.size = ReportedSize(t.type, t.size);
            f.allowZeroLength = t.allowZeroLength;
            f.required = sqlite3_column_int(st.get(), 3) != 0;
            f.defaultValue = DefaultValueFromSql(t.type, ColumnValue(st.get(), 4).toString());
            // pkPos is the 1-based place in the primary key, or 0. Sorting the pairs restores key
            // order: b with 2 and a with 1 gives [a, b].
            const int pkPos = sqlite3_column_int(st.get(), 5);
            f.attributes = (t.type == FieldType::Text || t.type == FieldType::Memo ||
                            t.type == FieldType::LongBinary)
                               ? dbVariableField | dbUpdatableField
                               : dbFixedField | dbUpdatableField;
            if (pkPos > 0) pk.emplace_back(pkPos, f.name);
            def.fields.push_back(f);
        }
        std::sort(pk.begin(), pk.end());
        for (auto& p : pk) pkColumns << p.second;
    }
    if (autoinc && pkColumns.size() == 1) {
        const int i = def.fieldIndex(pkColumns[0]);
        if (i >= 0) {
            // The auto field drops dbUpdatableField and is not required, since SQLite assigns the
            // key when none is given.
            def.fields[size_t(i)].attributes = dbFixedField | dbAutoIncrField;
            def.fields[size_t(i)].required = false;
        }
    }
    // Primary index: named by its constraint; without a name the key is only the row key.
    const QString pkName = primaryConstraintName(createSql);
    // Both forms that CreateTableSql writes (inline on the auto column, or as a table constraint)
    // start "CONSTRAINT name PRIMARY KEY", so a table written there reads back with its primary
    // index.
    if (!pkColumns.isEmpty() && !pkName.isEmpty())
        def.indexes.push_back(IndexDef{pkName, pkColumns, true, true});

    Statement st;
    // If the index list can't be read, the definition is still returned, just without secondary
    // indexes.
    if (st.prepare(db, QStringLiteral("PRAGMA index_list(%1)").arg(QuoteString(real))).ok()) {
        std::vector<std::pair<QString, bool>> found;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const QString origin = ColumnValue(st.get(), 3).toString();
            if (origin == QLatin1String("pk")) continue;  // reported above
            found.emplace_back(ColumnValue(st.get(), 1).toString(),
                               sqlite3_column_int(st.get(), 2) != 0);
        }
        std::sort(found.begin(), found.end());
        for (const auto& [stored, unique] : found) {
            IndexDef idx;
            const QString prefix = real + QLatin1Char('.');
            // The prefix compares without case, like table names. For example, "orders.ByDate"
            // under real name "Orders" gives "ByDate". A stored name without the prefix is kept
            // whole.
            idx.name =
                stored.startsWith(prefix, Qt::CaseInsensitive) ? stored.mid(prefix.size()) : stored;
            idx.unique = unique;
            Statement info;
            info.prepare(db, QStringLiteral("PRAGMA index_info(%1)").arg(QuoteString(stored)));
            std::vector<std::pair<int, QString>> cols;
            // index_info rows are (seqno, cid, name); sorting by seqno gives the index's column
            // order. A failed prepare leaves the index with no fields.
            while (info && sqlite3_step(info.get()) == SQLITE_ROW)
                cols.emplace_back(sqlite3_column_int(info.get(), 0),
                                  ColumnValue(info.get(), 2).toString());
            std::sort(cols.begin(), cols.end());
            for (auto& c : cols) idx.fields << c.second;
            def.indexes.push_back(idx);
        }
    }
    return def;
}

// Checks come first, in this order: names, field uniqueness, text sizes, index columns, a single
// primary index, then the auto-increment rules. The first failure sets the error and returns an
// empty string.
QString CreateTableSql(const TableDef& def, DbError* error) {
    auto fail = [&](int n, const QString& d) {
        if (error) *error = DbError::make(n, d);
        return QString();
    };
    if (!IsValidName(def.name)) return fail(kInvalidName, def.name);
    if (def.fields.empty()) return fail(kInvalidArgument, def.name);
    QSet<QString> seen;
    for (const FieldDef& f : def.fields) {
        if (!IsValidName(f.name)) return fail(kInvalidName, f.name);
        // Lower-casing makes "Name" and "NAME" a duplicate.
        if (seen.contains(f.name.toLower())) return fail(kDuplicateFieldName, f.name);
        seen.insert(f.name.toLower());
        if (f.type == FieldType::Text && (f.size < 0 || f.size > 255))
            return fail(kInvalidArgument, f.name);
    }
    const IndexDef* primary = nullptr;
    for (const IndexDef& i : def.indexes) {
        if (!IsValidName(i.name)) return fail(kInvalidName, i.name);
        if (i.fields.isEmpty()) return fail(kInvalidArgument, i.name);
        for (const QString& col : i.fields)
            if (def.fieldIndex(col) < 0) return fail(kItemNotFound, col);
        if (i.primary) {
            // A second primary index is kPrimaryKeyExists.
            if (primary) return fail(kPrimaryKeyExists, i.name);
            primary = &i;
        }
    }
    int autoCount = 0;
    for (const FieldDef& f : def.fields)
        if (f.autoIncrement()) {
            ++autoCount;
            // Only a Long field may auto-increment, and at most one field may.
            if (f.type != FieldType::Long) return fail(kInvalidArgument, f.name);
        }
    if (autoCount > 1) return fail(kInvalidArgument, def.name);
    const FieldDef* autoField = nullptr;
    for (const FieldDef& f : def.fields)
        if (f.autoIncrement()) autoField = &f;
    // When there is a primary index, it must be exactly the auto field (compared without case).
    // Otherwise the auto field becomes the key by itself.
    if (autoField && primary &&
        !(primary->fields.size() == 1 &&
          primary->fields[0].compare(autoField->name, Qt::CaseInsensitive) == 0))
        return fail(kInvalidArgument, autoField->name);

    QStringList cols;
    for (const FieldDef& f : def.fields) {
        QString c = QuoteIdentifier(f.name) + QLatin1Char(' ') + DeclaredType(f);
        // The auto column carries the key inline, so it gets neither NOT NULL nor DEFAULT.
        if (f.autoIncrement()) {
            if (primary) c += QStringLiteral(" CONSTRAINT ") + QuoteIdentifier(primary->name);
            c += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        } else {
            if (f.required) c += QStringLiteral(" NOT NULL");
            const QString dflt = DefaultValueToSql(f);
            if (!dflt.isEmpty()) c += QStringLiteral(" DEFAULT ") + dflt;
        }
        cols << c;
    }
    // Key column names are taken from the field definitions, so the statement uses the field's
    // spelling, not the index's.
    if (primary && !autoField) {
        QStringList keyCols;
        for (const QString& k : primary->fields)
            keyCols << QuoteIdentifier(def.fields[size_t(def.fieldIndex(k))].name);
        cols << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                    .arg(QuoteIdentifier(primary->name), keyCols.join(QStringLiteral(", ")));
    }
    // Example: table Orders with primary index PK on auto field Id gives "CREATE TABLE [Orders]
    // ([Id] <type> CONSTRAINT [PK] PRIMARY KEY AUTOINCREMENT, ...)".
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QuoteIdentifier(def.name), cols.join(QStringLiteral(", ")));
}

}  // namespace db
