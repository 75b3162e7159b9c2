#pragma once
// The list commands of the design window and the list manager: new list, open a list, close it,
// the list manager, and re-opening the list of a loaded design. They tell the user what failed;
// the binding underneath only reports errors.

#include "lists/ListBinding.h"

#include <QString>
#include <QStringList>

#include <functional>

class Interaction;
class ListHost;
class SettingsStore;
struct ProgramEnvironment;

class ListCommands {
public:
    ListCommands(ListBinding& binding, const ProgramEnvironment& env, SettingsStore& settings,
                 Interaction& ui, ListHost& host);

    ListBinding& Binding() const { return mBinding; }
    const ProgramEnvironment& Environment() const { return mEnv; }
    Interaction& Ui() const { return mUi; }

    // "새 목록": creates a list file through the field definition dialog and binds it, then
    // shows the list manager. False when nothing was created.
    bool NewList();

    // "목록 열기": binds `source` as `type`; "ODBC" opens an ODBC source; an empty source asks
    // for the file. A list that replaces another is checked for the fields the design uses.
    // Returns whether a list is bound afterwards.
    bool OpenDataSource(const QString& source, int type, bool showManager);

    // "서버 목록(PostgreSQL)": asks for a server and one of its program-list tables and binds it
    // as "목록 열기" does; with `newList`, asks for a new table and its fields, creates it and
    // binds it as "새 목록" does. Returns whether a list was bound.
    bool OpenServerList(bool newList);

    // A database another program names in a link request (phone directory, company
    // information): binds `path` as `type` with the named table, or the one the file holds, or
    // the one chosen. `adjust` runs on the design once the list is bound, before the fields the
    // design uses are compared with the new list's. A failed open tells the user why and leaves
    // the list bound before (if any) bound. Returns whether the source is bound.
    bool OpenLinkedSource(const QString& path, int type, const QString& table,
                          const std::function<void()>& adjust = {});

    // Opens and binds a source, telling the user why when it fails. `table` names the table of
    // a linked database; without one it is chosen.
    bool ConnectSource(const QString& path, int type, const QString& table = {});

    // "목록 닫기", and when a new design starts or another is loaded.
    void CloseList();

    // After a design was loaded: re-opens the list it names. False (with the message shown and
    // DataUsed cleared) when the list cannot be opened; true when there was nothing to open or
    // it opened.
    bool ReopenDesignList();

    // "목록 관리": loads the list manager afresh on the bound list.
    void ShowListManager();

    // The file of a new list, asking before an existing one is written over; empty when
    // cancelled.
    QString PickNewListFile();

    // The open dialog for lists: the chosen path and its source type, or false when cancelled.
    bool ChooseSourceFile(int& type, QString& path);

    // The message and its icon for a failure to open a source.
    struct Failure {
        QString text;
        bool information = false;
    };
    static Failure ConnectFailure(const db::DbError& error);

private:
    // Binds `path` as `type` (with `table` for a server list), reloading the list manager when
    // `showManager`; `chosen`: the user picked the source, so missing design fields are told.
    bool openSource(const QString& path, int type, const QString& table, bool showManager,
                    bool chosen);
    // After a new list was created and bound: the design keeps it, the manager shows it.
    bool showNewList();
    // The design's fields that the newly bound list lacks, told in one message.
    void tellMissingFields(const QStringList& used, int type);
    // The table of a linked database: the named one, the only one, or the one chosen; empty
    // (with the user told) when there is none to take.
    bool chooseLinkedTable(const QString& path, int type, QString& table, db::DbError& error);

    ListBinding& mBinding;
    const ProgramEnvironment& mEnv;
    SettingsStore& mSettings;
    Interaction& mUi;
    ListHost& mHost;
};
