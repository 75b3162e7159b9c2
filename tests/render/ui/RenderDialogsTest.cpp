/*
 * Tests for the serial-number and date/time dialogs, driven through their widgets the way a person
 * would use them. A ScriptedInteraction stands in for message boxes: it records every text shown
 * and returns queued answers. Serial tests fill the form from a SerialCode, type into the boxes,
 * click OK and check Result() and the messages. The modal entry functions snGetSerialNum and
 * wlGetDateTime block, so a QTimer::singleShot(0) callback queued beforehand finds the open dialog
 * among the top-level widgets once its event loop runs, then clicks a button. The date/time form
 * gets an injected clock so its texts are fixed.
 */
#include "../RenderFixtures.h"
#include "ScriptedInteraction.h"
#include "render/DateTimeFormats.h"
#include "render/ui/frmDateTime.h"
#include "render/ui/frmSerialNum.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds a SerialCode in field order mode, prefix, start, suffix, increment, digits, from UTF-8
// literals so Korean text survives.
SerialCode code(int mode, const char* prefix, const char* start, const char* suffix, int increment,
                int digits) {
    return SerialCode{mode,
                      QString::fromUtf8(prefix),
                      QString::fromUtf8(start),
                      QString::fromUtf8(suffix),
                      increment,
                      digits};
}

// Types into a box the way a person does: the edit signal fires.
void type(QLineEdit* box, const QString& text) {
    // Selecting everything first makes insert replace the whole content rather than add to it, and
    // the text still passes through the box's validator.
    box->selectAll();
    box->insert(text);
}

}  // namespace

TEST(frmSerialNum, CaptionsAndOpeningValues) {
    ScriptedInteraction ui;
    frmSerialNum form(ui);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("일련번호 입력"));
    EXPECT_EQ(form.fraFill->title(), QStringLiteral("채워넣기"));
    EXPECT_EQ(form.optFill[2]->text(), QStringLiteral("0으로 채우기"));
    EXPECT_EQ(form.cmdOK->text(), QStringLiteral("확인(&O)"));
    EXPECT_EQ(form.cmdCancel->text(), QStringLiteral("취소"));
    QStringList labels;
    // Captions are searched among all child labels, so the test does not depend on label names or
    // layout order.
    for (auto* l : form.findChildren<QLabel*>()) labels << l->text();
    for (const char* caption : {"시작값", "앞 고정값", "뒤 고정값", "증가값", "번호길이"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    for (QLineEdit* box : {form.txtStart, form.txtPreStatic, form.txtNxtStatic, form.txtIncrease,
                           form.txtIncreaseLen})
        EXPECT_EQ(box->text(), QStringLiteral("1"));

    // Mode 2 should select the third fill option.
    form.Fill(code(2, "A-", "7", "호", 5, 3));
    EXPECT_EQ(form.txtPreStatic->text(), QStringLiteral("A-"));
    EXPECT_EQ(form.txtStart->text(), QStringLiteral("7"));
    EXPECT_EQ(form.txtNxtStatic->text(), QStringLiteral("호"));
    EXPECT_EQ(form.txtIncrease->text(), QStringLiteral("5"));
    EXPECT_EQ(form.txtIncreaseLen->text(), QStringLiteral("6"));  // 3 digits + "A-" + "호"
    EXPECT_TRUE(form.optFill[2]->isChecked());
    KeepPng(form.grab().toImage(), QStringLiteral("frmSerialNum"));
}

TEST(frmSerialNum, OkWritesTheCode) {
    ScriptedInteraction ui;
    frmSerialNum form(ui);
    form.Fill(code(0, "", "1", "", 1, 1));
    type(form.txtPreStatic, QStringLiteral("No."));
    type(form.txtStart, QStringLiteral("0012"));
    type(form.txtIncrease, QStringLiteral("2"));
    type(form.txtIncreaseLen, QStringLiteral("8"));
    form.optFill[1]->setChecked(true);
    form.cmdOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.shown.empty());
    const SerialCode c = form.Result();
    EXPECT_EQ(c.ToText(), QStringLiteral("1,No.,12,,2,5"));  // start as a number; digits 8 − 3
    // Item 1 is start 12 plus one increment of 2, giving 14. Under mode 1 the expected text pads
    // it to the five number places with spaces, after "No.".
    EXPECT_EQ(FormatSerialNumber(c, 1).value_or(QString()), QStringLiteral("No.   14"));
}

