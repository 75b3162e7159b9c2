#pragma once
// The design operations of the editor: new, open, save, save as, change of sheet, the save prompt
// that guards unsaved changes, the start-up design and the recent-file entries.

#include "document/DesignHost.h"
#include "document/LabelDocument.h"

#include <QString>

#include <optional>

class Interaction;
class RecentFiles;
class SettingsStore;
struct ProgramEnvironment;

class DesignStorage {
public:
    DesignStorage(LabelDocument& doc, const ProgramEnvironment& env, SettingsStore& settings,
                  RecentFiles& recent, Interaction& ui, DesignHost& host);

    enum class PromptResult { Proceed, Saved, Stop };
    // Asks whether to save a changed design: Yes saves (a failed save stops), No goes on, Cancel
    // stops.
    PromptResult SavePrompt();

    // Saves under `path`; without one, or while the design is untitled, asks for a name first.
    bool SaveDesign(const QString& path = {});
    // Opens a design file; design-only leaves out the list binding, repaint and window refresh.
    bool OpenDesign(const QString& path, bool designOnly);
    bool NewDesign();
    void ChangeSheet();

    // The open and save dialogs: the chosen path, or nothing when cancelled.
    std::optional<QString> ChooseDesignToOpen();
    std::optional<QString> ChooseDesignToSave();

    // Editor commands.
    void OpenCommand();                 // "열기(&O)..."
    void OpenRecentFile(QString path);  // a recent-file entry (a copy: the list moves)
    // A design named by another program, opened as the open command opens one: the save prompt
    // first. False when the prompt was cancelled or the design did not open (it is then as it
    // was).
    bool OpenNamedDesign(const QString& path);
    bool CanClose();  // closing the window
    // A quick design: the chosen template opened as a design, bound to its sample list (kind 3
    // address, 4 barcode).
    bool OpenQuickDesign(const QString& templatePath, int kind);
    // Start-up: the named design, or the most recent one when the path is empty.
    void LoadStartupDesign(const QString& path, bool readRecentList = true);

    QString UntitledName() const;
    // Makes the document a new, untitled design in the data folder.
    void MakeUntitled();
    QString LastError() const { return mLastError; }

private:
    void setCaption(const QString& caption);
    // The window title in the desktop's form: "file name - program".
    void showFileTitle();
    bool isTemplate(const QString& path) const;
    void addRecent(const QString& path);

    LabelDocument& mDoc;
    const ProgramEnvironment& mEnv;
    SettingsStore& mSettings;
    RecentFiles& mRecent;
    Interaction& mUi;
    DesignHost& mHost;
    QString mLastError;
};
