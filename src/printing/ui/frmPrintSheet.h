#pragma once
// "리스트 인쇄": the list manager's grid printed as a table on a printer or into a PDF file. The
// dialog chooses the printer, the margins, the orientation and the range (all records, pages,
// or the records marked for printing); the table itself is ListSheetPrint's.

#include "printing/ListSheetPrint.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class ListManager;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class SettingsStore;

class frmPrintSheet : public QDialog {
    Q_OBJECT
public:
    // What the grid shows when the print starts: its columns in screen order with their widths,
    // its font and its row height.
    struct Grid {
        std::vector<ListSheetPrint::Column> columns;
        QFont font;
        int rowHeightTwips = 0;
    };

    frmPrintSheet(ListManager& manager, SettingsStore& settings, std::function<Grid()> grid,
                  QWidget* parent = nullptr);
    ~frmPrintSheet() override;

    // The entry of cboPrinter that writes a PDF file.
    static QString PdfEntry();
    QPrinter* Printer() const { return mPrinter.get(); }
    // Rows of a page (the header row included) and pages of the list, as last computed.
    int RowsPerPage() const { return mLayout ? mLayout->rowsPerPage : 0; }
    qint64 PageCount() const { return mPages; }

    // "인쇄(&P)": false when refused, cancelled or failed (with the reason told).
    bool PrintList();
    // "설정": the chosen printer's page settings.
    void PrinterProperties();

    // Controls.
    QGroupBox* fraPrinter = nullptr;
    QComboBox* cboPrinter = nullptr;
    QGroupBox* fraMargin = nullptr;
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtBottom = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLineEdit* txtRight = nullptr;
    QGroupBox* fraOrientation = nullptr;
    QRadioButton* optPortrait = nullptr;
    QRadioButton* optLandscape = nullptr;
    QLabel* imgOrientation = nullptr;
    QGroupBox* fraRange = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optPages = nullptr;
    QRadioButton* optSelected = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;  // hidden
    QPushButton* cmdSetup = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void buildControls();
    void choosePrinter(int index);
    // The layout for the printer, orientation and margins now chosen; with `tell`, a refusal is
    // told. Writes the page count into the end-page box.
    bool computeLayout(bool tell);
    std::optional<ListSheetPrint::Margins> readMargins() const;
    QPointF originMm() const;
    void showOrientation();
    void tellError(const QString& text);

    ListManager& mManager;
    SettingsStore& mSettings;
    std::function<Grid()> mGrid;
    std::unique_ptr<QPrinter> mPrinter;
    std::optional<ListSheetPrint::Layout> mLayout;
    qint64 mPages = 1;
    bool mLoading = true;
};
