// The design window's frame: every menu item and toolbar button wired with its caption, tip,
// shortcut and enabled state; Ctrl+A and Ctrl+Shift+S; a new design's first text frame; the
// save question and the closing sequence with the program's other windows; help; the status bar
// panels; link-execute requests.

#include "ProgramContext.h"
#include "app/Messages.h"
#include "app/ui/QtInteraction.h"
#include "document/DesignFile.h"
#include "document/DesignStorage.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "document/ui/SheetPreviewBox.h"
#include "document/ui/frmSelLabel.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/HomeAnimation.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmDesign.h"
#include "editor/link/LinkRequest.h"
#include "lists/ListCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Whether anything listens to a signal of an object (QObject keeps that question protected).
struct SignalProbe : QObject {
    static bool Connected(const QObject* o, const QMetaMethod& signal) {
        return (o->*(&SignalProbe::isSignalConnected))(signal);
    }
};

bool wired(const QAction* a) {
    return SignalProbe::Connected(a, QMetaMethod::fromSignal(&QAction::triggered)) ||
           SignalProbe::Connected(a, QMetaMethod::fromSignal(&QAction::toggled));
}

// Catches the addresses the program hands to the web browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    BrowserCatcher() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~BrowserCatcher() override {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// Link requests are served from the test's own runtime folder while the window lives.
struct RuntimeFolder {
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    explicit RuntimeFolder(const QString& folder) { qputenv("XDG_RUNTIME_DIR", folder.toUtf8()); }
    ~RuntimeFolder() {
        if (saved.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
    }
};

}  // namespace

// QtCore's hooks around every signal emission (what QtTest's signal dump uses).
struct QSignalSpyCallbackSet {
    using BeginCallback = void (*)(QObject* caller, int signalOrMethodIndex, void** argv);
    using EndCallback = void (*)(QObject* caller, int signalOrMethodIndex);
    BeginCallback signalBegin, slotBegin;
    EndCallback signalEnd, slotEnd;
};
Q_CORE_EXPORT void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbacks);

namespace {

// The devices (sockets) of the main thread that are emitting a signal right now; only compared,
// never followed, since a device may be deleted during its own signal.
std::vector<const QObject*> emittingDevices;

struct EmissionWatch {
    EmissionWatch() { qt_register_signal_spy_callbacks(&callbacks); }
    ~EmissionWatch() {
        qt_register_signal_spy_callbacks(nullptr);
        emittingDevices.clear();
    }
    static bool mainThread() { return QThread::currentThread() == qApp->thread(); }
    static void begin(QObject* caller, int, void**) {
        if (mainThread() && qobject_cast<QIODevice*>(caller)) emittingDevices.push_back(caller);
    }
    static void end(QObject* caller, int) {
        if (!mainThread()) return;
        const auto it = std::find(emittingDevices.rbegin(), emittingDevices.rend(), caller);
        if (it != emittingDevices.rend()) emittingDevices.erase(std::next(it).base());
    }
    QSignalSpyCallbackSet callbacks{begin, nullptr, end, nullptr};
};

struct Window : ProgramContext {
    RuntimeFolder runtime{folder.path()};
    LabelDocument doc;
    frmDesign w{doc, env, settings, recent, ui};

