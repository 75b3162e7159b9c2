#pragma once
// What the design operations need from the design window and from subsystems built on top of the
// document (sheet catalogue, list binding, painting). Every hook does nothing until the window or
// subsystem that owns it overrides it.

#include <QString>

struct LabelDocument;

class DesignHost {
public:
    virtual ~DesignHost() = default;

    // Design window.
    virtual void SetCaption(const QString& caption) {}
    virtual void FinishTextEditing() {}
    virtual void RepaintDesign() {}
    virtual void SetDesign() {}
    virtual void ClearDesign() {}
    virtual void RefreshDataList() {}
    virtual void ShowDesignLock(bool locked) {}
    virtual void UpdateListCommands() {}
    virtual void RefreshRecentMenu() {}
    virtual void RefreshPropertyBars() {}
    virtual void ShowSheetName(const QString& name) {}

    // Sheet catalogue: lets the user choose a sheet ("change" or "new" mode) and puts it, with its
    // shapes, into the document. Returns false when cancelled. Until the catalogue exists a new
    // design keeps the current sheet and a change of sheet is cancelled.
    virtual bool SelectSheet(bool changeMode, LabelDocument& doc) { return !changeMode; }

    // List binding: re-opens the list of a loaded design (false leaves it unbound), and closes
    // and unbinds it.
    virtual bool OpenBoundList(LabelDocument& doc) { return false; }
    virtual void CloseList(LabelDocument& doc) {}
    // Binds a list file of a source kind to the design (a template's sample list).
    virtual bool BindListFile(LabelDocument& doc, const QString& path, qint16 dbType) {
        return false;
    }
};
