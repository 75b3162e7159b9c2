#pragma once
// The postal-barcode dialog ("우편바코드 입력"): a typed postal code or a field of the bound list.

#include "render/barcode/ui/BarcodeDialogContext.h"

#include <QDialog>

class Interaction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmPostCodeTool : public QDialog {
    Q_OBJECT
public:
    frmPostCodeTool(Interaction& ui, ListFieldChoice list, QWidget* parent = nullptr);

    // Shows the dialog for a postal-barcode frame's content; the new content ("{#" and a field
    // name for a field), or an empty text when cancelled.
    QString GetPostCode(const QString& wlPostCodeValue);

    // The steps the dialog runs, public for the window that drives it and for tests.
    void Fill(const QString& content);
    void Accept();
    QString Result() const { return mResult; }

    QRadioButton* optValue = nullptr;
    QLineEdit* txtValue = nullptr;
    QRadioButton* optField = nullptr;
    QListWidget* lstField = nullptr;
    QLabel* lblFiveDigits = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    Interaction& mUi;
    ListFieldChoice mList;
    QString mResult;
};
