/*
 * Runs the shape and line properties dialog. wlProperty loads the style names for the frame kind,
 * the pen width, both colour swatches and the corner ratio, runs the dialog modally, and writes
 * the choices back only when it is accepted. Each swatch keeps its stored colour as a button
 * property, so the value written back is exactly the one shown or picked. Choosing a style decides
 * whether the fill swatch is offered, and OK checks the corner ratio before the dialog closes.
 */
#include "editor/frmPropLine.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "document/FrameRecord.h"
#include "editor/FontToolbar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// The stored integer is kept on the button itself, so StoredColorOf returns the same value that
// came in rather than one converted back from the style sheet's colour.
void ShowStoredColor(QPushButton* swatch, qint32 stored) {
    swatch->setProperty("stored", stored);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                              .arg(StoredToColor(stored).name()));
}

// A button that was never given a stored colour has an empty property, which converts to 0.
qint32 StoredColorOf(const QPushButton* swatch) {
    return swatch->property("stored").toInt();
}

frmPropLine::frmPropLine(Interaction& ui, ColorBelowChooser chooseColor, QWidget* parent)
    : QDialog(parent), mUi(ui), mChooseColor(std::move(chooseColor)) {
    setObjectName(QStringLiteral("frmPropLine"));
    setWindowTitle(wlGetText(2190));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboStyle = new QComboBox(this);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    cboLineWidth = new QComboBox(this);
    cboLineWidth->setObjectName(QStringLiteral("cboLineWidth"));
    // Widths 1 to 10 sit at indexes 0 to 9, so wlProperty subtracts one when showing a width and
    // adds one when reading it back.
    for (int w = 1; w <= 10; ++w) cboLineWidth->addItem(QString::number(w));
    form->addRow(wlGetText(2191), cboStyle);
    form->addRow(wlGetText(2192), cboLineWidth);
    layout->addLayout(form);

    auto* colors = new QGroupBox(this);
    colors->setObjectName(QStringLiteral("fraColor"));
    auto* colorRow = new QHBoxLayout(colors);
    // Every swatch is a fixed-size button whose click opens the colour chooser for that swatch.
    auto swatch = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(36, 20);
        connect(b, &QPushButton::clicked, this, [this, b] { swatchClicked(b); });
        return b;
    };
    lblLineColor = new QLabel(wlGetText(2194), colors);
    picLineColor = swatch("picLineColor");
    lblFillColor = new QLabel(wlGetText(2195), colors);
    picFillColor = swatch("picFillColor");
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblLineColor, picLineColor, lblFillColor, picFillColor})
        colorRow->addWidget(w);
    colorRow->addStretch();
    layout->addWidget(colors);

    fraRound = new QWidget(this);
    fraRound->setObjectName(QStringLiteral("fraRound"));
    auto* roundRow = new QHBoxLayout(fraRound);
    roundRow->setContentsMargins(0, 0, 0, 0);
    txtRoundRadius = new QLineEdit(fraRound);
    txtRoundRadius->setObjectName(QStringLiteral("txtRoundRadius"));
    txtRoundRadius->setMaximumWidth(50);
    roundRow->addWidget(new QLabel(wlGetText(2196), fraRound));
    roundRow->addWidget(txtRoundRadius);
    roundRow->addWidget(new QLabel(QStringLiteral("%"), fraRound));
    roundRow->addStretch();
    layout->addWidget(fraRound);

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
    // With a fixed size constraint the dialog shrinks or grows whenever the corner row or the fill
    // swatch is hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each change of style runs styleChosen, which decides whether the fill swatch is offered.
    connect(cboStyle, &QComboBox::currentIndexChanged, this, [this] { styleChosen(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmPropLine::wlProperty(int wlObjStyle, int& wlSelStyle, int& wlLineWidth, int& wlLineStyle,
                             qint32& wlFColor, qint32& wlBColor, QString& wlRoundRadius) {
    // Each kind has four consecutive message numbers for its style names, starting at `first`. Any
    // other kind returns false before the dialog is shown, and nothing is changed.
    int first = 0;
    switch (wlObjStyle) {
        case kFrameRect:
            first = 2145;
            break;
        case kFrameRoundRect:
            first = 2149;
            break;
        case kFrameEllipse:
            first = 2153;
            break;
        case kFrameLine:
            first = 2157;
            break;
        default:
            return false;  // not a shape: nothing to edit
    }
    mKind = wlObjStyle;
    {
        // The list is refilled with its signals blocked, so styleChosen does not run on a
        // half-filled list.
        const QSignalBlocker quiet(cboStyle);
        cboStyle->clear();
        for (int m = first; m < first + 4; ++m) cboStyle->addItem(wlGetText(m));
    }
    // After the blocked refill the index is already 0. Going through -1 makes the next call always
    // emit a change, so styleChosen runs even when style 0 is chosen, and a reused dialog resets
    // the fill swatch left from an earlier kind.
    cboStyle->setCurrentIndex(-1);
    cboStyle->setCurrentIndex(std::clamp(wlSelStyle, 0, 3));
    // Out-of-range input is clamped: style 7 becomes 3, width 0 becomes index 0, and width 15
    // becomes index 9.
    cboLineWidth->setCurrentIndex(std::clamp(wlLineWidth, 1, 10) - 1);
    ShowStoredColor(picLineColor, wlFColor);
    ShowStoredColor(picFillColor, wlBColor);
    const bool line = wlObjStyle == kFrameLine;
    // A line has no fill at all. styleChosen returns early for lines, so the swatch stays hidden
    // whatever style is picked.
    if (line) {
        picFillColor->hide();
        lblFillColor->setEnabled(false);
    }
    const bool round = wlObjStyle == kFrameRoundRect;
    fraRound->setVisible(round);
    bool numeric = false;
    // A ratio text that is not a number shows as 20; for example " 35 " shows as "35" and "abc"
    // shows as "20".
    wlRoundRadius.trimmed().toDouble(&numeric);
    txtRoundRadius->setText(numeric ? wlRoundRadius.trimmed() : QStringLiteral("20"));

    // The dialog is modal. Anything other than OK returns false with every argument left as it
    // came.
    if (exec() != QDialog::Accepted) return false;
    wlSelStyle = cboStyle->currentIndex();
    wlLineWidth = cboLineWidth->currentIndex() + 1;
    wlFColor = StoredColorOf(picLineColor);
    wlBColor = StoredColorOf(picFillColor);
    // The ratio goes back rounded to a whole number, so "12.6" returns "13". It is written back
    // only for rounded rectangles.
    if (round) wlRoundRadius = QString::number(qRound(txtRoundRadius->text().trimmed().toDouble()));
    (void)wlLineStyle;  // the dialog offers no pen style; it goes back as it came
    return true;
}

void frmPropLine::styleChosen() {
    if (mKind == kFrameLine) return;
    // The fill swatch and its label are offered only when the chosen style's name contains the
    // text of message 2170.
    const bool fill = cboStyle->currentText().contains(wlGetText(2170));
    lblFillColor->setEnabled(fill);
    picFillColor->setVisible(fill);
}

void frmPropLine::swatchClicked(QPushButton* swatch) {
    // Without a chooser, clicks do nothing. The chooser gets the current colour and the screen
    // point at the swatch's bottom-left corner, and a closed chooser leaves the swatch as it was.
    if (!mChooseColor) return;
    const std::optional<QColor> c = mChooseColor(StoredToColor(StoredColorOf(swatch)),
                                                 swatch->mapToGlobal(QPoint(0, swatch->height())));
    if (c) ShowStoredColor(swatch, ColorToStored(*c));
}

void frmPropLine::okClicked() {
    if (mKind == kFrameRoundRect) {
        bool ok = false;
        const double v = txtRoundRadius->text().trimmed().toDouble(&ok);
        // A text that is not a finite number gives message 5077's neighbour 5076, a value below 1
        // gives 5077, and a value above 50 gives 5078. So "0.5" is refused, "50" passes and "50.4"
        // is refused.
        const int message = !ok || !std::isfinite(v) ? 5076 : v < 1 ? 5077 : v > 50 ? 5078 : 0;
        if (message) {
            mUi.Tell(wlGetText(message), QString(), Interaction::Icon::Warning);
            // A refused ratio is reset to 20 and the dialog stays open. The other kinds skip this
            // check altogether.
            txtRoundRadius->setText(QStringLiteral("20"));
            return;
        }
    }
    accept();
}
