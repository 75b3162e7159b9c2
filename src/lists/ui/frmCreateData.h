#pragma once
// The field definition dialog of a new list ("필드 만들기"): the user names the fields, and on OK
// the list file is created and bound.

#include "lists/ListFile.h"
#include "lists/ServerAddress.h"

#include <QDialog>

#include <optional>

class ListCommands;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmCreateData : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateData(ListCommands& commands, QWidget* parent = nullptr);

    // Asks for the new file, shows the dialog modally, creates the file and binds it. True when
    // a list was created and bound.
    bool CreateDB();
    // The same for the new table `table` on the server at `address` (shown in lblPath): on OK
    // the table is created there with the fields named, and bound.
    bool CreateServerList(const ServerAddress& address, const QString& table);

    // The fields listed now, in order, with their types.
    std::vector<ListFile::FieldDefinition> Fields() const;
    // Puts a name through the field-name check and appends it when it passes; true when added.
    bool AddField(const QString& name, int typeCode);
    // The path the dialog creates (shown in lblPath).
    QString Path() const { return mPath; }

    QLabel* lblPathCaption = nullptr;
    QLabel* lblPath = nullptr;
    QListWidget* lstFields = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboType = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QGroupBox* fraOrder = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdOftenFields = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblHint = nullptr;

private:
    void onAdd();
    void onDelete();
    void onMove(int step);
    void onOftenFields();
    void onOK();

    ListCommands& mCommands;
    QString mPath;
    // Set for a table on a server.
    std::optional<ServerAddress> mServer;
    QString mServerTable;
    bool mCreated = false;
};
