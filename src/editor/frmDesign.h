#pragma once
// The design window, the program's main window: menus, the work area around the label and the
// status bar. It hosts the design operations and is their window.

#include "app/SettingsStore.h"
#include "document/DesignHost.h"
#include "document/SheetPreview.h"
#include "lists/ListHost.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QResizeEvent;
class QTextBrowser;
class QComboBox;
class QMenu;
class QScrollBar;
class QToolBar;
class DesignCanvas;
class FontToolbar;
class PropertyBand;
class DesignEditor;
class FrameDialogs;
struct ListPictureField;
class RulerBar;
class ShadowShape;
class QLabel;
class QScrollArea;
class DesignStorage;
class Interaction;
class ListBinding;
class ListCommands;
class RecentFiles;
class SettingsStore;
class frmDataInput;
class frmFieldInput;
class frmSplash;
class DataSideList;
struct LabelDocument;
struct ProgramEnvironment;

class frmDesign : public QMainWindow, public DesignHost, public ListHost {
    Q_OBJECT
public:
    frmDesign(LabelDocument& doc, ProgramEnvironment& env, SettingsStore& settings,
              RecentFiles& recent, Interaction& ui, QWidget* parent = nullptr);
    ~frmDesign() override;

    // The window's start-up: each step shows its status on the splash window, then the window is
    // shown (maximised unless `maximise` is false) and the splash closed.
    void StartUp(frmSplash* splash, bool maximise = true);

    DesignStorage& Storage() { return *mStorage; }
    ListBinding& List() { return *mList; }
    ListCommands& ListCmds() { return *mListCommands; }
    // Sheet previews draw a sheet's shapes with the frame painter, at the screen's scale.
    static ShapePainter SheetShapePainter();
    void RefreshRecentMenuNow() { RefreshRecentMenu(); }
    // "인쇄" and "미리보기": the print dialog, or the preview with its defaults.
    void RunPrint(bool preview);

    // DesignHost
    void SetCaption(const QString& caption) override;
    void SetDesign() override;
    void ClearDesign() override;
    void RepaintDesign() override;
    void ShowDesignLock(bool locked) override;
    void RefreshRecentMenu() override;
    void ShowSheetName(const QString& name) override;
    bool SelectSheet(bool changeMode, LabelDocument& doc) override;
    // The quick-label commands: kind 3 address templates, 4 barcode templates.
    void QuickLabel(int kind);
    void SetHelperText(const QString& text);
    bool OpenBoundList(LabelDocument& doc) override;
    void CloseList(LabelDocument& doc) override;
    bool BindListFile(LabelDocument& doc, const QString& path, qint16 dbType) override;
    void UpdateListCommands() override;

    // ListHost
    bool CreateDB() override;
    bool CreateServerList(const ServerAddress& address, const QString& table) override;
    std::optional<ServerChoice> AskServerList(bool newList) override;
    TextSource::Format GetSepText() override;
    std::optional<TextSource::Format> AskTextFormat(const QString& path) override;
    void ShowListStatus() override;
    void ClearHelperText() override;
    void CloseSplash() override;
    bool ListManagerLoaded() const override;
    void SetListManagerInputView() override;
    void LoadListManager() override;
    void CloseListManager() override;
    void BringListManagerToFront() override;
    frmDataInput* ListManagerWindow() const { return mListManager.get(); }

    // Menu items, named as the window's controls.
    QAction* mnu_New = nullptr;
    QAction* mnu_Open = nullptr;
    QAction* mnu_Save = nullptr;
    QAction* mnu_SaveAs = nullptr;
    QAction* mnuAddressTemp = nullptr;
    QAction* mnuBCDWizard = nullptr;
    QAction* mnu_ChangeLabel = nullptr;
    QAction* mnu_Print = nullptr;
    QAction* mnu_PreView = nullptr;
    std::array<QAction*, 4> mnuRecentFiles{};
    QAction* mnuRFilesSep = nullptr;
    QAction* mnu_Exit = nullptr;
    QAction* mnu_LockDesign = nullptr;
    QAction* mnu_DBNew = nullptr;
    QAction* mnu_DBOpen = nullptr;
    QAction* mnu_DBClose = nullptr;
    QAction* mnu_DBInput = nullptr;
    QAction* mnu_Help = nullptr;
    QAction* mnu_HelpInfo = nullptr;
    QAction* mnu_HelpLink = nullptr;