    Window() {
        env.NoLoadMode = true;
        w.FitOpenedDesigns = false;  // the gestures aim at pixels of 100 %
        w.StartUp(nullptr, false);
        w.resize(1000, 700);
    }
    void activate() {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QAction* button(const char* key) { return w.ToolButton(QLatin1String(key)); }
    void addFrame(qint16 type) {
        FrameRecord f;
        f.Type = type;
        f.Left = 300;
        const int row = int(doc.Frames.size());
        f.Top = float(300 + 900 * row);  // one under the other, 60 pixels apart
        f.Width = 1500;
        f.Height = 600;
        doc.Frames.push_back(f);
        doc.DesignChanged = true;  // as a frame drawn on the work area marks it
        w.SetDesign();
        // Clicked as a user would, on its left edge (a hollow shape is hit on its outline).
        QTest::mouseClick(w.picWork, Qt::LeftButton, {}, QPoint(21, 40 + 60 * row));
        EXPECT_EQ(w.Editor().wlCurObj, int(doc.Frames.size()) - 1)
            << w.picWork->width() << "x" << w.picWork->height() << " tool "
            << w.Editor().CurrentTool << " box " << w.picWork->IsTextBoxOpen();
    }
};

// Every menu item in menu order: its message, its shortcut.
struct MenuEntry {
    const char* name;
    int message;
    QKeySequence key;
    const char* text = nullptr;  // the caption, where it is the message with a value put in
};

const std::vector<MenuEntry>& menuTable() {
    static const std::vector<MenuEntry> table = {
        {"mnu_New", 11002, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"mnu_Open", 11003, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnu_Save", 11004, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnu_SaveAs", 11005, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"mnuAddressTemp", 11060, QKeySequence(Qt::Key_F7)},
        {"mnuBCDWizard", 11061, QKeySequence(Qt::Key_F8)},
        {"mnu_ChangeLabel", 11006, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnu_Print", 11007, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnu_PreView", 11008, {}},
        {"mnu_Exit", 11010, {}},
        {"mnu_Undo", 11012, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"mnu_Redo", 14622, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {"mnu_Cut", 11013, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnu_Copy", 11014, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnu_Paste", 11015, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"mnu_Delete", 11016, QKeySequence(Qt::Key_Delete)},
        {"mnu_SelAll", 11017, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnu_SelNext", 11018, {}},
        {"mnu_SelPrev", 11019, {}},
        {"mnu_ZOrder0", 11020, {}},
        {"mnu_ZOrder1", 11021, {}},
        {"mnu_Data", 11023, {}},
        {"mnu_Datalist", 11024, {}},
        {"mnu_SelDatalistField", 11025, {}},
        {"mnu_GuideLine", 11026, {}},
        {"mnu_Region", 11027, {}},
        {"mnu_Ruler", 11028, {}},
        {"mnu_Reduce", 11029, {}},
        {"mnuSetDFont", 11030, {}},
        {"mnu_ZoomFit", 14663, QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"mnu_Zoom100", 14664, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {"mnu_ShowGrid", 14650, {}},
        {"mnu_GridSize0", 14652, {}},
        {"mnu_GridSize1", 14653, {}, "0.5 mm"},
        {"mnu_GridSize2", 14653, {}, "1 mm"},
        {"mnu_GridSize3", 14653, {}, "2 mm"},
        {"mnu_GridSize4", 14653, {}, "5 mm"},
        {"mnu_Obj1", 11032, {}},
        {"mnu_Obj2", 11033, {}},
        {"mnu_Obj3", 11034, {}},
        {"mnu_Obj4", 11035, {}},
        {"mnu_Obj5", 11036, {}},
        {"mnu_Obj6", 11037, {}},
        {"mnu_Obj7", 11038, {}},
        {"mnu_Obj8", 11039, {}},
        {"mnu_Obj9", 11040, {}},
        {"mnu_Obj10", 11041, {}},
        {"mnu_LockDesign", 11043, {}},
        {"mnu_Align", 11044, {}},
        {"mnu_Rotate", 11045, {}},
        {"mnu_Font", 11046, {}},
        {"mnu_Info", 11047, {}},
        {"mnu_Arrange0", 14631, {}},
        {"mnu_Arrange1", 14632, {}},
        {"mnu_Arrange2", 14633, {}},
        {"mnu_Arrange3", 14634, {}},
        {"mnu_Arrange4", 14635, {}},
        {"mnu_Arrange5", 14636, {}},
        {"mnu_Arrange6", 14637, {}},
        {"mnu_Arrange7", 14638, {}},
        {"mnu_Arrange8", 14639, {}},
        {"mnu_Arrange9", 14640, {}},
        {"mnu_Arrange10", 14641, {}},
        {"mnu_Arrange11", 14642, {}},
        {"mnu_DBNew", 11049, {}},
        {"mnu_DBOpen", 11050, {}},
        {"mnuODBCOpen", 11051, {}},
        {"mnuNewServerList", 14710, {}},
        {"mnuOpenServerList", 14711, {}},
        {"mnu_DBClose", 11057, {}},
        {"mnu_DBInput", 11058, {}},
        {"mnu_DBComb", 11059, {}},
        {"mnu_Help", 11063, QKeySequence(Qt::Key_F1)},
        {"mnu_HelpInfo", 11064, {}},
        {"mnu_HelpLink", 11066, {}},
    };
    return table;
}

// Every toolbar button: its tip, and the menu item it runs (none for the tools).
struct ButtonEntry {
    const char* key;
    int tip;
    const char* twin;
};

const std::vector<ButtonEntry>& buttonTable() {
    static const std::vector<ButtonEntry> table = {
        {"keyNew", 11529, "mnu_New"},
        {"keyOpen", 11530, "mnu_Open"},
        {"keySave", 11531, "mnu_Save"},
        {"keyResize", 11532, "mnu_ChangeLabel"},
        {"keyWizard", 11533, "mnuAddressTemp"},
        {"keyPrint", 11534, "mnu_Print"},
        {"keyPreView", 11535, "mnu_PreView"},
        {"keyCut", 11536, "mnu_Cut"},
        {"keyCopy", 11537, "mnu_Copy"},
        {"keyPaste", 11538, "mnu_Paste"},
        {"keyUndo", 11539, "mnu_Undo"},
        {"keyRedo", 14623, "mnu_Redo"},
        {"keyDBNew", 11540, "mnu_DBNew"},
        {"keyDBOpen", 11541, "mnu_DBOpen"},
        {"keyManage", 11542, "mnu_DBInput"},
        {"keyLink", 11543, "mnu_DBComb"},
        {"keyPointer", 11501, nullptr},
        {"keyText", 11502, nullptr},
        {"keyPicture", 11503, nullptr},
        {"keyBarCode", 11504, nullptr},
        {"keySerial", 11505, "mnu_Obj9"},
        {"keyRect", 11506, nullptr},
        {"keyRound", 11507, nullptr},
        {"keyOval", 11508, nullptr},
        {"keyLine", 11509, nullptr},
        {"keyPostCode", 11510, nullptr},
        {"keySelAll", 11511, "mnu_SelAll"},
        {"keySelNext", 11512, "mnu_SelNext"},
        {"keySelPrev", 11513, "mnu_SelPrev"},
        {"keyZOrderF", 11514, "mnu_ZOrder0"},
        {"keyZOrderB", 11515, "mnu_ZOrder1"},
        {"keyAlignLeft", 14631, "mnu_Arrange0"},
        {"keyAlignRight", 14632, "mnu_Arrange1"},
        {"keyAlignTop", 14633, "mnu_Arrange2"},
        {"keyAlignBottom", 14634, "mnu_Arrange3"},
        {"keyAlignCentreX", 14635, "mnu_Arrange4"},
        {"keyAlignCentreY", 14636, "mnu_Arrange5"},
        {"keySpreadX", 14637, "mnu_Arrange6"},
        {"keySpreadY", 14638, "mnu_Arrange7"},
        {"keySameWidth", 14639, "mnu_Arrange8"},
        {"keySameHeight", 14640, "mnu_Arrange9"},
        {"keyLabelCentreX", 14641, "mnu_Arrange10"},
        {"keyLabelCentreY", 14642, "mnu_Arrange11"},
    };
    return table;
}

void collectMenuItems(const QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            collectMenuItems(a->menu(), out);
        else if (!a->isSeparator() && a->isVisible() && !a->text().isEmpty())
            out.push_back(a);
    }
}

}  // namespace

TEST(frmDesignWindow, EveryMenuItemIsWiredWithItsCaptionAndShortcut) {
    Window t;
    std::vector<QAction*> items;
    for (QAction* top : t.w.menuBar()->actions()) collectMenuItems(top->menu(), items);
    const auto& table = menuTable();
    ASSERT_EQ(items.size(), table.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(items[i]->objectName(), QLatin1String(table[i].name));
        EXPECT_EQ(items[i]->text(), table[i].text ? QString::fromUtf8(table[i].text)
                                                  : StoredMessage(table[i].message));
        EXPECT_EQ(items[i]->shortcut(), table[i].key);
        EXPECT_TRUE(wired(items[i]));
    }
    // The menus' own captions and the hidden entries of the external sources and the manual.
    QStringList titles;
    for (QAction* top : t.w.menuBar()->actions()) titles << top->text();
    EXPECT_EQ(titles,
              (QStringList{wlGetText(1001), wlGetText(1011), wlGetText(1022), wlGetText(1031),
                           wlGetText(1042), wlGetText(1048), wlGetText(1062)}));
    for (QAction* hidden : t.w.mnuExternalSource) EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(t.w.mnu_HelpManual->isVisible());
    EXPECT_TRUE(t.w.mnu_GuideLine->isChecked());
    EXPECT_FALSE(t.w.mnu_Data->isChecked());
}

TEST(frmDesignWindow, EveryToolbarButtonIsWiredWithItsTipAndPicture) {
    Window t;
    const auto& table = buttonTable();
    size_t buttons = 0;
    for (QToolBar* bar : {t.w.tbGeneric, t.w.tbObject, t.w.tbArrange})
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && a->objectName().startsWith(QLatin1String("key"))) ++buttons;
    EXPECT_EQ(buttons, table.size());
    for (const ButtonEntry& b : table) {
        SCOPED_TRACE(b.key);
        QAction* a = t.button(b.key);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toolTip(), StoredMessage(b.tip));
        EXPECT_FALSE(a->icon().isNull());
        // Crisp at double density: the picture is drawn at the requested size, not scaled up.
        EXPECT_EQ(a->icon().pixmap(QSize(24, 24), 2.0).size(), QSize(48, 48));
        EXPECT_TRUE(wired(a));
        if (b.twin) {
            QAction* twin = t.w.findChild<QAction*>(QLatin1String(b.twin));
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(a->isEnabled(), twin->isEnabled());
        }
    }
    EXPECT_EQ(t.w.tbObject->orientation(), Qt::Vertical);
    EXPECT_EQ(t.w.toolBarArea(t.w.tbObject), Qt::LeftToolBarArea);
    EXPECT_EQ(t.w.cboReduce->toolTip(), StoredMessage(11544));
    EXPECT_EQ(t.w.cboReduce->currentText(), QStringLiteral("100%"));

