/*
 * Shows one page of the print as a picture in a scrollable frame, with a zoom list, page buttons
 * and keys, and a print button that hands over to the print dialog. The PrintJob built from the
 * session draws each page through mPages, at a scale that follows both the zoom and the screen's
 * pixel ratio. The picture lands in mImage, which the canvas paints by reference. The zoom list
 * drives redraws, the frame's layout events reset the scroll steps and redo a fitted zoom, and
 * ShowModal reports through mNext which window RunPrintCommand opens next.
 */
#include "printing/ui/frmPreView.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ui/WindowPlacement.h"
#include "document/LabelDocument.h"
#include "printing/PageCount.h"
#include "printing/ui/frmPrint.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr double kScreenDpi = 96;

// The picture of the page; a left click asks for a larger zoom, a right click for a smaller one.
class PreviewCanvas : public QWidget {
public:
    // Keeps a reference to the dialog's image, so a new picture assigned to mImage is what the
    // next paint draws.
    PreviewCanvas(const QImage& image, std::function<void(int)> zoomStep, QWidget* parent)
        : QWidget(parent), mImage(image), mZoomStep(std::move(zoomStep)) {
        setObjectName(QStringLiteral("picPView"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, mImage);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Step -1 moves up the zoom list, which runs largest first, so a left click at 100 % gives
        // 150 %.
        if (e->button() == Qt::LeftButton) mZoomStep(-1);
        if (e->button() == Qt::RightButton) mZoomStep(+1);
    }

private:
    const QImage& mImage;
    std::function<void(int)> mZoomStep;
};

// The frame of the picture: after it lays out its scroll bars, the window sets their steps.
class PreviewScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Called after each change that can move the scroll ranges; it does nothing until the dialog
    // sets it.
    std::function<void()> afterLayout;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        if (afterLayout) afterLayout();
    }
    // The base handler runs first, so the scroll bars already have their new ranges when the steps
    // are set.
    bool event(QEvent* e) override {
        const bool r = QScrollArea::event(e);
        if ((e->type() == QEvent::LayoutRequest || e->type() == QEvent::StyleChange ||
             e->type() == QEvent::Show) &&
            afterLayout)
            afterLayout();
        return r;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        const bool r = QScrollArea::eventFilter(o, e);
        // A resize of the shown widget, such as the canvas's setFixedSize after a redraw, changes
        // the ranges as well.
        if (o == widget() && e->type() == QEvent::Resize && afterLayout) afterLayout();
        return r;
    }
};

}  // namespace

const std::array<double, 8>& frmPreView::ZoomSteps() {
    // "10%" draws at one fifth: smaller would leave nothing to see.
    static const std::array<double, 8> steps{4.0, 2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.2};
    return steps;
}

QString frmPreView::ZoomText(int index) {
    // Indices 0 to 7 name the zoom steps and 8 names the fitting entry; any other index gives an
    // empty text.
    if (index < 0 || index > int(ZoomSteps().size())) return {};
    if (index == int(ZoomSteps().size())) return wlGetText(4455);
    const double zoom = ZoomSteps()[size_t(index)];
    // The percentage comes from the zoom: 1.5 gives "150%" and 0.75 gives "75%"; only 0.2 is shown
    // as "10%".
    return QStringLiteral("%1%").arg(zoom == 0.2 ? 10 : int(std::lround(zoom * 100)));
}

