/*
 * Helpers that fill and read the field combo boxes of the postal windows, where index 0 is always
 * a blank entry meaning no field, and that pick default fields from a list's field names and
 * types.
 */
#include "postal/ui/PostalFieldBoxes.h"

#include "lists/ListManager.h"

#include <QComboBox>

namespace PostalFieldBoxes {

void Fill(QComboBox* box, const QStringList& fields, const QString& chosen) {
    box->clear();
    box->addItem(QStringLiteral(" "));
    box->addItems(fields);
    // The blank entry shifts every field down by one: with fields {A, B} and chosen "B", indexOf
    // gives 1 and the box selects 2. A chosen name absent from fields gives -1 + 1 = 0, the blank
    // entry.
    const int at = chosen.isEmpty() ? 0 : int(fields.indexOf(chosen)) + 1;
    box->setCurrentIndex(std::max(0, at));
}

QString Chosen(const QComboBox* box) {
    // Index 0 is the blank entry and -1 means an empty box, so both read as no field.
    return box->currentIndex() <= 0 ? QString() : box->currentText();
}

QString FirstContaining(const QStringList& fields, const QString& part, qsizetype from) {
    for (qsizetype i = std::max<qsizetype>(0, from); i < fields.size(); ++i)
        if (fields[i].contains(part)) return fields[i];
    return {};
}

QString DefaultPostalField(const ListManager& manager, const QStringList& fields) {
    // The names compare without case, but the spelling returned is the one in fields, so it
    // matches a combo entry exactly.
    for (const QString& f : fields)
        if (manager.HasPostalField() && f.compare(manager.PostalField(), Qt::CaseInsensitive) == 0)
            return f;
    const QString plain = QStringLiteral("우편번호");
    return fields.contains(plain) ? plain : QString();
}

QStringList TextFields(const ListManager& manager) {
    QStringList out;
    for (const QString& f : manager.UserFieldNames()) {
        const db::FieldType type = manager.FieldTypeOf(f);
        // Only Text and Memo fields qualify; fields of any other type are left out.
        if (type == db::FieldType::Text || type == db::FieldType::Memo) out << f;
    }
    return out;
}

}  // namespace PostalFieldBoxes