    // The work area: its editing rules, the frame dialogs new frames run (tests answer them) and
    // the zoom dialog (percent in, changed in place).
    DesignEditor& Editor() { return *mEditor; }
    void SetFrameDialogs(FrameDialogs* dialogs);
    // The bound list's field `name` on the current record, for a picture frame linked to it.
    std::optional<ListPictureField> PictureField(const QString& name) const;
    std::function<bool(int&)> ReduceDialog;
    // The colour picker below a point (screen): the colour chosen, nothing when closed without a
    // choice. Every colour the window asks for comes through here.
    std::function<std::optional<QColor>(const QColor&, const QPoint&)> ChooseColorBelow;
    // The zoom box's text applied; Enter in the box.
    void ApplyZoom();
    void ZoomBoxEntered();
    // The zoom that fits the label (or, with `selection`, the selected frames) in the visible
    // work area, at most 400 %; shown in the zoom box as its percentage.
    void ZoomToFit(bool selection);
    // New and opened designs are shown at "맞춤" (otherwise at the zoom chosen last).
    bool FitOpenedDesigns = true;
    // Ctrl+wheel: `steps` presets up (positive) or down, keeping the point `at` (work-area
    // pixels) under the mouse.
    void WheelZoom(int steps, const QPointF& at);
    void LayoutWorkArea() { layoutWorkArea(); }
    void ShowFrameMenu();
    void RefreshEditCommands();

    // "개체편집...": the dialog of the current frame's kind (texts open the in-place box).
    void EditObject();
    // The text properties dialog at page 0 alignment, 1 rotation, 2 font, for the text in the box
    // or the selected text frames.
    void ShowTextProperties(int page);
    // "기본 글꼴 지정...": the font new texts start with.
    void ChooseDefaultFont();
    // The default text font as the settings keep it.
    Settings::ViewFont DefaultFontSetting() const;

    QAction* mnu_Undo = nullptr;
    QAction* mnu_Redo = nullptr;
    QAction* mnu_Cut = nullptr;
    QAction* mnu_Copy = nullptr;
    QAction* mnu_Paste = nullptr;
    QAction* mnu_Delete = nullptr;
    QAction* mnu_SelAll = nullptr;
    QAction* mnu_SelNext = nullptr;
    QAction* mnu_SelPrev = nullptr;
    std::array<QAction*, 2> mnu_ZOrder{};
    QAction* mnu_GuideLine = nullptr;
    QAction* mnu_Region = nullptr;
    QAction* mnu_Ruler = nullptr;
    QAction* mnu_Reduce = nullptr;
    QAction* mnu_ZoomFit = nullptr;   // Ctrl+0
    QAction* mnu_Zoom100 = nullptr;   // Ctrl+1
    QAction* mnu_ShowGrid = nullptr;  // "격자 표시": drawn on the work area, never printed
    // "격자 간격": off, 0.5, 1, 2 and 5 mm.
    static constexpr std::array<double, 5> kGridSizesMm{0, 0.5, 1, 2, 5};
    std::array<QAction*, 5> mnu_GridSize{};
    // Format → 맞춤: the items in Arrangement's order, and the toolbar with their buttons.
    QMenu* mnuArrange = nullptr;
    std::array<QAction*, 12> mnu_Arrange{};
    QToolBar* tbArrange = nullptr;
    std::array<QAction*, 11> mnu_Obj{};  // items 1-10
    QMenu* popFrame = nullptr;
    QToolBar* tbGeneric = nullptr;
    QComboBox* cboReduce = nullptr;
    class HomeAnimation* aniHome = nullptr;  // at the general toolbar's right end
    FontToolbar* tbFont = nullptr;
    PropertyBand* tbProperty = nullptr;

    QScrollArea* picBorder = nullptr;
    DesignCanvas* picWork = nullptr;
    RulerBar* picHRuler = nullptr;
    RulerBar* picVRuler = nullptr;
    ShadowShape* shpShadow = nullptr;
    QScrollBar* hscBorder = nullptr;
    QScrollBar* vscBorder = nullptr;
    QLabel* keyHelperSay = nullptr;
    QLabel* keyDBName = nullptr;
    QLabel* keyLabelStyle = nullptr;

    // List data beside the label: "데이터 보기", the record side list, its display field and the
    // field-combine window.
    void ToggleDataView();
    void ToggleDataList();
    void SelectDataListField();
    void FieldCombine();
    void RefreshDataList() override;
    void SwitchOffDataListView() override;
    // An entry of the side list chosen: that record becomes current and the data view shows it.
    void ShowDataRecord(qint64 key);
    bool DataView() const;
    frmFieldInput* FieldInputWindow() const;
    QString lstSelDataField;
    DataSideList* lstSelData = nullptr;

