/*
 * Runs the text properties dialog with alignment, rotation and font pages, plus a rotated sample
 * drawn by the label's own frame painter. wlFontStyleMod calls Fill to load a TextProperties, runs
 * the dialog modally and, on OK, reads the result through Values. Values starts from the loaded
 * values, so anything left mixed or unchosen keeps its starting value. Font edits refresh the
 * sample and rotation edits refresh the preview, while Confirm checks the angle and the size
 * before the dialog closes. The dialog also records which pages were shown and returns that record
 * as three digits.
 */
#include "editor/frmPropText.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/Units.h"
#include "document/FrameFields.h"
#include "document/SheetSettings.h"
#include "editor/FontToolbar.h"
#include "render/FieldReader.h"
#include "render/FramePainter.h"
#include "render/TextMarkup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The colour list: black, the bright colours, then "기타" (stored as &H00BBGGRR).
const qint32 kListColors[8] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// The index of the last colour-list item, one past the eight fixed colours; choosing it opens the
// system colour dialog.
constexpr int kOtherColor = 8;

// An exclusive group never lets its last checked button be unchecked. Turning exclusivity off for
// a moment lets every button be cleared, so checkedId then returns -1 for a mixed value.
void checkNone(QButtonGroup* group) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

RotationPreview::RotationPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picRotate"));
    setFixedSize(170, 170);
}

// An unchanged angle skips the repaint.
void RotationPreview::SetAngle(int degrees) {
    if (mAngle == degrees) return;
    mAngle = degrees;
    update();
}

void RotationPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The sample's frame is just the size of its text block and sits in the middle, so that the
    // text, turned about the frame's centre as the label turns it, stays whole inside the box.
    const RenderState state = RenderState::ForScreen(1.0);
    // A temporary text frame holding message 8030 is measured run by run to find the size of its
    // text block.
    FrameRecord f;
    f.Type = kFrameText;
    f.Cont = wlGetText(8030);
    double textWidth = 0;
    double textHeight = 0;
    double lineWidth = 0;
    double lineHeight = 0;
    // The block is as wide as its widest line and as tall as the sum of its line heights.
    const auto endLine = [&] {
        textWidth = std::max(textWidth, lineWidth);
        textHeight += lineHeight;
        lineWidth = lineHeight = 0;
    };
    // The first piece of each run carries on the current line, and every newline inside a run ends
    // a line.
    for (const TextRun& run : ParseMarkup(f.Cont, state, FieldReader{})) {
        QFont font;
        if (!run.FontName.isEmpty()) font.setFamilies({run.FontName});
        // Points become twips (times 20) and then pixels. For example, 10 pt at 15 twips per pixel
        // gives 200 / 15 = 13.3, rounded to 13 px, with at least 1 px.
        font.setPixelSize(std::max(1, RoundHalfEven(run.FontSize * 20.0 / state.TwipsPerPixelY)));
        font.setBold(run.Bold);
        font.setItalic(run.Italic);
        const QFontMetricsF metrics(font, this);
        const QStringList lines = run.Text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) endLine();
            lineWidth += metrics.horizontalAdvance(lines[i]);
            lineHeight = std::max(lineHeight, metrics.height());
        }
    }
    endLine();
    // Kept inside the box whatever the angle: the block's diagonal at most 90 % of the side (a
    // wider text is squeezed into the frame, as on the label).
    const double side = std::min(width(), height()) * 0.9;
    // The width is capped so the block's diagonal stays within `side`. In a 170-pixel box, side is
    // 153; with a 20-pixel text height the width is capped at sqrt(23409 − 400) ≈ 151.7. The max
    // with 1 keeps the root defined when the height alone exceeds side.
    textWidth =
        std::min(textWidth + 2, std::sqrt(std::max(1.0, side * side - textHeight * textHeight)));
    // The frame is centred in the box, and the pixel sizes are turned into the twips the frame
    // record uses.
    f.Left = float((width() - textWidth) / 2 * state.TwipsPerPixelX);
    f.Top = float((height() - textHeight) / 2 * state.TwipsPerPixelY);
    f.Width = float(textWidth * state.TwipsPerPixelX);
    f.Height = float(textHeight * state.TwipsPerPixelY);
    SetTextRotation(f, mAngle);
    // Every paint shares one default sheet.
    static const SheetSettings sheet;
    const FieldReader fields;
    PaintFrame(p, f, PaintContext{state, sheet, fields}, 0, 0);
}

