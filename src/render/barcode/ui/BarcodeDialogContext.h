#pragma once
// What the barcode and postal-barcode dialogs take from the rest of the program: the editor's
// fonts, the bound list's fields, and the serial-number dialog and formatting.

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The serial-number dialog with its six values in and out; true when confirmed.
using SerialNumberPrompt =
    std::function<bool(QString& vPreStatic, QString& vStart, QString& vNxtStatic, qint32& vIncrease,
                       int& vIncreaseLen, int& vIncreaseType)>;
// A serial code's number at a counter value; nothing when the code cannot be read.
using SerialNumberFormatter =
    std::function<std::optional<QString>(const QString& code, int counter)>;

// The bound list as the dialogs show it; no list bound when `bound` is false.
struct ListFieldChoice {
    bool bound = false;
    QString fileName;
    QStringList fields;
};

struct BarcodeDialogContext {
    QString defaultFontName;  // the editor's default font ("View")
    QString defaultFontSize;
    // The editor's font-name and font-size lists; the dialog offers them from the second entry
    // on. Empty: the installed fonts and the editor's standard sizes.
    QStringList editorFontNames;
    QStringList editorFontSizes;
    ListFieldChoice list;
    SerialNumberPrompt getSerialNumber;        // null: the serial-number dialog
    SerialNumberFormatter formatSerialNumber;  // null: FormatSerialNumber
    // The frame the barcode goes into, in millimetres; empty when it is not known yet. A
    // two-dimensional symbol too small to read in it is refused with its reason.
    QSizeF frameSizeMm;
};
