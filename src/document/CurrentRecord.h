#pragma once
// The record whose values fill list-field references while labels are painted. The list binding
// implements it over the bound list; previews and tests use MapRecord.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class CurrentRecord {
public:
    virtual ~CurrentRecord() = default;
    // True when a record is current.
    virtual bool HasRecord() const = 0;
    // The named field's value (Null is an invalid QVariant); nothing when there is no such field.
    virtual std::optional<QVariant> FieldValue(const QString& name) const = 0;
    // The value at a 0-based position (lists whose fields are addressed by position).
    virtual std::optional<QVariant> FieldValueAt(int position) const = 0;
};

// A record held in memory: fields in order, names compared without regard to case.
class MapRecord : public CurrentRecord {
public:
    MapRecord() = default;
    MapRecord(std::initializer_list<QPair<QString, QVariant>> fields) : mFields(fields) {}

    void Set(const QString& name, const QVariant& value) {
        for (auto& f : mFields)
            if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
                f.second = value;
                return;
            }
        mFields.append({name, value});
    }
    void Clear() { mFields.clear(); }

    bool HasRecord() const override { return !mFields.isEmpty(); }
    std::optional<QVariant> FieldValue(const QString& name) const override {
        for (const auto& f : mFields)
            if (f.first.compare(name, Qt::CaseInsensitive) == 0) return f.second;
        return std::nullopt;
    }
    std::optional<QVariant> FieldValueAt(int position) const override {
        if (position < 0 || position >= mFields.size()) return std::nullopt;
        return mFields[position].second;
    }

private:
    QList<QPair<QString, QVariant>> mFields;
};