frmPropText::frmPropText(Interaction& ui, const QStringList& fontNames, const QStringList& sizes,
                         QWidget* parent)
    : QDialog(parent), mUi(ui) {
    setObjectName(QStringLiteral("frmPropText"));
    setWindowTitle(wlGetText(7121));
    auto* layout = new QVBoxLayout(this);
    tabProp = new QTabWidget(this);
    tabProp->setObjectName(QStringLiteral("tabProp"));
    layout->addWidget(tabProp);
    // The pages are built before the font and size lists are filled, because buildFontPage creates
    // those combo boxes.
    buildAlignPage();
    buildRotatePage();
    buildFontPage();
    cboFont->addItems(fontNames);
    cboSize->addItems(sizes);

    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(wlGetText(9006), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9007), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // OK closes only when Confirm accepts the angle and the size.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (Confirm()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every page the user opens is marked, and wlFontStyleMod reports these marks.
    connect(tabProp, &QTabWidget::currentChanged, this, [this](int page) {
        if (page >= 0 && page < 3) mVisited[size_t(page)] = true;
    });
}

void frmPropText::buildAlignPage() {
    auto* page = new QWidget(tabProp);
    auto* grid = new QGridLayout(page);
    auto* horizontal = new QGroupBox(wlGetText(7123), page);
    auto* hl = new QVBoxLayout(horizontal);
    mAlignGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(wlGetText(7124 + i), horizontal);
        b->setObjectName(QStringLiteral("optAlign%1").arg(i));
        optAlign[size_t(i)] = b;
        // Button ids 0 to 2 are not Align values: Fill and Values map id 1 to Align 2 and id 2 to
        // Align 1.
        mAlignGroup->addButton(b, i);
        hl->addWidget(b);
    }
    auto* vertical = new QGroupBox(wlGetText(7127), page);
    auto* vl = new QVBoxLayout(vertical);
    mVAlignGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(wlGetText(7128 + i), vertical);
        b->setObjectName(QStringLiteral("optVAlign%1").arg(i));
        optVAlign[size_t(i)] = b;
        mVAlignGroup->addButton(b, i);
        vl->addWidget(b);
    }
    chkWrap = new QCheckBox(wlGetText(7132), page);
    chkWrap->setObjectName(QStringLiteral("chkWrap"));
    lblWrapPreview = new QLabel(page);
    lblWrapPreview->setObjectName(QStringLiteral("lblWrapPreview"));
    lblWrapPreview->setFrameShape(QFrame::StyledPanel);
    lblWrapPreview->setMinimumHeight(44);
    lblWrapPreview->setAlignment(Qt::AlignCenter);
    grid->addWidget(horizontal, 0, 0);
    grid->addWidget(vertical, 0, 1, 2, 1);
    grid->addWidget(chkWrap, 1, 0);
    grid->addWidget(lblWrapPreview, 2, 0, 1, 2);
    connect(chkWrap, &QCheckBox::toggled, this, [this] { showWrapPreview(); });
    tabProp->addTab(page, wlGetText(7122));
}

void frmPropText::buildRotatePage() {
    auto* page = new QWidget(tabProp);
    auto* row = new QHBoxLayout(page);
    auto* options = new QVBoxLayout;
    mDegreeGroup = new QButtonGroup(this);
    const QString degree = wlGetText(7136);
    // Ids 0 to 3 stand for 0, 90, 180 and 270 degrees, and id 4 is the free angle typed in
    // txtDegree.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(
            i < 4 ? QStringLiteral("%1 %2").arg(i * 90).arg(degree) : wlGetText(7113), page);
        b->setObjectName(QStringLiteral("optDegree%1").arg(i));
        optDegree[size_t(i)] = b;
        mDegreeGroup->addButton(b, i);
        options->addWidget(b);
    }
    auto* other = new QHBoxLayout;
    txtDegree = new QLineEdit(page);
    txtDegree->setObjectName(QStringLiteral("txtDegree"));
    txtDegree->setMaximumWidth(50);
    auto* updown = new QVBoxLayout;
    updown->setSpacing(0);
    cmdDegreeUp = new QToolButton(page);
    cmdDegreeUp->setObjectName(QStringLiteral("cmdDegreeUp"));
    cmdDegreeUp->setArrowType(Qt::UpArrow);
    cmdDegreeUp->setFixedSize(16, 11);
    cmdDegreeDown = new QToolButton(page);
    cmdDegreeDown->setObjectName(QStringLiteral("cmdDegreeDown"));
    cmdDegreeDown->setArrowType(Qt::DownArrow);
    cmdDegreeDown->setFixedSize(16, 11);
    updown->addWidget(cmdDegreeUp);
    updown->addWidget(cmdDegreeDown);
    other->addSpacing(20);
    other->addWidget(txtDegree);
    other->addLayout(updown);
    other->addWidget(new QLabel(degree, page));
    other->addStretch();
    options->addLayout(other);
    options->addStretch();
    picRotate = new RotationPreview(page);
    row->addLayout(options);
    row->addWidget(picRotate);
    // Only the free-angle button enables the text and its arrows. Every choice redraws the preview
    // with the angle that angle() gives.
    connect(mDegreeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        const bool other = id == 4;
        txtDegree->setEnabled(other);
        cmdDegreeUp->setEnabled(other);
        cmdDegreeDown->setEnabled(other);
        picRotate->SetAngle(angle());
    });
    connect(txtDegree, &QLineEdit::editingFinished, this, [this] { degreeEdited(); });
    // While typing, only whole angles from 0 to 359 reach the preview. Checking and resetting wait
    // for editingFinished.
    connect(txtDegree, &QLineEdit::textEdited, this, [this] {
        bool ok = false;
        const int v = txtDegree->text().trimmed().toInt(&ok);
        if (ok && v >= 0 && v < 360) picRotate->SetAngle(v);
    });
    connect(cmdDegreeUp, &QToolButton::clicked, this, [this] { stepDegree(1); });
    connect(cmdDegreeDown, &QToolButton::clicked, this, [this] { stepDegree(-1); });
    tabProp->addTab(page, wlGetText(7135));
}

