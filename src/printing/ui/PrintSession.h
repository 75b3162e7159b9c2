#pragma once
// What the print dialog and the preview work on: the design, its list, the print options shared
// by every print and preview of the program, the settings and the person at the screen. The
// design window's print and preview commands run the two windows through RunPrintCommand, each
// opening the other on request.

#include <QString>

#include <functional>

class Interaction;
class ListBinding;
class QWidget;
class SettingsStore;
struct LabelDocument;
struct PrintOptions;

struct PrintSession {
    LabelDocument& doc;
    ListBinding* list;  // the design's list binding; null when none exists
    PrintOptions& options;
    SettingsStore& settings;
    Interaction& ui;
    QWidget* parent = nullptr;
    // Clears the design window's hint panel (a pass without copies).
    std::function<void()> clearHint;
    // Told what a finished print did (labels and pages, and the printer or file), for the
    // design window's status bar.
    std::function<void(const QString&)> printed;
};

// The print options of the program: they keep their values from one print or preview to the next.
PrintOptions& SharedPrintOptions();

enum class PrintStep {
    None,
    Print,                // the print dialog
    Preview,              // the preview window (options as the print dialog stored them)
    PreviewWithDefaults,  // the preview window with the preview's defaults (the design window's)
};

// Runs `first`, then whatever window the one before asked for, until one closes without asking.
void RunPrintCommand(PrintSession& session, PrintStep first);
