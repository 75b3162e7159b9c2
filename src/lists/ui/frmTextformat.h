#pragma once
// The text-format dialog: how the fields of a text file are separated and whether its first row
// holds the field names.

#include "lists/TextSource.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmTextformat : public QDialog {
    Q_OBJECT
public:
    explicit frmTextformat(QWidget* parent = nullptr);

    // Shows the dialog modally; closing it by "확인" or the close box gives the choices.
    TextSource::Format wlGetSepText();

    QRadioButton* optTab = nullptr;
    QRadioButton* optComma = nullptr;
    QRadioButton* optUser = nullptr;
    QLineEdit* txtSep = nullptr;
    QCheckBox* chkFieldName = nullptr;
    QPushButton* cmdOK = nullptr;

    void done(int result) override;

private:
    void onKindChanged();
    TextSource::Format choices() const;
};
