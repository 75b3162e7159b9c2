#pragma once
// The list manager's export command: the save dialog, the table or sheet name, the progress
// caption and its stop, the refusals and the closing message. The writing is ListExport's.

#include <QString>

#include <functional>

class ListManager;
struct ProgramEnvironment;

struct ExportWindow {
    // Sets the window caption (the progress is shown there); given back its old text at the end.
    std::function<void(const QString&)> setCaption;
    std::function<QString()> caption;
    // Read between records: true stops the export, leaving the old file in place.
    std::function<bool()> stopRequested;
};

// Exports the manager's records, in its sort and record selection. True when a file was written.
bool wlSaveAsDataFile(ListManager& manager, const ProgramEnvironment& env,
                      const ExportWindow& window);

// Sources whose lists may be printed and edited but not exported (the protected data types).
bool ExportAllowed(int sourceType);
