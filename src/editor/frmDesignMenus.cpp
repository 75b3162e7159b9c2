// The design window's menus: File, Edit, View, Insert, Format, List and Help, their shortcuts and
// what each item runs.

#include "editor/frmDesign.h"

#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/Units.h"
#include "app/WebPage.h"
#include "document/DesignStorage.h"
#include "document/LabelDocument.h"
#include "document/SheetCatalogue.h"
#include "editor/DesignCanvas.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "lists/ListCommands.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

void frmDesign::buildMenus() {
    auto action = [this](QMenu* menu, int message, const char* name, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(wlGetText(message));
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    QMenu* file = menuBar()->addMenu(wlGetText(1001));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnu_New = action(file, 1002, "mnu_New", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnu_Open = action(file, 1003, "mnu_Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnu_Save = action(file, 1004, "mnu_Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_SaveAs = action(file, 1005, "mnu_SaveAs", QKeySequence(Qt::CTRL | Qt::Key_A));
    file->addSeparator();
    mnuAddressTemp = action(file, 1060, "mnuAddressTemp", QKeySequence(Qt::Key_F7));
    mnuBCDWizard = action(file, 1061, "mnuBCDWizard", QKeySequence(Qt::Key_F8));
    mnu_ChangeLabel = action(file, 1006, "mnu_ChangeLabel", QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addSeparator();
    mnu_Print = action(file, 1007, "mnu_Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnu_PreView = action(file, 1008, "mnu_PreView");
    connect(mnu_Print, &QAction::triggered, this, [this] { RunPrint(false); });
    connect(mnu_PreView, &QAction::triggered, this, [this] { RunPrint(true); });
    file->addSeparator();
    for (int i = 0; i < 4; ++i) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QStringLiteral("mnuRecentFiles%1").arg(i));
        a->setVisible(false);
        connect(a, &QAction::triggered, this,
                [this, i] { mStorage->OpenRecentFile(mRecent.entries[size_t(i)]); });
        mnuRecentFiles[size_t(i)] = a;
    }
    mnuRFilesSep = file->addSeparator();
    mnuRFilesSep->setObjectName(QStringLiteral("mnuRFilesSep"));
    mnuRFilesSep->setVisible(false);
    mnu_Exit = action(file, 1010, "mnu_Exit");

    QMenu* format = menuBar()->addMenu(wlGetText(1042));
    format->setObjectName(QStringLiteral("mnuFormat"));
    mnu_LockDesign = action(format, 1043, "mnu_LockDesign");
    mnu_LockDesign->setCheckable(true);

    QMenu* help = menuBar()->addMenu(wlGetText(1062));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnu_Help = action(help, 1063, "mnu_Help", QKeySequence(Qt::Key_F1));
    mnu_HelpInfo = action(help, 1064, "mnu_HelpInfo");
    mnu_HelpLink = action(help, 1066, "mnu_HelpLink");
    mnu_Help->setEnabled(false);  // the help pages come with the help browser

    connect(mnu_New, &QAction::triggered, this, [this] {
        mStorage->NewDesign();
        picWork->update();
    });
    connect(mnu_Open, &QAction::triggered, this, [this] { mStorage->OpenCommand(); });
    connect(mnu_Save, &QAction::triggered, this, [this] { mStorage->SaveDesign(mDoc.FileName); });
    connect(mnu_SaveAs, &QAction::triggered, this, [this] { mStorage->SaveDesign(); });
    connect(mnu_ChangeLabel, &QAction::triggered, this, [this] { mStorage->ChangeSheet(); });
    connect(mnuAddressTemp, &QAction::triggered, this, [this] { QuickLabel(kTemplateAddress); });
    connect(mnuBCDWizard, &QAction::triggered, this, [this] { QuickLabel(kTemplateBarcode); });
    connect(mnu_Exit, &QAction::triggered, this, &QWidget::close);
    connect(mnu_LockDesign, &QAction::toggled, this, [this](bool on) {
        if (mDoc.DesignLocked != on) {
            mDoc.DesignLocked = on;
            mDoc.DesignChanged = true;
        }
    });
    connect(mnu_HelpLink, &QAction::triggered, this,
            [this] { OpenWebPage(mEnv.MakerSiteAddress); });
    connect(mnu_HelpInfo, &QAction::triggered, this, [this] {
        QMessageBox::about(this, wlGetText(2451),
                           wlGetText(2452) + QStringLiteral("\n") + wlGetText(2453) +
                               QStringLiteral("\n\n") + mEnv.MakerSiteAddress);
    });
}

void frmDesign::buildListMenu() {
    QMenu* list = new QMenu(wlGetText(1048), menuBar());
    list->setObjectName(QStringLiteral("mnuDB"));
    auto action = [list](int message, const char* name) {
        QAction* a = list->addAction(wlGetText(message));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnu_DBNew = action(1049, "mnu_DBNew");
    mnu_DBOpen = action(1050, "mnu_DBOpen");
    list->addSeparator();
    mnu_DBClose = action(1057, "mnu_DBClose");
    mnu_DBInput = action(1058, "mnu_DBInput");
    // The List menu stands before Help.
    QMenu* help = menuBar()->findChild<QMenu*>(QStringLiteral("mnuHelp"));
    menuBar()->insertMenu(help ? help->menuAction() : nullptr, list);

    connect(mnu_DBNew, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mListCommands->NewList();
    });
    connect(mnu_DBOpen, &QAction::triggered, this,
            [this] { mListCommands->OpenDataSource({}, 0, true); });
    connect(mnu_DBClose, &QAction::triggered, this, [this] { mListCommands->CloseList(); });
    connect(mnu_DBInput, &QAction::triggered, this, [this] { mListCommands->ShowListManager(); });
}

void frmDesign::buildEditMenus() {
    auto action = [this](QMenu* menu, int message, const QString& name,
                         const QKeySequence& key = {}) {
        QAction* a = menu->addAction(wlGetText(message));
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    QMenu* format = menuBar()->findChild<QMenu*>(QStringLiteral("mnuFormat"));
    QAction* before = format ? format->menuAction() : nullptr;

    auto* edit = new QMenu(wlGetText(1011), menuBar());
    edit->setObjectName(QStringLiteral("mnuEdit"));
    mnu_Undo = action(edit, 1012, QStringLiteral("mnu_Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    mnu_Cut = action(edit, 1013, QStringLiteral("mnu_Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    mnu_Copy = action(edit, 1014, QStringLiteral("mnu_Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnu_Paste = action(edit, 1015, QStringLiteral("mnu_Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    mnu_Delete = action(edit, 1016, QStringLiteral("mnu_Delete"), QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    mnu_SelAll = action(edit, 1017, QStringLiteral("mnu_SelAll"));
    mnu_SelNext = action(edit, 1018, QStringLiteral("mnu_SelNext"));
    mnu_SelPrev = action(edit, 1019, QStringLiteral("mnu_SelPrev"));
    edit->addSeparator();
    mnu_ZOrder[0] = action(edit, 1020, QStringLiteral("mnu_ZOrder0"));
    mnu_ZOrder[1] = action(edit, 1021, QStringLiteral("mnu_ZOrder1"));
    menuBar()->insertMenu(before, edit);

    auto* view = new QMenu(wlGetText(1022), menuBar());
    view->setObjectName(QStringLiteral("mnuView"));
    mnu_GuideLine = action(view, 1026, QStringLiteral("mnu_GuideLine"));
    mnu_Region = action(view, 1027, QStringLiteral("mnu_Region"));
    mnu_Ruler = action(view, 1028, QStringLiteral("mnu_Ruler"));
    for (QAction* a : {mnu_GuideLine, mnu_Region, mnu_Ruler}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    mnu_Reduce = action(view, 1029, QStringLiteral("mnu_Reduce"));
    menuBar()->insertMenu(before, view);

    auto* insert = new QMenu(wlGetText(1031), menuBar());
    insert->setObjectName(QStringLiteral("mnu_Obj"));
    for (int i = 1; i <= 10; ++i) {
        mnu_Obj[size_t(i)] = action(insert, 1031 + i, QStringLiteral("mnu_Obj%1").arg(i));
        connect(mnu_Obj[size_t(i)], &QAction::triggered, this, [this, i] {
            FinishTextEditing();
            mEditor->InsertFrame(i);
        });
    }
    menuBar()->insertMenu(before, insert);

    DesignEditor& ed = *mEditor;
    connect(mnu_Undo, &QAction::triggered, this, [&ed] { ed.mTakeUndo(); });
    // While a text is edited in place, cut, copy and paste act on its text.
    connect(mnu_Cut, &QAction::triggered, this, [this, &ed] {
        if (picWork->IsTextBoxOpen()) return picWork->rtfInput->CutText();
        ed.CopySelection();
        ed.DeleteSelection();
    });
    connect(mnu_Copy, &QAction::triggered, this, [this, &ed] {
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
    connect(mnu_GuideLine, &QAction::toggled, this, [this](bool on) {
        mEditor->GuideLines = on;
        picWork->update();
    });
    connect(mnu_Region, &QAction::toggled, this, [this](bool on) {
        mEditor->FrameAreas = on;
        picWork->update();
    });
    connect(mnu_Ruler, &QAction::toggled, this, [this](bool on) {
        picHRuler->setVisible(on);
        picVRuler->setVisible(on);
        layoutWorkArea();
    });
    connect(mnu_Reduce, &QAction::triggered, this, [this] {
        int ratio = RoundHalfEven(mEditor->State.Zoom * 100);
        if (!ReduceDialog || !ReduceDialog(ratio)) return;
        cboReduce->setEditText(QStringLiteral("%1%").arg(ratio));
        ApplyZoom();
    });

    popFrame = new QMenu(this);
    popFrame->setObjectName(QStringLiteral("popFrame"));
    RefreshEditCommands();
}
