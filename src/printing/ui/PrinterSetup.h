#pragma once
// The printer side of printing that needs QPrinter (QtPrintSupport): an installed printer chosen
// by its device name, and the orientation and colour set in the print job's own settings.

#include <QString>

#include <memory>

class Interaction;
class QPrinter;

// The installed printer named `deviceName` at its full resolution, its document named
// `documentName`; null when no such printer is installed.
std::unique_ptr<QPrinter> OpenNamedPrinter(const QString& deviceName, const QString& documentName);

// The installed printers' device names.
QStringList InstalledPrinterNames();

// Sets the orientation (1 portrait, 2 landscape) and colour printing in `printer`'s settings for
// the printer named `deviceName`. When that printer cannot be opened, tells the person
// ("Error changing Page settings. Error Code: …", title "Print Error", warning icon) and returns
// false; `printer` keeps its own settings.
bool SetPrinterOrientation(const QString& deviceName, QPrinter& printer, int orientation,
                           Interaction& ui);
