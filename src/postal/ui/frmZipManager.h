#pragma once
// The postal-code manager: the postal-code table as a tree of provinces, cities/districts and
// rows, with find, add and delete. A row node keeps the row id of its table row, so a delete
// removes exactly that row.

#include "postal/RoadFinder.h"
#include "postal/ZipBook.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Interaction;

class frmZipManager : public QDialog {
    Q_OBJECT
public:
    // Roles of the tree's items.
    enum { KeyRole = Qt::UserRole, RowIdRole, LevelRole, LoadedRole };

    frmZipManager(const QString& zipPath, Interaction& ui, QWidget* parent = nullptr);

    // Opens the postal-code database and lists its provinces; false (with the engine's message)
    // when it cannot be read.
    bool Load();

    // Commands.
    void FindCommand();
    void AddCommand();
    void DeleteCommand();
    // Loads the children of a province or district node (once).
    void LoadChildren(QTreeWidgetItem* node);
    // A node was clicked: loads its children, or shows a row's address.
    void NodeClicked(QTreeWidgetItem* node);

    // The entry dialog for a new row, which stays open until the row is added or cancelled;
    // tests may replace it with a function that hands over one row.
    std::function<std::optional<PostalRow>()> askNewRow;
    // Called with the entry dialog once it is built, before it is shown (tests drive it).
    std::function<void(QDialog*)> onAddDialog;
    // Adds a row to the table and the tree; false (with the reason shown) when it is refused.
    bool AddRow(const PostalRow& row);

    QLabel* lblAddress = nullptr;
    QTreeWidget* tvwZip = nullptr;
    // The road-name table (five-digit codes) beside it, read-only: 시도 → 시군구 [읍면] → 도로명;
    // shown only when that table holds rows.
    QLabel* lblRoad = nullptr;
    QTreeWidget* tvwRoad = nullptr;
    void LoadRoadChildren(QTreeWidgetItem* node);
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    // Loads road-name postal files (one or several, as `tavlo-zip import-road`) into the
    // road-name table, with the progress shown and 취소 offered; a refused line (named by file
    // and line) or a stop keeps the table as it was. The tree shows the new table after.
    void ImportRoadCommand();
    // The chooser of those files; tests may replace it. Empty: nothing chosen.
    std::function<QStringList()> askRoadFiles;
    QPushButton* cmdImportRoad = nullptr;

private:
    QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& text) const;
    QTreeWidgetItem* addRowNode(QTreeWidgetItem* district, const ZipBook::Row& row);
    // Opens the road-name table and shows its provinces; hidden when it holds no rows.
    void loadRoadTree();
    void tellError(const db::DbError& e);

    QString mPath;
    Interaction& mUi;
    ZipBook mBook;
    RoadFinder mRoads;
};