    // A tool button chooses the tool, shows its own cursor and clears the status message; the
    // pointer goes back to the plain arrow.
    t.w.SetHelperText(QStringLiteral("안내"));
    const std::vector<std::pair<const char*, int>> tools = {
        {"keyText", 1},  {"keyPicture", 2}, {"keyBarCode", 3}, {"keyRect", 4},
        {"keyRound", 5}, {"keyOval", 6},    {"keyLine", 7},    {"keyPostCode", 8}};
    for (const auto& [key, tool] : tools) {
        SCOPED_TRACE(key);
        t.button(key)->trigger();
        EXPECT_EQ(t.w.Editor().CurrentTool, tool);
        EXPECT_EQ(t.w.picWork->cursor().shape(), Qt::BitmapCursor);
        EXPECT_TRUE(t.button(key)->isChecked());
        if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
            t.w.picWork->cursor().pixmap().save(qEnvironmentVariable("TAVLO_SHOTS") +
                                                QStringLiteral("/cursor-%1.png").arg(tool));
    }
    EXPECT_TRUE(t.w.keyHelperSay->text().isEmpty());
    t.button("keyPointer")->trigger();
    EXPECT_EQ(t.w.Editor().CurrentTool, 0);
    EXPECT_EQ(t.w.picWork->cursor().shape(), Qt::ArrowCursor);
}

TEST(frmDesignWindow, EnabledStatesFollowTheListAndTheSelection) {
    Window t;
    t.w.show();
    QAction* listBound[] = {t.w.mnu_DBClose,          t.w.mnu_DBInput,       t.w.mnu_DBComb,
                            t.w.mnu_SelDatalistField, t.button("keyManage"), t.button("keyLink")};
    for (QAction* a : listBound) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    const QString list = t.data(QStringLiteral("주소록.adb"));
    ASSERT_TRUE(QFile::copy(t.folder.file(QStringLiteral("Template/주소록.adb")), list));
    ASSERT_TRUE(t.w.ListCmds().OpenDataSource(list, 0, false));
    for (QAction* a : listBound) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(t.w.keyDBName->text().isEmpty());
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS")) {
        t.w.resize(1100, 720);
        QTest::qWait(50);
        t.w.grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/design-window.png"));
    }
    t.w.ListCmds().CloseList();
    for (QAction* a : listBound) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    // Nothing selected, then a text frame, then a rectangle.
    struct State {
        bool del, cut, textCommands, info;
    };
    auto state = [&t] {
        return State{
            t.w.mnu_Delete->isEnabled(), t.button("keyCut")->isEnabled(),
            t.w.mnu_Align->isEnabled() && t.w.mnu_Rotate->isEnabled() && t.w.mnu_Font->isEnabled(),
            t.w.mnu_Info->isEnabled()};
    };
    State s = state();
    EXPECT_FALSE(s.del || s.cut || s.textCommands || s.info);
    t.addFrame(kFrameText);
    s = state();
    EXPECT_TRUE(s.del && s.cut && s.textCommands && s.info);
    t.addFrame(kFrameRect);
    s = state();
    EXPECT_TRUE(s.del && s.cut && s.info);
    EXPECT_FALSE(s.textCommands);
    EXPECT_FALSE(t.w.mnu_Align->isEnabled());
}

