/*
 * Runs the window in which the user browses and edits the bound list's records. The window owns a
 * ListManager and registers as its view, so the manager reports replaced recordsets, changed
 * records, moves, captions, hints and locks through the ListManagerView methods below. A stacked
 * widget shows either the input form, with one button and one line edit per field and a dirty flag
 * per box, or a grid over ListTableModel. Before a command moves or changes the list, SavePending
 * writes the dirty boxes or the open cell editor, and a refused save stops that command. mLoading
 * marks updates made by the code itself so that the signal handlers do not write them back. Load
 * opens the list; Unload, the destructor or closeEvent closes it, and closeEvent also saves the
 * view mode.
 */
#include "lists/ui/frmDataInput.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "app/ui/WindowPlacement.h"
#include "document/LabelDocument.h"
#include "lists/ExportCommand.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "lists/ListFile.h"
#include "lists/ui/ListTableModel.h"
#include "lists/ui/frmFilter.h"
#include "lists/ui/frmFind.h"
#include "postal/ui/frmCheckZip.h"
#include "postal/ui/frmDarang.h"
#include "postal/ui/frmZipLookup.h"
#include "postal/ui/frmZipManager.h"
#include "printing/ui/frmPrintSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Twips of the form at the screen's 15 twips per pixel.
constexpr int kRowGapPx = 6;  // 90 twips

// Strips accelerator marks from a caption: "Font(&F)" loses the whole "(&F)" group to become
// "Font", and "&Font" loses its ampersand.
QString noAccel(QString text) {
    static const QRegularExpression accel(QStringLiteral("\\(&.\\)|&"));
    return text.remove(accel).trimmed();
}

// Tab-only focus means that clicking a command button leaves the focus where it was. The open grid
// editor or form box therefore still holds the focus when SavePending, endGridEdit or the postal
// lookup look for it.
QPushButton* commandButton(QWidget* parent, int message, const char* name) {
    auto* b = new QPushButton(wlGetText(message), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Draws a check box column's box in the middle of the cell, and takes a click on it there (the
// style puts it at the cell's left, off the middle of a column as wide as its title).
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Cells without check-state data are drawn by the default delegate. The model gives that data
    // only for Boolean columns.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The cell (background, selection, focus) without its box, then the box in the middle.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QStyleOptionViewItem box = opt;
        box.rect = boxRect(option);
        box.state &= ~QStyle::State_HasFocus;
        box.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const QVariant state = index.data(Qt::CheckStateRole);
        // Cells that cannot be checked get the default editor handling, so text columns edit as
        // usual.
        if (!state.isValid() || !(index.flags() & Qt::ItemIsUserCheckable) ||
            !(index.flags() & Qt::ItemIsEnabled))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // A click outside the centred box, or with another button, is passed on
                // unconsumed, so it selects the cell as usual.
                if (mouse->button() != Qt::LeftButton ||
                    !boxRect(option).contains(mouse->position().toPoint()))
                    return false;
                // The press and a double click's second press are taken without a change.
                if (event->type() != QEvent::MouseButtonRelease) return true;
                break;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
                break;
            }
            default:
                return false;
        }
        // The new state is the opposite of the current one, and it is written through the model's
        // setData in the check-state role, which saves the record.
        const int next = state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        return model->setData(index, next, Qt::CheckStateRole);
    }

    static QRect boxRect(const QStyleOptionViewItem& option) {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
        // The indicator's metric size, centred in the cell and mirrored for right-to-left layouts.
        // paint and editorEvent share it, so the click area matches the drawn box.
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    }
};

}  // namespace

frmDataInput::frmDataInput(ListBinding& binding, const ProgramEnvironment& env,
                           SettingsStore& settings, Interaction& ui, ListCommands* commands,
                           QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      mManager(binding, settings, ui, env),
      mEnv(env),
      mSettings(settings),
      mUi(ui),
      mCommands(commands) {
    setObjectName(QStringLiteral("frmDataInput"));
    // Closing does not destroy the window: closeEvent marks the list closed, and Load can open it
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QIcon(QStringLiteral(":/tavlo/images/tavlo.svg")));
    // From here on, the manager calls the ListManagerView methods of this window. The destructor
    // sets the view back to null.
    mManager.SetView(this);
    // The lookup window of F3 / Ctrl+M, over this window.
    mManager.choosePostalHit = [this](const QStringList& lines) {
        frmZipLookup window(lines, mSettings, this);
        PlaceWindow(&window, mSettings, QStringLiteral("frmZipLookup"));
        if (onPostalWindow) onPostalWindow(&window);
        window.exec();
        return window.Chosen();
    };

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("fraData"));
    setCentralWidget(central);

    stkView = new QStackedWidget(central);
    stkView->setObjectName(QStringLiteral("stkView"));
    picForm = new QScrollArea(stkView);
    picForm->setObjectName(QStringLiteral("picForm"));
    // The inner widget follows the area's width, so the form boxes stretch, and only vertical
    // scrolling is left.
    picForm->setWidgetResizable(true);
    picForm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picFormInner = new QWidget;
    picFormInner->setObjectName(QStringLiteral("picFormInner"));
    picForm->setWidget(picFormInner);
    grdData = new QTableView(stkView);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 8 pixels. GridFontCommand recomputes them with the
    // same rule.
    grdData->verticalHeader()->setDefaultSectionSize(grdData->fontMetrics().height() + 8);
    grdData->horizontalHeader()->setDefaultSectionSize(120);
    grdData->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing into a cell start an edit at once, as in the form's boxes.
    grdData->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    mModel = new ListTableModel(mManager, this);
    grdData->setModel(mModel);
    grdData->setItemDelegate(new CentredCheckDelegate(grdData));
    stkView->addWidget(picForm);
    stkView->addWidget(grdData);
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (mLoading || !current.isValid() || mMode != ListView) return;
                db::Recordset* rs = mManager.Recordset();
                if (rs && rs->AbsolutePosition() != current.row()) mManager.MoveTo(current.row());
            });

    // buildCommands creates fraCommands, which the layout below needs. buildMenus creates the
    // actions that enableCommands switches.
    buildCommands();
    buildMenus();

    datData = new QLabel(central);
    datData->setObjectName(QStringLiteral("datData"));
    datData->setFrameShape(QFrame::Panel);
    datData->setFrameShadow(QFrame::Sunken);
    datData->setMinimumWidth(140);
    datData->setAlignment(Qt::AlignCenter);
    cmdZip = commandButton(central, 2228, "cmdZip");
    lblZipField = new QLabel(central);
    lblZipField->setObjectName(QStringLiteral("lblZipField"));
    lblZipField->setFrameShape(QFrame::Panel);
    lblZipField->setFrameShadow(QFrame::Sunken);
    lblZipField->setMinimumWidth(90);
    // The filter turns a click on the postal-field label into PostalFieldCommand.
    lblZipField->installEventFilter(this);
    lblHint = new QLabel(defaultHint(), central);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    connect(cmdZip, &QPushButton::clicked, this, [this] { PostalFieldCommand(); });

    // Record navigation, in both views.
    auto navButton = [this, central](QStyle::StandardPixmap icon, int message, const char* name,
                                     void (ListManager::*step)()) {
        auto* b = new QToolButton(central);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(wlGetText(message));
        b->setAccessibleName(wlGetText(message));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, step] {
            if (mLocked || !mManager.HasCurrent() || !SavePending()) return;
            (mManager.*step)();
        });
        return b;
    };
    cmdFirst =
        navButton(QStyle::SP_MediaSkipBackward, 4400, "cmdFirst", &ListManager::MoveFirstKey);
    cmdPrevious =
        navButton(QStyle::SP_MediaSeekBackward, 4401, "cmdPrevious", &ListManager::MovePreviousKey);
    cmdNext = navButton(QStyle::SP_MediaSeekForward, 4402, "cmdNext", &ListManager::MoveNextKey);
    cmdLast = navButton(QStyle::SP_MediaSkipForward, 4403, "cmdLast", &ListManager::MoveLastKey);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(2);
    bottom->addWidget(cmdFirst);
    bottom->addWidget(cmdPrevious);
    bottom->addWidget(datData);
    bottom->addWidget(cmdNext);
    bottom->addWidget(cmdLast);
    bottom->addSpacing(6);
    bottom->addWidget(cmdZip);
    bottom->addWidget(lblZipField);
    bottom->addWidget(lblHint, 1);
    // Shown while an export runs: the export stops before its next record.
    cmdStopExport = commandButton(central, 7731, "cmdStopExport");
    cmdStopExport->setVisible(false);
    // Only sets the flag. The export's stop callback in ExportCommand reads it.
    connect(cmdStopExport, &QPushButton::clicked, this, [this] { mStopExport = true; });
    bottom->addWidget(cmdStopExport);
    auto* top = new QHBoxLayout;
    top->addWidget(stkView, 1);
    top->addWidget(fraCommands);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // At least 7320 × 6150 twips.
    setMinimumSize(488, 410);
    resize(860, 600);
    PlaceWindow(this, mSettings, QStringLiteral("frmDataInput"));
    setWindowTitle(wlGetText(2201) + QStringLiteral(" - ") + mEnv.ProductName);
    // Sets the controls for the list not yet opened by Load.
    enableCommands();
    // An application-wide filter sees key presses before the focused widget does, including grid
    // cell editors, so handleKey can take navigation and lookup keys from any child.
    qApp->installEventFilter(this);
}

