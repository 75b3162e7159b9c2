// The design window's work area: the scrolling frame, rulers and shadow around the label, the zoom
// box, the Edit, View and Insert menus and the frame menu.

#include "editor/frmDesign.h"

#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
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
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

namespace {

// Enter in a box runs an action once and goes no further.
class ReturnKeyFilter : public QObject {
public:
    // The action is stored and run on every Return or Enter press the filter sees.
    ReturnKeyFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), mAction(std::move(action)) {}
    // Only Return and the keypad's Enter are taken: the action runs and true stops the press, so
    // the watched box never handles it; every other event passes on unchanged.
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
    // The action runs on each mouse press, and false lets the press reach the watched widget as
    // well. The filter therefore only observes presses and never blocks one.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) mAction();
        return false;
    }

private:
    std::function<void()> mAction;
};

// Ctrl with the wheel runs an action; without Ctrl the wheel scrolls as ever.
class WheelZoomFilter : public QObject {
public:
    WheelZoomFilter(QObject* parent, std::function<void(QWheelEvent*)> action)
        : QObject(parent), mAction(std::move(action)) {}
    // Only wheel turns with Ctrl held are consumed; plain wheel events return false, so the scroll
    // area still scrolls them.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return false;
        auto* w = static_cast<QWheelEvent*>(e);
        if (!(w->modifiers() & Qt::ControlModifier)) return false;
        mAction(w);
        return true;
    }

private:
    std::function<void(QWheelEvent*)> mAction;
};

// A widget resized or moved: runs an action after the widget's own handling.
class GeometryHook : public QObject {
public:
    GeometryHook(QObject* parent, QEvent::Type type, std::function<void()> action)
        : QObject(parent), mType(type), mAction(std::move(action)) {}
    // False is returned, so the widget still handles the event. Resize and move events arrive once
    // the widget holds its new geometry, so the action reads the new size or place.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == mType) mAction();
        return false;
    }

private:
    QEvent::Type mType;
    std::function<void()> mAction;
};

}  // namespace

