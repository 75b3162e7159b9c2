#pragma once
// The entry dialog of a new postal row: province, city/county/district, dong, building, lot and
// postal code.

#include "postal/PostalTableImport.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmZipAdd : public QDialog {
    Q_OBJECT
public:
    explicit frmZipAdd(QWidget* parent = nullptr);

    // Shows the dialog modally; the six values (code, province, district, dong, building, lot,
    // as the table's columns Zip0 to Zip5) on OK, nothing on Cancel.
    std::optional<PostalRow> NewZip();
    // The values as typed.
    PostalRow Values() const;

    QComboBox* cboProvince = nullptr;
    QLineEdit* txtDistrict = nullptr;
    QLineEdit* txtDong = nullptr;
    QLineEdit* txtBuilding = nullptr;
    QLineEdit* txtLot = nullptr;
    QLineEdit* txtZip = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