void frmPropText::buildFontPage() {
    auto* page = new QWidget(tabProp);
    auto* grid = new QGridLayout(page);
    cboFont = new QComboBox(page);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setMinimumContentsLength(14);
    cboSize = new QComboBox(page);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setEditable(true);
    // Sizes typed into the box are not added to the size list.
    cboSize->setInsertPolicy(QComboBox::NoInsert);
    cboStyle = new QComboBox(page);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    // A style's index holds bold in bit 0 and italic in bit 1: 0 plain, 1 bold, 2 italic, 3 both.
    cboStyle->addItems({wlGetText(8023), wlGetText(1516), wlGetText(1517),
                        wlGetText(1516) + QLatin1Char(' ') + wlGetText(1517)});
    auto* effects = new QGroupBox(wlGetText(7141), page);
    auto* el = new QVBoxLayout(effects);
    chkUnderline = new QCheckBox(QStringLiteral("밑줄(&U)"), effects);
    chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
    chkStrike = new QCheckBox(QStringLiteral("취소선(&S)"), effects);
    chkStrike->setObjectName(QStringLiteral("chkStrike"));
    el->addWidget(chkUnderline);
    el->addWidget(chkStrike);
    cboColor = new QComboBox(effects);
    cboColor->setObjectName(QStringLiteral("cboColor"));
    // Nine items, messages 1079 to 1087: the eight fixed colours, then the "other" entry.
    for (int i = 0; i <= kOtherColor; ++i) cboColor->addItem(wlGetText(1079 + i));
    el->addWidget(cboColor);
    auto* sample = new QGroupBox(wlGetText(7142), page);
    auto* sl = new QVBoxLayout(sample);
    lblSample = new QLabel(wlGetText(7143), sample);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setFixedSize(260, 64);
    sl->addWidget(lblSample);
    grid->addWidget(new QLabel(wlGetText(7138), page), 0, 0);
    grid->addWidget(new QLabel(wlGetText(7140), page), 0, 1);
    grid->addWidget(new QLabel(wlGetText(7139), page), 0, 2);
    grid->addWidget(cboFont, 1, 0);
    grid->addWidget(cboStyle, 1, 1);
    grid->addWidget(cboSize, 1, 2);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(sample, 2, 1, 1, 2);
    auto sampleChanged = [this] { showSample(); };
    connect(cboFont, &QComboBox::currentIndexChanged, this, sampleChanged);
    connect(cboSize, &QComboBox::currentTextChanged, this, sampleChanged);
    connect(cboStyle, &QComboBox::currentIndexChanged, this, sampleChanged);
    for (QCheckBox* c : {chkUnderline, chkStrike})
        connect(c, &QCheckBox::clicked, this, [this, c] {
            // A mixed box becomes a plain on/off box once clicked.
            c->setTristate(false);
            showSample();
        });
    // activated fires only for the user's choices, so Fill setting the index does not open the
    // colour dialog.
    connect(cboColor, &QComboBox::activated, this, [this](int i) { colorChosen(i); });
    tabProp->addTab(page, wlGetText(7137));
}