// The editor is made first: the dialogs, the canvas, the rulers and both property toolbars take it
// by reference. The field-choice callback reads the document and the list each time a dialog asks,
// so it follows later binding changes; field names are fetched only while a list is bound.
void frmDesign::buildCanvas() {
    mEditor = std::make_unique<DesignEditor>(mDoc, mUi);
    auto dialogs = std::make_unique<WindowFrameDialogs>(this, mUi, mSettings, [this] {
        ListFieldChoice choice;
        choice.bound = mDoc.DataUsed;
        choice.fileName = mDoc.DataDBPath;
        if (mDoc.DataUsed) choice.fields = mList->FieldNames(false);
        return choice;
    });
    dialogs->SetPictureSources(
        mEnv.Paths.PictureStartFolder(),
        [this] { return mDoc.DataUsed ? mList->FieldNames(true) : QStringList(); },
        [this](const QString& name) { return PictureField(name); });
    mWindowDialogs = std::move(dialogs);
    // The editor uses the window's dialogs until SetFrameDialogs passes others; passing null
    // returns to these.
    mEditor->SetDialogs(mWindowDialogs.get());
    ReduceDialog = [this](int& ratio) { return wlGetReduce(mUi, this, ratio); };

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("fraWorkArea"));
    picBorder = new QScrollArea(central);
    picBorder->setObjectName(QStringLiteral("picBorder"));
    // A label smaller than the work area stands in its middle.
    picBorder->setAlignment(Qt::AlignCenter);
    // The scroll area's Dark role, set to mid grey, paints the band around the label.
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
    // With resizing off, the sheet keeps the fixed size layoutWorkArea gives it. A sheet larger
    // than the viewport brings the scroll bars, and a smaller one is centred.
    picBorder->setWidget(mSheet);
    picBorder->setWidgetResizable(false);
    auto* borderPress = new BorderPressFilter(picBorder, [this] {
        mEditor->BorderClicked();
        picWork->RefreshOverlay();
    });
    picBorder->viewport()->installEventFilter(borderPress);
    // While the zoom is "맞춤", the label is fitted again when the work area changes size.
    picBorder->viewport()->installEventFilter(new GeometryHook(picBorder, QEvent::Resize, [this] {
        // The fit is deferred to the event loop so it runs once the resize is done. The flag is
        // checked again there because a zoom chosen in between clears it.
        if (mZoomFits)
            QTimer::singleShot(0, this, [this] {
                if (mZoomFits) ZoomToFit(false);
            });
    }));
    // Ctrl+wheel over the work area or its border zooms about the mouse point.
    picBorder->viewport()->installEventFilter(
        new WheelZoomFilter(picBorder, [this](QWheelEvent* e) {
            // One wheel notch is 120 units, so one step. Integer division drops partial deltas: 60
            // or -60 gives 0 and is ignored, while 240 gives two steps. The mouse point is mapped
            // from viewport to canvas pixels.
            const int steps = e->angleDelta().y() / 120;
            if (steps == 0) return;
            WheelZoom(steps, picWork->mapFrom(picBorder->viewport(), e->position()));
        }));
    // The press filter is also on the sheet, so presses that reach the sheet or its shadow count
    // as clicks on the border too.
    mSheet->installEventFilter(borderPress);
    // Scrolling and centring move the label: the rulers' zero follows its edge.
    mSheet->installEventFilter(
        new GeometryHook(mSheet, QEvent::Move, [this] { placeRulerOrigins(); }));
    hscBorder = picBorder->horizontalScrollBar();
    hscBorder->setObjectName(QStringLiteral("hscBorder"));
    vscBorder = picBorder->verticalScrollBar();
    vscBorder->setObjectName(QStringLiteral("vscBorder"));

    // The rulers sit above and left of the scroll area, and the top-left grid cell stays empty.
    picHRuler = new RulerBar(*mEditor, true, central);
    picVRuler = new RulerBar(*mEditor, false, central);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(picHRuler, 0, 1);
    grid->addWidget(picVRuler, 1, 0);
    grid->addWidget(picBorder, 1, 1);
    setCentralWidget(central);

    connect(picWork, &DesignCanvas::frameMenuRequested, this, &frmDesign::ShowFrameMenu);
    connect(picWork, &DesignCanvas::editCommandsChanged, this, &frmDesign::RefreshEditCommands);

    tbGeneric = addToolBar(QString());
    tbGeneric->setObjectName(QStringLiteral("tbGeneric"));
    cboReduce = new QComboBox(tbGeneric);
    cboReduce->setObjectName(QStringLiteral("cboReduce"));
    cboReduce->setEditable(true);
    cboReduce->setInsertPolicy(QComboBox::NoInsert);
    cboReduce->setToolTip(QStringLiteral("화면 보기 비율"));
    // The first entry fits the whole label and the second fits the selection (see ApplyZoom); the
    // rest are fixed percentages. The box starts at 100 %.
    cboReduce->addItems({wlGetText(4660), wlGetText(4661), QStringLiteral("800%"),
                         QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("150%"),
                         QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                         QStringLiteral("25%"), QStringLiteral("10%")});
    cboReduce->setCurrentIndex(cboReduce->findText(QStringLiteral("100%")));
    tbGeneric->addWidget(cboReduce);
    // Enter is caught on the line edit itself, and NoInsert keeps typed text out of the item list.
    // Choosing an item from the list runs ApplyZoom instead.
    cboReduce->lineEdit()->installEventFilter(
        new ReturnKeyFilter(cboReduce, [this] { ZoomBoxEntered(); }));
    connect(cboReduce, &QComboBox::activated, this, [this](int) { ApplyZoom(); });

    // The break puts the property band and the font toolbar on a row below the general toolbar.
    addToolBarBreak();
    tbFont = new FontToolbar(*mEditor, *picWork, this);
    tbProperty = new PropertyBand(*mEditor, *picWork, *tbFont, this);
    // Colours of the toolbar button and the band's swatches come from the colour picker.
    ChooseColorBelow = [this](const QColor& current, const QPoint& at) {
        frmColorPicker picker(mUi, this);
        return picker.ChooseColor(current, at);
    };
    // The chooser looks up ChooseColorBelow each time it is called, so replacing that member later
    // also changes the picker both toolbars use.
    auto chooser = [this](const QColor& current, const QPoint& at) {
        return ChooseColorBelow(current, at);
    };
    tbFont->ChooseColor = chooser;
    tbProperty->ChooseColor = chooser;
    tbProperty->GetPicture = [this] { mEditor->LoadSelectedPictures(); };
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

// There is no value when no list is bound, no recordset is open, the field has no value, or the
// recordset has no field of that name. Otherwise the value comes back, flagged true when the
// field's type is LongBinary.
std::optional<ListPictureField> frmDesign::PictureField(const QString& name) const {
    if (!mDoc.DataUsed) return std::nullopt;
    const db::Recordset* rs = mList->ListRecordset();
    const std::optional<QVariant> value = mList->FieldValue(name);
    if (!rs || !value) return std::nullopt;
    const int index = rs->FieldIndex(name);
    if (index < 0) return std::nullopt;
    return ListPictureField{*value, rs->Field(index).def.type == db::FieldType::LongBinary};
}

void frmDesign::SetFrameDialogs(FrameDialogs* dialogs) {
    mEditor->SetDialogs(dialogs ? dialogs : mWindowDialogs.get());
}

