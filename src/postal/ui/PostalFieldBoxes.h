#pragma once
// Field boxes of the postal windows: a blank entry " " first (no field), then the list's fields.

#include <QString>
#include <QStringList>

class QComboBox;
class ListManager;

namespace PostalFieldBoxes {

// Fills `box` with " " and `fields`, selecting `chosen` (or the blank entry).
void Fill(QComboBox* box, const QStringList& fields, const QString& chosen);
// The chosen field, empty for the blank entry.
QString Chosen(const QComboBox* box);
// The first field whose name contains `part` from `from` on, or empty.
QString FirstContaining(const QStringList& fields, const QString& part, qsizetype from = 0);
// The list manager's postal-code field when it is one of `fields`, else "우편번호" when present.
QString DefaultPostalField(const ListManager& manager, const QStringList& fields);
// The fields that hold text (a postal code is written as text).
QStringList TextFields(const ListManager& manager);

}  // namespace PostalFieldBoxes
