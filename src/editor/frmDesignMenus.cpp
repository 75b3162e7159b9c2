// The design window's menus: File, Edit, View, Insert, Format, List and Help, their shortcuts and
// what each item runs; the general and object toolbars, whose buttons run the same commands.

#include "editor/frmDesign.h"

#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "app/Units.h"
#include "app/WebPage.h"
#include "document/DesignStorage.h"
#include "document/LabelDocument.h"
#include "document/SheetCatalogue.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/HomeAnimation.h"
#include "editor/RtfInput.h"
#include "editor/ToolIcons.h"
#include "editor/core/DesignEditor.h"
#include "lists/ListCommands.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolBar>

#include <cmath>

namespace {

// The action's text comes from the message table. The object name lets other code find the action
// by name. A default, empty key sequence leaves the action with no shortcut.
QAction* menuItem(QMenu* menu, int message, const QString& name, const QKeySequence& key = {}) {
    QAction* a = menu->addAction(wlGetText(message));
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

// Adds a top-level menu titled with the message text and names it so it can be found by name.
QMenu* topMenu(QMenuBar* bar, int message, const char* name) {
    QMenu* m = bar->addMenu(wlGetText(message));
    m->setObjectName(QLatin1String(name));
    return m;
}

}  // namespace

// Creates every menu and its actions first, then connects their handlers, then restores the grid
// from the settings, and last creates the empty frame pop-up menu. The handlers dereference
// mEditor, picBorder, picWork and mStorage, so those must exist before this runs. buildToolbars
// passes these actions as button twins, so this must run before buildToolbars.
void frmDesign::buildMenus() {
    // Wraps menuItem so the calls below can pass plain string literals as object names.
    const auto item = [](QMenu* menu, int message, const char* name, const QKeySequence& key = {}) {
        return menuItem(menu, message, QLatin1String(name), key);
    };
    QMenuBar* bar = menuBar();

    // File (11001-11010, with the quick labels 11060, 11061).
    QMenu* file = topMenu(bar, 1001, "mnuFile");
    mnu_New = item(file, 1002, "mnu_New", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnu_Open = item(file, 1003, "mnu_Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnu_Save = item(file, 1004, "mnu_Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_SaveAs = item(file, 1005, "mnu_SaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    mnuAddressTemp = item(file, 1060, "mnuAddressTemp", QKeySequence(Qt::Key_F7));
    mnuBCDWizard = item(file, 1061, "mnuBCDWizard", QKeySequence(Qt::Key_F8));
    mnu_ChangeLabel = item(file, 1006, "mnu_ChangeLabel", QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addSeparator();
    mnu_Print = item(file, 1007, "mnu_Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnu_PreView = item(file, 1008, "mnu_PreView");
    file->addSeparator();
    // Four recent-file slots start hidden and with no text. Each handler reads mRecent.entries[i]
    // when it is clicked, not now, so a slot always opens whatever entry currently sits at its
    // index. Text editing in place is finished before the other design opens.
    for (int i = 0; i < 4; ++i) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QStringLiteral("mnuRecentFiles%1").arg(i));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] {
            FinishTextEditing();
            mStorage->OpenRecentFile(mRecent.entries[size_t(i)]);
        });
        mnuRecentFiles[size_t(i)] = a;
    }
    // The separator after the recent files starts hidden, like the slots above it.
    mnuRFilesSep = file->addSeparator();
    mnuRFilesSep->setObjectName(QStringLiteral("mnuRFilesSep"));
    mnuRFilesSep->setVisible(false);
    mnu_Exit = item(file, 1010, "mnu_Exit");

    // Edit (11011-11021).
    QMenu* edit = topMenu(bar, 1011, "mnuEdit");
    mnu_Undo = item(edit, 1012, "mnu_Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnu_Redo = item(edit, 4622, "mnu_Redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Replaces the single Ctrl+Y that item set with two shortcuts, so both Ctrl+Y and Ctrl+Shift+Z
    // redo.
    mnu_Redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    mnu_Cut = item(edit, 1013, "mnu_Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnu_Copy = item(edit, 1014, "mnu_Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnu_Paste = item(edit, 1015, "mnu_Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnu_Delete = item(edit, 1016, "mnu_Delete", QKeySequence(Qt::Key_Delete));
    // Del deletes frames only while the work area has the focus; elsewhere the key is the
    // focused control's own.
    picBorder->addAction(mnu_Delete);
    mnu_Delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    edit->addSeparator();
    mnu_SelAll = item(edit, 1017, "mnu_SelAll", QKeySequence(Qt::CTRL | Qt::Key_A));
    // Ctrl+A selects every frame while the work area has the focus; a text box selects its text.
    picBorder->addAction(mnu_SelAll);
    mnu_SelAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mnu_SelNext = item(edit, 1018, "mnu_SelNext");
    mnu_SelPrev = item(edit, 1019, "mnu_SelPrev");
    edit->addSeparator();
    mnu_ZOrder[0] = item(edit, 1020, "mnu_ZOrder0");
    mnu_ZOrder[1] = item(edit, 1021, "mnu_ZOrder1");

    // View (11022-11030).
    QMenu* view = topMenu(bar, 1022, "mnuView");
    mnu_Data = item(view, 1023, "mnu_Data");
    mnu_Datalist = item(view, 1024, "mnu_Datalist");
    mnu_SelDatalistField = item(view, 1025, "mnu_SelDatalistField");
    // Data and data-list items are checkable, but their handlers are connected to triggered, not
    // toggled.
    mnu_Data->setCheckable(true);
    mnu_Datalist->setCheckable(true);
    view->addSeparator();
    mnu_GuideLine = item(view, 1026, "mnu_GuideLine");
    mnu_Region = item(view, 1027, "mnu_Region");
    mnu_Ruler = item(view, 1028, "mnu_Ruler");
    // These three are checked before their toggled handlers are connected further down. This
    // starting state therefore does not reach the editor or the rulers through those handlers.
    for (QAction* a : {mnu_GuideLine, mnu_Region, mnu_Ruler}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    view->addSeparator();
    mnu_Reduce = item(view, 1029, "mnu_Reduce");
    mnuSetDFont = item(view, 1030, "mnuSetDFont");
    view->addSeparator();
    mnu_ZoomFit = item(view, 4663, "mnu_ZoomFit", QKeySequence(Qt::CTRL | Qt::Key_0));
    mnu_Zoom100 = item(view, 4664, "mnu_Zoom100", QKeySequence(Qt::CTRL | Qt::Key_1));
    view->addSeparator();
    mnu_ShowGrid = item(view, 4650, "mnu_ShowGrid");
    mnu_ShowGrid->setCheckable(true);
    QMenu* gridSizes = view->addMenu(wlGetText(4651));
    gridSizes->setObjectName(QStringLiteral("mnuGridSize"));
    // The grid sizes form an exclusive group, so checking one unchecks the rest. A 0 mm entry gets
    // its own text. Other sizes are formatted with the C locale, so 2.5 always shows as "2.5". The
    // 0 mm entry is checked for now; the stored size is applied after the handlers are connected.
    auto* gridGroup = new QActionGroup(this);
    for (size_t i = 0; i < kGridSizesMm.size(); ++i) {
        const double mm = kGridSizesMm[i];
        QAction* a = gridSizes->addAction(mm == 0 ? wlGetText(4652)
                                                  : wlGetText(4653, QLocale::c().toString(mm)));
        a->setObjectName(QStringLiteral("mnu_GridSize%1").arg(i));
        a->setCheckable(true);
        a->setChecked(mm == 0);
        gridGroup->addAction(a);
        mnu_GridSize[i] = a;
    }

    // Insert (11031-11041).
    QMenu* insert = topMenu(bar, 1031, "mnu_Obj");
    // Fills slots 1 to 10 of mnu_Obj, with message 1031 + i, so slot 1 uses 1032 and slot 10 uses
    // 1041. Slot 0 is not set here.
    for (int i = 1; i <= 10; ++i)
        mnu_Obj[size_t(i)] =
            menuItem(insert, 1031 + i, QStringLiteral("mnu_Obj%1").arg(i), QKeySequence());

    // Format (11042-11047).
    QMenu* format = topMenu(bar, 1042, "mnuFormat");
    mnu_LockDesign = item(format, 1043, "mnu_LockDesign");
    mnu_LockDesign->setCheckable(true);
    format->addSeparator();
    mnu_Align = item(format, 1044, "mnu_Align");
    mnu_Rotate = item(format, 1045, "mnu_Rotate");
    mnu_Font = item(format, 1046, "mnu_Font");
    format->addSeparator();
    mnu_Info = item(format, 1047, "mnu_Info");
    format->addSeparator();
    mnuArrange = format->addMenu(wlGetText(4630));
    mnuArrange->setObjectName(QStringLiteral("mnuArrange"));
    for (size_t i = 0; i < mnu_Arrange.size(); ++i) {
        // Separators go before items 6, 8 and 10, giving the groups 0–5, 6–7, 8–9 and 10 onwards.
        // The same split is used on the arrangement toolbar. ArrangementName supplies the message
        // number for each item's text.
        if (i == 6 || i == 8 || i == 10) mnuArrange->addSeparator();
        mnu_Arrange[i] = menuItem(mnuArrange, ArrangementName(Arrangement(i)),
                                  QStringLiteral("mnu_Arrange%1").arg(i));
    }

    // List (11048-11059); the external phone-directory and company-list entries stay hidden.
    QMenu* list = topMenu(bar, 1048, "mnuDB");
    mnu_DBNew = item(list, 1049, "mnu_DBNew");
    mnu_DBOpen = item(list, 1050, "mnu_DBOpen");
    mnuODBCOpen = item(list, 1051, "mnuODBCOpen");
    mnuNewServerList = item(list, 4710, "mnuNewServerList");
    mnuOpenServerList = item(list, 4711, "mnuOpenServerList");
    // The five external-source items are created hidden, and nothing here connects a handler to
    // them.
    for (int i = 0; i < 5; ++i) {
        mnuExternalSource[size_t(i)] =
            menuItem(list, 1052 + i, QStringLiteral("mnuExternalSource%1").arg(i));
        mnuExternalSource[size_t(i)]->setVisible(false);
    }
    list->addSeparator();
    mnu_DBClose = item(list, 1057, "mnu_DBClose");
    mnu_DBInput = item(list, 1058, "mnu_DBInput");
    mnu_DBComb = item(list, 1059, "mnu_DBComb");

    // Help (11062-11066); the electronic manual stays hidden.
    QMenu* help = topMenu(bar, 1062, "mnuHelp");
    mnu_Help = item(help, 1063, "mnu_Help", QKeySequence(Qt::Key_F1));
    mnu_HelpInfo = item(help, 1064, "mnu_HelpInfo");
    mnu_HelpManual = item(help, 1065, "mnu_HelpManual");
    mnu_HelpManual->setVisible(false);
    mnu_HelpLink = item(help, 1066, "mnu_HelpLink");

    // File.
    connect(mnu_New, &QAction::triggered, this, &frmDesign::NewDesignCommand);
    // After opening, the overlay is refreshed so the work area reflects the newly loaded design.
    connect(mnu_Open, &QAction::triggered, this, [this] {
        mStorage->OpenCommand();
        picWork->RefreshOverlay();
    });
    // Save passes the document's current file name; Save As below calls SaveDesign with no name.
    connect(mnu_Save, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mStorage->SaveDesign(mDoc.FileName);
    });
    connect(mnu_SaveAs, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mStorage->SaveDesign();
    });
    connect(mnu_ChangeLabel, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mStorage->ChangeSheet();
    });
    connect(mnuAddressTemp, &QAction::triggered, this, [this] { QuickLabel(kTemplateAddress); });
    connect(mnuBCDWizard, &QAction::triggered, this, [this] { QuickLabel(kTemplateBarcode); });
    // The same print routine serves both items: false prints and true shows the preview.
    connect(mnu_Print, &QAction::triggered, this, [this] { RunPrint(false); });
    connect(mnu_PreView, &QAction::triggered, this, [this] { RunPrint(true); });
    connect(mnu_Exit, &QAction::triggered, this, &QWidget::close);

    // Edit.
    DesignEditor& ed = *mEditor;
    // After undo or redo, the edit commands are refreshed so their enabled states follow the new
    // undo state.
    connect(mnu_Undo, &QAction::triggered, this, [this, &ed] {
        ed.mTakeUndo();
        RefreshEditCommands();
    });
    connect(mnu_Redo, &QAction::triggered, this, [this, &ed] {
        ed.Redo();
        RefreshEditCommands();
    });
    // While a text is edited in place, cut, copy and paste act on its text.
    connect(mnu_Cut, &QAction::triggered, this, [this, &ed] {
        // With the text box open, the handler returns after the text command. Otherwise a frame
        // cut is a copy of the selection followed by its deletion.
        if (picWork->IsTextBoxOpen()) return picWork->rtfInput->CutText();
        ed.CopySelection();
        ed.DeleteSelection();
    });
    connect(mnu_Copy, &QAction::triggered, this, [this, &ed] {
        // Only the frame copy refreshes the edit commands; the text copy returns before that step.
        if (picWork->IsTextBoxOpen()) return picWork->rtfInput->CopyText();
        ed.CopySelection();
        RefreshEditCommands();
    });
    connect(mnu_Paste, &QAction::triggered, this, [this, &ed] {
        if (picWork->IsTextBoxOpen()) return picWork->rtfInput->PasteText();
        ed.PasteFrames();
    });
    connect(mnu_Delete, &QAction::triggered, this, [&ed] { ed.DeleteSelection(); });
    connect(mnu_SelAll, &QAction::triggered, this, [&ed] { ed.SelectAll(); });
    connect(mnu_SelNext, &QAction::triggered, this, [&ed] { ed.SelectNext(); });
    connect(mnu_SelPrev, &QAction::triggered, this, [&ed] { ed.SelectPrev(); });
    connect(mnu_ZOrder[0], &QAction::triggered, this, [&ed] { ed.ChangeZOrder(0); });
    connect(mnu_ZOrder[1], &QAction::triggered, this, [&ed] { ed.ChangeZOrder(1); });

    // View.
    connect(mnu_Data, &QAction::triggered, this, &frmDesign::ToggleDataView);
    connect(mnu_Datalist, &QAction::triggered, this, &frmDesign::ToggleDataList);
    connect(mnu_SelDatalistField, &QAction::triggered, this, &frmDesign::SelectDataListField);
    // Only the editor's flag changes, so the work area is repainted to show or hide the guides.
    connect(mnu_GuideLine, &QAction::toggled, this, [this](bool on) {
        mEditor->GuideLines = on;
        picWork->update();
    });
    connect(mnu_Region, &QAction::toggled, this, [this](bool on) {
        mEditor->FrameAreas = on;
        picWork->update();
    });
    // Hiding or showing the rulers changes the space around the work area, so its layout is
    // recomputed.
    connect(mnu_Ruler, &QAction::toggled, this, [this](bool on) {
        picHRuler->setVisible(on);
        picVRuler->setVisible(on);
        layoutWorkArea();
    });
    connect(mnu_Reduce, &QAction::triggered, this, [this] {
        // The current zoom becomes a whole percentage, rounded half to even: 1.5 gives 150 and
        // 0.625 gives 62. If ReduceDialog is empty or returns false, nothing changes. Otherwise
        // the chosen ratio is written into the zoom box as text such as "80%", and ApplyZoom
        // follows.
        int ratio = RoundHalfEven(mEditor->State.Zoom * 100);
        if (!ReduceDialog || !ReduceDialog(ratio)) return;
        cboReduce->setEditText(QStringLiteral("%1%").arg(ratio));
        ApplyZoom();
    });
    connect(mnuSetDFont, &QAction::triggered, this, [this] { ChooseDefaultFont(); });
    connect(mnu_ZoomFit, &QAction::triggered, this, [this] { ZoomToFit(false); });
    // Takes the same route as the zoom dialog: the box text is set to "100%", then ApplyZoom runs.
    connect(mnu_Zoom100, &QAction::triggered, this, [this] {
        cboReduce->setEditText(QStringLiteral("100%"));
        ApplyZoom();
    });
    // The grid's size and whether it shows are kept between sessions.
    connect(mnu_ShowGrid, &QAction::toggled, this, [this](bool on) {
        mEditor->ShowGrid = on;
        mSettings.Write(Settings::View, QStringLiteral("ShowGrid"), on ? 1 : 0);
        picWork->update();
    });
    // Choosing a size sets the editor's grid and stores it. Show Grid is enabled only for sizes
    // above 0, so a 0 mm choice greys it out without changing its check.
    for (size_t i = 0; i < kGridSizesMm.size(); ++i)
        connect(mnu_GridSize[i], &QAction::triggered, this, [this, i] {
            mEditor->GridMm = kGridSizesMm[i];
            mnu_ShowGrid->setEnabled(kGridSizesMm[i] > 0);
            mSettings.Write(Settings::View, QStringLiteral("GridMm"), kGridSizesMm[i]);
            picWork->update();
        });
    // A stored size that is not one of the menu's is no grid.
    const double storedMm = mSettings.ReadDouble(Settings::View, QStringLiteral("GridMm"), 0);
    size_t grid = 0;
    for (size_t i = 1; i < kGridSizesMm.size(); ++i)
        if (std::abs(storedMm - kGridSizesMm[i]) < 1e-6) grid = i;
    mnu_GridSize[grid]->setChecked(true);
    mEditor->GridMm = kGridSizesMm[grid];
    mnu_ShowGrid->setEnabled(grid > 0);
    // Only a stored value of exactly 1 turns the grid on; a missing value reads as 0.
    const bool showGrid = mSettings.ReadInt(Settings::View, QStringLiteral("ShowGrid"), 0) == 1;
    mnu_ShowGrid->setChecked(showGrid);
    mEditor->ShowGrid = showGrid;

    // Insert.
    for (int i = 1; i <= 10; ++i)
        connect(mnu_Obj[size_t(i)], &QAction::triggered, this, [this, i] {
            FinishTextEditing();
            mEditor->InsertFrame(i);
        });

    // Format.
    connect(mnu_LockDesign, &QAction::toggled, this, [this](bool on) {
        if (mDoc.DesignLocked != on) {
            mDoc.DesignLocked = on;
            mDoc.DesignChanged = true;
        }
    });
    // The number selects the page of the text properties dialog that opens first: 0 for align, 1
    // for rotate, 2 for font.
    connect(mnu_Align, &QAction::triggered, this, [this] { ShowTextProperties(0); });
    connect(mnu_Rotate, &QAction::triggered, this, [this] { ShowTextProperties(1); });
    connect(mnu_Font, &QAction::triggered, this, [this] { ShowTextProperties(2); });
    connect(mnu_Info, &QAction::triggered, this, [this] { EditObject(); });
    for (size_t i = 0; i < mnu_Arrange.size(); ++i)
        connect(mnu_Arrange[i], &QAction::triggered, this, [this, i] {
            mEditor->Arrange(Arrangement(i));
            UpdateCommandStates();
        });

    // List.
    connect(mnu_DBNew, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mListCommands->NewList();
    });
    // Opening a list passes no source name and kind 0; the ODBC item passes its own name and kind
    // instead.
    connect(mnu_DBOpen, &QAction::triggered, this,
            [this] { mListCommands->OpenDataSource({}, 0, true); });
    connect(mnuODBCOpen, &QAction::triggered, this, &frmDesign::OpenOdbcSource);
    connect(mnuNewServerList, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mListCommands->OpenServerList(true);
    });
    connect(mnuOpenServerList, &QAction::triggered, this,
            [this] { mListCommands->OpenServerList(false); });
    connect(mnu_DBClose, &QAction::triggered, this, [this] { mListCommands->CloseList(); });
    connect(mnu_DBInput, &QAction::triggered, this, [this] { mListCommands->ShowListManager(); });
    connect(mnu_DBComb, &QAction::triggered, this, &frmDesign::FieldCombine);

    // Help.
    connect(mnu_Help, &QAction::triggered, this, [this] { ShowHelp(); });
    connect(mnu_HelpLink, &QAction::triggered, this,
            [this] { OpenWebPage(mEnv.MakerSiteAddress); });
    // The about box shows two message lines, a blank line, then the maker's site address.
    connect(mnu_HelpInfo, &QAction::triggered, this, [this] {
        QMessageBox::about(this, wlGetText(2451),
                           wlGetText(2452) + QStringLiteral("\n") + wlGetText(2453) +
                               QStringLiteral("\n\n") + mEnv.MakerSiteAddress);
    });

    // The frame pop-up menu is created empty here.
    popFrame = new QMenu(this);
    popFrame->setObjectName(QStringLiteral("popFrame"));
}

// The icon and the lookup key are both taken from the key string. The button is recorded in
// mToolButtons under that key, which is how ToolButton finds it later.
QAction* frmDesign::addToolButton(QToolBar* bar, const char* key, int tip, QAction* twin) {
    const QString name = QLatin1String(key);
    QAction* a = bar->addAction(ToolIcon(name), wlGetText(tip));
    a->setObjectName(name);
    a->setToolTip(wlGetText(tip));
    mToolButtons.insert(name, a);
    if (twin) {
        // The button runs the menu command and follows its enabled state.
        connect(a, &QAction::triggered, twin, &QAction::trigger);
        // The button only forwards its click to the twin's trigger, so the menu handler does the
        // work. The enabled state is copied now and again every time the twin emits changed.
        a->setEnabled(twin->isEnabled());
        connect(twin, &QAction::changed, a, [a, twin] { a->setEnabled(twin->isEnabled()); });
    }
    return a;
}

QAction* frmDesign::ToolButton(const QString& key) const {
    return mToolButtons.value(key);
}

// Adds the general buttons, the object toolbar, the arrangement toolbar and the selection and
// order buttons, then ties the object buttons to the editor's current tool. Uses the actions made
// by buildMenus as twins, so it must run after buildMenus.
void frmDesign::buildToolbars() {
    // General toolbar (tips 11529-11543), the zoom box at its end (11544).
    tbGeneric->setIconSize(QSize(24, 24));
    // tbGeneric's first action is taken as the anchor, and every button and separator is inserted
    // before it, so that action stays last. If the toolbar has no actions, value(0) gives null and
    // insertAction appends instead.
    QAction* zoom = tbGeneric->actions().value(0);
    const auto general = [this, zoom](const char* key, int tip, QAction* twin) {
        QAction* a = addToolButton(tbGeneric, key, tip, twin);
        tbGeneric->insertAction(zoom, a);
        return a;
    };
    general("keyNew", 1529, mnu_New);
    general("keyOpen", 1530, mnu_Open);
    general("keySave", 1531, mnu_Save);
    general("keyResize", 1532, mnu_ChangeLabel);
    general("keyWizard", 1533, mnuAddressTemp);
    tbGeneric->insertSeparator(zoom);
    general("keyPrint", 1534, mnu_Print);
    general("keyPreView", 1535, mnu_PreView);
    tbGeneric->insertSeparator(zoom);
    general("keyCut", 1536, mnu_Cut);
    general("keyCopy", 1537, mnu_Copy);
    general("keyPaste", 1538, mnu_Paste);
    general("keyUndo", 1539, mnu_Undo);
    general("keyRedo", 4623, mnu_Redo);
    tbGeneric->insertSeparator(zoom);
    general("keyDBNew", 1540, mnu_DBNew);
    general("keyDBOpen", 1541, mnu_DBOpen);
    general("keyManage", 1542, mnu_DBInput);
    general("keyLink", 1543, mnu_DBComb);
    tbGeneric->insertSeparator(zoom);
    cboReduce->setToolTip(wlGetText(1544));
    // The animation at the far right: a click opens the maker's home page.
    auto* gap = new QWidget(tbGeneric);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbGeneric->addWidget(gap);
    aniHome = new HomeAnimation(tbGeneric);
    aniHome->setToolTip(wlGetText(1066));
    // The click runs the Help menu's link item, so both open the same page.
    aniHome->OnClicked = [this] { mnu_HelpLink->trigger(); };
    tbGeneric->addWidget(aniHome);

    // Object toolbar (tips 11501-11515), vertical at the left.
    tbObject = new QToolBar(this);
    tbObject->setObjectName(QStringLiteral("tbObject"));
    tbObject->setOrientation(Qt::Vertical);
    tbObject->setIconSize(QSize(24, 24));
    addToolBar(Qt::LeftToolBarArea, tbObject);
    mToolGroup = new QActionGroup(this);
    mToolGroup->setExclusive(true);
    // A tool value of 0 is the pointer. The -1 row is not a tool: its button forwards to Insert
    // slot 9.
    static const struct {
        const char* key;
        int tip;
        int tool;  // -1: runs a command
    } objectButtons[] = {
        {"keyPointer", 1501, 0},
        {"keyText", 1502, kFrameText},
        {"keyPicture", 1503, kFramePicture},
        {"keyBarCode", 1504, kFrameBarcode},
        {"keySerial", 1505, -1},
        {"keyRect", 1506, kFrameRect},
        {"keyRound", 1507, kFrameRoundRect},
        {"keyOval", 1508, kFrameEllipse},
        {"keyLine", 1509, kFrameLine},
        {"keyPostCode", 1510, kFramePostCode},
    };
    // The tool buttons are checkable members of the exclusive group, and each stores its tool
    // number as data. The toolChanged handler uses that data to find the button matching the
    // editor's tool.
    for (const auto& b : objectButtons) {
        if (b.tool < 0) {
            addToolButton(tbObject, b.key, b.tip, mnu_Obj[9]);
            continue;
        }
        QAction* a = addToolButton(tbObject, b.key, b.tip, nullptr);
        a->setCheckable(true);
        a->setData(b.tool);
        mToolGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, tool = b.tool] { ChooseTool(tool); });
    }
    // setChecked does not emit triggered, so this marks the pointer button checked without calling
    // ChooseTool.
    ToolButton(QStringLiteral("keyPointer"))->setChecked(true);

    // The arrangement toolbar: the Format menu's 맞춤 items.
    tbArrange = new QToolBar(wlGetText(4643), this);
    tbArrange->setObjectName(QStringLiteral("tbArrange"));
    tbArrange->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, tbArrange);
    static const char* const arrangeKeys[] = {
        "keyAlignLeft",    "keyAlignRight",   "keyAlignTop",     "keyAlignBottom",
        "keyAlignCentreX", "keyAlignCentreY", "keySpreadX",      "keySpreadY",
        "keySameWidth",    "keySameHeight",   "keyLabelCentreX", "keyLabelCentreY"};
    // Uses the same grouping as the Format menu. arrangeKeys holds twelve keys, so mnu_Arrange
    // must not have more than twelve entries.
    for (size_t i = 0; i < mnu_Arrange.size(); ++i) {
        if (i == 6 || i == 8 || i == 10) tbArrange->addSeparator();
        addToolButton(tbArrange, arrangeKeys[i], ArrangementName(Arrangement(i)), mnu_Arrange[i]);
    }
    // These buttons continue the object toolbar below its tool buttons; creating tbArrange in
    // between does not affect their order.
    tbObject->addSeparator();
    addToolButton(tbObject, "keySelAll", 1511, mnu_SelAll);
    addToolButton(tbObject, "keySelNext", 1512, mnu_SelNext);
    addToolButton(tbObject, "keySelPrev", 1513, mnu_SelPrev);
    tbObject->addSeparator();
    addToolButton(tbObject, "keyZOrderF", 1514, mnu_ZOrder[0]);
    addToolButton(tbObject, "keyZOrderB", 1515, mnu_ZOrder[1]);

    // The work area shows the chosen tool's cursor; the buttons follow the tool, which drops back
    // to the pointer after a frame is made.
    connect(picWork, &DesignCanvas::toolChanged, this, [this] {
        const int tool = mEditor->CurrentTool;
        if (tool > 0) picWork->setCursor(ToolCursor(tool));
        for (QAction* a : mToolGroup->actions())
            if (a->data().toInt() == tool) a->setChecked(true);
    });
}