TEST(frmSerialNum, StartLongerThanTheWidthAsksFirst) {
    ScriptedInteraction ui;
    frmSerialNum form(ui);
    // Width 4 is 2 digits plus the two characters of "AB". The start "12345" needs 5 digits, so OK
    // must first ask.
    form.Fill(code(2, "AB", "12345", "", 1, 2));  // total width 4
    EXPECT_EQ(form.txtIncreaseLen->text(), QStringLiteral("4"));

    // Ask takes queued answers in order, so this No answers the first click only.
    ui.answers.push_back(Interaction::Answer::No);
    form.cmdOK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);  // No keeps the dialog open
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(
        ui.shown[0].text,
        QStringLiteral(
            "번호 길이가 총 일련번호의 길이보다 작습니다.\r\n자동으로 총 일련번호의 길이를 번호 "
            "길이로 지정하시겠습니까?\r\n아니면 다시 입력하셔야 합니다."));
    EXPECT_EQ(ui.shown[0].buttons, Interaction::Buttons::YesNo);

    // The second click takes this Yes. The total becomes "AB" plus the five start digits, which is
    // 7, and the number part becomes 5.
    ui.answers.push_back(Interaction::Answer::Yes);
    form.cmdOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.txtIncreaseLen->text(), QStringLiteral("7"));  // "AB" + "12345"
    EXPECT_EQ(form.Result().digits, 5);
}

TEST(frmSerialNum, Refusals) {
    ScriptedInteraction ui;
    frmSerialNum form(ui);
    form.Fill(code(0, "", "1", "", 1, 3));

    // A word typed as the increment goes back to "1" with a message; clearing the box to type
    // anew does not complain.
    type(form.txtIncrease, QString());
    EXPECT_TRUE(ui.shown.empty());
    // A non-number is reset to "1" and reported. The empty text above passed silently because it
    // is a step on the way to a new value.
    type(form.txtIncrease, QStringLiteral("x"));
    EXPECT_EQ(form.txtIncrease->text(), QStringLiteral("1"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("올바른 숫자가 아닙니다. 다시 입력하십시오"));
    type(form.txtIncreaseLen, QStringLiteral("길이"));
    EXPECT_EQ(form.txtIncreaseLen->text(), QStringLiteral("1"));
    EXPECT_EQ(ui.shown.size(), 2u);

    // A start that is not a number.
    form.Fill(code(0, "", "1", "", 1, 3));
    // A non-number start passes typing but is refused at OK, and the dialog stays open.
    type(form.txtStart, QStringLiteral("가"));
    form.cmdOK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.lastText(), QStringLiteral("시작값과 증가값은 숫자여야 합니다."));

    // The fixed texts cannot take the code's separators.
    form.txtPreStatic->clear();
    // Inserting one character at a time lets the validator drop "," and "}" separately, leaving
    // "AB".
    for (QChar c : QStringLiteral("A,B}")) form.txtPreStatic->insert(QString(c));
    EXPECT_EQ(form.txtPreStatic->text(), QStringLiteral("AB"));
}

