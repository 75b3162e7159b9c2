#pragma once
// "서버 목록(PostgreSQL)": names a server (a libpq service, or host, port, database and user; no
// password: libpq takes it from ~/.pgpass or the service file), connects, and offers the tables
// that have the program-list layout, or a name for a new one.

#include "lists/ServerAddress.h"

#include <QDialog>

#include <optional>

class Interaction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmServerList : public QDialog {
    Q_OBJECT
public:
    // `newList`: the dialog asks for a new table name in place of an existing table.
    frmServerList(Interaction& ui, bool newList, QWidget* parent = nullptr);

    struct Choice {
        ServerAddress address;
        QString table;
    };
    // Shows the dialog modally: the chosen server and table, or nothing when cancelled.
    std::optional<Choice> Ask();

    // The server as typed: the service when one is named, else host, port, database and user.
    ServerAddress Address() const;
    // Connects to the server typed and lists its program-list tables; false (the user told why)
    // when it cannot.
    bool ConnectServer();

    QLineEdit* txtService = nullptr;
    QLineEdit* txtHost = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtUser = nullptr;
    QLabel* lblPassword = nullptr;
    QPushButton* cmdConnect = nullptr;
    QListWidget* lstTables = nullptr;
    QLineEdit* txtNewTable = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void onOK();
    void updateButtons();

    Interaction& mUi;
    bool mNewList;
    // The address the table list belongs to; OK needs a connection to the server typed now.
    std::optional<ServerAddress> mConnected;
    QStringList mTables;
    std::optional<Choice> mChoice;
};
