#pragma once
// The barcode dialog ("바코드 입력"): symbology, options, font, orientation and the barcode's data
// as a fixed value, a list field or a serial number, with a live preview.

#include "render/barcode/ui/BarcodeDialogContext.h"

#include <QDialog>

struct BarcodePaintRequest;

class BarcodePreviewBox;
class Interaction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class SettingsStore;

class frmBarCodeTool : public QDialog {
    Q_OBJECT
public:
    enum Tab { kFixedTab = 0, kFieldTab = 1, kSerialTab = 2 };

    frmBarCodeTool(Interaction& ui, SettingsStore& settings, BarcodeDialogContext context,
                   QWidget* parent = nullptr);
    ~frmBarCodeTool() override;

    // Shows the dialog for a barcode frame's symbology (`Tag`), option bits (`Tag2`), orientation
    // (`Tag3`) and content (`Cont`; empty for a new frame). On OK writes them back and returns
    // true; Cancel returns false and changes nothing. `vValidate` is not read.
    bool wlGetBarCode(int& vStyle, int& vBarCodeProp, int& vLineWeight, const QString& vValidate,
                      QString& vValue);

    // The steps the dialog runs, public for the window that drives it and for tests.
    void Fill(int style, int properties, int orientation, const QString& content);
    void ChooseSymbology(int row);
    void ChooseSerialNumber();
    void Accept();
    void RefreshPreview();
    QString SerialNumberCode() const { return mSerialCode; }

    QComboBox* cboStyle = nullptr;
    QLabel* lblBarCodeHelp = nullptr;
    QCheckBox* chkText = nullptr;  // show the text
    QCheckBox* chkTop = nullptr;   // text above the bars
    QCheckBox* chkProp1 = nullptr;
    QCheckBox* chkProp2 = nullptr;
    // QR Code's and Micro QR's error-correction level (L, M, Q, H), kept in option bits 1 and 2.
    QLabel* lblEccLevel = nullptr;
    QComboBox* cboEccLevel = nullptr;
    QComboBox* cboFontName = nullptr;
    QComboBox* cboFontSize = nullptr;
    QComboBox* cboOrientation = nullptr;
    QTabWidget* tabData = nullptr;
    QLineEdit* txtValue = nullptr;
    QListWidget* lstField = nullptr;
    QLabel* lblFile = nullptr;
    QPushButton* cmdSerial = nullptr;
    QLabel* lblSerial = nullptr;
    BarcodePreviewBox* picBCode = nullptr;
    QLabel* lblBarCodeError = nullptr;  // why the preview shows nothing
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void build();
    void onTabChanged(int index);
    QString previewValue() const;
    int optionBits() const;
    QString fontSizeText() const;
    QString frameProblem(const BarcodePaintRequest& request) const;

    Interaction& mUi;
    SettingsStore& mSettings;
    BarcodeDialogContext mContext;
    QString mSerialCode;        // "mode,prefix,start,suffix,increment,digits"; empty until chosen
    bool mSerialAsked = false;  // the serial dialog opens by itself only the first time
    bool mFilling = false;
    int mStyle = 0, mProperties = 0, mOrientation = 0;
    QString mContent;
};