TEST(frmSerialNum, UpDownWritesIntoTheBox) {
    ScriptedInteraction ui;
    frmSerialNum form(ui);
    form.Fill(code(0, "", "1", "", 5, 3));
    // The spin buttons are found by object name. Clicking up changes the increment from 5 to 6 in
    // the text box itself.
    form.udIncrease->findChild<QToolButton*>(QStringLiteral("up"))->click();
    EXPECT_EQ(form.txtIncrease->text(), QStringLiteral("6"));
    type(form.txtIncreaseLen, QStringLiteral("9"));
    // The down button starts from the typed 9, not the filled value, so it reads the box.
    form.udIncreaseLen->findChild<QToolButton*>(QStringLiteral("down"))->click();
    EXPECT_EQ(form.txtIncreaseLen->text(), QStringLiteral("8"));
}

TEST(frmSerialNum, EntryOperationRoundTripsTheArguments) {
    ScriptedInteraction ui;
    QString prefix = QStringLiteral("A-"), start = QStringLiteral("7"), suffix;
    qint32 increment = 1;
    int digits = 3, mode = 2;
    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSerialNum*>(w)) f->cmdCancel->click();
    });
    // Cancel returns false and leaves every reference argument as it was.
    EXPECT_FALSE(snGetSerialNum(ui, nullptr, prefix, start, suffix, increment, digits, mode));
    EXPECT_EQ(prefix, QStringLiteral("A-"));
    EXPECT_EQ(digits, 3);
    // OK writes every argument back.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSerialNum*>(w)) {
                type(f->txtNxtStatic, QStringLiteral("번"));
                type(f->txtIncrease, QStringLiteral("10"));
                f->cmdOK->click();
            }
    });
    // Prefix "A-" plus 3 digits gives a total of 5. OK writes all six arguments back.
    EXPECT_TRUE(snGetSerialNum(ui, nullptr, prefix, start, suffix, increment, digits, mode));
    EXPECT_EQ(suffix, QStringLiteral("번"));
    EXPECT_EQ(increment, 10);
    EXPECT_EQ(digits, 2);  // the total width stayed 5: with the suffix the number part is 2
    EXPECT_EQ(mode, 2);
}

TEST(frmDateTime, ListsTheNineFormatsAndFormatsAgainOnOk) {
    frmDateTime form;
    // Every list text is made from this fixed clock instead of the real time.
    QDateTime clock(QDate(2024, 5, 3), QTime(15, 4, 5));
    form.SetClock([&clock] { return clock; });
    EXPECT_EQ(form.windowTitle(), QStringLiteral("날짜/시간 입력"));
    EXPECT_EQ(form.cmdCancel->text(), QStringLiteral("취소(&C)"));
    ASSERT_EQ(form.lstDateTime->count(), kDateTimeFormatCount);
    // Row 1 shows the date with its weekday.
    EXPECT_EQ(form.lstDateTime->item(1)->text(), QStringLiteral("2024년 05월 03일 금요일"));
    KeepPng(form.grab().toImage(), QStringLiteral("frmDateTime"));

    // Nothing chosen: an empty text.
    form.cmdOK->click();
    // With no row selected, OK still accepts but the result is empty.
    EXPECT_TRUE(form.Result().isEmpty());

    form.lstDateTime->setCurrentRow(4);
    // 70 seconds after 15:04:05 is 15:05:15, which row 4 shows in its afternoon form. This proves
    // the text is made again at OK, not copied from the list.
    clock = clock.addSecs(70);  // the text is made at the moment of OK
    form.cmdOK->click();
    EXPECT_EQ(form.Result(), QStringLiteral("오후 03시 05분 15초"));
}

TEST(frmDateTime, CancelGivesNothing) {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmDateTime*>(w)) {
                f->lstDateTime->setCurrentRow(2);
                f->cmdCancel->click();
            }
    });
    // Cancel gives an empty text even though a row was chosen.
    EXPECT_TRUE(wlGetDateTime().isEmpty());
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmDateTime*>(w)) {
                f->lstDateTime->setCurrentRow(2);
                f->cmdOK->click();
            }
    });
    // The expected value is format 2 made from the real current time at this moment.
    EXPECT_EQ(wlGetDateTime(), FormatDateTime(QDateTime::currentDateTime(), 2));
}