// Ctrl+A selects all, as on every desktop: the frames while the work area has the focus, the
// text in a text frame's box and in the font-size box. Save As is Ctrl+Shift+S.
TEST(frmDesignWindow, CtrlASelectsAllWhereverTheFocusIs) {
    Window t;
    t.w.show();
    t.activate();
    t.addFrame(kFrameRect);
    t.addFrame(kFrameText);
    t.w.picWork->setFocus();
    QTest::keyClick(t.w.picWork, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(t.ui.dialogs.empty());
    EXPECT_TRUE(t.w.Editor().MultiSelect);

    // The text frame's box: its text is selected, no dialog, no file.
    t.w.picWork->StartTextEdit();
    ASSERT_TRUE(t.w.picWork->IsTextBoxOpen());
    QTest::keyClicks(t.w.picWork->rtfInput, QStringLiteral("abc"));
    QTest::keyClick(t.w.picWork->rtfInput, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(t.ui.dialogs.empty());
    EXPECT_EQ(t.w.picWork->rtfInput->textCursor().selectedText(),
              t.w.picWork->rtfInput->toPlainText());
    EXPECT_TRUE(t.w.picWork->rtfInput->toPlainText().contains(QStringLiteral("abc")));
    t.w.FinishTextEditing();

    // The font-size box: Ctrl+A then "14" replaces the size, saving nothing.
    QLineEdit* size = t.w.tbFont->cboFontSize->lineEdit();
    size->setFocus();
    size->setText(QStringLiteral("10"));
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(size->selectedText(), QStringLiteral("10"));
    QTest::keyClicks(size, QStringLiteral("14"));
    EXPECT_EQ(size->text(), QStringLiteral("14"));
    EXPECT_TRUE(t.ui.dialogs.empty());
    EXPECT_TRUE(QDir(t.data(QString())).entryList({QStringLiteral("*.ald")}).isEmpty());

    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        for (const char* name : {"mnuFile", "mnuEdit"}) {
            auto* menu = t.w.findChild<QMenu*>(QLatin1String(name));
            menu->popup(t.w.mapToGlobal(QPoint(10, 10)));
            QTest::qWait(100);
            menu->grab().save(dir + QStringLiteral("/%1.png").arg(QLatin1String(name)));
            menu->hide();
        }

    // Ctrl+Shift+S: save as.
    const QString saved = t.data(QStringLiteral("첫째.ald"));
    t.ui.files = {saved};
    t.w.picWork->setFocus();
    QTest::keyClick(t.w.picWork, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_TRUE(QFile::exists(saved));
}

TEST(frmDesignWindow, NewDesignStartsWithOneTextFrameUnlessTheSheetHasShapes) {
    const struct {
        qint16 kind;
        bool frame;
    } cases[] = {{kSheetCut, true},
                 {kSheetContinuous, true},
                 {kSheetShapeOverlay, false},
                 {kSheetWholePage, false},
                 {kSheetWholePage8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Window t;
        t.w.show();
        t.activate();
        t.w.SheetDialog = [&c](bool, LabelDocument& doc) {
            doc.SheetSettings.형식 = c.kind;
            doc.SheetSettings.Width = 100;
            doc.SheetSettings.Height = 50;
            return true;
        };
        t.w.mnu_New->trigger();
        if (!c.frame) {
            EXPECT_TRUE(t.doc.Frames.empty());
            EXPECT_FALSE(t.w.picWork->IsTextBoxOpen());
            continue;
        }
        ASSERT_EQ(t.doc.Frames.size(), 1u);
        const FrameRecord& f = t.doc.Frames[0];
        const QSizeF area = t.w.Editor().WorkArea();
        EXPECT_EQ(f.Type, kFrameText);
        EXPECT_TRUE(TextWraps(f));
        EXPECT_NEAR(f.Left, area.width() * 0.08, 1);
        EXPECT_NEAR(f.Top, area.height() * 0.08, 1);
        EXPECT_NEAR(f.Width, area.width() * 0.84, 1);
        EXPECT_NEAR(f.Height, area.height() * 0.84, 1);
        EXPECT_EQ(t.w.Editor().wlCurObj, 0);
        EXPECT_TRUE(t.w.picWork->IsTextBoxOpen());
        // Typing goes straight into it.
        QTest::keyClicks(t.w.picWork->rtfInput, QStringLiteral("xy"));
        t.w.FinishTextEditing();
        EXPECT_TRUE(t.doc.Frames[0].Cont.contains(QStringLiteral("xy")));
    }
    // A cancelled sheet choice keeps the design.
    Window t;
    t.addFrame(kFrameRect);
    t.w.SheetDialog = [](bool, LabelDocument&) { return false; };
    t.w.mnu_New->trigger();
    EXPECT_EQ(t.doc.Frames.size(), 1u);
}

namespace {

// A window of the program that notes its closing and may refuse it.
class OtherWindow : public QWidget {
public:
    OtherWindow(std::vector<QString>& log, const QString& name) : mLog(log), mName(name) {}
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        mLog.push_back(mName);
        if (refuse) e->ignore();
    }

private:
    std::vector<QString>& mLog;
    QString mName;
};

}  // namespace

TEST(frmDesignWindow, ClosingClosesTheOtherWindowsLastOpenedFirst) {
    Window t;
    t.w.show();
    std::vector<QString> log;
    OtherWindow a(log, QStringLiteral("a")), b(log, QStringLiteral("b"));
    a.show();
    b.show();
    a.hide();
    a.show();  // shown again: now the last opened
    b.refuse = true;
    EXPECT_FALSE(t.w.close());
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(t.w.isVisible());
    EXPECT_TRUE(b.isVisible());

    log.clear();
    b.refuse = false;
    a.show();
    // Unsaved changes: cancelling the save-as dialog keeps every window.
    t.doc.DesignChanged = true;
    t.ui.answers = {Interaction::Answer::Yes};
    EXPECT_FALSE(t.w.close());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.ui.shown.back().text, StoredMessage(12131));
    EXPECT_EQ(t.ui.shown.back().title, StoredMessage(12132));
    t.ui.answers = {Interaction::Answer::No};
    EXPECT_TRUE(t.w.close());
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
}

// "예" on the save question saves the design to its own file, as 저장 does, wherever it lies;
// only an untitled design is given a name, in a dialog starting in the data folder. Save As starts
// beside the design's own file.
TEST(frmDesignWindow, YesOnTheSaveQuestionSavesTheDesignsOwnFile) {
    Window t;
    t.w.show();
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("x")));
    const QString own = home.filePath(QStringLiteral("x/test.ald"));
    ASSERT_FALSE(DesignFile::Write(LabelDocument(), own));
    ASSERT_TRUE(t.w.Storage().OpenDesign(own, false));
    // Every file of the program's folder and of the user's, with its time and size.
    auto files = [&] {
        QStringList out;
        for (const QString& root : {t.folder.path(), home.path()}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo f(it.next());
                if (f.fileName() == QLatin1String("settings.ini")) continue;
                out << f.filePath() + QLatin1Char(' ') + QString::number(f.size());
            }
        }
        out.sort();
        return out;
    };
    const QStringList before = files();
    auto framesInFile = [&] {
        LabelDocument saved;
        return DesignFile::Read(own, false, saved) ? -1 : int(saved.Frames.size());
    };

    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"Ctrl+O", [&] { QTest::keyClick(&t.w, Qt::Key_O, Qt::ControlModifier); }},
        {"open command", [&] { t.w.mnu_Open->trigger(); }},
        {"closing", [&] { EXPECT_TRUE(t.w.close()); }},
    };
    int frames = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        t.activate();
        t.addFrame(kFrameRect);
        ++frames;
        ASSERT_TRUE(t.doc.DesignChanged);
        t.ui.dialogs.clear();
        t.ui.answers = {Interaction::Answer::Yes};
        way.act();
        EXPECT_EQ(t.ui.shown.back().text, StoredMessage(12131));
        EXPECT_EQ(framesInFile(), frames);
        EXPECT_EQ(t.doc.FileName, own);
        EXPECT_FALSE(t.doc.DesignChanged);
        // No save dialog: only the open command's own dialog (cancelled).
        for (const auto& d : t.ui.dialogs) EXPECT_FALSE(d.overwritePrompt);
        EXPECT_EQ(files(), before);
        t.w.show();
    }

    // Save As starts beside the design's file.
    t.ui.dialogs.clear();
    t.w.mnu_SaveAs->trigger();
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_EQ(QDir(t.ui.dialogs[0].initialFolder), QDir(home.filePath(QStringLiteral("x"))));

    // An untitled design: "예" asks for a name, starting in the data folder.
    t.w.Storage().MakeUntitled();
    t.addFrame(kFrameRect);
    t.ui.dialogs.clear();
    t.ui.answers = {Interaction::Answer::Yes};
    const QString named = t.data(QStringLiteral("새 디자인.ald"));
    t.ui.files = {named};
    t.w.mnu_Open->trigger();
    ASSERT_EQ(t.ui.dialogs.size(), 2u);  // the name, then the design to open
    EXPECT_TRUE(t.ui.dialogs[0].overwritePrompt);
    EXPECT_EQ(QDir(t.ui.dialogs[0].initialFolder), QDir(t.data(QString())));
    EXPECT_TRUE(QFile::exists(named));
}

TEST(frmDesignWindow, HelpPagesAndStatusPanels) {
    Window t;
    t.w.show();
    t.activate();
    QTest::keyClick(&t.w, Qt::Key_F1);
    ASSERT_NE(t.w.HelpWindow(), nullptr);
    EXPECT_TRUE(t.w.HelpWindow()->isVisible());
    auto* browser = t.w.HelpWindow()->findChild<QTextBrowser*>(QStringLiteral("txtHelp"));
    ASSERT_NE(browser, nullptr);
    // Every page of the contents opens and says something in Korean.
    for (const char* page :
         {"index.html", "label.html", "list.html", "print.html", "calibrate.html", "postal.html"}) {
        SCOPED_TRACE(page);
        t.w.ShowHelp(QLatin1String(page));
        EXPECT_TRUE(browser->source().toString().endsWith(QLatin1String(page)));
        const QString text = browser->toPlainText();
        EXPECT_GT(text.size(), 100);
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
        }));
    }
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS")) {
        t.w.ShowHelp(QStringLiteral("index.html"));
        t.w.HelpWindow()->grab().save(qEnvironmentVariable("TAVLO_SHOTS") +
                                      QStringLiteral("/help.png"));
    }

    // Panel widths: a quarter and 30 % of the bar, at most 2500 and 3000 twips.
    const struct {
        int bar;
        double tpp;
        int list, sheet;
    } widths[] = {{400, 15, 100, 120}, {1000, 15, 167, 200}, {1000, 7.5, 250, 300}};
    for (const auto& c : widths) {
        const auto w = frmDesign::StatusPanelWidths(c.bar, c.tpp);
        EXPECT_EQ(w[0], c.list);
        EXPECT_EQ(w[1], c.sheet);
    }
    t.w.resize(500, 500);
    QTest::qWait(20);
    const auto expected = frmDesign::StatusPanelWidths(t.w.statusBar()->width(), 15);
    EXPECT_EQ(t.w.keyDBName->width(), expected[0]);
    EXPECT_EQ(t.w.keyLabelStyle->width(), expected[1]);
    // No banner address, no banner strip.
    EXPECT_TRUE(t.w.BannerAddress().isEmpty());
    EXPECT_FALSE(t.w.picBanner->isVisible());
}

