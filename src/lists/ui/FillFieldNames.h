#pragma once
// Fills a list box or combo box with the bound list's field names, for the dialogs that let the
// user pick a field.

class ListBinding;
class QComboBox;
class QListWidget;

// Clears the control, adds the field names (ListBinding::FieldNames) and enables the control
// exactly when a list is bound.
void FillFieldNames(QComboBox* control, const ListBinding& binding, bool includeAllTypes);
void FillFieldNames(QListWidget* control, const ListBinding& binding, bool includeAllTypes);
