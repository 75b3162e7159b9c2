/*
 * Both overloads clear the control, fill it with the binding's field names (all types or not, as
 * asked) and enable it only while the document's DataUsed flag is set.
 */
#include "lists/ui/FillFieldNames.h"

#include "document/LabelDocument.h"
#include "lists/ListBinding.h"

#include <QComboBox>
#include <QListWidget>

void FillFieldNames(QComboBox* control, const ListBinding& binding, bool includeAllTypes) {
    control->clear();
    control->addItems(binding.FieldNames(includeAllTypes));
    control->setEnabled(binding.Document().DataUsed);
}

void FillFieldNames(QListWidget* control, const ListBinding& binding, bool includeAllTypes) {
    control->clear();
    control->addItems(binding.FieldNames(includeAllTypes));
    control->setEnabled(binding.Document().DataUsed);
}