// Text editing in place ends before the tool changes. The canvas is then told about the new tool,
// and the helper text is cleared.
void frmDesign::ChooseTool(int tool) {
    FinishTextEditing();
    mEditor->CurrentTool = tool;
    picWork->ToolChanged();
    ClearHelperText();
}

// Returns at once while mnu_DBComb is null. The list commands need a bound list (DataUsed). Align,
// rotate and font need a current frame of text kind, and Info needs any current frame. Each
// arrangement item asks the editor, and null entries are skipped.
void frmDesign::UpdateCommandStates() {
    if (!mnu_DBComb) return;
    const bool bound = mDoc.DataUsed;
    for (QAction* a : {mnu_DBClose, mnu_DBInput, mnu_DBComb, mnu_SelDatalistField})
        a->setEnabled(bound);
    const bool current = mEditor->HasCurrent();
    const bool text = current && mDoc.Frames[size_t(mEditor->wlCurObj)].Type == kFrameText;
    for (QAction* a : {mnu_Align, mnu_Rotate, mnu_Font}) a->setEnabled(text);
    mnu_Info->setEnabled(current);
    for (size_t i = 0; i < mnu_Arrange.size(); ++i)
        if (mnu_Arrange[i]) mnu_Arrange[i]->setEnabled(mEditor->CanArrange(Arrangement(i)));
}

// "ODBC 열기...": the data sources of the system's ODBC set-up, then one of the chosen source's
// tables, read like any other external list.
void frmDesign::OpenOdbcSource() {
    FinishTextEditing();
    mListCommands->OpenDataSource(QStringLiteral("ODBC"), kListOdbc, true);
}
