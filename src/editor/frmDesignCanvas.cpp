// The design window's work area: the scrolling frame, rulers and shadow around the label, the zoom
// box, the Edit, View and Insert menus and the frame menu.

#include "editor/frmDesign.h"

#include "app/Messages.h"
#include "app/Units.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/WindowFrameDialogs.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmColorPicker.h"
#include "editor/frmReduceRatio.h"
#include "lists/ListBinding.h"
#include "render/barcode/ui/BarcodeDialogContext.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

namespace {

// Enter in a box runs an action once and goes no further.
class ReturnKeyFilter : public QObject {
public:
    ReturnKeyFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), mAction(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        mAction();
        return true;
    }

private:
    std::function<void()> mAction;
};

// A button pressed on the grey frame around the work area.
class BorderPressFilter : public QObject {
public:
    BorderPressFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), mAction(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) mAction();
        return false;
    }

private:
    std::function<void()> mAction;
};

}  // namespace

void frmDesign::buildCanvas() {
    mEditor = std::make_unique<DesignEditor>(mDoc, mUi);
    mWindowDialogs = std::make_unique<WindowFrameDialogs>(this, mUi, mSettings, [this] {
        ListFieldChoice choice;
        choice.bound = mDoc.DataUsed;
        choice.fileName = mDoc.DataDBPath;
        if (mDoc.DataUsed) choice.fields = mList->FieldNames(false);
        return choice;
    });
    mEditor->SetDialogs(mWindowDialogs.get());
    ReduceDialog = [this](int& ratio) { return wlGetReduce(mUi, this, ratio); };

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("fraWorkArea"));
    picBorder = new QScrollArea(central);
    picBorder->setObjectName(QStringLiteral("picBorder"));
    picBorder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picBorder->setBackgroundRole(QPalette::Dark);
    QPalette pal = picBorder->palette();
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    picBorder->setPalette(pal);
    picBorder->setFrameShape(QFrame::NoFrame);
    mSheet = new QWidget;
    mSheet->setObjectName(QStringLiteral("fraSheet"));
    shpShadow = new ShadowShape(mSheet);
    shpShadow->setObjectName(QStringLiteral("shpShadow"));
    picWork = new DesignCanvas(*mEditor, mSheet);
    picWork->SetScrollArea(picBorder);
    picBorder->setWidget(mSheet);
    picBorder->setWidgetResizable(false);
    auto* borderPress = new BorderPressFilter(picBorder, [this] {
        mEditor->BorderClicked();
        picWork->RefreshOverlay();
    });
    picBorder->viewport()->installEventFilter(borderPress);
    mSheet->installEventFilter(borderPress);
    hscBorder = picBorder->horizontalScrollBar();
    hscBorder->setObjectName(QStringLiteral("hscBorder"));
    vscBorder = picBorder->verticalScrollBar();
    vscBorder->setObjectName(QStringLiteral("vscBorder"));

    picHRuler = new RulerBar(*mEditor, true, central);
    picVRuler = new RulerBar(*mEditor, false, central);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(picHRuler, 0, 1);
    grid->addWidget(picVRuler, 1, 0);
    grid->addWidget(picBorder, 1, 1);
    setCentralWidget(central);

    connect(hscBorder, &QScrollBar::valueChanged, picHRuler, &RulerBar::SetStartPixels);
    connect(vscBorder, &QScrollBar::valueChanged, picVRuler, &RulerBar::SetStartPixels);
    connect(picWork, &DesignCanvas::frameMenuRequested, this, &frmDesign::ShowFrameMenu);
    connect(picWork, &DesignCanvas::editCommandsChanged, this, &frmDesign::RefreshEditCommands);

    tbGeneric = addToolBar(QString());
    tbGeneric->setObjectName(QStringLiteral("tbGeneric"));
    cboReduce = new QComboBox(tbGeneric);
    cboReduce->setObjectName(QStringLiteral("cboReduce"));
    cboReduce->setEditable(true);
    cboReduce->setInsertPolicy(QComboBox::NoInsert);
    cboReduce->setToolTip(QStringLiteral("화면 보기 비율"));
    cboReduce->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                         QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%")});
    cboReduce->setCurrentIndex(2);
    tbGeneric->addWidget(cboReduce);
    cboReduce->lineEdit()->installEventFilter(
        new ReturnKeyFilter(cboReduce, [this] { ZoomBoxEntered(); }));
    connect(cboReduce, &QComboBox::activated, this, [this](int) { ApplyZoom(); });

    addToolBarBreak();
    tbFont = new FontToolbar(*mEditor, *picWork, this);
    tbProperty = new PropertyBand(*mEditor, *picWork, *tbFont, this);
    // Colours of the toolbar button and the band's swatches come from the colour picker.
    ChooseColorBelow = [this](const QColor& current, const QPoint& at) {
        frmColorPicker picker(mUi, this);
        return picker.ChooseColor(current, at);
    };
    auto chooser = [this](const QColor& current, const QPoint& at) {
        return ChooseColorBelow(current, at);
    };
    tbFont->ChooseColor = chooser;
    tbProperty->ChooseColor = chooser;
    QToolBar* band = addToolBar(QString());
    band->setObjectName(QStringLiteral("tbPropertyBand"));
    band->addWidget(tbProperty);
    addToolBar(tbFont);
    picWork->KeepTextBoxFor(tbFont);
    connect(picWork, &DesignCanvas::textFormatChanged, tbFont, &FontToolbar::SyncFontToolbar);
    connect(picWork, &DesignCanvas::propertyBarRequested, tbProperty,
            &PropertyBand::ShowPropertyBar);
    tbProperty->ShowPropertyBar();
}

