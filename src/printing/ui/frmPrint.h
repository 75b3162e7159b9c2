#pragma once
// The print dialog: printer, copies and their order, record range, start cell on the sheet,
// filling order, placement correction (calibration) and the calibration sheet. It turns its
// controls into the print options, keeps the calibration in the settings ("print"), and prints
// or asks for the preview.

#include "PrintSession.h"
#include "SettingsStore.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class SheetPreviewBox;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(PrintSession& session);
    ~frmPrint() override;

    // Shows the dialog modally. Preview when its preview button closed it, otherwise None.
    PrintStep ShowModal();

    // The entry of cboPrinter that writes a PDF file instead of printing.
    static QString PdfEntry();
    // The printer the dialog prints on: the chosen installed printer, or a PDF printer.
    QPrinter* Printer() const { return mPrinter.get(); }

    // The buttons' actions (also reached through the buttons).
    bool PrintLabels();        // "인쇄": store the options and print; false when refused
    bool PrintCalibration();   // "마진 측정 인쇄"
    void PrinterProperties();  // "설정"
    // Stores the options and the calibration; false (with a message) when a value is refused.
    bool StoreOptions();

    // Controls, named as the form's (control arrays by index; unused indices stay null).
    QTabWidget* sstPrint = nullptr;
    QComboBox* cboPrinter = nullptr;
    std::array<QPushButton*, 5> cmdPrint{};
    std::array<QGroupBox*, 5> Frame2{};
    std::array<QRadioButton*, 5> Option1{};
    std::array<QLineEdit*, 10> Text1{};
    QSpinBox* UpDown1 = nullptr;  // the start cell's spinner
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* chkVerticalWay = nullptr;
    QCheckBox* chkAutoMargin = nullptr;
    SheetPreviewBox* picLabel = nullptr;
    QLabel* imgPrintWay = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;

protected:
    // Every way of closing keeps the calibration ("닫기", Escape, the window's close box).
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void load();
    void choosePrinter(int index);
    void recomputeCounts();
    void recordCopiesChosen();
    void fillOrderChanged();
    void startCellTyped();
    void showSheet(int startCell);
    void showCount(qint64 all, qint64 records, qint64 pages);
    int startCell() const;
    // The margins typed, or nothing (with the reason told) when one is refused.
    std::optional<Settings::Calibration> readCalibration();
    void saveOnClose();

    PrintSession& mSession;
    std::unique_ptr<QPrinter> mPrinter;
    PrintStep mNext = PrintStep::None;
    bool mLoading = true;
    bool mClosedSaved = false;
};
