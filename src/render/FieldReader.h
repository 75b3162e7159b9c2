#pragma once
// How painters read list fields of the current record: by name, or, for an Avery data file, by the
// position of the name among its field names.

#include "document/CurrentRecord.h"

#include <QStringList>

#include <optional>

class FieldReader {
public:
    // No record: every field read fails (the editor without a bound list).
    FieldReader() = default;
    // Fields addressed by name.
    explicit FieldReader(const CurrentRecord* record) : mRecord(record) {}
    // Fields addressed by the position of their name in `averyFieldNames` (entry 0 "wlPrnSel").
    static FieldReader ByPosition(const CurrentRecord* record, QStringList averyFieldNames);

    // The field's value; nothing when there is no record or no such field.
    std::optional<QVariant> Value(const QString& name) const;
    // The value as text, empty for a null value, cut to kMaxPaintedFieldChars.
    std::optional<QString> Text(const QString& name) const;

    // The most characters of one value that are painted.
    static constexpr qsizetype kMaxPaintedFieldChars = 65536;

private:
    const CurrentRecord* mRecord = nullptr;
    bool mByPosition = false;
    QStringList mAveryFieldNames;
};

// 0-based position of `name` in `averyFieldNames`, or the number of entries when it is absent.
int FieldPositionByName(const QStringList& averyFieldNames, const QString& name);
// A field value as label text: empty for null, numbers in their shortest decimal form.
QString FieldValueText(const QVariant& value);
