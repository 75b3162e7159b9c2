#pragma once
// The entry dialog of a new postal row: province, city/county/district, dong, building, lot and
// postal code.

#include "postal/PostalTableImport.h"

#include <QDialog>

#include <functional>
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
    // Called on OK with the values; when it refuses them (false, having said why) the dialog stays
    // open with what was typed and the value in error focused.
    std::function<bool(const PostalRow&)> tryAdd;
    // The values as typed.
    PostalRow Values() const;
    // The box of a value (0 code to 5 lot).
    QWidget* FieldBox(int position) const;

    QComboBox* cboProvince = nullptr;
    QLineEdit* txtDistrict = nullptr;
    QLineEdit* txtDong = nullptr;
    QLineEdit* txtBuilding = nullptr;
    QLineEdit* txtLot = nullptr;
    QLineEdit* txtZip = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
