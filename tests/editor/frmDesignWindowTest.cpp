// The design window's frame: every menu item and toolbar button wired with its caption, tip,
// shortcut and enabled state; Ctrl+A; a new design's first text frame; the closing sequence with
// the program's other windows; help; the status bar panels; link-execute requests.

#include "ProgramContext.h"
#include "app/Messages.h"
#include "document/DesignFile.h"
#include "document/DesignStorage.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmDesign.h"
#include "lists/ListCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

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

struct Window : ProgramContext {
    RuntimeFolder runtime{folder.path()};
    LabelDocument doc;
    frmDesign w{doc, env, settings, recent, ui};

    Window() {
        env.NoLoadMode = true;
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
};

const std::vector<MenuEntry>& menuTable() {
    static const std::vector<MenuEntry> table = {
        {"mnu_New", 11002, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"mnu_Open", 11003, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnu_Save", 11004, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnu_SaveAs", 11005, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuAddressTemp", 11060, QKeySequence(Qt::Key_F7)},
        {"mnuBCDWizard", 11061, QKeySequence(Qt::Key_F8)},
        {"mnu_ChangeLabel", 11006, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnu_Print", 11007, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnu_PreView", 11008, {}},
        {"mnu_Exit", 11010, {}},
        {"mnu_Undo", 11012, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"mnu_Cut", 11013, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnu_Copy", 11014, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnu_Paste", 11015, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"mnu_Delete", 11016, QKeySequence(Qt::Key_Delete)},
        {"mnu_SelAll", 11017, {}},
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
        {"mnu_DBNew", 11049, {}},
        {"mnu_DBOpen", 11050, {}},
        {"mnuODBCOpen", 11051, {}},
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
        EXPECT_EQ(items[i]->text(), StoredMessage(table[i].message));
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
    for (QToolBar* bar : {t.w.tbGeneric, t.w.tbObject})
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

TEST(frmDesignWindow, CtrlAIsSaveAsAlsoWhileTyping) {
    Window t;
    t.w.show();
    t.activate();
    t.addFrame(kFrameRect);
    t.addFrame(kFrameText);
    const QString first = t.data(QStringLiteral("첫째.ald"));
    t.ui.files = {first};
    QTest::keyClick(t.w.picWork, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_TRUE(QFile::exists(first));
    // Not "select all": the rectangle stays unselected.
    EXPECT_FALSE(t.w.Editor().MultiSelect);

    // In the open text box Ctrl+A still saves under a new name, with the typed text.
    t.w.picWork->StartTextEdit();
    ASSERT_TRUE(t.w.picWork->IsTextBoxOpen());
    QTest::keyClicks(t.w.picWork->rtfInput, QStringLiteral("abc"));
    const QString second = t.data(QStringLiteral("둘째.ald"));
    t.ui.files = {second};
    QTest::keyClick(t.w.picWork->rtfInput, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(t.ui.dialogs.size(), 2u);
    ASSERT_TRUE(QFile::exists(second));
    LabelDocument saved;
    ASSERT_FALSE(DesignFile::Read(second, false, saved));
    ASSERT_EQ(saved.Frames.size(), 2u);
    EXPECT_TRUE(saved.Frames[1].Cont.contains(QStringLiteral("abc")));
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
    std::vector<std::pair<int, QString>> requests;
    t.w.OnLinkRequest = [&](int kind, const QString& source) {
        requests.emplace_back(kind, source);
    };
    const QString data = t.data(QStringLiteral("memo.db"));
    QFile(data).open(QIODevice::WriteOnly);
    const QString missing = t.data(QStringLiteral("새파일.ald"));
    const struct {
        QString request;
        bool accepted;
    } cases[] = {
        {QStringLiteral("PM") + data, true},
        {QStringLiteral("CI ") + data, true},
        {QStringLiteral("CI"), true},
        {QStringLiteral("XX") + data, false},
        {QStringLiteral("pm") + data, false},
        {QStringLiteral("P"), false},
        {QStringLiteral("PM") + missing, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.w.LinkExecute(c.request), c.accepted) << c.request.toStdString();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], std::make_pair(21, data));
    EXPECT_EQ(requests[1], std::make_pair(23, data));
    EXPECT_FALSE(QFile::exists(missing));

    // Over the user's local socket.
    ASSERT_TRUE(t.w.StartLinkServer());
    ASSERT_FALSE(t.w.LinkServerName().isEmpty());
    EXPECT_EQ(QFileInfo(t.w.LinkServerName()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    for (const auto& [request, answer] :
         {std::pair{QString(QStringLiteral("PM") + data), QByteArray("OK\n")},
          std::pair{QStringLiteral("../../x"), QByteArray("NO\n")}}) {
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
        EXPECT_EQ(reply, answer);
    }
    EXPECT_EQ(requests.size(), 4u);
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
    QElapsedTimer started;
    started.start();
    w.StartUp(nullptr, false);
    // The window is up before the page has come.
    EXPECT_LT(started.elapsed(), 250);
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
