/*
 * Maps field definitions onto SQLite column declarations and back, and converts default values
 * between the engine's written form and SQL literals. DeclaredType and DecodeDeclaredType form a
 * round trip: the size and the NOZLS word written for Text and Memo fields are read back, and any
 * declaration not recognised reads as Memo. DefaultValueToSql and DefaultValueFromSql pair the
 * same way, turning True and "abc" into 1 and 'abc' and back again. Field lookups on TableDef
 * ignore case.
 */
#include "TableDef.h"

#include "SqlText.h"

#include <QRegularExpression>

namespace db {

// The pointer points into the fields vector, so it is invalidated when the vector reallocates, for
// example on a later CreateField.
const FieldDef* TableDef::field(const QString& fieldName) const {
    int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

// Linear scan in declaration order; when two names differ only in case, the first one wins.
int TableDef::fieldIndex(const QString& fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool IsTextType(FieldType t) {
    return t == FieldType::Text || t == FieldType::Memo;
}

bool IsIntegerType(FieldType t) {
    return t == FieldType::Byte || t == FieldType::Integer || t == FieldType::Long;
}

// A Text size of zero or less reports kDefaultTextSize, so (Text, 0) gives 255 and (Text, 50)
// gives 50. LongBinary and Memo report 0 because they have no fixed size.
int ReportedSize(FieldType type, int declaredSize) {
    switch (type) {
        case FieldType::Boolean:
            return 1;
        case FieldType::Byte:
            return 1;
        case FieldType::Integer:
            return 2;
        case FieldType::Long:
            return 4;
        case FieldType::Currency:
            return 8;
        case FieldType::Single:
            return 4;
        case FieldType::Double:
            return 8;
        case FieldType::Date:
            return 8;
        case FieldType::Text:
            return declaredSize > 0 ? declaredSize : kDefaultTextSize;
        case FieldType::LongBinary:
            return 0;
        case FieldType::Memo:
            return 0;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

// Declared types are chosen so that SQLite's column affinity never changes a stored value:
// text types carry TEXT affinity (so "007" stays "007"), whole numbers INTEGER affinity.
// A text field that refuses zero-length values carries the word NOZLS.
QString DeclaredType(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        case FieldType::Byte:
            return QStringLiteral("TINYINT");
        case FieldType::Integer:
            return QStringLiteral("SMALLINT");
        case FieldType::Long:
            return QStringLiteral("INTEGER");
        case FieldType::Currency:
            return QStringLiteral("CURRENCY");
        case FieldType::Single:
            return QStringLiteral("SINGLE");
        case FieldType::Double:
            return QStringLiteral("DOUBLE");
        case FieldType::Date:
            return QStringLiteral("DATETIME");
        // A field of size 40 that refuses zero-length values becomes "VARCHAR NOZLS(40)".
        // DecodeDeclaredType strips the NOZLS word and reads this back as Text, size 40,
        // allowZeroLength false.
        case FieldType::Text: {
            int size = f.size > 0 ? f.size : kDefaultTextSize;
            return (f.allowZeroLength ? QStringLiteral("VARCHAR(%1)")
                                      : QStringLiteral("VARCHAR NOZLS(%1)"))
                .arg(size);
        }
        case FieldType::LongBinary:
            return QStringLiteral("BLOB");
        case FieldType::Memo:
            return f.allowZeroLength ? QStringLiteral("LONGTEXT")
                                     : QStringLiteral("LONGTEXT NOZLS");
    }
    return QStringLiteral("LONGTEXT");
}

DecodedType DecodeDeclaredType(const QString& declared) {
    // Captures a name of letters, underscores and spaces plus an optional "(n)" or "(n,m)"; only n
    // becomes the size. Names with digits such as "INT2" or "FLOAT8" fail the pattern and are
    // matched whole through the simplified() fallback.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    QString upper = declared.toUpper();
    // NOZLS is removed before matching, so "LONGTEXT NOZLS" reads as LONGTEXT. Only the Text and
    // Memo results carry zls; every other type returns allowZeroLength true.
    bool zls = true;
    if (upper.contains(QLatin1String("NOZLS"))) {
        zls = false;
        upper.remove(QLatin1String("NOZLS"));
    }
    auto m = re.match(upper);
    QString name = m.hasMatch() ? m.captured(1).simplified() : upper.simplified();
    int size = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;

    auto is = [&](std::initializer_list<const char*> names) {
        for (auto n : names)
            if (name == QLatin1String(n)) return true;
        return false;
    };
    if (is({"BOOLEAN", "BOOL", "BIT", "YESNO", "LOGICAL"})) return {FieldType::Boolean, 1, true};
    if (is({"TINYINT", "BYTE", "UNSIGNED TINYINT"})) return {FieldType::Byte, 1, true};
    if (is({"SMALLINT", "SHORT", "INT2"})) return {FieldType::Integer, 2, true};
    if (is({"INTEGER", "INT", "LONG", "INT4", "BIGINT", "INT8", "COUNTER", "AUTOINCREMENT",
            "MEDIUMINT"}))
        return {FieldType::Long, 4, true};
    if (is({"CURRENCY", "MONEY", "DECIMAL", "NUMERIC"})) return {FieldType::Currency, 8, true};
    if (is({"SINGLE", "FLOAT4", "REAL4"})) return {FieldType::Single, 4, true};
    if (is({"DOUBLE", "DOUBLE PRECISION", "FLOAT", "REAL", "FLOAT8"}))
        return {FieldType::Double, 8, true};
    if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return {FieldType::Date, 8, true};
    if (is({"BLOB", "LONGBINARY", "IMAGE", "OLEOBJECT", "BINARY", "VARBINARY", "LONGBLOB"}))
        return {FieldType::LongBinary, 0, true};
    // The order matters. "TEXT(80)" is Text of size 80, and "VARCHAR" with no size is Text of 255.
    // A bare "TEXT" matches neither branch and falls through to Memo.
    if (size > 0 &&
        is({"VARCHAR", "CHAR", "TEXT", "NVARCHAR", "NCHAR", "CHARACTER", "VARYING CHARACTER"}))
        return {FieldType::Text, size, zls};
    if (is({"VARCHAR", "CHAR", "NVARCHAR", "NCHAR"}))
        return {FieldType::Text, kDefaultTextSize, zls};
    // LONGTEXT, MEMO, TEXT, CLOB and undeclared columns hold text of any length.
    return {FieldType::Memo, 0, zls};
}

// The yes/no words are checked before the field type, so they become 1 or 0 on any field.
QString DefaultValueToSql(const FieldDef& f) {
    QString v = f.defaultValue.trimmed();
    if (v.isEmpty()) return {};
    const QString upper = v.toUpper();
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("YES") ||
        upper == QLatin1String("ON"))
        return QStringLiteral("1");
    if (upper == QLatin1String("FALSE") || upper == QLatin1String("NO") ||
        upper == QLatin1String("OFF"))
        return QStringLiteral("0");
    // Any non-zero number counts as true, so "-1" gives 1 and "0.0" gives 0.
    if (f.type == FieldType::Boolean) {
        bool isNum = false;
        double d = v.toDouble(&isNum);
        if (isNum) return d != 0 ? QStringLiteral("1") : QStringLiteral("0");
    }
    // Numbers on numeric fields pass through exactly as written, for example "12.5". Text and Date
    // defaults are always quoted, so "007" on a Text field becomes '007'.
    if (!IsTextType(f.type) && f.type != FieldType::Date) {
        bool isNum = false;
        v.toDouble(&isNum);
        if (isNum) return v;
    }
    // Strips one pair of matching quotes; QuoteString then doubles the inner ones, so "it's" in
    // double quotes becomes 'it''s'.
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return QuoteString(v);
}

QString DefaultValueFromSql(FieldType type, const QString& sql) {
    QString v = sql.trimmed();
    if (v.isEmpty()) return {};
    // Both 1 and -1 read back as True, so a default written as 1 reads "True".
    if (type == FieldType::Boolean) {
        const QString u = v.toUpper();
        if (u == QLatin1String("1") || u == QLatin1String("TRUE") || u == QLatin1String("-1"))
            return QStringLiteral("True");
        if (u == QLatin1String("0") || u == QLatin1String("FALSE")) return QStringLiteral("False");
    }
    // A single-quoted literal is unescaped and rewrapped in double quotes, so 'it''s' reads back
    // as "it's". Numbers and expressions are returned as written.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
        QString inner = v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        return QLatin1Char('"') + inner + QLatin1Char('"');
    }
    return v;
}

}  // namespace db
