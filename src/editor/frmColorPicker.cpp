/*
 * A frameless tool window paints 40 swatches in a grid and marks the swatch under the mouse.
 * finish ends every opening: it stores the choice, hides the window and emits closed. ChooseColor
 * runs a local event loop until closed arrives, while Open alone leaves the caller to listen for
 * closed. Clicking the current-colour box picks the colour the picker opened with. The
 * custom-colour button goes to the system dialog through Interaction. Esc, or losing activation
 * outside that dialog, ends with no choice.
 */
#include "editor/frmColorPicker.h"

#include "app/Interaction.h"
#include "app/Messages.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Swatch geometry in twips at the screen's 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;
// In pixels the origin is 6, the pitch 18 and the swatch 12, which leaves a 6-pixel gap between
// swatches.
constexpr int kOrigin = 90 / kTwipsPerPixel;
constexpr int kPitch = 270 / kTwipsPerPixel;
constexpr int kSwatch = 180 / kTwipsPerPixel;
constexpr int kColumns = 8, kRows = 5;

}  // namespace

const std::array<QColor, 40>& frmColorPicker::SwatchColors() {
    // The table is built once, on the first call, and the same array is returned on every call
    // after that.
    static const std::array<QColor, 40> colors = [] {
        const unsigned rgb[40] = {
            0x000000, 0x9C2100, 0x003939, 0x005200, 0x00005A, 0x000084, 0x42007B, 0x212121,
            0x840000, 0xFF6318, 0x848400, 0x009400, 0x318C8C, 0x0000FF, 0x7B7BBD, 0x636363,
            0xFF0000, 0xFFAD52, 0x29CE29, 0x39B573, 0x7BFFCE, 0x7B9CBD, 0x7B007B, 0x7B7B7B,
            0xFFBDC6, 0xFFD600, 0xFFFF00, 0x00FF00, 0x39DE1A, 0xBDFFFF, 0x420042, 0xBDBDBD,
            0xFFFFDE, 0x39DECE, 0xFFFFDE, 0x94F794, 0xADEFEF, 0x637B84, 0xDEE7ED, 0xFFFFFF};
        std::array<QColor, 40> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = QColor::fromRgb(rgb[i]);
        return out;
    }();
    return colors;
}