// Before the menus are built the items are null, and the call does nothing. UpdateEditCommands
// returns flags: 1 enables Delete, 2 Cut and 8 Paste; no other flag is read here.
void frmDesign::RefreshEditCommands() {
    if (!mnu_Undo) return;
    const int bits = mEditor->UpdateEditCommands();
    // The items name the step they act on; the toolbar buttons keep their short tips.
    mnu_Undo->setEnabled(mEditor->CanUndo());
    mnu_Undo->setText(mEditor->UndoText());
    mnu_Redo->setEnabled(mEditor->CanRedo());
    mnu_Redo->setText(mEditor->RedoText());
    mnu_Delete->setEnabled(bits & 1);
    mnu_Cut->setEnabled(bits & 2);
    mnu_Paste->setEnabled(bits & 8);
}

// The two fit texts are compared trimmed. Any other text goes to the editor, which reports whether
// it was a number. The fit mode ends and the box keeps the typed text either way, but a
// non-numeric entry stops before the layout changes.
void frmDesign::ZoomBoxEntered() {
    QString text = cboReduce->currentText();
    if (text.trimmed() == wlGetText(4660) || text.trimmed() == wlGetText(4661))
        return ZoomToFit(text.trimmed() == wlGetText(4661));
    const bool numeric = mEditor->ZoomTextEntered(text);
    mZoomFits = false;
    cboReduce->setEditText(text);
    if (!numeric) return;
    layoutWorkArea();
    picWork->setFocus();
}

// Asking for the selection when none exists gives a null box. The fit then uses the whole label,
// but the fit mode stays off.
void frmDesign::ZoomToFit(bool selection) {
    if (!picBorder) return;
    const QRectF box = selection ? mEditor->SelectionBox() : QRectF();
    const bool toSelection = selection && !box.isNull();
    const QSizeF area = mEditor->WorkArea();
    // Room for the shadow and a little grey around the label.
    const QSize view = picBorder->viewport()->size() - QSize(16, 16);
    const int percent =
        mEditor->FitZoomPercent(QSizeF(view), toSelection ? box : QRectF(QPointF(0, 0), area));
    // The percentage goes through the zoom box, so the box and the editor apply one value the same
    // way.
    cboReduce->setEditText(QStringLiteral("%1%").arg(percent));
    ApplyZoom();
    // The fit mode must be set after ApplyZoom, because ApplyZoom clears it for any percentage
    // text.
    mZoomFits = !selection;
    if (toSelection) {
        const QPointF c = picWork->ToPixels(box.center());
        // Margins of half the view around the selection's centre bring that centre into the middle
        // of the view, where the scroll range allows.
        picBorder->ensureVisible(int(c.x()), int(c.y()), view.width() / 2, view.height() / 2);
    }
}

void frmDesign::WheelZoom(int steps, const QPointF& at) {
    // The presets from 10 % to 800 %; each wheel step goes to the next one.
    static const int presets[] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 600, 800};
    // Worked example: from 100 %, two steps up reach 150 % and then 200 %. One step down from 120
    // % reaches 100 %, the nearest preset below. At 800 % a step up finds nothing, the percentage
    // stays the same and the call returns.
    const int now = RoundHalfEven(mEditor->State.Zoom * 100);
    int percent = now;
    for (int k = 0; k < std::abs(steps); ++k) {
        if (steps > 0) {
            for (int p : presets)
                if (p > percent) {
                    percent = p;
                    break;
                }
        } else {
            for (auto it = std::rbegin(presets); it != std::rend(presets); ++it)
                if (*it < percent) {
                    percent = *it;
                    break;
                }
        }
    }
    if (percent == now) return;
    // The design point under the mouse stays under it.
    const QPointF twips = picWork->ToTwips(at);
    const QPointF inView = at + QPointF(picWork->mapTo(picBorder->viewport(), QPoint(0, 0)));
    cboReduce->setEditText(QStringLiteral("%1%").arg(percent));
    ApplyZoom();
    const QPointF after = picWork->ToPixels(twips);
    hscBorder->setValue(RoundHalfEven(after.x() - inView.x()));
    vscBorder->setValue(RoundHalfEven(after.y() - inView.y()));
}

// Both fit texts take the fit path, as in ZoomBoxEntered. Any other text clears the fit mode and
// is handed to the editor, then the canvas is laid out and given focus so keys go back to the
// design.
void frmDesign::ApplyZoom() {
    QString text = cboReduce->currentText();
    if (text.trimmed() == wlGetText(4660) || text.trimmed() == wlGetText(4661))
        return ZoomToFit(text.trimmed() == wlGetText(4661));
    mZoomFits = false;
    mEditor->ApplyZoom(text);
    cboReduce->setEditText(text);
    layoutWorkArea();
    picWork->setFocus();
}

