#pragma once
// The record-selection dialog: builds the list's record condition from conditions on fields,
// joined by OR or AND. Conditions are written with quoted values and SQLite patterns.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class ListManager;

class frmFilter : public QDialog {
    Q_OBJECT
public:
    frmFilter(ListManager& manager, QWidget* parent);

    // Lists the conditions of `current` and shows the dialog; the conditions joined in order on
    // "확인", an empty text on "취소".
    QString wlRSFilter(const QString& current);

    // "골라냅니다": adds the condition of the chosen field, operator and value.
    void AddCondition();
    // "선택된 조건    삭제".
    void DeleteCondition();
    QString Conditions() const;

    QListWidget* lstConditions = nullptr;
    QComboBox* cboField = nullptr;
    QComboBox* cboOperator = nullptr;
    QLineEdit* txtValue = nullptr;
    QRadioButton* optOr = nullptr;
    QRadioButton* optAnd = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void showConnectives();
    ListManager& mManager;
};