    // --- Window commands: the remaining menu items, the toolbars, the status bar, help, the
    // banner strip and link-execute requests (frmDesignMenus.cpp, frmDesignWindow.cpp). ---
    QAction* mnu_Data = nullptr;
    QAction* mnu_Datalist = nullptr;
    QAction* mnu_SelDatalistField = nullptr;
    QAction* mnuSetDFont = nullptr;
    QAction* mnu_Align = nullptr;
    QAction* mnu_Rotate = nullptr;
    QAction* mnu_Font = nullptr;
    QAction* mnu_Info = nullptr;
    QAction* mnuODBCOpen = nullptr;
    QAction* mnuNewServerList = nullptr;
    QAction* mnuOpenServerList = nullptr;
    QAction* mnu_DBComb = nullptr;
    QAction* mnu_HelpManual = nullptr;            // hidden
    std::array<QAction*, 5> mnuExternalSource{};  // hidden: phone directory, company list
    QToolBar* tbObject = nullptr;
    QTextBrowser* picBanner = nullptr;
    // A toolbar button by its key ("keyNew", "keyPointer", ...); null when there is none.
    QAction* ToolButton(const QString& key) const;
    // The sheet chooser that new designs and changes of sheet run (the catalogue dialog unless
    // replaced; tests answer it).
    std::function<bool(bool changeMode, LabelDocument& doc)> SheetDialog;
    // "새 파일": the new-design flow, then the first text frame on sheets without shapes.
    void NewDesignCommand();
    // Object toolbar: 0 pointer, 1-8 the frame kind the next drag makes.
    void ChooseTool(int tool);
    // Enabled states of the commands that follow the list binding and the selection.
    void UpdateCommandStates();
    // "도움말" (F1): the help pages in their viewer; `page` names one ("index.html", ...).
    void ShowHelp(const QString& page = QString());
    QWidget* HelpWindow() const { return mHelp; }
    // The widths of the status bar panels for a bar `barWidth` pixels wide.
    static std::array<int, 2> StatusPanelWidths(int barWidth, double twipsPerPixel);
    // The banner page's address from the settings ("Banner", "Address"); empty when none is
    // configured or it is not a web address. LoadBanner fetches it in the background.
    QUrl BannerAddress() const;
    void LoadBanner();
    // Carries a link-execute request of another program (editor/link/LinkRequest.h) out through
    // the window's commands: the design opens as the open command opens one, then the source is
    // bound as a list, the memo kinds' fields are written into the design's texts and the window
    // comes to the front. True only when the source is bound.
    // The requests arrive over a local socket only the user can reach.
    bool LinkExecute(const QString& request);
    // A phone-directory memo table holding company data under its own names: the design's
    // references "{#comName}", "{#comAdd}" and "{#comzip}" become references to those fields,
    // with an undo step. True when a text changed.
    bool RenameMemoFields();
    QString LinkServerName() const;
    bool StartLinkServer();
    void FinishTextEditing() override;

public Q_SLOTS:
    // "ODBC 열기...".
    void OpenOdbcSource();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbars();
    void buildHelpAndBanner();
    bool closeProgramWindows();
    QAction* addToolButton(QToolBar* bar, const char* key, int tip, QAction* twin);
    // What one link client has sent so far.
    struct LinkClient {
        QByteArray line;        // the request line, read up to its end
        qint64 received = 0;    // bytes read in all
        bool tooLong = false;   // the line is over the limit of a request
        bool complete = false;  // its end has been read (or the limit reached)
    };
    void ReadLinkRequest(class QLocalSocket* socket, LinkClient& client);
    void AnswerLinkRequest(class QLocalSocket* socket, bool done);
    QHash<QString, QAction*> mToolButtons;
    QActionGroup* mToolGroup = nullptr;
    QWidget* mHelp = nullptr;
    QList<QPointer<QWidget>> mProgramWindows;  // other windows, in the order they were shown
    QElapsedTimer mBannerLoaded;
    class QLocalServer* mLinkServer = nullptr;
    bool mLinkBusy = false;  // a request is being carried out (its prompts may be open)
    class QNetworkAccessManager* mBannerNet = nullptr;
    // --- end of window commands ---

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void buildCanvas();
    void buildStatusBar();
    void buildPropertyCommands();
    void loadDefaultFont();
    void layoutWorkArea();
    void placeRulerOrigins();
    void saveSettings();
    void buildDataSideList();
    void showDataListStatus();

    LabelDocument& mDoc;
    ProgramEnvironment& mEnv;
    SettingsStore& mSettings;
    RecentFiles& mRecent;
    Interaction& mUi;
    std::unique_ptr<DesignStorage> mStorage;
    std::unique_ptr<ListBinding> mList;
    std::unique_ptr<ListCommands> mListCommands;
    std::unique_ptr<DesignEditor> mEditor;
    std::unique_ptr<FrameDialogs> mWindowDialogs;
    bool mZoomFits = false;     // the zoom is "맞춤": it follows the work area's size
    QWidget* mSheet = nullptr;  // the work area and its shadow inside the scrolling frame
    QPointer<frmFieldInput> mFieldInput;
    quint64 mDataListGeneration = 0;  // the list the side list was last filled from
    // Last, so that it goes before the list it works on.
    std::unique_ptr<frmDataInput> mListManager;
};