TEST(frmDesignWindow, LinkExecuteAcceptsOnlyKnownCodes) {
    Window t;
    const QString data = t.data(QStringLiteral("memo.db"));
    QFile(data).open(QIODevice::WriteOnly);
    const QString design = t.data(QStringLiteral("명함.ald"));
    QFile(design).open(QIODevice::WriteOnly);
    const QString missing = t.data(QStringLiteral("새파일.ald"));
    const QString tab = QStringLiteral("\t");
    const struct {
        QString request;
        int kind;  // 0: refused
        QString table, design;
    } cases[] = {
        {QStringLiteral("PM") + data, 21, {}, {}},
        {QStringLiteral("P1") + data + QStringLiteral("\r\n"), 22, {}, {}},
        {QStringLiteral("P2") + data + tab + QStringLiteral("메모"),
         25,
         QStringLiteral("메모"),
         {}},
        {QStringLiteral("CI ") + data + tab + tab + design, 23, {}, design},
        {QStringLiteral("CI"), 0, {}, {}},
        {QStringLiteral("XX") + data, 0, {}, {}},
        {QStringLiteral("pm") + data, 0, {}, {}},
        {QStringLiteral("P"), 0, {}, {}},
        {QStringLiteral("PM") + missing, 0, {}, {}},
        {QStringLiteral("PMData/memo.db"), 0, {}, {}},                        // relative
        {QStringLiteral("PM") + data + tab + tab + missing, 0, {}, {}},       // no such design
        {QStringLiteral("PM") + data + tab + tab + data, 0, {}, {}},          // not a design
        {QStringLiteral("PM") + data + tab + tab + design + tab, 0, {}, {}},  // a fourth part
    };
    for (const auto& c : cases) {
        const auto r = ParseLinkRequest(c.request);
        ASSERT_EQ(r.has_value(), c.kind != 0) << c.request.toStdString();
        if (!r) continue;
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->source, data);
        EXPECT_EQ(r->table, c.table);
        EXPECT_EQ(r->design, c.design);
    }
    // A refused request changes nothing; an empty file is no database.
    EXPECT_FALSE(t.w.LinkExecute(QStringLiteral("XX") + data));
    EXPECT_TRUE(t.ui.shown.empty());
    EXPECT_FALSE(t.w.LinkExecute(QStringLiteral("PM") + data));
    EXPECT_FALSE(t.doc.DataUsed);
    EXPECT_FALSE(QFile::exists(missing));

    // Over the user's local socket.
    ASSERT_TRUE(t.w.StartLinkServer());
    ASSERT_FALSE(t.w.LinkServerName().isEmpty());
    EXPECT_EQ(QFileInfo(t.w.LinkServerName()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // A line longer than a request may be is refused before anything is opened.
    t.ui.shown.clear();
    for (const QString& request :
         {QStringLiteral("../../x"), QString(QStringLiteral("PM") + missing),
          QString(QStringLiteral("PM") + data + QString(5000, u' '))}) {
        QLocalSocket socket;
        socket.connectToServer(t.w.LinkServerName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(request.toUtf8() + "\n");
        socket.flush();
        QByteArray reply;
        for (int i = 0; i < 100 && !reply.endsWith('\n'); ++i) {
            QTest::qWait(10);
            reply += socket.readAll();
        }
        EXPECT_EQ(reply, "NO\n");
    }
    EXPECT_TRUE(t.ui.shown.empty());
}

namespace {

// A database of another program: each table with its columns and one record whose values are
// the column names followed by "값".
void makeDatabase(const QString& path, const std::vector<std::pair<QString, QStringList>>& tables) {
    auto database = db::Database::Create(path);
    ASSERT_TRUE(database);
    for (const auto& [table, columns] : tables) {
        QStringList defs, values;
        for (const QString& c : columns) {
            defs << QLatin1Char('[') + c + QStringLiteral("] TEXT");
            values << QLatin1Char('\'') + c + QStringLiteral("값'");
        }
        ASSERT_TRUE(database
                        ->Execute(QStringLiteral("CREATE TABLE [") + table + QStringLiteral("] (") +
                                  defs.join(QStringLiteral(", ")) + QLatin1Char(')'))
                        .ok());
        ASSERT_TRUE(database
                        ->Execute(QStringLiteral("INSERT INTO [") + table +
                                  QStringLiteral("] VALUES (") + values.join(QStringLiteral(", ")) +
                                  QLatin1Char(')'))
                        .ok());
    }
    database->Close();
}

// One request over the window's socket, as another program sends it; the reply line.
QByteArray sendLinkRequest(const QString& server, const QString& request) {
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(2000)) return "no connection";
    socket.write(request.toUtf8() + "\n");
    socket.flush();
    QByteArray reply;
    // The reply read so far is what the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            reply += socket.readAll();
            return reply.endsWith('\n');
        },
        5000);
    return reply;
}

const QString kTextStyle = QStringLiteral("0{&Liberation Sans,14,b,0}");

}  // namespace

