#pragma once
// Table definitions: fields with the engine's type codes, indexes, and the mapping of both onto
// SQLite column declarations.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {

// Field type codes as stored designs, lists and the catalogue use them.
enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,     // 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,  // size 1..255
    LongBinary = 11,
    Memo = 12,
};

// Field attribute bits.
enum FieldAttribute : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

// Size used for a Text field created with size 0.
inline constexpr int kDefaultTextSize = 255;

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters for Text; fixed byte sizes for the others (reported, not given)
    int attributes = 0;
    bool allowZeroLength = true;
    bool required = false;
    QString defaultValue;  // e.g. "True", "0", "\"abc\""; empty = none

    bool autoIncrement() const { return attributes & dbAutoIncrField; }

    static FieldDef make(const QString& name, FieldType type, int size = 0) {
        FieldDef f;
        f.name = name;
        f.type = type;
        f.size = size;
        return f;
    }
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    explicit TableDef(QString n = {}) : name(std::move(n)) {}

    FieldDef& CreateField(const QString& fieldName, FieldType type, int size = 0) {
        fields.push_back(FieldDef::make(fieldName, type, size));
        return fields.back();
    }
    IndexDef& CreateIndex(const QString& indexName, const QStringList& on, bool primary = false) {
        indexes.push_back(IndexDef{indexName, on, primary, primary});
        return indexes.back();
    }
    // Field by name (case-insensitive), or nullptr.
    const FieldDef* field(const QString& fieldName) const;
    int fieldIndex(const QString& fieldName) const;
};

// Byte size the engine reports for a fixed-size type (Text: its character size; blobs: 0).
int ReportedSize(FieldType type, int declaredSize);

// SQLite column declaration ("VARCHAR(50)", "SMALLINT", ...) for a field, without constraints.
QString DeclaredType(const FieldDef& f);

// Type code and size read back from a declared type; unknown declarations read as Memo.
struct DecodedType {
    FieldType type;
    int size;
    bool allowZeroLength;
};
DecodedType DecodeDeclaredType(const QString& declared);

// SQL literal for a default value given in the engine's form ("True", 12, "abc" or "\"abc\"").
QString DefaultValueToSql(const FieldDef& f);
// The engine's form of a default read back from SQLite ("1" on a Boolean field reads "True").
QString DefaultValueFromSql(FieldType type, const QString& sql);

bool IsTextType(FieldType t);
bool IsIntegerType(FieldType t);

}  // namespace db
