#pragma once
// The serial-number dialog ("일련번호 입력"): start, fixed texts before and after, increment, total
// width and fill of a serial code, with the checks of its fields.

#include "render/SerialNumber.h"

#include <QDialog>

class Interaction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UpDown;

class frmSerialNum : public QDialog {
    Q_OBJECT
public:
    explicit frmSerialNum(Interaction& ui, QWidget* parent = nullptr);

    // Fills the fields from a code; the total width shown is digits + prefix + suffix.
    void Fill(const SerialCode& code);
    // The confirmed code (valid after the dialog was accepted).
    SerialCode Result() const { return mResult; }

    // Shows the dialog modally with the six values; on OK writes them back and returns true.
    bool snGetSerialNum(QString& vPreStatic, QString& vStart, QString& vNxtStatic,
                        qint32& vIncrease, int& vIncreaseLen, int& vIncreaseType);

    QLineEdit* txtStart = nullptr;
    QLineEdit* txtPreStatic = nullptr;
    QLineEdit* txtNxtStatic = nullptr;
    QLineEdit* txtIncrease = nullptr;
    UpDown* udIncrease = nullptr;
    QLineEdit* txtIncreaseLen = nullptr;
    UpDown* udIncreaseLen = nullptr;
    QGroupBox* fraFill = nullptr;
    QRadioButton* optFill[3] = {};  // none, spaces, zeros
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void onNumberEdited(QLineEdit* box, UpDown* upDown);
    void onOK();

    Interaction& mUi;
    SerialCode mResult;
};

// Up and down arrows beside a number box; each step writes the new value into the box.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, QWidget* parent = nullptr);
    int value() const { return mValue; }
    void setValue(int v);  // clamped to the range; does not signal
    void stepBy(int steps);

Q_SIGNALS:
    void valueStepped(int value);

private:
    int mMinimum, mMaximum, mValue;
};

// The serial-number dialog as the rest of the program calls it.
bool snGetSerialNum(Interaction& ui, QWidget* parent, QString& vPreStatic, QString& vStart,
                    QString& vNxtStatic, qint32& vIncrease, int& vIncreaseLen, int& vIncreaseType);