TEST(frmDesignWindow, LinkRequestsBindTheOtherProgramsDatabases) {
    Window t;
    t.w.show();
    ASSERT_TRUE(t.w.StartLinkServer());
    const QString server = t.w.LinkServerName();
    auto file = [&](const char* name) { return t.data(QString::fromUtf8(name)); };
    const QStringList person = {QStringLiteral("humPhone"), QStringLiteral("humZip"),
                                QStringLiteral("humAdd"), QStringLiteral("humMemo")};
    const QStringList ks = {QStringLiteral("ksName"), QStringLiteral("kkname"),
                            QStringLiteral("ktelnum"), QStringLiteral("kzip"),
                            QStringLiteral("KADD")};
    QStringList e = {QStringLiteral("ename")};
    for (int i = 1; i <= 5; ++i) e << QStringLiteral("elev%1").arg(i);
    e << QStringLiteral("ezip") << QStringLiteral("eadd") << QStringLiteral("etel")
      << QStringLiteral("efax") << QStringLiteral("eurl");
    makeDatabase(file("전화.db"), {{QStringLiteral("사람"), person}});
    makeDatabase(file("특수.db"),
                 {{QStringLiteral("부서"), person}, {QStringLiteral("kmemo"), ks}});
    makeDatabase(file("영문.db"), {{QStringLiteral("목록"), person}, {QStringLiteral("emem"), e}});
    makeDatabase(file("회사.db"), {{QStringLiteral("회사"), {QStringLiteral("comName")}}});
    makeDatabase(file("빈.db"), {});
    QFile damaged(file("깨짐.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("이것은 데이터베이스가 아닙니다\n");
    damaged.close();

    const QString tokens =
        kTextStyle + QStringLiteral("{#comName} 귀하\r\n{#COMADD} {#comzip} {#humPhone}");
    auto textFrame = [](const QString& cont) {
        FrameRecord f;
        f.Type = kFrameText;
        f.Left = 300;
        f.Top = 300;
        f.Width = 4000;
        f.Height = 1200;
        f.Cont = cont;
        return f;
    };
    t.doc.Frames = {textFrame(tokens)};
    t.w.SetDesign();
    t.doc.DesignChanged = false;

    const QString tab = QStringLiteral("\t");
    const QString twoLines = QStringLiteral("\r\n\r\n");
    auto missing = [](const QString& names) -> QString {
        return wlGetText(7012, names) + QStringLiteral("\r\n") + wlGetText(7013);
    };
    auto failure = [](int number) {
        return ListCommands::ConnectFailure(db::DbError::make(number)).text;
    };
    const struct {
        QString request;
        bool chooser;    // the table chooser is shown
        QString choice;  // and answered with this
        QByteArray reply;
        int kind;  // bound afterwards
        QString path, table, content;
        QString message;  // the last message shown, if any
    } cases[] = {
        // One table: taken without asking; the person fields leave the texts alone.
        {QStringLiteral("PM") + file("전화.db"),
         false,
         {},
         "OK\n",
         21,
         file("전화.db"),
         QStringLiteral("사람"),
         tokens,
         {}},
        // The named table, a memo kind with company data under its own names.
        {QStringLiteral("P1") + file("특수.db") + tab + QStringLiteral("kmemo"),
         false,
         {},
         "OK\n",
         22,
         file("특수.db"),
         QStringLiteral("kmemo"),
         kTextStyle + QStringLiteral("{#ksName} 귀하\r\n{#KADD} {#kzip} {#humPhone}"),
         missing(QStringLiteral("\"humPhone\""))},
        // Two tables, none named: the chooser.
        {QStringLiteral("P2") + file("영문.db"), true, QStringLiteral("emem"), "OK\n", 25,
         file("영문.db"), QStringLiteral("emem"),
         kTextStyle + QStringLiteral("{#ename} 귀하\r\n{#eadd} {#ezip} {#humPhone}"),
         missing(QStringLiteral("\"humPhone\""))},
        // Failures keep the list bound before: nothing chosen, no table, no database, no such
        // table.
        {QStringLiteral("P2") + file("영문.db"),
         true,
         {},
         "NO\n",
         25,
         file("영문.db"),
         QStringLiteral("emem"),
         {},
         wlGetText(7022)},
        {QStringLiteral("CI") + file("빈.db"),
         false,
         {},
         "NO\n",
         25,
         file("영문.db"),
         QStringLiteral("emem"),
         {},
         wlGetText(7020) + twoLines + wlGetText(7021)},
        {QStringLiteral("CI") + file("깨짐.db"),
         false,
         {},
         "NO\n",
         25,
         file("영문.db"),
         QStringLiteral("emem"),
         {},
         failure(db::kUnrecognisedFormat)},
        {QStringLiteral("CI") + file("회사.db") + tab + QStringLiteral("없는표"),
         false,
         {},
         "NO\n",
         25,
         file("영문.db"),
         QStringLiteral("emem"),
         {},
         failure(db::kTableNotFound)},
        // A company list lacking fields the design uses.
        {QStringLiteral("CI") + file("회사.db"),
         false,
         {},
         "OK\n",
         23,
         file("회사.db"),
         QStringLiteral("회사"),
         {},
         missing(QStringLiteral("\"COMADD\", \"comzip\", \"humPhone\""))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        t.ui.shown.clear();
        t.ui.choosers.clear();
        if (!c.choice.isEmpty()) t.ui.choices.push_back(c.choice);
        t.doc.Frames[0].Cont = tokens;
        const QString before = tokens;
        t.doc.DesignChanged = false;
        EXPECT_EQ(sendLinkRequest(server, c.request), c.reply);
        EXPECT_TRUE(t.doc.DataUsed);
        EXPECT_EQ(t.doc.DBType, c.kind);
        EXPECT_EQ(t.doc.DataDBPath, c.path);
        EXPECT_EQ(t.doc.DataTblName, c.table);
        EXPECT_EQ(t.w.keyDBName->text(), QFileInfo(c.path).fileName());
        EXPECT_TRUE(t.w.mnu_DBClose->isEnabled());
        const bool bound = c.reply == "OK\n";
        EXPECT_EQ(t.doc.DesignChanged, bound);
        // The texts change only for the memo kinds, with an undo step.
        const QString content = c.content.isEmpty() ? before : c.content;
        EXPECT_EQ(t.doc.Frames[0].Cont, content);
        if (content != before) {
            EXPECT_TRUE(t.w.Editor().CanUndo());
            t.w.mnu_Undo->trigger();
            EXPECT_EQ(t.doc.Frames[0].Cont, before);
            t.w.mnu_Redo->trigger();
            EXPECT_EQ(t.doc.Frames[0].Cont, content);
        }
        EXPECT_EQ(t.ui.choosers.size(), c.chooser ? 1u : 0u);
        if (!t.ui.choosers.empty()) {
            EXPECT_EQ(t.ui.choosers[0].title, wlGetText(7043));
            EXPECT_EQ(t.ui.choosers[0].items,
                      (QStringList{QStringLiteral("목록"), QStringLiteral("emem")}));
        }
        EXPECT_EQ(t.ui.lastText().toStdString(), c.message.toStdString());
        // The current record's values reach the design.
        EXPECT_EQ(t.w.List().FieldValue(QStringLiteral("ename")).value_or(QVariant()).toString(),
                  c.kind == 25 ? QStringLiteral("ename값") : QString());
    }
}

TEST(frmDesignWindow, LinkRequestNamingADesignOpensItFirst) {
    Window t;
    ASSERT_TRUE(t.w.StartLinkServer());
    const QString server = t.w.LinkServerName();
    const QString source = t.data(QStringLiteral("memo.db"));
    QStringList ks = {QStringLiteral("ksName"), QStringLiteral("kkname"), QStringLiteral("ktelnum"),
                      QStringLiteral("kzip"), QStringLiteral("kadd")};
    makeDatabase(source, {{QStringLiteral("kmemo"), ks}});

    // The other program's design: one text with the company name, saved with no list.
    LabelDocument other;
    other.SheetSettings = t.doc.SheetSettings;
    FrameRecord text;
    text.Type = kFrameText;
    text.Left = 300;
    text.Top = 300;
    text.Width = 4000;
    text.Height = 900;
    text.Cont = kTextStyle + QStringLiteral("{#comName}");
    other.Frames = {text};
    const QString design = t.data(QStringLiteral("명함.ald"));
    ASSERT_FALSE(DesignFile::Write(other, design));
    const QString request = QStringLiteral("P1") + source + QStringLiteral("\t\t") + design;

    // Unsaved changes: the prompt comes first; Cancel answers NO and changes nothing. While a
    // dialog of the program is open, nothing is asked.
    t.addFrame(kFrameRect);
    ASSERT_TRUE(t.doc.DesignChanged);
    const QString untitled = t.doc.FileName;
    {
        QDialog dialog(&t.w);
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_EQ(sendLinkRequest(server, request), "NO\n");
        EXPECT_TRUE(t.ui.shown.empty());
    }
    t.ui.answers = {Interaction::Answer::Cancel};
    EXPECT_EQ(sendLinkRequest(server, request), "NO\n");
    EXPECT_EQ(t.ui.lastText(), wlGetText(2131));
    EXPECT_EQ(t.doc.FileName, untitled);
    ASSERT_EQ(t.doc.Frames.size(), 1u);
    EXPECT_EQ(t.doc.Frames[0].Type, kFrameRect);
    EXPECT_FALSE(t.doc.DataUsed);
    EXPECT_TRUE(t.doc.DesignChanged);

    // No: the design opens, then the list is bound to it and its text takes the memo's field.
    t.ui.answers = {Interaction::Answer::No};
    EXPECT_EQ(sendLinkRequest(server, request), "OK\n");
    EXPECT_EQ(t.doc.FileName, design);
    ASSERT_EQ(t.doc.Frames.size(), 1u);
    EXPECT_EQ(t.doc.Frames[0].Cont, kTextStyle + QStringLiteral("{#ksName}"));
    EXPECT_TRUE(t.doc.DesignChanged);
    EXPECT_EQ(t.doc.ListSourceKind(), kListPhoneMemo22);
    EXPECT_EQ(t.w.windowTitle().left(QStringLiteral("명함.ald").size()),
              QStringLiteral("명함.ald"));

    // The data view paints the record's value as if it were typed.
    const QImage names = t.w.picWork->Image().copy();
    t.w.mnu_Data->trigger();
    ASSERT_TRUE(t.w.DataView());
    const QImage values = t.w.picWork->Image().copy();
    EXPECT_NE(values, names);
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        t.w.grab().save(dir + QStringLiteral("/link-memo-design.png"));
    t.doc.Frames[0].Cont = kTextStyle + QStringLiteral("ksName값");
    t.w.mnu_Data->trigger();
    EXPECT_EQ(t.w.picWork->Image().copy(), values);
    t.doc.Frames[0].Cont = kTextStyle + QStringLiteral("{#ksName}");

    // Saved, the design re-opens the same source.
    ASSERT_TRUE(t.w.Storage().SaveDesign(design));
    t.w.ListCmds().CloseList();
    ASSERT_TRUE(t.w.Storage().OpenDesign(design, false));
    EXPECT_TRUE(t.doc.DataUsed);
    EXPECT_EQ(t.doc.ListSourceKind(), kListPhoneMemo22);
    EXPECT_EQ(t.doc.DataDBPath, source);
    EXPECT_EQ(t.doc.DataTblName, QStringLiteral("kmemo"));
    EXPECT_EQ(t.w.List().FieldValue(QStringLiteral("kzip")).value_or(QVariant()).toString(),
              QStringLiteral("kzip값"));
}

// The other program hangs up while its request waits on a message box (a real one, closed from a
// timer): the answer goes nowhere and the window serves the next request. A line over the limit of
// a request is read to its end and refused; what follows a line is ignored.
TEST(frmDesignWindow, LinkClientsThatHangUpOrSendTooMuchGetNoCrash) {
    ProgramContext c;
    RuntimeFolder runtime{c.folder.path()};
    QtInteraction boxes;
    LabelDocument doc;
    c.env.NoLoadMode = true;
    frmDesign w{doc, c.env, c.settings, c.recent, boxes};
    boxes.SetParent(&w);
    w.StartUp(nullptr, false);
    w.show();
    ASSERT_TRUE(w.StartLinkServer());
    const QString server = w.LinkServerName();
    makeDatabase(c.data(QStringLiteral("회사.db")),
                 {{QStringLiteral("회사"), {QStringLiteral("comName")}}});
    makeDatabase(c.data(QStringLiteral("전화.db")),
                 {{QStringLiteral("사람"), {QStringLiteral("humPhone")}}});

    const EmissionWatch watch;
    int emittingDuringQuestions = 0;
    // Every message box is closed a moment after it shows; the client is made to hang up first.
    QPointer<QLocalSocket> hangUp;
    QStringList seen;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // The request is not carried out inside a signal of its socket: the socket is deleted
        // when the client hangs up, under the signal's feet.
        emittingDuringQuestions += int(emittingDevices.size());
        if (hangUp) {
            hangUp->abort();
            hangUp = nullptr;
            return;  // closed on the next tick, after the window has seen the hang-up
        }
        seen << box->text();
        if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
            box->grab().save(dir + QStringLiteral("/link-question.png"));
        box->reject();
    });
    closer.start();

    const QString request = QStringLiteral("CI") + c.data(QStringLiteral("회사.db"));
    ASSERT_EQ(sendLinkRequest(server, request), "OK\n");
    for (int round = 0; round < 2; ++round) {
        QLocalSocket client;
        client.connectToServer(server);
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(
            QStringLiteral("PM%1\t없는표\n").arg(c.data(QStringLiteral("전화.db"))).toUtf8());
        client.flush();
        hangUp = &client;
        seen.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 5000));
        EXPECT_EQ(
            seen[0].toStdString(),
            ListCommands::ConnectFailure(db::DbError::make(db::kTableNotFound)).text.toStdString());
        QTest::qWait(50);
        EXPECT_EQ(doc.DataDBPath, c.data(QStringLiteral("회사.db")));  // left as it was
    }
    EXPECT_EQ(emittingDuringQuestions, 0);

    // Too long, and followed by more: read to the line's end (no broken pipe), refused.
    const QByteArray valid = request.toUtf8() + "\n";
    const QByteArray sends[] = {QByteArray(5000, 'x') + "\n", QByteArray(300000, 'x') + "\n",
                                QByteArray("PM") + QByteArray(600000, '/') + "\n" + valid};
    for (const QByteArray& sent : sends) {
        QLocalSocket client;
        client.connectToServer(server);
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(sent);
        QByteArray reply;
        // The reply read so far is what the caller checks.
        (void)QTest::qWaitFor(
            [&] {
                reply += client.readAll();
                return reply.endsWith('\n') || client.state() == QLocalSocket::UnconnectedState;
            },
            5000);
        reply += client.readAll();
        EXPECT_EQ(reply, "NO\n") << sent.size();
        EXPECT_EQ(client.bytesToWrite(), 0) << sent.size();
    }
    // A request followed by bytes after its line is carried out.
    EXPECT_EQ(sendLinkRequest(server, request + QStringLiteral("\n") + QString(70000, u'z')),
              "OK\n");
}