void frmDesign::layoutWorkArea() {
    if (!picWork) return;
    const SheetSettings& s = mDoc.SheetSettings;
    // The canvas takes its zoomed size first, because the shadow and the sheet are sized from it.
    picWork->LayoutSize();
    // The label casts a shadow to the lower right, 0.2 pixel per millimetre of its shorter side,
    // at most 8 pixels: zoomed in, a deeper shadow would be a black slab beside the label.
    const int shadow =
        std::min(8, RoundHalfEven(0.2 * std::min(s.Width, s.Height) * mEditor->State.Zoom));
    shpShadow->shape = s.IsWholeSheet() ? kLabelRectangle : s.LabelOutline();
    shpShadow->setGeometry(shadow, shadow, picWork->width(), picWork->height());
    picWork->move(0, 0);
    picWork->raise();
    // The sheet is the canvas plus the shadow strip, and its fixed size sets the scroll range.
    mSheet->setFixedSize(picWork->width() + shadow, picWork->height() + shadow);
    // One arrow click scrolls the pixels of 100 twips, at least 1: at 15 twips per pixel, 100 / 15
    // ≈ 6.67 rounds to 7.
    const int step = std::max(1, RoundHalfEven(100 / mEditor->State.TwipsPerPixelX));
    hscBorder->setSingleStep(step);
    vscBorder->setSingleStep(step);
    placeRulerOrigins();
}

void frmDesign::placeRulerOrigins() {
    if (!picHRuler) return;
    QWidget* central = picHRuler->parentWidget();
    // The label's top-left corner is mapped into the rulers' parent. Subtracting each ruler's
    // position gives where zero falls on that ruler, so scrolling moves the zero with the label's
    // edge.
    const QPoint label = picWork->mapTo(central, QPoint(0, 0));
    picHRuler->SetOrigin(label.x() - picHRuler->x());
    picVRuler->SetOrigin(label.y() - picVRuler->y());
}

void frmDesign::SetDesign() {
    if (!mEditor) return;
    // The editor learns of the new design before the zoom and the layout use its state.
    mEditor->DesignReplaced();
    // A new or opened design starts fitted to the work area (again when the window shows).
    if (FitOpenedDesigns)
        ZoomToFit(false);
    else
        layoutWorkArea();
    RefreshEditCommands();
    // The first frame comes selected: the band and the Format menu follow it.
    if (tbProperty) tbProperty->ShowPropertyBar();
    UpdateCommandStates();
}

void frmDesign::ClearDesign() {
    if (!mEditor) return;
    // The selection is reset: no frame index is current and multi-select is off.
    mEditor->wlCurObj = -1;
    mEditor->MultiSelect = false;
}

void frmDesign::RepaintDesign() {
    if (picWork) picWork->wlPaintObj(-1, true);
}

void frmDesign::ShowFrameMenu() {
    DesignEditor& ed = *mEditor;
    // The menu needs a current frame, whose index then addresses the document's frame list.
    if (!ed.HasCurrent()) return;
    const FrameRecord& f = mDoc.Frames[size_t(ed.wlCurObj)];
    // The menu is rebuilt on every request. clear() removes the previous actions together with
    // their connections.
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
    // For text frames, the first three style entries open the text properties pages 0–2 and any
    // later ones are disabled. For other kinds, each entry sets that frame style by its position.
    for (size_t i = 0; i < styles.size(); ++i) {
        QAction* a = entry(wlGetText(styles[i]), QStringLiteral("pop_Style%1").arg(i));
        if (f.Type == kFrameText && i < 3)  // the text properties dialog's pages
            connect(a, &QAction::triggered, this, [this, i] { ShowTextProperties(int(i)); });
        else if (f.Type == kFrameText)
            a->setEnabled(false);  // field combining comes with the list commands
        else
            connect(a, &QAction::triggered, this, [&ed, i] { ed.SetFrameStyle(int(i)); });
    }
    // The copy commands appear only on whole-sheet layouts. A frame in copy group 0 offers copying
    // to all labels; any other group offers unlinking.
    if (mDoc.SheetSettings.IsWholeSheet()) {
        if (f.CopyGroup == 0)
            connect(entry(wlGetText(2137), QStringLiteral("pop_CopyAll")), &QAction::triggered,
                    this, [&ed] { ed.CopyToAllLabels(); });
        else
            connect(entry(wlGetText(2136), QStringLiteral("pop_Unlink")), &QAction::triggered, this,
                    [&ed] { ed.UnlinkCopies(); });
    }
    // popup() opens the menu at the mouse without waiting for a choice; the chosen action runs
    // through its connection.
    popFrame->popup(QCursor::pos());
}
