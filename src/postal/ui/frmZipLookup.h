#pragma once
// The postal lookup window (F3 / Ctrl+M in the list manager): the addresses found for what was
// typed, and how the chosen one is written — the postal code in full-width digits or as the table
// has it, the address as typed or as the table has it. The two choices are remembered.

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class SettingsStore;

class frmZipLookup : public QDialog {
    Q_OBJECT
public:
    frmZipLookup(const QStringList& lines, SettingsStore& settings, QWidget* parent = nullptr);

    // The line chosen (from 0), or -1 when the window was cancelled.
    int Chosen() const { return mChosen; }

    // The remembered choices (section "Zip"): full-width digits (the default), and whether the
    // typed address stays as it was (not by default).
    static bool WideCode(const SettingsStore& settings);
    static bool KeepTypedAddress(const SettingsStore& settings);

    QListWidget* lstHits = nullptr;
    QCheckBox* chkWide = nullptr;
    QRadioButton* optTableAddress = nullptr;
    QRadioButton* optTypedAddress = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void accept() override;

private:
    SettingsStore& mSettings;
    int mChosen = -1;
};
