#pragma once
// The dialog that adds a user-defined label sheet to the user's catalogue.

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class Interaction;
class SheetCatalogue;

class frmSetLabel : public QDialog {
    Q_OBJECT
public:
    frmSetLabel(SheetCatalogue& catalogue, Interaction& ui, QWidget* parent = nullptr);

    // "저장": saves the sheet, or says why not and stays open. Returns whether it was saved.
    bool Save();

    QLineEdit* txtTitle = nullptr;
    std::array<QComboBox*, 3> cboDirect{};  // orientation, paper, shape
    std::array<QLineEdit*, 10>
        txtCont{};  // page width, page height, top, left, columns, rows,
                    // label width, label height, vertical gap, horizontal gap

private:
    SheetCatalogue& mCatalogue;
    Interaction& mUi;
};