TEST(frmDesignWindow, BannerStripShowsTheConfiguredPageWithoutWaitingForIt) {
    // A web server on 127.0.0.1 that answers every request with one small page, after a pause.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int requests = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        ++requests;
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            if (!s->readAll().contains("\r\n\r\n")) return;
            QTimer::singleShot(300, s, [s] {
                const QByteArray page = "<html><body><b>새 라벨 용지 안내</b></body></html>";
                s->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                    "Connection: close\r\nContent-Length: " +
                    QByteArray::number(page.size()) + "\r\n\r\n" + page);
                s->disconnectFromHost();
            });
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    });

    ProgramContext c;
    c.settings.Write(QStringLiteral("Banner"), QStringLiteral("Address"),
                     QStringLiteral("http://127.0.0.1:%1/banner.html").arg(server.serverPort()));
    LabelDocument doc;
    frmDesign w{doc, c.env, c.settings, c.recent, c.ui};
    c.env.NoLoadMode = true;
    w.StartUp(nullptr, false);
    // The window is up before the page has come (the server answers after a pause).
    EXPECT_FALSE(w.picBanner->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.picBanner->isVisible(); }, 5000));
    EXPECT_TRUE(w.picBanner->toPlainText().contains(QStringLiteral("새 라벨 용지 안내")));
    EXPECT_EQ(requests, 1);

    // Addresses that are not web pages are not fetched.
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "없음", ""}) {
        c.settings.Write(QStringLiteral("Banner"), QStringLiteral("Address"),
                         QString::fromUtf8(address));
        EXPECT_TRUE(w.BannerAddress().isEmpty()) << address;
    }
}