frmDataInput::~frmDataInput() {
    // The filter goes first, so no event reaches this window while it is being torn down.
    qApp->removeEventFilter(this);
    if (mFind) mFind->close();
    delete mPrintSheet;  // before the manager it prints from
    // A list still open when the window is destroyed gets its pending edits saved and is closed. A
    // refused save is not reported here.
    if (!mClosed && mManager.IsOpen()) {
        SavePending();
        mManager.Close();
    }
    mManager.SetView(nullptr);
}

QString frmDataInput::defaultHint() const {
    return wlGetText(8013) + QLatin1Char(' ') + wlGetText(8014);
}

void frmDataInput::buildCommands() {
    // Parented to the central widget, which must already exist.
    fraCommands = new QGroupBox(wlGetText(2202), centralWidget());
    fraCommands->setObjectName(QStringLiteral("fraCommands"));
    cmdNew = commandButton(fraCommands, 2215, "cmdNew");
    cmdCopy = commandButton(fraCommands, 2212, "cmdCopy");
    cmdDelete = commandButton(fraCommands, 2214, "cmdDelete");
    cmdFind = commandButton(fraCommands, 2213, "cmdFind");
    cmdFilter = commandButton(fraCommands, 2211, "cmdFilter");
    cmdSelectAll = commandButton(fraCommands, 2210, "cmdSelectAll");
    cmdClearAll = commandButton(fraCommands, 2209, "cmdClearAll");
    cmdAddField = commandButton(fraCommands, 2204, "cmdAddField");
    cmdDelField = commandButton(fraCommands, 2205, "cmdDelField");
    cmdRenameField = commandButton(fraCommands, 2350, "cmdRenameField");
    cmdListPrint = commandButton(fraCommands, 2203, "cmdListPrint");
    auto* lblSort = new QLabel(wlGetText(2217), fraCommands);
    cboSort = new QComboBox(fraCommands);
    cboSort->setObjectName(QStringLiteral("cboSort"));
    tglSort = commandButton(fraCommands, 2235, "tglSort");
    tglSort->setCheckable(true);
    chkPrnSel = new QCheckBox(wlGetText(2208), fraCommands);
    chkPrnSel->setObjectName(QStringLiteral("chkPrnSel"));
    lblPrnCount = new QLabel(wlGetText(2216), fraCommands);
    lblPrnCount->setObjectName(QStringLiteral("lblPrnCount"));
    txtPrnCount = new QSpinBox(fraCommands);
    txtPrnCount->setObjectName(QStringLiteral("txtPrnCount"));
    // The same range as ListTableModel::kMaxCopies, so the box and the grid accept the same
    // counts.
    txtPrnCount->setRange(0, 9999);
    cmdExit = commandButton(fraCommands, 2206, "cmdExit");

    auto* v = new QVBoxLayout(fraCommands);
    for (QWidget* w : {static_cast<QWidget*>(cmdNew), static_cast<QWidget*>(cmdCopy),
                       static_cast<QWidget*>(cmdDelete), static_cast<QWidget*>(cmdFind),
                       static_cast<QWidget*>(cmdFilter)})
        v->addWidget(w);
    v->addSpacing(6);
    v->addWidget(chkPrnSel);
    auto* count = new QHBoxLayout;
    count->addWidget(lblPrnCount);
    count->addWidget(txtPrnCount, 1);
    v->addLayout(count);
    v->addWidget(cmdSelectAll);
    v->addWidget(cmdClearAll);
    v->addSpacing(6);
    v->addWidget(lblSort);
    v->addWidget(cboSort);
    v->addWidget(tglSort);
    v->addSpacing(6);
    v->addWidget(cmdAddField);
    v->addWidget(cmdDelField);
    v->addWidget(cmdRenameField);
    v->addWidget(cmdListPrint);
    v->addStretch(1);
    v->addWidget(cmdExit);
    fraCommands->setFixedWidth(150);

    connect(cmdNew, &QPushButton::clicked, this, [this] { NewRecordCommand(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { CopyRecordCommand(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { DeleteRecordCommand(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { FindCommand(); });
    connect(cmdFilter, &QPushButton::clicked, this, [this] { FilterCommand(); });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
        if (SavePending()) mManager.SetAllPrintMarks(true);
    });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] {
        if (SavePending()) mManager.SetAllPrintMarks(false);
    });
    connect(cmdAddField, &QPushButton::clicked, this, [this] { AddFieldCommand(); });
    connect(cmdDelField, &QPushButton::clicked, this, [this] { DeleteFieldCommand(); });
    connect(cmdRenameField, &QPushButton::clicked, this, [this] { RenameFieldCommand(); });
    connect(cmdListPrint, &QPushButton::clicked, this, [this] { ListPrintCommand(); });
    // activated fires only on a user's choice, not on fillSortCombo's programmatic changes.
    connect(cboSort, &QComboBox::activated, this, [this] { SortCommand(); });
    // The caption follows the toggle's state. Toggles made under mLoading only change the caption.
    connect(tglSort, &QPushButton::toggled, this, [this](bool down) {
        tglSort->setText(wlGetText(down ? 2234 : 2235));
        if (!mLoading) SortCommand();
    });
    connect(chkPrnSel, &QCheckBox::clicked, this, [this](bool on) {
        if (mLoading || !mManager.HasCurrent()) return;
        // Marking a record for printing with zero copies also writes one copy, as
        // ListTableModel::setData does in the grid.
        QHash<QString, QVariant> values{{mManager.SelectionColumn(), on}};
        if (txtPrnCount->isVisible() && txtPrnCount->value() == 0)
            values.insert(ListFile::kCountColumn, 1);
        // Pending box edits are saved before the mark. If either save is refused, the grid row is
        // not refreshed.
        if (SavePending() && mManager.SaveValues(values)) {
            if (mModel) mModel->RowChanged(int(mManager.Recordset()->AbsolutePosition()));
        }
        // The reload is unconditional, so a refused save puts the stored mark back on the box.
        loadRecord();
    });
    // Each change of the spin box is saved at once. loadRecord's own setValue runs under mLoading
    // and is not written back.
    connect(txtPrnCount, &QSpinBox::valueChanged, this, [this](int value) {
        if (mLoading || !mManager.HasCurrent()) return;
        mManager.SaveValues({{ListFile::kCountColumn, value}});
        if (mModel) mModel->RowChanged(int(mManager.Recordset()->AbsolutePosition()));
    });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void frmDataInput::buildMenus() {
    // Shortcuts are bound to this window only, so they do not fire in the dialogs it opens.
    auto action = [this](QMenu* menu, int message, const char* name, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(wlGetText(message));
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };
    QMenu* file = menuBar()->addMenu(wlGetText(1101));
    mnuNewList = action(file, 1102, "mnuNewList", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpenList = action(file, 1103, "mnuOpenList", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuODBC = action(file, 1104, "mnuODBC");
    mnuNewServerList = action(file, 4710, "mnuNewServerList");
    mnuOpenServerList = action(file, 4711, "mnuOpenServerList");
    file->addSeparator();
    mnuExport = action(file, 1112, "mnuExport", QKeySequence(Qt::Key_F12));
    mnuListPrint = action(file, 1113, "mnuListPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    mnuExit = action(file, 1114, "mnuExit");
    QMenu* edit = menuBar()->addMenu(wlGetText(1115));
    mnuNewRec = action(edit, 1116, "mnuNewRec");
    mnuCopyRec = action(edit, 1117, "mnuCopyRec");
    mnuDelRec = action(edit, 1118, "mnuDelRec");
    edit->addSeparator();
    mnuFind = action(edit, 1119, "mnuFind");
    edit->addSeparator();
    mnuAddField = action(edit, 1120, "mnuAddField");
    mnuDelField = action(edit, 1121, "mnuDelField");
    QMenu* view = menuBar()->addMenu(wlGetText(1122));
    mnuListView = action(view, 1123, "mnuListView");
    mnuFormView = action(view, 1124, "mnuFormView");
    view->addSeparator();
    mnuGridFields = action(view, 1126, "mnuGridFields");
    mnuGridFont = action(view, 1127, "mnuGridFont");
    QMenu* tools = menuBar()->addMenu(wlGetText(1132));
    mnuFilter = action(tools, 1133, "mnuFilter");
    mnuDuplicates = action(tools, 1134, "mnuDuplicates");
    tools->addSeparator();
    mnuBatchZip = action(tools, 1135, "mnuBatchZip");
    mnuZipBook = action(tools, 1136, "mnuZipBook");
    mnuWide = action(tools, 1137, "mnuWide");
    mnuRegMail = action(tools, 1138, "mnuRegMail");
    connect(mnuODBC, &QAction::triggered, this, [this] {
        // Every list-level command here needs a ListCommands, so with a null mCommands the menu
        // does nothing. Pending edits are saved before the list is replaced.
        if (mCommands && SavePending())
            mCommands->OpenDataSource(QStringLiteral("ODBC"), kListOdbc, true);
    });
    connect(mnuExport, &QAction::triggered, this, [this] { ExportCommand(); });
    connect(mnuListPrint, &QAction::triggered, this, [this] { ListPrintCommand(); });

    connect(mnuNewList, &QAction::triggered, this, [this] {
        if (mCommands && SavePending()) mCommands->NewList();
    });
    connect(mnuOpenList, &QAction::triggered, this, [this] {
        if (mCommands && SavePending()) mCommands->OpenDataSource({}, 0, true);
    });
    connect(mnuNewServerList, &QAction::triggered, this, [this] {
        if (mCommands && SavePending()) mCommands->OpenServerList(true);
    });
    connect(mnuOpenServerList, &QAction::triggered, this, [this] {
        if (mCommands && SavePending()) mCommands->OpenServerList(false);
    });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuNewRec, &QAction::triggered, this, [this] { NewRecordCommand(); });
    connect(mnuCopyRec, &QAction::triggered, this, [this] { CopyRecordCommand(); });
    connect(mnuDelRec, &QAction::triggered, this, [this] { DeleteRecordCommand(); });
    connect(mnuFind, &QAction::triggered, this, [this] { FindCommand(); });
    connect(mnuAddField, &QAction::triggered, this, [this] { AddFieldCommand(); });
    connect(mnuDelField, &QAction::triggered, this, [this] { DeleteFieldCommand(); });
    connect(mnuListView, &QAction::triggered, this, [this] { SetViewMode(ListView); });
    connect(mnuFormView, &QAction::triggered, this, [this] { SetViewMode(InputForm); });
    connect(mnuGridFields, &QAction::triggered, this, [this] { GridColumnsCommand(); });
    connect(mnuGridFont, &QAction::triggered, this, [this] { GridFontCommand(); });
    connect(mnuFilter, &QAction::triggered, this, [this] { FilterCommand(); });
    connect(mnuDuplicates, &QAction::triggered, this, [this] { DuplicatesCommand(); });
    connect(mnuWide, &QAction::triggered, this, [this] { WideDigitsCommand(); });
    connect(mnuBatchZip, &QAction::triggered, this, [this] { BatchZipCommand(); });
    connect(mnuZipBook, &QAction::triggered, this, [this] { ZipBookCommand(); });
    connect(mnuRegMail, &QAction::triggered, this, [this] { RegisteredMailCommand(); });
}

// Returns false when the manager cannot open the list, leaving the window marked closed with its
// commands disabled.
bool frmDataInput::Load() {
    // "DataForm"/"Mode": 2 is the list view; anything else (1, and 0 as written after a new list)
    // the input form.
    mMode = mSettings.Read(QStringLiteral("DataForm"), QStringLiteral("Mode"),
                           QStringLiteral("1")) == QLatin1String("2")
                ? ListView
                : InputForm;
    const LabelDocument& doc = mManager.Binding().Document();
    // In the desktop's form: the list first, then the window and the program.
    QString list = QFileInfo(doc.DataDBPath).fileName();
    // The title shows, for example, "people.mdb (Customers) - <window> - <program>" when a table
    // is named.
    if (!doc.DataTblName.isEmpty()) list += QStringLiteral(" (%1)").arg(doc.DataTblName);
    setWindowTitle(list + QStringLiteral(" - ") + wlGetText(2201) + QStringLiteral(" - ") +
                   mEnv.ProductName);
    mClosed = false;
    if (!mManager.Open()) {
        mClosed = true;
        enableCommands();
        return false;
    }
    // Field editing and copy counts are offered only for the program's own list file. The
    // print-mark controls depend on the manager's PrintControl.
    const bool program = mManager.DBType() == kListProgramFile;
    for (QWidget* w : {static_cast<QWidget*>(cmdAddField), static_cast<QWidget*>(cmdDelField),
                       static_cast<QWidget*>(cmdRenameField), static_cast<QWidget*>(lblPrnCount),
                       static_cast<QWidget*>(txtPrnCount)})
        w->setVisible(program);
    mnuAddField->setVisible(program);
    mnuDelField->setVisible(program);
    for (QWidget* w : {static_cast<QWidget*>(chkPrnSel), static_cast<QWidget*>(cmdSelectAll),
                       static_cast<QWidget*>(cmdClearAll)})
        w->setVisible(mManager.PrintControl());
    lblZipField->setText(mManager.PostalField());
    // buildView needs the open recordset, so it runs after Open succeeds.
    buildView();
    CaptionChanged(mManager.PositionCaption());
    return true;
}

void frmDataInput::Unload() {
    // Does nothing when no list is open, so a second call is harmless.
    if (mClosed || !mManager.IsOpen()) return;
    if (mFind) mFind->close();
    if (mPrintSheet) mPrintSheet->close();
    SavePending();
    mManager.Close();
    mClosed = true;
    // With the manager closed, Reload finds no open recordset and leaves the grid empty.
    mModel->Reload();
    // Only the direct children are deleted, which takes the per-field buttons and boxes. The
    // layout stays, and buildInputForm deletes it on the next build.
    qDeleteAll(picFormInner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    cmdField.clear();
    txtField.clear();
    mDirty.clear();
    enableCommands();
}

void frmDataInput::SetViewMode(int mode) {
    // A refused save keeps the current view, so the unsaved text stays visible.
    if (!SavePending()) return;
    mMode = mode == ListView ? ListView : InputForm;
    if (mManager.IsOpen()) buildView();
}

void frmDataInput::buildView() {
    // Programmatic changes in the sort box, toggle and grid cursor are ignored by their handlers
    // until the view is built. The record is then loaded once.
    mLoading = true;
    const bool list = mMode == ListView;
    mnuListPrint->setVisible(true);
    mnuGridFields->setEnabled(list);
    mnuGridFont->setEnabled(list);
    mnuListView->setEnabled(!list);
    mnuFormView->setEnabled(list);
    fillSortCombo();
    if (list)
        buildGridColumns();
    else
        buildInputForm();
    stkView->setCurrentWidget(list ? static_cast<QWidget*>(grdData)
                                   : static_cast<QWidget*>(picForm));
    mLoading = false;
    loadRecord();
    enableCommands();
}

void frmDataInput::fillSortCombo() {
    // The sort field is read before clear(), since clearing the box would lose the choice. A name
    // missing from the entries gets index -1, which shows no sort.
    const QString chosen = mManager.SortField();
    cboSort->clear();
    const QStringList entries = mManager.SortEntries();
    cboSort->addItems(entries);
    cboSort->setCurrentIndex(chosen.isEmpty() ? -1 : int(entries.indexOf(chosen)));
    const bool hasPostal = mManager.HasPostalField();
    lblZipField->setText(hasPostal ? mManager.PostalField() : QString());
}

void frmDataInput::buildGridColumns() {
    QStringList columns;
    // mChosenColumns is a comma-separated field list. Names the recordset no longer has are
    // skipped, and when none remain all user fields are shown.
    if (!mChosenColumns.isEmpty()) {
        for (const QString& c : mChosenColumns.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (mManager.Recordset()->FieldIndex(c) >= 0) columns << c;
    }
    if (columns.isEmpty()) columns = mManager.UserFieldNames();
    // The print mark and the copies come first, edited in place like any field.
    QStringList marks;
    QHash<QString, QString> titles;
    const QString mark = mManager.SelectionColumn();
    if (mManager.PrintControl() && mManager.Recordset()->FieldIndex(mark) >= 0) {
        marks << mark;
        titles.insert(mark, wlGetText(2208));
    }
    if (mManager.DBType() == kListProgramFile &&
        mManager.Recordset()->FieldIndex(ListFile::kCountColumn) >= 0) {
        marks << ListFile::kCountColumn;
        titles.insert(ListFile::kCountColumn, wlGetText(2216));
    }
    // The mark columns move to the front and never appear twice. For example, chosen
    // "Name,Mark,Addr" with a print mark and copies becomes [Mark, copies, Name, Addr].
    for (const QString& m : marks) columns.removeAll(m);
    columns = marks + columns;
    mModel->SetColumnTitles(titles);
    mModel->SetColumns(columns);
    // Narrow columns, as wide as their titles.
    for (int i = 0; i < int(marks.size()); ++i)
        grdData->horizontalHeader()->resizeSection(
            i, grdData->fontMetrics().horizontalAdvance(titles.value(marks[i])) + 24);
    // mPostalPosition is 1-based, with 0 meaning no postal column. A postal field in column index
    // 3 gives 4, and names are compared without case.
    mPostalPosition = 0;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(mManager.PostalField(), Qt::CaseInsensitive) == 0)
            mPostalPosition = i + 1;
}

void frmDataInput::buildInputForm() {
    qDeleteAll(picFormInner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // A widget holds only one layout, so the old grid layout is deleted before a new one is set on
    // picFormInner.
    delete picFormInner->layout();
    cmdField.clear();
    txtField.clear();
    const QStringList fields = mManager.FormFieldNames();
    auto* grid = new QGridLayout(picFormInner);
    grid->setVerticalSpacing(kRowGapPx);
    grid->setContentsMargins(kRowGapPx, kRowGapPx, kRowGapPx, kRowGapPx);
    mPostalPosition = 0;
    const int avery = mManager.DBType() == kListAvery;
    for (int i = 0; i < fields.size(); ++i) {
        auto* button = new QPushButton(
            avery ? mManager.Binding().AveryFieldNames.value(i + 1) : fields[i], picFormInner);
        button->setObjectName(QStringLiteral("cmdField%1").arg(i));
        // Pressed buttons choose the fields for CopyRecordCommand and DuplicatesCommand
        // (PressedFields). NoFocus keeps the focus in the box being typed in.
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("field", fields[i]);
        button->setMinimumWidth(110);
        auto* box = new QLineEdit(picFormInner);
        box->setObjectName(QStringLiteral("txtField%1").arg(i));
        // A text of any length is shown whole, so saving an edit never cuts it.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setProperty("field", fields[i]);
        // textEdited fires only on user typing, so loadRecord's setText never marks a box dirty.
        connect(box, &QLineEdit::textEdited, this, [this, i] {
            if (i < mDirty.size()) mDirty[i] = true;
        });
        grid->addWidget(button, i, 0);
        grid->addWidget(box, i, 1);
        cmdField << button;
        txtField << box;
        if (fields[i].compare(mManager.PostalField(), Qt::CaseInsensitive) == 0)
            mPostalPosition = i + 1;
    }
    grid->setRowStretch(int(fields.size()), 1);
    grid->setColumnStretch(1, 1);
    // One dirty flag per box, in the same order as txtField.
    mDirty = QVector<bool>(fields.size(), false);
    // One wheel or arrow step scrolls by one form row: button height plus the row gap.
    picForm->verticalScrollBar()->setSingleStep(
        cmdField.isEmpty() ? 20 : cmdField[0]->sizeHint().height() + kRowGapPx);
}

QStringList frmDataInput::PressedFields() const {
    QStringList fields;
    for (QPushButton* b : cmdField)
        if (b->isChecked()) fields << b->property("field").toString();
    return fields;
}

bool frmDataInput::SavePending() {
    // In the list view, the grid's open editor is committed through the model's setData, and the
    // result is always true.
    if (mMode == ListView) {
        endGridEdit(true);
        return true;
    }
    QHash<QString, QVariant> values;
    // Only boxes typed into since the last load or save are written, each under its field name.
    for (int i = 0; i < txtField.size(); ++i)
        if (mDirty.value(i))
            values.insert(txtField[i]->property("field").toString(), txtField[i]->text());
    if (values.isEmpty()) return true;
    // A refused save keeps the dirty flags and texts, so the user can correct the value. Callers
    // stop their command on false.
    if (!mManager.SaveValues(values)) return false;
    mDirty.fill(false);
    // The grid row of the saved record is read again, so the list view shows the new values.
    if (mModel && mManager.HasCurrent())
        mModel->RowChanged(int(mManager.Recordset()->AbsolutePosition()));
    return true;
}

void frmDataInput::endGridEdit(bool commit) {
    // An open cell editor is a child of the grid's viewport that has the focus.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || editor == grdData || !grdData->viewport()->isAncestorOf(editor)) return;
    // commitData and closeEditor are protected slots of QAbstractItemView, so they are called by
    // name through the meta-object. Without commit, the editor's text is dropped.
    if (commit) QMetaObject::invokeMethod(grdData, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        grdData, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void frmDataInput::loadRecord() {
    // While the manager suppresses refreshes, the boxes keep what they show.
    if (mManager.SuppressRefresh) return;
    mLoading = true;
    const bool has = mManager.HasCurrent();
    for (int i = 0; i < txtField.size(); ++i) {
        const QVariant v =
            has ? mManager.Value(txtField[i]->property("field").toString()) : QVariant();
        txtField[i]->setText(v.toString());
        // Cursor 0 shows the start of a long value rather than its end.
        txtField[i]->setCursorPosition(0);
    }
    mDirty.fill(false);
    // mLoading is set here, so setting the print mark and the copies does not save them again.
    chkPrnSel->setChecked(has && mManager.Value(mManager.SelectionColumn()).toBool());
    txtPrnCount->setValue(has ? mManager.Value(ListFile::kCountColumn).toInt() : 0);
    mLoading = false;
    syncGridRow();
}

void frmDataInput::syncGridRow() {
    if (mMode != ListView || !mManager.HasCurrent()) return;
    const int row = int(mManager.Recordset()->AbsolutePosition());
    // Nothing changes when the grid already stands on the record, which avoids scrolling it.
    if (grdData->currentIndex().row() == row) return;
    // mLoading stops the grid's currentRowChanged handler from calling MoveTo for this
    // programmatic move.
    mLoading = true;
    const int column = std::max(0, grdData->currentIndex().column());
    grdData->setCurrentIndex(mModel->index(row, column));
    grdData->scrollTo(mModel->index(row, column));
    mLoading = false;
}

void frmDataInput::enableCommands() {
    // on: a list is open and nothing holds the lock. edit: on, and the source can also be written.
    const bool on = !mLocked && mManager.IsOpen();
    const bool edit = on && !mManager.ReadOnlySource();
    for (QWidget* w : {static_cast<QWidget*>(cmdNew), static_cast<QWidget*>(cmdCopy),
                       static_cast<QWidget*>(cmdDelete), static_cast<QWidget*>(cmdSelectAll),
                       static_cast<QWidget*>(cmdClearAll), static_cast<QWidget*>(cmdAddField),
                       static_cast<QWidget*>(cmdDelField), static_cast<QWidget*>(cmdRenameField),
                       static_cast<QWidget*>(chkPrnSel), static_cast<QWidget*>(txtPrnCount)})
        w->setEnabled(edit);
    for (QAction* a : {mnuNewRec, mnuCopyRec, mnuDelRec, mnuAddField, mnuDelField, mnuDuplicates,
                       mnuWide, mnuBatchZip})
        a->setEnabled(edit);
    // The sources that forbid export also keep their records out of the registered-mail file.
    static const QList<int> noExport = {kListProtected, kListPhoneMemo21, kListPhoneMemo22,
                                        kListCompanyInfo, kListPhoneMemo25};
    // The registered-mail command needs an open list whose type is not in the no-export list.
    mnuRegMail->setEnabled(on && !noExport.contains(mManager.DBType()));
    for (QWidget* w : {static_cast<QWidget*>(cmdFind), static_cast<QWidget*>(cmdFilter),
                       static_cast<QWidget*>(cboSort), static_cast<QWidget*>(tglSort),
                       static_cast<QWidget*>(cmdZip), static_cast<QWidget*>(cmdExit),
                       static_cast<QWidget*>(cmdFirst), static_cast<QWidget*>(cmdPrevious),
                       static_cast<QWidget*>(cmdNext), static_cast<QWidget*>(cmdLast)})
        w->setEnabled(on);
    for (QAction* a : {mnuFind, mnuFilter}) a->setEnabled(on);
    mnuExport->setEnabled(on && ExportAllowed(mManager.DBType()));
    cmdListPrint->setEnabled(on && mMode == ListView);
    mnuListPrint->setEnabled(on && mMode == ListView);
    // Opening another list and exiting depend only on the lock, so they stay available with no
    // list open.
    for (QAction* a : {mnuNewList, mnuOpenList, mnuNewServerList, mnuOpenServerList, mnuExit})
        a->setEnabled(!mLocked);
    cmdExit->setEnabled(!mLocked);
    menuBar()->setEnabled(!mLocked);
    stkView->setEnabled(!mLocked);
    // Read-only sources keep their boxes readable and selectable but not editable.
    for (QLineEdit* box : txtField) box->setReadOnly(!edit);
    if (mManager.ReadOnlySource() && on) lblHint->setText(ListManager::ReadOnlyMessage());
}

// ListManagerView

void frmDataInput::RecordsetReplaced() {
    // The replaced recordset is cloned again before the record loads, so the grid and the boxes
    // show the same data.
    mModel->Reload();
    if (!mLoading) {
        mLoading = true;
        const QString sort = mManager.SortField();
        // The sort box follows the manager's sort field; an unknown or empty field shows no
        // choice.
        cboSort->setCurrentIndex(sort.isEmpty() ? -1 : cboSort->findText(sort));
        mLoading = false;
    }
    loadRecord();
}

void frmDataInput::RecordChanged() {
    // A different row count means records were added or removed, so the clone and count are
    // rebuilt. Otherwise every cached row is dropped and repainted.
    if (mModel && mModel->rowCount() != mManager.RecordCount())
        mModel->Reload();
    else if (mModel)
        mModel->RowChanged(-1);
    loadRecord();
}

void frmDataInput::CurrentMoved() {
    // The grid's rows are as they were: only the bound controls follow the record.
    loadRecord();
}

void frmDataInput::CaptionChanged(const QString& caption) {
    if (datData) datData->setText(caption);
}

void frmDataInput::CommandsLocked(bool locked) {
    mLocked = locked;
    enableCommands();
}

void frmDataInput::HintChanged(const QString& hint) {
    if (!lblHint) return;
    lblHint->setText(hint.isEmpty() ? defaultHint() : hint);
    // repaint draws the hint at once, so it appears even during a long operation that holds the
    // event loop.
    lblHint->repaint();
}

void frmDataInput::PostalFieldChanged(const QString& name) {
    if (!lblZipField) return;
    lblZipField->setText(mManager.HasPostalField() ? name : QString());
    mPostalPosition = 0;
    // The position is recomputed from the columns the current view shows: grid columns or form
    // boxes, 1-based, with 0 meaning none.
    const QStringList names = mMode == ListView ? mModel->Columns() : [this] {
        QStringList n;
        for (QLineEdit* b : txtField) n << b->property("field").toString();
        return n;
    }();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) mPostalPosition = i + 1;
}

// Commands

void frmDataInput::NewRecordCommand() {
    if (mLocked) return;
    // An input form whose boxes are all empty gives a blank new record, and nothing is saved
    // first.
    bool blank = mMode == InputForm;
    if (mMode == InputForm)
        for (QLineEdit* box : txtField) blank = blank && box->text().isEmpty();
    if (!blank && !SavePending()) return;
    if (!mManager.NewRecord(blank)) return;
    if (mMode == ListView) {
        grdData->setFocus();
        // The grid goes to its last row and opens that row's first cell for editing.
        const QModelIndex first = mModel->index(int(mManager.RecordCount()) - 1, 0);
        grdData->setCurrentIndex(first);
        grdData->scrollTo(first);
        grdData->edit(first);
    } else if (!txtField.isEmpty()) {
        txtField[0]->setFocus();
    }
}

void frmDataInput::CopyRecordCommand() {
    if (mLocked || !SavePending()) return;
    // In the form, the pressed field buttons limit what is copied. In the grid the list is empty.
    const QStringList fields = mMode == InputForm ? PressedFields() : QStringList();
    if (!mManager.CopyRecord(fields)) return;
    if (mMode == ListView) {
        grdData->setFocus();
        return;
    }
    // The first box of the copy that is still empty (when only some fields were copied).
    QLineEdit* focus = txtField.isEmpty() ? nullptr : txtField[0];
    if (!fields.isEmpty())
        for (QLineEdit* box : txtField)
            if (box->text().isEmpty()) {
                focus = box;
                break;
            }
    if (focus) focus->setFocus();
}

void frmDataInput::DeleteRecordCommand() {
    if (mLocked) return;
    // The dirty flags are dropped without saving, so edits of the deleted record are never
    // written.
    mDirty.fill(false);
    mManager.DeleteRecord();
}

void frmDataInput::SortCommand() {
    if (mLocked || !SavePending()) return;
    // No chosen entry passes an empty field name, along with the toggle's state.
    mManager.Sort(cboSort->currentIndex() < 0 ? QString() : cboSort->currentText(),
                  tglSort->isChecked());
}

void frmDataInput::FilterCommand() {
    if (mLocked || !SavePending()) return;
    frmFilter dialog(mManager, this);
    PlaceWindow(&dialog, mSettings, QStringLiteral("frmFilter"));
    const QString condition = dialog.wlRSFilter(mManager.Binding().Document().DataFilter);
    // The condition is applied when the dialog is accepted, or whenever the returned condition is
    // empty.
    if (dialog.result() == QDialog::Accepted || condition.isEmpty())
        mManager.ApplyFilter(condition);
}

void frmDataInput::FindCommand() {
    if (mLocked || !SavePending()) return;
    // The find window is modeless, created and placed once, then shown and raised on each later
    // call.
    if (!mFind) {
        mFind = new frmFind(mManager, this);
        mFind->adjustSize();
        PlaceWindow(mFind, mSettings, QStringLiteral("frmFind"));
    }
    mFind->show();
    mFind->raise();
    mFind->activateWindow();
}

void frmDataInput::AddFieldCommand() {
    if (mLocked || !SavePending()) return;
    QString before = mManager.AllFieldNames().join(QLatin1Char(','));
    if (!mManager.AddField()) return;
    const QStringList now = mManager.AllFieldNames();
    // A custom grid column list gets the new field, the last of AllFieldNames, so it appears in
    // the grid.
    if (mMode == ListView && !mChosenColumns.isEmpty())
        mChosenColumns += QLatin1Char(',') + now.last();
    buildView();
    Q_UNUSED(before);
}

void frmDataInput::DeleteFieldCommand() {
    if (mLocked || !SavePending()) return;
    const QStringList before = mManager.AllFieldNames();
    if (!mManager.DeleteField()) return;
    QStringList removed = before;
    // removed holds the names that existed before and not after. For example, [A,B,C] before and
    // [A,C] after leave [B], which is then taken out of the chosen columns.
    for (const QString& n : mManager.AllFieldNames()) removed.removeAll(n);
    if (!mChosenColumns.isEmpty()) {
        QStringList chosen = mChosenColumns.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& r : removed) chosen.removeAll(r);
        mChosenColumns = chosen.join(QLatin1Char(','));
    }
    // The window opens again as it does at first, in the input form.
    mMode = InputForm;
    buildView();
}

void frmDataInput::RenameFieldCommand() {
    if (mLocked || !SavePending()) return;
    const QStringList before = mManager.AllFieldNames();
    if (!mManager.RenameField()) return;
    const QStringList after = mManager.AllFieldNames();
    if (!mChosenColumns.isEmpty()) {
        QStringList chosen = mChosenColumns.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Names are compared position by position, and a changed name is replaced only as a whole
        // entry. Renaming "Name" to "Title" leaves "Name2" as it is.
        for (int i = 0; i < before.size() && i < after.size(); ++i)
            if (before[i] != after[i])
                chosen.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(
                                            QRegularExpression::escape(before[i]))),
                                        after[i]);
        mChosenColumns = chosen.join(QLatin1Char(','));
    }
    buildView();
}

void frmDataInput::DuplicatesCommand() {
    if (mLocked || !SavePending()) return;
    mManager.RemoveDuplicates(PressedFields());
    loadRecord();
}

void frmDataInput::PostalFieldCommand() {
    if (mLocked) return;
    mManager.DesignatePostalField();
}

void frmDataInput::WideDigitsCommand() {
    if (mLocked || !SavePending()) return;
    mManager.ConvertPostalToWide();
    loadRecord();
}

void frmDataInput::GridColumnsCommand() {
    if (mMode != ListView) return;
    const QString chosen = mUi.MSelList(mManager.AllFieldNames(), wlGetText(2291));
    // An empty choice clears the custom list without rebuilding. The next buildGridColumns then
    // shows all user fields.
    mChosenColumns = chosen;
    if (chosen.isEmpty()) return;
    buildGridColumns();
    loadRecord();
}

void frmDataInput::GridFontCommand() {
    if (mMode != ListView) return;
    QFont current = grdData->font();
    // Bold and italic are neither offered nor applied. Only family, size, strike-out and underline
    // are taken from the chosen font.
    current.setBold(false);
    current.setItalic(false);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this, noAccel(wlGetText(1127)),
                                              QFontDialog::ScalableFonts);
    if (!ok) return;
    QFont applied = grdData->font();
    applied.setFamily(chosen.family());
    applied.setPointSizeF(chosen.pointSizeF());
    applied.setStrikeOut(chosen.strikeOut());
    applied.setUnderline(chosen.underline());
    grdData->setFont(applied);
    // The row height follows the new font by the constructor's rule.
    grdData->verticalHeader()->setDefaultSectionSize(QFontMetrics(applied).height() + 8);
}

void frmDataInput::PostalLookupCommand(QLineEdit* keyBox) {
    if (mLocked || !mManager.HasCurrent() || mManager.ReadOnlySource()) return;
    // With no postal field set, the user is told so and asked to designate one instead of getting
    // a lookup.
    if (!mManager.HasPostalField()) {
        mUi.Tell(wlGetText(2251), wlGetText(2252), Interaction::Icon::None);
        mManager.DesignatePostalField();
        return;
    }
    const QString postal = mManager.PostalField();
    if (mMode == InputForm) {
        auto* box = keyBox ? keyBox : qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The lookup works from a box of this form with text in it: the box F3 was pressed in, or
        // else the focused one.
        if (!box || !txtField.contains(box) || box->text().isEmpty()) return;
        const auto hit = mManager.LookupPostal(box->text());
        if (!hit) return;
        // As chosen in the lookup window: the typed address kept or the table's, and the code.
        const bool keep = frmZipLookup::KeepTypedAddress(mSettings);
        const QString code = frmZipLookup::WideCode(mSettings) ? hit->code : hit->plainCode;
        if (!keep) box->setText(hit->address);
        const int at = int(txtField.indexOf(box));
        // The searched box is marked dirty even when the typed address is kept, so SavePending
        // writes it with the code.
        mDirty[at] = true;
        // The postal field is found by its name, never by a position.
        for (int i = 0; i < txtField.size(); ++i)
            if (txtField[i]->property("field").toString().compare(postal, Qt::CaseInsensitive) ==
                0) {
                txtField[i]->setText(code);
                mDirty[i] = true;
            }
        // The box texts are saved before the direct write below. A refused save ends the lookup
        // with the found values still on screen.
        if (!SavePending()) return;
        // A postal field that has no box (a memo field) is written directly.
        if (mManager.FormFieldNames()
                .filter(QRegularExpression(
                    QStringLiteral("^%1$").arg(QRegularExpression::escape(postal)),
                    QRegularExpression::CaseInsensitiveOption))
                .isEmpty())
            mManager.SaveValues({{postal, code}});
        box->setFocus();
        box->setCursorPosition(int(box->text().size()));
        return;
    }
    // List view: the current cell.
    const QModelIndex cell = grdData->currentIndex();
    if (!cell.isValid()) return;
    // The text is the open editor's when one exists, otherwise the cell's stored value.
    QString typed = cell.data(Qt::EditRole).toString();
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor && grdData->isAncestorOf(editor))
        typed = editor->text();
    if (typed.isEmpty()) return;
    int words = 0;
    const auto hit = mManager.LookupPostal(typed, &words);
    if (!hit) return;
    const QString field = mModel->Columns().value(cell.column());
    const bool keep = frmZipLookup::KeepTypedAddress(mSettings);
    QHash<QString, QVariant> values;
    // The cell gets either the typed text kept or the found address plus a space. When
    // LookupPostal reports more than three words, the cell is left unchanged and only the postal
    // code is written.
    if (keep)
        values.insert(field, typed);
    else if (words <= 3)
        values.insert(field, QString(hit->address + QLatin1Char(' ')));
    values.insert(postal, frmZipLookup::WideCode(mSettings) ? hit->code : hit->plainCode);
    // The open editor's text is dropped: it is written above or replaced by the found address.
    endGridEdit(false);
    if (mManager.SaveValues(values)) mModel->RowChanged(cell.row());
    // The current cell is restored after the save and refresh.
    grdData->setCurrentIndex(cell);
}

void frmDataInput::pickPicture() {
    if (!mManager.HasCurrent() || mManager.ReadOnlySource()) return;
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Only a box of this form can take a picture path.
    if (!box || !txtField.contains(box)) return;
    Interaction::FileDialog d;
    d.title = wlGetText(2224);
    d.filter = QStringLiteral(
        "Pictures(*.bmp;*.jpg;*.png;*.gif;*.wmf;*.emf)|*.bmp;*.jpg;*.png;*.gif;*.wmf;*.emf|");
    const auto path = mUi.PickFileToOpen(d);
    if (!path) return;
    box->setText(*path);
    // The path is marked dirty but not saved; the next SavePending writes it.
    mDirty[txtField.indexOf(box)] = true;
    box->setCursorPosition(int(box->text().size()));
}

bool frmDataInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblZipField && event->type() == QEvent::MouseButtonRelease) {
        PostalFieldCommand();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only keys of this window's own widgets are handled. Child dialogs such as the find
        // window have another window() and keep their keys.
        if (w && (w == this || isAncestorOf(w)) && w->window() == this)
            return handleKey(watched, static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmDataInput::handleKey(QObject* watched, QKeyEvent* key) {
    // While locked, no key is taken, so every key goes on to its widget.
    if (mLocked) return false;
    const int k = key->key();
    // Only Ctrl, Shift and Alt count, so for example a keypad flag does not stop a match.
    const auto mods =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    auto move = [this](auto step) {
        // A record key is consumed even when the save is refused, so PageDown never reaches the
        // box or grid.
        if (!SavePending()) return true;
        (mManager.*step)();
        return true;
    };
    if (mods == Qt::NoModifier && k == Qt::Key_PageDown) return move(&ListManager::MoveNextKey);
    if (mods == Qt::NoModifier && k == Qt::Key_PageUp) return move(&ListManager::MovePreviousKey);
    if (mods == Qt::ControlModifier && k == Qt::Key_Home) return move(&ListManager::MoveFirstKey);
    if (mods == Qt::ControlModifier && k == Qt::Key_End) return move(&ListManager::MoveLastKey);
    // A key is in a field when it arrives at a form box in the input form, or at the grid or its
    // cell editor in the list view.
    const bool inField =
        (mMode == InputForm && txtField.contains(qobject_cast<QLineEdit*>(watched))) ||
        (mMode == ListView &&
         (watched == grdData || grdData->isAncestorOf(qobject_cast<QWidget*>(watched))));
    if (inField && ((mods == Qt::NoModifier && k == Qt::Key_F3) ||
                    (mods == Qt::ControlModifier && k == Qt::Key_M))) {
        PostalLookupCommand(mMode == InputForm ? qobject_cast<QLineEdit*>(watched) : nullptr);
        return true;
    }
    if (inField && ((mods == Qt::NoModifier && k == Qt::Key_F4) ||
                    (mods == Qt::ControlModifier && k == Qt::Key_P))) {
        // In the form, F4 and Ctrl+P pick a picture. In the grid, Ctrl+P prints, and F4 is only
        // consumed.
        if (mMode == InputForm)
            pickPicture();
        else if (k == Qt::Key_P)
            ListPrintCommand();
        return true;
    }
    if (mMode == ListView && inField && mods == Qt::NoModifier &&
        (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        QModelIndex cur = grdData->currentIndex();
        if (!cur.isValid()) return true;
        int row = cur.row(), column = cur.column();
        // Tab moves right and Return moves down, each stopping at the last column or row. Tab in
        // the last column stays on that cell.
        if (k == Qt::Key_Tab)
            column = std::min(column + 1, mModel->columnCount() - 1);
        else
            row = std::min(row + 1, mModel->rowCount() - 1);
        // Moving the current cell ends the edit: the editor's text is written first.
        grdData->setFocus();
        grdData->setCurrentIndex(mModel->index(row, column));
        return true;
    }
    return false;
}

void frmDataInput::ListPrintCommand() {
    if (mLocked || mMode != ListView || !mManager.IsOpen() || !SavePending()) return;
    // Only one print window exists at a time. A second request brings it forward.
    if (mPrintSheet) {
        mPrintSheet->raise();
        mPrintSheet->activateWindow();
        return;
    }
    // The grid as it stands when the print starts: columns in screen order, widths, font, rows.
    auto grid = [this] {
        frmPrintSheet::Grid g;
        const QHeaderView* header = grdData->horizontalHeader();
        // Pixels become twips at 1440 per inch. At 96 dpi that is 15 twips per pixel, so a
        // 120-pixel column gives 1800 twips. max(1, …) keeps a zero dpi from dividing by zero.
        const double twipsX = 1440.0 / std::max(1, grdData->logicalDpiX());
        const double twipsY = 1440.0 / std::max(1, grdData->logicalDpiY());
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical)) continue;
            const QString field = mModel->Columns().value(logical);
            // Hidden columns and the print-mark and copies columns are left out of the printed
            // sheet.
            if (field == mManager.SelectionColumn() || field == ListFile::kCountColumn) continue;
            g.columns.push_back(
                {field, mModel->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                 int(header->sectionSize(logical) * twipsX)});
        }
        g.font = grdData->font();
        g.rowHeightTwips = int(grdData->verticalHeader()->defaultSectionSize() * twipsY);
        return g;
    };
    auto* window = new frmPrintSheet(mManager, mSettings, grid, this);
    // The window deletes itself when closed, and mPrintSheet refers to it until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    mPrintSheet = window;
    window->adjustSize();
    PlaceWindow(window, mSettings, QStringLiteral("frmPrintSheet"));
    if (onPrintSheet) onPrintSheet(window);
    window->show();
}

void frmDataInput::ExportCommand() {
    if (mLocked || !SavePending()) return;
    // The stop flag is reset first, so an earlier stop cannot end this export.
    mStopExport = false;
    cmdStopExport->setVisible(true);
    {
        // The manager is held in its long-operation state only inside this block, which ends
        // before the stop button is hidden again.
        ListManager::LongOperation hold(mManager);
        ExportWindow window{[this](const QString& c) { setWindowTitle(c); },
                            [this] { return windowTitle(); }, [this] { return mStopExport; }};
        wlSaveAsDataFile(mManager, mEnv, window);
    }
    cmdStopExport->setVisible(false);
}

void frmDataInput::BatchZipCommand() {
    if (mLocked || !SavePending()) return;
    frmCheckZip window(mManager, mEnv, mUi, this);
    PlaceWindow(&window, mSettings, QStringLiteral("frmCheckZip"));
    if (onPostalWindow) onPostalWindow(&window);
    window.exec();
}

void frmDataInput::ZipBookCommand() {
    if (mLocked) return;
    frmZipManager window(mEnv.ZipMdbPath(), mUi, this);
    // A postal table that fails to load shows no window.
    if (!window.Load()) return;
    PlaceWindow(&window, mSettings, QStringLiteral("frmZipManager"));
    if (onPostalWindow) onPostalWindow(&window);
    window.exec();
}

void frmDataInput::RegisteredMailCommand() {
    if (mLocked || !SavePending()) return;
    frmDarang window(mManager, mEnv, mUi, this);
    PlaceWindow(&window, mSettings, QStringLiteral("frmDarang"));
    if (onPostalWindow) onPostalWindow(&window);
    window.exec();
}

void frmDataInput::closeEvent(QCloseEvent* event) {
    // An already closed list lets the window close at once without saving.
    if (mClosed) {
        QMainWindow::closeEvent(event);
        return;
    }
    // While locked, the window refuses to close.
    if (mLocked) {
        event->ignore();
        return;
    }
    // A typed value the list refuses stays on screen to be mended, not dropped.
    if (!SavePending()) {
        event->ignore();
        return;
    }
    if (mFind) mFind->close();
    if (mPrintSheet) mPrintSheet->close();
    mManager.Close();
    mClosed = true;
    // The mode is stored as its number, which Load reads back: 2 opens the list view, and anything
    // else opens the input form.
    mSettings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"), QString::number(mMode));
    QMainWindow::closeEvent(event);
    // onClosed runs after the close has been accepted and the list closed.
    if (onClosed) onClosed();
}
