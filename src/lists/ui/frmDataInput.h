#pragma once
// The list manager window: the records of the bound list, edited one by one in the input form or
// in a grid, with the record, print-mark, sort, field and postal-code commands. The work itself is
// ListManager's; this window shows it and hands its recordset back to the design when it closes.

#include "lists/ListManager.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;
class ListBinding;
class ListCommands;
class ListTableModel;
class SettingsStore;
class frmFind;
class frmPrintSheet;
struct ProgramEnvironment;

class frmDataInput : public QMainWindow, public ListManagerView {
    Q_OBJECT
public:
    // `commands` serves the File menu's new and open commands (may be null).
    frmDataInput(ListBinding& binding, const ProgramEnvironment& env, SettingsStore& settings,
                 Interaction& ui, ListCommands* commands = nullptr, QWidget* parent = nullptr);
    ~frmDataInput() override;

    // The opening steps: false (with the message shown) when the list cannot be read.
    bool Load();
    // Saves the pending edit and hands the recordset back without closing the window (the list
    // manager as the program's main window, before another list is opened in it).
    void Unload();
    ListManager& Manager() { return mManager; }
    ListTableModel* GridModel() const { return mModel; }

    enum ViewMode { InputForm = 1, ListView = 2 };
    int Mode() const { return mMode; }
    void SetViewMode(int mode);

    // Writes what was typed into the current record; false when the save was refused.
    bool SavePending();
    // Chosen grid columns ("리스트 필드 선택..."), comma-separated; empty for all fields.
    QString ChosenGridColumns() const { return mChosenColumns; }
    // The input form's fields whose buttons are pressed, in row order.
    QStringList PressedFields() const;
    // The postal field's position among the field boxes or grid columns (from 1), 0 when none.
    int PostalPosition() const { return mPostalPosition; }

    // Called after the window has closed and handed its recordset back.
    std::function<void()> onClosed;

    // Commands.
    void NewRecordCommand();
    void CopyRecordCommand();
    void DeleteRecordCommand();
    void SortCommand();
    void FilterCommand();
    void FindCommand();
    void AddFieldCommand();
    void DeleteFieldCommand();
    void RenameFieldCommand();
    void DuplicatesCommand();
    void PostalFieldCommand();
    void WideDigitsCommand();
    void GridColumnsCommand();
    void GridFontCommand();
    // F3 / Ctrl+M in a field box (input form) or in a grid cell (list view).
    // `box`: the field box the key came to (else the focused one).
    void PostalLookupCommand(QLineEdit* box = nullptr);
    // The postal windows of the tools menu (modal).
    void BatchZipCommand();
    void ZipBookCommand();
    void RegisteredMailCommand();
    // "리스트 인쇄" (list view): the list printing window, not modal.
    void ListPrintCommand();
    // "내보내기", with its stop button shown while it runs.
    void ExportCommand();
    // Called with the list printing window once it is built, before it is shown.
    std::function<void(frmPrintSheet*)> onPrintSheet;
    // Called with each postal window once it is built, before it is shown (tests drive it).
    std::function<void(QDialog*)> onPostalWindow;

    // Controls, named as the form's.
    QStackedWidget* stkView = nullptr;
    QTableView* grdData = nullptr;
    QScrollArea* picForm = nullptr;
    QWidget* picFormInner = nullptr;
    QVector<QPushButton*> cmdField;
    QVector<QLineEdit*> txtField;
    QGroupBox* fraCommands = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdFilter = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdAddField = nullptr;
    QPushButton* cmdDelField = nullptr;
    QPushButton* cmdRenameField = nullptr;
    QPushButton* cmdListPrint = nullptr;
    QComboBox* cboSort = nullptr;
    QPushButton* tglSort = nullptr;
    QCheckBox* chkPrnSel = nullptr;
    QLabel* lblPrnCount = nullptr;
    QSpinBox* txtPrnCount = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* datData = nullptr;  // the position caption
    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrevious = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QPushButton* cmdZip = nullptr;
    QLabel* lblZipField = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* cmdStopExport = nullptr;

    QAction* mnuNewList = nullptr;
    QAction* mnuOpenList = nullptr;
    QAction* mnuNewServerList = nullptr;
    QAction* mnuOpenServerList = nullptr;
    QAction* mnuODBC = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuListPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuNewRec = nullptr;
    QAction* mnuCopyRec = nullptr;
    QAction* mnuDelRec = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuAddField = nullptr;
    QAction* mnuDelField = nullptr;
    QAction* mnuListView = nullptr;
    QAction* mnuFormView = nullptr;
    QAction* mnuGridFields = nullptr;
    QAction* mnuGridFont = nullptr;
    QAction* mnuFilter = nullptr;
    QAction* mnuDuplicates = nullptr;
    QAction* mnuBatchZip = nullptr;
    QAction* mnuZipBook = nullptr;
    QAction* mnuWide = nullptr;
    QAction* mnuRegMail = nullptr;

    // ListManagerView
    void RecordsetReplaced() override;
    void RecordChanged() override;
    void CurrentMoved() override;
    void CaptionChanged(const QString& caption) override;
    void CommandsLocked(bool locked) override;
    void HintChanged(const QString& hint) override;
    void PostalFieldChanged(const QString& name) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildCommands();
    void buildView();
    void buildInputForm();
    void buildGridColumns();
    void fillSortCombo();
    void loadRecord();
    void syncGridRow();
    // Ends the grid's cell edit, writing the editor's text when `commit`.
    void endGridEdit(bool commit);
    void enableCommands();
    bool handleKey(QObject* watched, class QKeyEvent* key);
    void pickPicture();
    QString defaultHint() const;

    ListManager mManager;
    const ProgramEnvironment& mEnv;
    SettingsStore& mSettings;
    Interaction& mUi;
    ListCommands* mCommands;
    ListTableModel* mModel = nullptr;
    int mMode = InputForm;
    QString mChosenColumns;
    int mPostalPosition = 0;
    QVector<bool> mDirty;
    bool mLoading = false;
    bool mLocked = false;
    bool mClosed = false;
    QPointer<frmFind> mFind;
    QPointer<frmPrintSheet> mPrintSheet;
    bool mStopExport = false;
};
