#include "FillFieldNames.h"

#include "LabelDocument.h"
#include "ListBinding.h"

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
