#pragma once
// The find dialog of the list manager (not modal): a field, a text and a comparison; each search
// continues after the current record until the text or the comparison changes.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ListManager;

class frmFind : public QDialog {
    Q_OBJECT
public:
    frmFind(ListManager& manager, QWidget* parent);

    // "찾습니다(Enter)".
    void Search();

    QComboBox* cboField = nullptr;
    QLineEdit* txtFind = nullptr;
    QRadioButton* optEqual = nullptr;
    QRadioButton* optLess = nullptr;
    QRadioButton* optGreater = nullptr;
    QRadioButton* optContains = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    ListManager& mManager;
    bool mFirst = true;
};