frmPreView::frmPreView(PrintSession& session, bool reset)
    : QDialog(session.parent),
      mSession(session),
      mJob(session.doc, session.list, session.options, session.ui) {
    setObjectName(QStringLiteral("frmPreView"));
    setWindowTitle(wlGetText(9000) + QLatin1Char(' ') + wlGetText(2691));
    mJob.clearHint = session.clearHint;

    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel(wlGetText(2692), this));
    cboReduce = new QComboBox(this);
    cboReduce->setObjectName(QStringLiteral("cboReduce"));
    // Nine entries: the eight zoom steps and, last, the fitting entry.
    for (int i = 0; i <= int(ZoomSteps().size()); ++i) cboReduce->addItem(ZoomText(i));
    tools->addWidget(cboReduce);
    tools->addSpacing(16);
    const std::array<QStyle::StandardPixmap, 4> icons{
        QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSkipForward};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(style()->standardIcon(icons[size_t(i)]), QString(), this);
        b->setObjectName(QStringLiteral("cmdPreView_%1").arg(i));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        cmdPreView[size_t(i)] = b;
        // The page box goes in before the third button, so it sits between the two single-page
        // buttons.
        if (i == 2) {
            txtPageNum = new QLineEdit(this);
            txtPageNum->setObjectName(QStringLiteral("txtPageNum"));
            txtPageNum->setFixedWidth(120);
            txtPageNum->setAlignment(Qt::AlignCenter);
            txtPageNum->installEventFilter(this);
            tools->addWidget(txtPageNum);
        }
        tools->addWidget(b);
    }
    tools->addSpacing(16);
    cmdPrint = new QPushButton(wlGetText(1007), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    tools->addWidget(cmdPrint);
    cmdClose = new QPushButton(wlGetText(2302), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    tools->addWidget(cmdClose);
    tools->addSpacing(16);
    Label2 = new QLabel(wlGetText(2693), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    tools->addWidget(Label2);
    tools->addStretch(1);
    root->addLayout(tools);

    auto* area = new PreviewScrollArea(this);
    // The frame calls this after each layout change. mReady keeps the fitted redraw out of
    // construction, and the 0.005 tolerance skips a redraw whose new fit would hardly differ.
    area->afterLayout = [this] {
        setSteps();
        // Fitted to the window: drawn again when the window's size changes the fit.
        if (fitChosen() && mReady && std::abs(fitZoom() - mDrawnZoom) > 0.005) redraw();
    };
    picOut = area;
    picOut->setObjectName(QStringLiteral("picOut"));
    picOut->setAlignment(Qt::AlignCenter);
    picOut->setBackgroundRole(QPalette::Dark);
    picOut->setWidgetResizable(false);
    picOut->setFocusPolicy(Qt::StrongFocus);
    // The canvas's clicks step the zoom through the list; the canvas and the frame are owned
    // through their Qt parents.
    picPView = new PreviewCanvas(
        mImage, [this](int step) { stepZoom(step); }, picOut);
    picOut->setWidget(picPView);
    HScrPreView = picOut->horizontalScrollBar();
    HScrPreView->setObjectName(QStringLiteral("HScrPreView"));
    VScrPreView = picOut->verticalScrollBar();
    VScrPreView->setObjectName(QStringLiteral("VScrPreView"));
    root->addWidget(picOut, 1);

    // Pages: with a list only; keys anywhere in the window.
    const bool listBound = session.doc.DataUsed;
    for (QPushButton* b : cmdPreView) b->setVisible(listBound);
    txtPageNum->setVisible(listBound);
    Label2->setVisible(!listBound);
    connect(cmdPreView[0], &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(cmdPreView[1], &QPushButton::clicked, this,
            [this] { ShowPage(std::max<qint64>(mPage - 1, 1)); });
    connect(cmdPreView[2], &QPushButton::clicked, this,
            [this] { ShowPage(std::min(mPage + 1, mPageCount)); });
    connect(cmdPreView[3], &QPushButton::clicked, this, [this] { ShowPage(mPageCount); });
    const std::array<std::pair<Qt::Key, int>, 4> keys{
        {{Qt::Key_Home, 0}, {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_End, 3}}};
    for (const auto& [key, button] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        QPushButton* b = cmdPreView[size_t(button)];
        // A shortcut clicks only a visible button, so without a list the four keys do nothing.
        connect(shortcut, &QShortcut::activated, b, [b] {
            if (b->isVisible()) b->click();
        });
    }
    connect(txtPageNum, &QLineEdit::returnPressed, this, &frmPreView::pageTyped);
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        // Print closes the preview with mNext set, and RunPrintCommand then opens the print
        // dialog.
        mNext = PrintStep::Print;
        accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboReduce, &QComboBox::currentIndexChanged, this, &frmPreView::zoomChosen);

    // The first page: with the preview's defaults, or as the print dialog left the options.
    RenderState screen = RenderState::ForScreen(1.0, kScreenDpi, kScreenDpi);
    // Only the design window's preview makes this first PreparePreview pass; a Declined outcome
    // keeps ShowModal from showing the window.
    if (reset) {
        const PreviewPicture first = PreparePreview(mJob, true, screen);
        mImage = first.image;
        mDeclined = first.result.outcome == PassOutcome::Declined;
    }
    PrintOptions& o = session.options;
    if (listBound) {
        // With a list the count comes from the options, with a floor of 1 so the page box and
        // buttons always have a page to show.
        const qint64 pages = CountPagesToPrint(session.doc, session.list, o);
        mPageCount = std::max<qint64>(pages, 1);
    }
    // Written back to the shared options, capped at the qint32 maximum; without a list this is 1.
    o.PagesToPrint = qint32(std::min<qint64>(mPageCount, std::numeric_limits<qint32>::max()));
    // mReady is still false, so the zoomChosen this triggers returns at once. The first drawing
    // waits for the redraw below, at 100 %, which is index 3.
    cboReduce->setCurrentIndex(cboReduce->findText(QStringLiteral("100%")));
    mReady = true;
    mPage = 1;
    redraw();
    showPageBox();
    resize(1000, 760);
    PlaceWindow(this, session.settings, objectName());
}

frmPreView::~frmPreView() = default;

PrintStep frmPreView::ShowModal() {
    // Reset on each run, so only a click on the print button during this run returns Print.
    mNext = PrintStep::None;
    // Declined printing with the fields the list lacks: there is nothing to show.
    if (mDeclined) return mNext;
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    return mNext;
}

bool frmPreView::fitChosen() const {
    return cboReduce->currentIndex() == int(ZoomSteps().size());
}

double frmPreView::fitZoom() const {
    // Before the first picture there is no page size to fit, so fitting means 100 %.
    if (mPageAtFullSize.isEmpty()) return 1.0;
    // The room without scroll bars, less a margin around the page.
    const QSize room = picOut->maximumViewportSize() - QSize(8, 8);
    // Example: a room of 792 × 592 and a page of 396 × 600 at 100 % give min(2.0, 0.99) = 0.99.
    // The result is then held between 0.2 and 4.0, the smallest and largest steps.
    const double zoom =
        std::min(room.width() / mPageAtFullSize.width(), room.height() / mPageAtFullSize.height());
    return std::clamp(zoom, ZoomSteps().back(), ZoomSteps().front());
}

double frmPreView::Zoom() const {
    if (fitChosen()) return fitZoom();
    // The index is clamped into the step array, so a combo index of -1 reads as 400 %.
    return ZoomSteps()[size_t(
        std::clamp(cboReduce->currentIndex(), 0, int(ZoomSteps().size()) - 1))];
}

void frmPreView::stepZoom(int step) {
    const auto& steps = ZoomSteps();
    const int last = int(steps.size()) - 1;
    // Outside the fitting entry the step moves the list index, held between 0 and 7; at either end
    // a click leaves the zoom as it is.
    if (!fitChosen()) {
        cboReduce->setCurrentIndex(std::clamp(cboReduce->currentIndex() + step, 0, last));
        return;
    }
    // From "맞춤": the nearest entry larger (or smaller) than the fitted zoom.
    const double zoom = Zoom();
    // Example from a fitted 0.6: a left click picks 0.75 (index 4), the smallest step still
    // larger, and a right click picks 0.5 (index 5). When no step lies beyond the fit, the index
    // stays at that end of the list.
    int index = step < 0 ? 0 : last;
    if (step < 0) {
        for (int i = 0; i <= last; ++i)
            if (steps[size_t(i)] > zoom + 1e-9) index = i;
    } else {
        for (int i = last; i >= 0; --i)
            if (steps[size_t(i)] < zoom - 1e-9) index = i;
    }
    cboReduce->setCurrentIndex(index);
}

void frmPreView::redraw() {
    // Nothing is drawn until the constructor has set up the zoom and the page.
    if (!mReady) return;
    BusyPointer busy(mSession.ui);
    const double zoom = Zoom();
    // Drawn at the screen's own pixels (sharp at 200 %), but never finer than 400 % of the page,
    // which keeps the picture of an A4 page under 60 MB.
    const double scale = std::min(zoom * std::max(devicePixelRatioF(), 1.0), std::max(zoom, 4.0));
    RenderState screen = RenderState::ForScreen(scale, kScreenDpi, kScreenDpi);
    const PreviewPicture page = mPages.Draw(mJob, screen, int(mPage));
    mImage = page.image;
    // A pixel ratio of scale / zoom makes the image's logical size the page at the chosen zoom:
    // scale 2 at zoom 1 gives ratio 2, so a 1600-pixel image lays out as 800.
    mImage.setDevicePixelRatio(scale / zoom);
    mDrawnZoom = zoom;
    // Kept as the page size at 100 % for fitting; a null image leaves the last size in place.
    if (!mImage.isNull()) mPageAtFullSize = QSizeF(mImage.size()) / scale;
    // A Declined outcome from any page sets mDeclined; nothing here clears it.
    if (page.result.outcome == PassOutcome::Declined) mDeclined = true;
    // The canvas takes the logical size, so the frame's scroll ranges follow the zoom.
    picPView->setFixedSize(mImage.deviceIndependentSize().toSize());
    picPView->update();
}

void frmPreView::zoomChosen() {
    redraw();
}

void frmPreView::setSteps() {
    // A large step is a column (a row) of the sheet; a small one a fifth of that.
    const SheetSettings& sheet = mSession.doc.SheetSettings;
    for (auto [bar, parts] :
         {std::pair{HScrPreView, int(sheet.Cols)}, std::pair{VScrPreView, int(sheet.Rows)}}) {
        // Example: a horizontal range of 1200 over 3 columns gives a page step of 400 and a single
        // step of 80. Both are at least 1, and a sheet with no columns counts as one.
        const int large =
            std::max(1, int(std::lround(double(bar->maximum()) / std::max(parts, 1))));
        bar->setPageStep(large);
        bar->setSingleStep(std::max(1, large / 5));
    }
}

void frmPreView::ShowPage(qint64 page) {
    mPage = std::clamp<qint64>(page, 1, mPageCount);
    showPageBox();
    redraw();
}

void frmPreView::showPageBox() {
    txtPageNum->setText(QStringLiteral("%1 / %2").arg(mPage).arg(mPageCount));
}

void frmPreView::pageTyped() {
    QString text = txtPageNum->text().trimmed();
    // The page box shows "N / P": a number typed over it, or that text left as it was.
    if (text.contains(QLatin1Char('/'))) text = text.section(QLatin1Char('/'), 0, 0).trimmed();
    bool ok = false;
    const qint64 page = text.toLongLong(&ok);
    int reason = 0;
    // The checks run in this order, each with its own message: not a whole number, above the page
    // count, below 1.
    if (!ok)
        reason = 2107;
    else if (page > mPageCount)
        reason = 2694;
    else if (page < 1)
        reason = 2695;
    if (reason) {
        mSession.ui.Tell(wlGetText(reason) + QStringLiteral("\r\n") + wlGetText(2108),
                         wlGetText(2128), Interaction::Icon::Warning);
        // A refused entry puts the current "N / P" back and returns focus to the picture.
        showPageBox();
        picOut->setFocus();
        return;
    }
    ShowPage(page);
    picOut->setFocus();
}

bool frmPreView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPageNum) {
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtPageNum, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (event->type() == QEvent::FocusOut)
            showPageBox();
    }
    return QDialog::eventFilter(watched, event);
}