// The animation at the general toolbar's right end: the program folder's homead.gif when it is
// an animation, else the built-in one; a click opens the maker's home page.
TEST(frmDesignWindow, ToolbarAnimationPlaysAndOpensTheHomePage) {
    BrowserCatcher browser;
    Window t;
    t.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.w));
    HomeAnimation* a = t.w.aniHome;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("aniHome"));
    EXPECT_EQ(a->parentWidget(), t.w.tbGeneric);
    EXPECT_TRUE(a->isVisible());
    EXPECT_GT(a->x(), t.w.cboReduce->x() + t.w.cboReduce->width());
    EXPECT_FALSE(a->PlaysFile());
    EXPECT_EQ(a->grab().toImage().pixelColor(a->width() / 2, a->height() / 2).alpha(), 255);

    // A two-frame GIF plays; a file that is no animation leaves the built-in one.
    const QString gif = t.folder.file(QStringLiteral("homead.gif"));
    QFile f(gif);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21ff0b4e45545343415045322e300301000000"
        "21f904000a0000002c000000000100010000020244010021f904000a0000002c00000000010001"
        "000002024c01003b"));
    f.close();
    a->Start(gif);
    EXPECT_TRUE(a->PlaysFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("no animation");
    f.close();
    a->Start(gif);
    EXPECT_FALSE(a->PlaysFile());

    QTest::mouseClick(a, Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl::fromUserInput(t.env.MakerSiteAddress));
    QTest::mouseClick(a, Qt::RightButton);
    EXPECT_EQ(browser.opened.size(), 1);
}

TEST(frmDesignWindow, DelDeletesFramesOnlyFromTheWorkArea) {
    Window t;
    t.w.show();
    t.activate();
    t.addFrame(kFrameRect);
    // A control outside the work area with the focus: Del is its own.
    auto* other = new QPushButton(QStringLiteral("x"), t.w.statusBar());
    t.w.statusBar()->addWidget(other);
    other->show();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Delete);
    EXPECT_EQ(t.doc.Frames.size(), 1u);
    t.w.picWork->setFocus();
    QTest::keyClick(t.w.picWork, Qt::Key_Delete);
    EXPECT_TRUE(t.doc.Frames.empty());
    // The menu item itself deletes wherever the focus is.
    t.addFrame(kFrameRect);
    other->setFocus();
    t.w.mnu_Delete->trigger();
    EXPECT_TRUE(t.doc.Frames.empty());
}

// What the font box shows for a frame, installed or not.
QString shownFont(const FontToolbar& bar) {
    return bar.cboFontName->currentIndex() >= 0 ? bar.cboFontName->currentText()
                                                : bar.cboFontName->placeholderText();
}

TEST(frmDesignWindow, FontToolbarKeepsTheWorkAreaStillAndShowsTheFramesOwnFont) {
    Window t;
    FrameRecord f;
    f.Type = kFrameText;
    f.Left = 300;
    f.Top = 300;
    f.Width = 1500;
    f.Height = 600;
    f.Cont = QStringLiteral("2{&바탕체,14,B,0}가나다{&돋움,9,,0}라마");
    t.doc.Frames.push_back(f);
    t.w.SetDesign();
    t.w.show();
    t.activate();
    FontToolbar& bar = *t.w.tbFont;
    const QPoint empty(t.w.picWork->width() - 4, t.w.picWork->height() - 4);
    QTest::mouseClick(t.w.picWork, Qt::LeftButton, {}, empty);
    QApplication::processEvents();
    ASSERT_FALSE(t.w.Editor().HasCurrent());
    const QPoint idle = t.w.picWork->mapToGlobal(QPoint());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(bar.cboFontName->isEnabled());

    QTest::mouseClick(t.w.picWork, Qt::LeftButton, {}, QPoint(21, 40));
    QApplication::processEvents();
    ASSERT_EQ(t.w.Editor().wlCurObj, 0);
    EXPECT_FALSE(t.w.picWork->IsTextBoxOpen());
    EXPECT_EQ(t.w.picWork->mapToGlobal(QPoint()), idle);
    EXPECT_TRUE(bar.cboFontName->isEnabled());
    EXPECT_TRUE(bar.Button(QStringLiteral("keyBold"))->isEnabled());
    // The first run's style as the design names it.
    EXPECT_EQ(shownFont(bar), QStringLiteral("바탕체"));
    EXPECT_EQ(bar.cboFontSize->currentText(), QStringLiteral("14"));
    EXPECT_EQ(bar.Value(QStringLiteral("keyBold")), 1);
    EXPECT_EQ(bar.Value(QStringLiteral("keyCenter")), 1);
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        t.w.grab().save(dir + QStringLiteral("/fonttoolbar-selected.png"));

    QTest::mouseClick(t.w.picWork, Qt::LeftButton, {}, empty);
    QApplication::processEvents();
    EXPECT_FALSE(t.w.Editor().HasCurrent());
    EXPECT_EQ(t.w.picWork->mapToGlobal(QPoint()), idle);
    EXPECT_FALSE(bar.cboFontName->isEnabled());
}

TEST(frmDesignWindow, TemplateChooserPreviewsTheDesignsThemselves) {
    Window t;
    QImage withDesign, gridOnly;
    QTimer::singleShot(0, &t.w, [&] {
        auto* dlg = qobject_cast<frmSelLabel*>(QApplication::activeModalWidget());
        if (!dlg) return;
        withDesign = dlg->picLabel->Render();
        if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
            dlg->grab().save(dir + QStringLiteral("/template-chooser-design.png"));
        dlg->SetLabelRenderer({});
        dlg->ShowTemplateSheet();
        gridOnly = dlg->picLabel->Render();
        dlg->reject();
    });
    t.w.mnuAddressTemp->trigger();
    ASSERT_FALSE(withDesign.isNull());
    // The design's frames painted into the cells add ink to the bare sheet (the bare sheet's
    // blue cell count, which is not drawn over a design, is not ink here).
    auto ink = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                n += qGray(p) < 128 && qBlue(p) < qRed(p) + 60;
            }
        return n;
    };
    EXPECT_GT(ink(withDesign), ink(gridOnly) + 50);
}

#include "frmDesignWindowTest.moc"