void frmPropText::Fill(int FontTab, const TextProperties& v) {
    // The starting values are kept so that Values can fall back to them and Confirm can tell
    // whether the size changed.
    mStart = v;
    mVisited = {};
    // Alignment page.
    if (v.Align == 0 || v.Align == 1 || v.Align == 2)
        optAlign[size_t(v.Align == 0 ? 0 : v.Align == 2 ? 1 : 2)]->setChecked(true);
    else
        checkNone(mAlignGroup);
    // The vertical id is the VAlign value itself, clamped to 0–3.
    optVAlign[size_t(std::clamp(v.VAlign, 0, 3))]->setChecked(true);
    chkWrap->setChecked(v.Wrap);
    showWrapPreview();
    // Rotation page.
    const int a = ((v.Angle % 360) + 360) % 360;
    const bool quarter = a % 90 == 0;
    optDegree[size_t(quarter ? a / 90 : 4)]->setChecked(true);
    txtDegree->setText(quarter ? QStringLiteral("0") : QString::number(a));
    txtDegree->setEnabled(!quarter);
    cmdDegreeUp->setEnabled(!quarter);
    cmdDegreeDown->setEnabled(!quarter);
    picRotate->SetAngle(a);
    // Font page.
    {
        // Signals are blocked so showSample runs once, at the end, on the filled state.
        const QSignalBlocker q1(cboFont), q2(cboSize), q3(cboStyle);
        const int at = cboFont->findText(v.FontName);
        // A font missing from the list shows as placeholder text with no item chosen, so Values
        // keeps the original name.
        cboFont->setPlaceholderText(at >= 0 ? QString() : v.FontName);
        cboFont->setCurrentIndex(at);
        cboSize->setEditText(v.SizeText);
        // Any mixed bold or italic value (2) leaves no style chosen.
        cboStyle->setCurrentIndex(
            v.Bold == 2 || v.Italic == 2 ? -1 : (v.Bold ? 1 : 0) + (v.Italic ? 2 : 0));
    }
    auto state = [](QCheckBox* c, int s) {
        // Only a mixed value (2) makes the box tristate, and it then shows as partly checked.
        c->setTristate(s == 2);
        c->setCheckState(s == 2 ? Qt::PartiallyChecked : s ? Qt::Checked : Qt::Unchecked);
    };
    state(chkUnderline, v.Underline);
    state(chkStrike, v.StrikeOut);
    mColor = v.Color;
    mColorMixed = v.ColorMixed;
    mColorIndex = kOtherColor;
    // A colour that is not in the list counts as "other". A mixed colour shows as a blank box.
    for (int i = 0; i < kOtherColor; ++i)
        if (kListColors[i] == v.Color) mColorIndex = i;
    cboColor->setCurrentIndex(v.ColorMixed ? -1 : mColorIndex);
    showSample();
    const int page = std::clamp(FontTab, 0, 2);
    {
        const QSignalBlocker quiet(tabProp);
        tabProp->setCurrentIndex(page);
    }
    // The starting page counts as visited even though its signal was blocked.
    mVisited[size_t(page)] = true;
}

TextProperties frmPropText::Values() const {
    TextProperties v = mStart;
    const int h = mAlignGroup->checkedId();
    // With no button checked, the alignment stays as it came; id 1 maps to Align 2 and id 2 to
    // Align 1.
    v.Align = h < 0 ? mStart.Align : h == 0 ? 0 : h == 1 ? 2 : 1;
    v.VAlign = std::max(0, mVAlignGroup->checkedId());
    v.Wrap = chkWrap->isChecked();
    v.Angle = angle();
    // The font name changes only when one is chosen from the list.
    if (cboFont->currentIndex() >= 0) v.FontName = cboFont->currentText();
    v.SizeText = cboSize->currentText().trimmed();
    const int style = cboStyle->currentIndex();
    // With no style chosen, Bold and Italic keep their starting values, which may be 2.
    if (style >= 0) {
        v.Bold = style & 1;
        v.Italic = (style & 2) ? 1 : 0;
    }
    auto state = [](const QCheckBox* c) {
        return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
    };
    v.Underline = state(chkUnderline);
    v.StrikeOut = state(chkStrike);
    v.Color = mColor;
    v.ColorMixed = mColorMixed;
    return v;
}

// Any text that is not an angle from 0 to 359 counts as 0, so "400" gives 0.
int frmPropText::angle() const {
    const int id = mDegreeGroup->checkedId();
    if (id >= 0 && id < 4) return id * 90;
    bool ok = false;
    const int v = txtDegree->text().trimmed().toInt(&ok);
    return ok && v >= 0 && v < 360 ? v : 0;
}