void frmDesign::SetFrameDialogs(FrameDialogs* dialogs) {
    mEditor->SetDialogs(dialogs ? dialogs : mWindowDialogs.get());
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

void frmDesign::RefreshEditCommands() {
    if (!mnu_Undo) return;
    const int bits = mEditor->UpdateEditCommands();
    mnu_Undo->setEnabled(mEditor->CanUndo());
    mnu_Delete->setEnabled(bits & 1);
    mnu_Cut->setEnabled(bits & 2);
    mnu_Paste->setEnabled(bits & 8);
}

void frmDesign::ZoomBoxEntered() {
    QString text = cboReduce->currentText();
    const bool numeric = mEditor->ZoomTextEntered(text);
    cboReduce->setEditText(text);
    if (!numeric) return;
    layoutWorkArea();
    picWork->setFocus();
}

void frmDesign::ApplyZoom() {
    QString text = cboReduce->currentText();
    mEditor->ApplyZoom(text);
    cboReduce->setEditText(text);
    layoutWorkArea();
    picWork->setFocus();
}

void frmDesign::layoutWorkArea() {
    if (!picWork) return;
    const SheetSettings& s = mDoc.SheetSettings;
    picWork->LayoutSize();
    // The label casts a shadow to the lower right, 0.2 pixel per millimetre of its shorter side.
    const int shadow = RoundHalfEven(0.2 * std::min(s.Width, s.Height) * mEditor->State.Zoom);
    shpShadow->shape = s.IsWholeSheet() ? kLabelRectangle : s.LabelOutline();
    shpShadow->setGeometry(shadow, shadow, picWork->width(), picWork->height());
    picWork->move(0, 0);
    picWork->raise();
    mSheet->setFixedSize(picWork->width() + shadow, picWork->height() + shadow);
    const int step = std::max(1, RoundHalfEven(100 / mEditor->State.TwipsPerPixelX));
    hscBorder->setSingleStep(step);
    vscBorder->setSingleStep(step);
    picHRuler->SetStartPixels(hscBorder->value());
    picVRuler->SetStartPixels(vscBorder->value());
}

void frmDesign::SetDesign() {
    if (!mEditor) return;
    mEditor->DesignReplaced();
    layoutWorkArea();
    RefreshEditCommands();
}

void frmDesign::ClearDesign() {
    if (!mEditor) return;
    mEditor->wlCurObj = -1;
    mEditor->MultiSelect = false;
}

void frmDesign::RepaintDesign() {
    if (picWork) picWork->wlPaintObj(-1, true);
}

void frmDesign::ShowFrameMenu() {
    DesignEditor& ed = *mEditor;
    if (!ed.HasCurrent()) return;
    const FrameRecord& f = mDoc.Frames[size_t(ed.wlCurObj)];
    popFrame->clear();
    auto entry = [this](const QString& text, const QString& name) {
        QAction* a = popFrame->addAction(text);
        a->setObjectName(name);
        return a;
    };
    connect(entry(wlGetText(1068), QStringLiteral("pop_Delete")), &QAction::triggered, this,
            [&ed] { ed.DeleteSelection(); });
    connect(entry(wlGetText(f.Type == kFrameText ? 2175 : 2176), QStringLiteral("pop_Edit")),
            &QAction::triggered, this, [this] { EditObject(); });
    connect(entry(wlGetText(1070), QStringLiteral("pop_ZOrder0")), &QAction::triggered, this,
            [&ed] { ed.ChangeZOrder(0); });
    connect(entry(wlGetText(1071), QStringLiteral("pop_ZOrder1")), &QAction::triggered, this,
            [&ed] { ed.ChangeZOrder(1); });
    const std::vector<int> styles = ed.FrameStyleEntries();
    if (!styles.empty()) popFrame->addSeparator();
    for (size_t i = 0; i < styles.size(); ++i) {
        QAction* a = entry(wlGetText(styles[i]), QStringLiteral("pop_Style%1").arg(i));
        if (f.Type == kFrameText && i < 3)  // the text properties dialog's pages
            connect(a, &QAction::triggered, this, [this, i] { ShowTextProperties(int(i)); });
        else if (f.Type == kFrameText)
            a->setEnabled(false);  // field combining comes with the list commands
        else
            connect(a, &QAction::triggered, this, [&ed, i] { ed.SetFrameStyle(int(i)); });
    }
    if (mDoc.SheetSettings.IsWholeSheet()) {
        if (f.CopyGroup == 0)
            connect(entry(wlGetText(2137), QStringLiteral("pop_CopyAll")), &QAction::triggered,
                    this, [&ed] { ed.CopyToAllLabels(); });
        else
            connect(entry(wlGetText(2136), QStringLiteral("pop_Unlink")), &QAction::triggered, this,
                    [&ed] { ed.UnlinkCopies(); });
    }
    popFrame->popup(QCursor::pos());
}
