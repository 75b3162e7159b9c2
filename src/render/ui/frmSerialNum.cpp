/*
 * Edits the parts of a serial code: fixed texts before and after, a start number, an increment, a
 * total width and one of three fill modes. Fill loads a SerialCode into the boxes and turns its
 * digit count into a total width that includes both fixed texts. onOK checks the boxes, converts
 * the width back to a digit count and keeps the code in mResult, from which snGetSerialNum copies
 * it out. The increment and width boxes are each paired with an UpDown whose range clamps the
 * arrows, and each side's changes are copied into the other.
 */
#include "render/ui/frmSerialNum.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/Units.h"
#include "render/NumberText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Every number box starts at "1", the same value onNumberEdited falls back to.
QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(QStringLiteral("1"), parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Whole number of a box's text, halves to even; nothing when it is not a number.
std::optional<qint64> wholeNumber(const QString& text) {
    // A magnitude above 2147483647 is refused before rounding, so any number returned fits a
    // signed 32-bit int.
    const auto v = ParseNumber(text);
    if (!v || !std::isfinite(*v) || std::abs(*v) > 2147483647.0) return std::nullopt;
    return RoundHalfEven64(*v);
}

}  // namespace

// The starting value 1 matches the boxes' first text; it is pulled into the range when 1 lies
// outside it.
UpDown::UpDown(int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      mMinimum(minimum),
      mMaximum(maximum),
      mValue(std::clamp(1, minimum, maximum)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int step : {1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setObjectName(step > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        // Auto-repeat lets a held arrow keep stepping, one signal per step.
        b->setAutoRepeat(true);
        b->setFixedSize(18, 11);
        connect(b, &QToolButton::clicked, this, [this, step] { stepBy(step); });
        layout->addWidget(b);
    }
}

void UpDown::setValue(int v) {
    // Called when the box text is typed, so the arrows continue from the typed value. It does not
    // signal, so the box is not rewritten while the user types.
    mValue = std::clamp(v, mMinimum, mMaximum);
}

void UpDown::stepBy(int steps) {
    const int v = std::clamp(mValue + steps, mMinimum, mMaximum);
    // At a limit the step changes nothing and sends no signal, so the box keeps its text; for
    // example, up on udIncreaseLen at 99.
    if (v == mValue) return;
    mValue = v;
    Q_EMIT valueStepped(mValue);
}

frmSerialNum::frmSerialNum(Interaction& ui, QWidget* parent) : QDialog(parent), mUi(ui) {
    setObjectName(QStringLiteral("frmSerialNum"));
    setWindowTitle(wlGetText(8017));  // 일련번호 입력

    txtStart = numberBox(this, "txtStart");
    txtPreStatic = numberBox(this, "txtPreStatic");
    txtNxtStatic = numberBox(this, "txtNxtStatic");
    txtIncrease = numberBox(this, "txtIncrease");
    txtIncreaseLen = numberBox(this, "txtIncreaseLen");
    // The arrows clamp the increment to -99999 through 99999 and the width to 0 through 99. Values
    // typed into the boxes are not held to these ranges.
    udIncrease = new UpDown(-99999, 99999, this);
    udIncrease->setObjectName(QStringLiteral("udIncrease"));
    udIncreaseLen = new UpDown(0, 99, this);
    udIncreaseLen->setObjectName(QStringLiteral("udIncreaseLen"));
    // The code has no escape for its separators: they cannot be typed into the fixed texts.
    const QRegularExpression noSeparators(QStringLiteral("[^,}]*"));
    txtPreStatic->setValidator(new QRegularExpressionValidator(noSeparators, txtPreStatic));
    txtNxtStatic->setValidator(new QRegularExpressionValidator(noSeparators, txtNxtStatic));

    auto* grid = new QGridLayout;
    // Each label is its box's buddy, so the label's mnemonic moves focus to that box.
    auto row = [&](int r, int message, QLineEdit* box, UpDown* upDown = nullptr) {
        auto* label = new QLabel(wlGetText(message), this);
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        if (upDown) grid->addWidget(upDown, r, 2);
    };
    row(0, 7101, txtStart);                       // 시작값
    row(1, 7102, txtPreStatic);                   // 앞 고정값
    row(2, 7103, txtNxtStatic);                   // 뒤 고정값
    row(3, 7104, txtIncrease, udIncrease);        // 증가값
    row(4, 7105, txtIncreaseLen, udIncreaseLen);  // 번호길이

    fraFill = new QGroupBox(wlGetText(7106), this);  // 채워넣기
    fraFill->setObjectName(QStringLiteral("fraFill"));
    auto* fillLayout = new QVBoxLayout(fraFill);
    // The option index is the stored mode: onOK writes 0, 1 or 2 from it, and Fill checks the
    // option with the same index.
    for (int i = 0; i < 3; ++i) {
        optFill[i] = new QRadioButton(wlGetText(7107 + i), fraFill);
        optFill[i]->setObjectName(QStringLiteral("optFill%1").arg(i));
        fillLayout->addWidget(optFill[i]);
    }
    optFill[0]->setChecked(true);

    cmdOK = new QPushButton(wlGetText(9006), this);  // 확인(&O)
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9003), this);  // 취소
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addWidget(fraFill);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Only textEdited, which comes from the user's typing, is watched. The arrows' setText does
    // not emit it, so box and arrows do not feed each other in a loop.
    connect(txtIncrease, &QLineEdit::textEdited, this,
            [this] { onNumberEdited(txtIncrease, udIncrease); });
    connect(txtIncreaseLen, &QLineEdit::textEdited, this,
            [this] { onNumberEdited(txtIncreaseLen, udIncreaseLen); });
    connect(udIncrease, &UpDown::valueStepped, this,
            [this](int v) { txtIncrease->setText(QString::number(v)); });
    connect(udIncreaseLen, &UpDown::valueStepped, this,
            [this](int v) { txtIncreaseLen->setText(QString::number(v)); });
    connect(cmdOK, &QPushButton::clicked, this, &frmSerialNum::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSerialNum::Fill(const SerialCode& c) {
    txtPreStatic->setText(c.prefix);
    txtStart->setText(c.start);
    txtNxtStatic->setText(c.suffix);
    txtIncrease->setText(QString::number(c.increment));
    udIncrease->setValue(c.increment);
    // Example: 4 digits with prefix "A-" and suffix "X" shows a width of 7.
    const int total = c.digits + int(c.prefix.size() + c.suffix.size());
    txtIncreaseLen->setText(QString::number(total));
    udIncreaseLen->setValue(total);
    // Any mode other than 0 or 1 checks the third option.
    optFill[c.mode == 1 ? 1 : c.mode == 0 ? 0 : 2]->setChecked(true);
}

void frmSerialNum::onNumberEdited(QLineEdit* box, UpDown* upDown) {
    const QString text = box->text().trimmed();
    // A box emptied to type a new number, or holding just a sign, is not yet wrong.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) return;
    // A valid number moves the arrows to it, so the next step starts from the typed value.
    // Anything else resets both to 1 with a warning.
    if (const auto v = wholeNumber(text)) {
        upDown->setValue(int(std::clamp<qint64>(*v, INT_MIN, INT_MAX)));
        return;
    }
    box->setText(QStringLiteral("1"));
    upDown->setValue(1);
    mUi.Tell(wlGetText(5076), wlGetText(9000),
             Interaction::Icon::Warning);  // 올바른 숫자가 아닙니다.
}

void frmSerialNum::onOK() {
    const QString prefix = txtPreStatic->text();
    const QString start = txtStart->text();
    const QString suffix = txtNxtStatic->text();
    // An unreadable width counts as 0, so any non-empty start then exceeds it and leads to the
    // question below. The comparison uses the start's length only, not the fixed texts. Example:
    // start "12345" with width 3 asks.
    qint64 total = wholeNumber(txtIncreaseLen->text()).value_or(0);
    if (start.size() > total) {
        // 번호 길이가 총 일련번호의 길이보다 작습니다. / 자동으로 … 지정하시겠습니까?
        if (mUi.Ask(wlGetText(5092), wlGetText(9000), Interaction::Buttons::YesNo,
                    Interaction::Icon::Question) != Interaction::Answer::Yes)
            return;
        // The new width covers all three texts; prefix "A-", start "12345" and an empty suffix
        // give 7.
        total = prefix.size() + start.size() + suffix.size();
        txtIncreaseLen->setText(QString::number(total));
        udIncreaseLen->setValue(int(total));
    }
    // A start that is not a finite number, an unreadable increment or a width that still cannot be
    // read each stop here with the same warning, and the dialog stays open.
    const auto startValue = ParseNumber(start);
    const auto increment = wholeNumber(txtIncrease->text());
    if (!startValue || !std::isfinite(*startValue) || !increment ||
        !wholeNumber(txtIncreaseLen->text())) {
        mUi.Tell(wlGetText(5084), wlGetText(9000),
                 Interaction::Icon::Warning);  // 시작값과 증가값은 숫자여야 합니다.
        return;
    }
    mResult.prefix = prefix;
    // The start is stored as the shortest text of its parsed value, not as typed.
    mResult.start = ShortestNumberText(*startValue);
    mResult.suffix = suffix;
    // wholeNumber's bound means the increment fits qint32, so the narrowing keeps its value.
    mResult.increment = qint32(*increment);
    // This is the reverse of Fill: a width of 7 with prefix "A-" and suffix "X" stores 4 digits.
    mResult.digits = int(total - prefix.size() - suffix.size());
    mResult.mode = optFill[1]->isChecked() ? 1 : optFill[2]->isChecked() ? 2 : 0;
    accept();
}

// vIncreaseLen goes in and comes back as the digit count without the fixed texts; only the dialog
// shows it as a total width. The references are changed only when the dialog is accepted.
bool frmSerialNum::snGetSerialNum(QString& vPreStatic, QString& vStart, QString& vNxtStatic,
                                  qint32& vIncrease, int& vIncreaseLen, int& vIncreaseType) {
    SerialCode c;
    c.prefix = vPreStatic;
    c.start = vStart;
    c.suffix = vNxtStatic;
    c.increment = vIncrease;
    c.digits = vIncreaseLen;
    c.mode = vIncreaseType;
    Fill(c);
    if (exec() != QDialog::Accepted) return false;
    vPreStatic = mResult.prefix;
    vStart = mResult.start;
    vNxtStatic = mResult.suffix;
    vIncrease = mResult.increment;
    vIncreaseLen = mResult.digits;
    vIncreaseType = mResult.mode;
    return true;
}

// Each call builds a new dialog, so no entries carry over between uses.
bool snGetSerialNum(Interaction& ui, QWidget* parent, QString& vPreStatic, QString& vStart,
                    QString& vNxtStatic, qint32& vIncrease, int& vIncreaseLen, int& vIncreaseType) {
    frmSerialNum form(ui, parent);
    return form.snGetSerialNum(vPreStatic, vStart, vNxtStatic, vIncrease, vIncreaseLen,
                               vIncreaseType);
}