void frmPropText::degreeEdited() {
    // Empty text is left alone, and angle() then reads it as 0.
    const QString t = txtDegree->text().trimmed();
    if (t.isEmpty()) return;
    bool ok = false;
    // Reading a long integer lets a huge number such as "99999999999" get the out-of-range message
    // 5079 rather than 5076.
    const qlonglong v = t.toLongLong(&ok);
    const int message = !ok || v < 0 ? 5076 : v >= 360 ? 5079 : 0;
    if (message) {
        mUi.Tell(wlGetText(message), QString(), Interaction::Icon::Warning);
        txtDegree->setText(QStringLiteral("0"));
    }
    picRotate->SetAngle(angle());
}

void frmPropText::stepDegree(int step) {
    // The step wraps around: 359 + 1 gives 0 and 0 − 1 gives 359. The text is then updated from
    // the preview's angle.
    picRotate->SetAngle((angle() + step + 360) % 360);
    txtDegree->setText(QString::number(picRotate->Angle()));
}

void frmPropText::colorChosen(int index) {
    if (index == kOtherColor) {
        // The system colour dialog; Cancel keeps the colour there was.
        const std::optional<QColor> c = mUi.ChooseColor(StoredToColor(mColor), wlGetText(7137));
        if (!c) {
            // Cancel puts the box back on its previous item, or on none when the colour was mixed.
            cboColor->setCurrentIndex(mColorMixed ? -1 : mColorIndex);
            return;
        }
        mColor = ColorToStored(*c);
    } else if (index >= 0) {
        // After this choice the colour is no longer mixed, and its index is remembered for a later
        // Cancel.
        mColor = kListColors[index];
    }
    mColorMixed = false;
    mColorIndex = index;
    showSample();
}

void frmPropText::showSample() {
    const TextProperties v = Values();
    QFont f(v.FontName);
    const std::optional<double> size = ParseFontSize(v.SizeText);
    // The sample box holds sizes up to 36 points; larger ones show at 36.
    f.setPointSizeF(std::min(size.value_or(10), 36.0));
    // Only a value of 1 turns an effect on, so mixed values (2) show plain.
    f.setBold(v.Bold == 1);
    f.setItalic(v.Italic == 1);
    f.setUnderline(v.Underline == 1);
    f.setStrikeOut(v.StrikeOut == 1);
    lblSample->setFont(f);
    QPalette pal = lblSample->palette();
    pal.setColor(QPalette::WindowText, StoredToColor(v.Color));
    lblSample->setPalette(pal);
}

void frmPropText::showWrapPreview() {
    if (chkWrap->isChecked()) {
        lblWrapPreview->setText(wlGetText(7133));
    } else {
        const QString t = wlGetText(7134);
        // Unwrapped text is split at half its length across two lines; nine characters become four
        // and five.
        lblWrapPreview->setText(t.left(t.size() / 2) + QLatin1Char('\n') + t.mid(t.size() / 2));
    }
}

bool frmPropText::Confirm() {
    // A bad angle in the text blocks OK whichever degree button is checked. degreeEdited then
    // warns and resets the text to 0.
    if (!txtDegree->text().trimmed().isEmpty()) {
        bool ok = false;
        const qlonglong v = txtDegree->text().trimmed().toLongLong(&ok);
        if (!ok || v < 0 || v >= 360) {
            degreeEdited();
            return false;
        }
    }
    const QString size = cboSize->currentText().trimmed();
    // The size is checked only if the font page was opened and the text differs from the starting
    // size. An unchanged starting size passes even if it cannot be parsed; a refused size is reset
    // to 10 and the dialog stays open.
    if (mVisited[2] && size != mStart.SizeText && !ParseFontSize(size)) {
        mUi.Tell(wlGetText(2115) + QLatin1Char('\n') + wlGetText(2116), wlGetText(2122),
                 Interaction::Icon::Warning);
        cboSize->setEditText(QStringLiteral("10"));
        return false;
    }
    return true;
}

QString frmPropText::wlFontStyleMod(int FontTab, TextProperties& values) {
    Fill(FontTab, values);
    // On Cancel, `values` is left unchanged and "000" comes back.
    if (exec() != QDialog::Accepted) return QStringLiteral("000");
    values = Values();
    QString visited;
    // One digit for each page in tab order, 1 when that page was shown. Opening on the font page
    // and visiting the alignment page gives "101".
    for (bool v : mVisited) visited += v ? QLatin1Char('1') : QLatin1Char('0');
    return visited;
}
