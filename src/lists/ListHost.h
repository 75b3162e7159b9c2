#pragma once
// What the list commands need from the windows around them: the design window's list commands
// and status bar, the field definition dialog, the list manager window and the print options.
// Every hook does nothing until the window that owns it overrides it.

#include "lists/ServerAddress.h"
#include "lists/TextSource.h"

#include <optional>

class ListHost {
public:
    virtual ~ListHost() = default;

    // The field definition dialog: asks for a new list file and its fields, creates the file and
    // binds it. True when a list was created and bound.
    virtual bool CreateDB() { return false; }
    // The same dialog for a new table `table` on the server at `address`: creates the table with
    // the fields named and binds it. True when a list was created and bound.
    virtual bool CreateServerList(const ServerAddress& /*address*/, const QString& /*table*/) {
        return false;
    }

    // The server list dialog: a server and one of its program-list tables (or, for `newList`, a
    // name for a new table), or nothing when cancelled.
    struct ServerChoice {
        ServerAddress address;
        QString table;
    };
    virtual std::optional<ServerChoice> AskServerList(bool /*newList*/) { return std::nullopt; }

    // Design window: enables the list-dependent commands and shows the list's name
    // (ShowListStatus); clears the hint panel; switches "데이터 목록 보기" off through its own
    // command when it is checked; closes the splash window when it is shown.
    virtual void ShowListStatus() {}
    virtual void ClearHelperText() {}
    virtual void SwitchOffDataListView() {}
    virtual void CloseSplash() {}

    // List manager window.
    virtual bool ListManagerLoaded() const { return false; }
    virtual void SetListManagerInputView() {}
    virtual void LoadListManager() {}  // loads the window afresh on the bound list and shows it
    virtual void CloseListManager() {}
    virtual void BringListManagerToFront() {}

    // The text-format dialog (wlGetSepText): how a text file's fields are separated.
    virtual TextSource::Format GetSepText() { return {}; }
    // The text-format dialog for the text file `path`, with a preview and 취소: the choices, or
    // nothing when cancelled. A host without it shows GetSepText's.
    virtual std::optional<TextSource::Format> AskTextFormat(const QString& /*path*/) {
        return GetSepText();
    }

    // Print options: a newly opened source prints from its first record ("RangeOn" off).
    virtual void ResetPrintRange() {}
};
