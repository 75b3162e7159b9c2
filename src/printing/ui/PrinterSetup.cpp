/*
 * Opens installed printers by device name through QPrinterInfo, and sets a print job's orientation
 * and colour, telling the person through Interaction when the named printer is not installed.
 */
#include "printing/ui/PrinterSetup.h"

#include "app/Interaction.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The error number of an unknown printer name, the one failure opening a printer by name has here.
constexpr int kInvalidPrinterName = 1801;

}  // namespace

std::unique_ptr<QPrinter> OpenNamedPrinter(const QString& deviceName, const QString& documentName) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    // An unknown name gives a null QPrinterInfo, so the caller gets null rather than a printer on
    // some other device.
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    printer->setDocName(documentName);
    printer->setCreator(documentName);
    return printer;
}

QStringList InstalledPrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

bool SetPrinterOrientation(const QString& deviceName, QPrinter& printer, int orientation,
                           Interaction& ui) {
    if (QPrinterInfo::printerInfo(deviceName).isNull()) {
        ui.Tell(QStringLiteral("Error changing Page settings. Error Code: ") +
                    QString::number(kInvalidPrinterName),
                QStringLiteral("Print Error"), Interaction::Icon::Warning);
        return false;
    }
    // Only the value 2 gives landscape; 1 and any other value give portrait.
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(QPrinter::Color);
    return true;
}