frmColorPicker::frmColorPicker(Interaction& ui, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), mUi(ui) {
    setObjectName(QStringLiteral("frmColorPicker"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    // The top margin reserves 6 + 5 × 18 = 96 pixels for the painted swatch grid. The layout
    // places only the label row and the button below it.
    layout->setContentsMargins(kOrigin, kOrigin + kRows * kPitch, kOrigin, kOrigin);
    layout->setSpacing(4);
    auto* row = new QHBoxLayout;
    lblCurrent = new QLabel(wlGetText(2552), this);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    picCurrent = new QLabel(this);
    picCurrent->setObjectName(QStringLiteral("picCurrent"));
    picCurrent->setFrameShape(QFrame::Box);
    picCurrent->setMinimumSize(40, 16);
    picCurrent->setAutoFillBackground(true);
    picCurrent->installEventFilter(this);
    row->addWidget(lblCurrent);
    row->addWidget(picCurrent, 1);
    layout->addLayout(row);
    cmdUserColor = new QPushButton(wlGetText(2551), this);
    cmdUserColor->setObjectName(QStringLiteral("cmdUserColor"));
    cmdUserColor->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(cmdUserColor);
    connect(cmdUserColor, &QPushButton::clicked, this, [this] { userColor(); });
    // The grid's width is 2 × 6 + 7 × 18 + 12 = 150 pixels, and it grows if the label row or the
    // button needs more.
    const int width = 2 * kOrigin + (kColumns - 1) * kPitch + kSwatch;
    setFixedWidth(std::max(width, layout->sizeHint().width()));
    setFixedHeight(layout->sizeHint().height());
}

QRect frmColorPicker::SwatchRect(int i) const {
    // Indices run row by row, so swatch 9 is column 1, row 1, with its top-left corner at (24,
    // 24).
    const int c = i % kColumns, r = i / kColumns;
    return QRect(kOrigin + kPitch * c, kOrigin + kPitch * r, kSwatch, kSwatch);
}

QRect frmColorPicker::MarkerRect() const {
    if (mMarker < 0) return {};
    const QRect s = SwatchRect(mMarker);
    // The marker grows by (18 − 12) / 2 = 3 pixels on each side, filling half of each gap around
    // the swatch.
    const int grow = (kPitch - kSwatch) / 2;
    return s.adjusted(-grow, -grow, grow, grow);
}

int frmColorPicker::swatchAt(const QPoint& p) const {
    for (int i = 0; i < kColumns * kRows; ++i)
        if (SwatchRect(i).contains(p)) return i;
    return -1;
}

void frmColorPicker::Open(const QColor& vColor, const QPoint& at) {
    mColor = vColor;
    mChoice.reset();
    mMarker = -1;
    const auto& colors = SwatchColors();
    for (int i = 0; i < int(colors.size()); ++i)
        if (colors[size_t(i)].rgb() == vColor.rgb()) {
            mMarker = i;
            break;
        }
    QPalette pal = picCurrent->palette();
    pal.setColor(QPalette::Window, vColor);
    picCurrent->setPalette(pal);
    // Kept on the screen that holds the point.
    QPoint pos = at;
    // When no screen holds the point, the position is used unchanged.
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // The max keeps the clamp's range valid when the window is larger than the available area;
        // the window then sits at the area's left or top edge.
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(pos);
    mOpen = true;
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

QColor frmColorPicker::GetColor(const QColor& vColor, const QPoint& at) {
    return ChooseColor(vColor, at).value_or(vColor);
}

std::optional<QColor> frmColorPicker::ChooseColor(const QColor& vColor, const QPoint& at) {
    Open(vColor, at);
    QEventLoop loop;
    connect(this, &frmColorPicker::closed, &loop, &QEventLoop::quit);
    // finish may already have run while opening. Without this check, exec would wait for a closed
    // signal that doesn't come again.
    if (mOpen) loop.exec();
    return mChoice;
}

void frmColorPicker::finish(std::optional<QColor> choice) {
    // Only the first finish of an opening counts, so closed is emitted once per opening even if a
    // deactivation follows the hide.
    if (!mOpen) return;
    mOpen = false;
    mChoice = std::move(choice);
    hide();
    Q_EMIT closed();
}

void frmColorPicker::userColor() {
    // The flag keeps event() from treating the system dialog's activation as leaving the picker.
    mInSystemDialog = true;
    const std::optional<QColor> c = mUi.ChooseColor(mColor, wlGetText(2551));
    mInSystemDialog = false;
    // A colour chosen in the system dialog ends the picker with that colour.
    if (c) return finish(*c);
    // Cancel there leaves the picker open.
    if (mOpen) {
        activateWindow();
        setFocus(Qt::PopupFocusReason);
    }
}

void frmColorPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The marker is drawn before the swatches, so only its rim around the swatch stays white.
    if (mMarker >= 0) p.fillRect(MarkerRect(), Qt::white);
    const auto& colors = SwatchColors();
    p.setPen(QColor(128, 128, 128));
    for (int i = 0; i < int(colors.size()); ++i) {
        const QRect r = SwatchRect(i);
        p.fillRect(r, colors[size_t(i)]);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void frmColorPicker::mouseMoveEvent(QMouseEvent* e) {
    const int i = swatchAt(e->position().toPoint());
    // Moving into a gap leaves the marker on the last swatch it was on.
    if (i >= 0 && i != mMarker) {
        mMarker = i;
        update();
    }
}

void frmColorPicker::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int i = swatchAt(e->position().toPoint());
    // A press outside any swatch does nothing and leaves the picker open.
    if (i >= 0) finish(SwatchColors()[size_t(i)]);
}

void frmColorPicker::keyPressEvent(QKeyEvent* e) {
    // Esc gives no choice, so GetColor falls back to the colour passed in.
    if (e->key() == Qt::Key_Escape) return finish(std::nullopt);
    QWidget::keyPressEvent(e);
}

bool frmColorPicker::event(QEvent* e) {
    // The event still goes on to QWidget after the picker has finished.
    if (e->type() == QEvent::WindowDeactivate && mOpen && !mInSystemDialog) finish(std::nullopt);
    return QWidget::event(e);
}

bool frmColorPicker::eventFilter(QObject* watched, QEvent* e) {
    if (watched == picCurrent && e->type() == QEvent::MouseButtonPress) {
        // The colour the picker opened with counts as a real choice, unlike Esc. Returning true
        // keeps the label from handling the press itself.
        finish(mColor);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
