/*
 * Drives the postal code dialog through GetPostCode, which returns the new frame content, or an
 * empty string when the dialog ends by reject. The content is either a typed code or a list field
 * written as {# followed by the field's name. Typing into the text box selects the typed-code
 * option, and picking a list row selects the field option. One ScriptedInteraction records the
 * messages of every dialog in a test, so the counts depend on the order of the blocks.
 */
#include "ScriptedInteraction.h"
#include "app/Messages.h"
#include "render/barcode/ui/frmPostCodeTool.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// A bound list with two fields; the tests pick the second one with setCurrentRow(1).
const ListFieldChoice kList{
    true, QStringLiteral("주소록.adb"), {QStringLiteral("이름"), QStringLiteral("우편번호")}};

// Steps run on the dialog's own loop inside GetPostCode, and a dialog they leave open is rejected
// so the call returns.
QString run(frmPostCodeTool& dlg, const QString& content, std::function<void()> steps) {
    QTimer::singleShot(0, &dlg, [&] {
        steps();
        if (dlg.isVisible()) dlg.reject();
    });
    return dlg.GetPostCode(content);
}

}  // namespace

// The same ui serves all three dialogs, so the final check proves that none of them showed a
// message.
TEST(frmPostCodeTool, TypedCodeOrListField) {
    ScriptedInteraction ui;
    {
        frmPostCodeTool dlg(ui, kList);
        EXPECT_EQ(run(dlg, QString(),
                      [&] {
                          QTest::keyClicks(dlg.txtValue, QStringLiteral("135-792"));
                          EXPECT_TRUE(dlg.optValue->isChecked());
                          dlg.Accept();
                      }),
                  QStringLiteral("135-792"));
    }
    {
        // Picking a field chooses the field; the content names it without a closing brace.
        frmPostCodeTool dlg(ui, kList);
        EXPECT_EQ(run(dlg, QStringLiteral("123-456"),
                      [&] {
                          EXPECT_EQ(dlg.txtValue->text(), QStringLiteral("123-456"));
                          dlg.lstField->setCurrentRow(1);
                          EXPECT_TRUE(dlg.optField->isChecked());
                          dlg.Accept();
                      }),
                  QStringLiteral("{#우편번호"));
    }
    {
        // A field-linked frame opens on its field; typing goes back to a typed code.
        frmPostCodeTool dlg(ui, kList);
        EXPECT_EQ(run(dlg, QStringLiteral("{#우편번호"),
                      [&] {
                          EXPECT_TRUE(dlg.optField->isChecked());
                          EXPECT_EQ(dlg.lstField->currentItem()->text(),
                                    QStringLiteral("우편번호"));
                          // Typing by key clicks after the field was chosen switches back to the
                          // typed code.
                          QTest::keyClicks(dlg.txtValue, QStringLiteral("012345"));
                          EXPECT_TRUE(dlg.optValue->isChecked());
                          dlg.Accept();
                      }),
                  QStringLiteral("012345"));
    }
    EXPECT_TRUE(ui.shown.empty());
}

// The postal barcode is defined for six digits: the dialog says so, and says it again when a
// five-digit code is typed (the frame then draws nothing).
TEST(frmPostCodeTool, SaysWhyFiveDigitCodesDrawNothing) {
    ScriptedInteraction ui;
    frmPostCodeTool dlg(ui, kList);
    // The five-digit note is on the label from construction. A five-digit code is still returned
    // after the note repeats as a message.
    EXPECT_EQ(dlg.lblFiveDigits->text(), wlGetText(4500));
    EXPECT_EQ(run(dlg, QString(),
                  [&] {
                      QTest::keyClicks(dlg.txtValue, QStringLiteral("04524"));
                      dlg.Accept();
                  }),
              QStringLiteral("04524"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, wlGetText(4500));
}

TEST(frmPostCodeTool, RefusalsAndCancel) {
    ScriptedInteraction ui;
    {
        frmPostCodeTool dlg(ui, kList);
        EXPECT_EQ(run(dlg, QString(),
                      [&] {
                          dlg.Accept();
                          EXPECT_TRUE(dlg.isVisible());
                      }),
                  QString());
        // An empty typed code is refused with error 2684 and the dialog stays open; the guard's
        // reject then makes GetPostCode return an empty string.
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, wlGetText(2684));
        EXPECT_EQ(ui.shown[0].icon, Interaction::Icon::Error);
    }
    {
        // Without a list the field choice cannot be made.
        frmPostCodeTool dlg(ui, ListFieldChoice{});
        dlg.Fill(QString());
        EXPECT_FALSE(dlg.optField->isEnabled());
        EXPECT_FALSE(dlg.lstField->isEnabled());
    }
    {
        // The field choice with no field picked names no field: refused.
        ui.shown.clear();
        // The clear above drops the first block's message, so the count below belongs to this
        // dialog alone.
        frmPostCodeTool dlg(ui, kList);
        EXPECT_EQ(run(dlg, QString(),
                      [&] {
                          dlg.optField->setChecked(true);
                          dlg.Accept();
                      }),
                  QString());
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, wlGetText(8021));
    }
    {
        frmPostCodeTool dlg(ui, kList);
        // Cancel returns an empty string even when the frame already had content.
        EXPECT_EQ(run(dlg, QStringLiteral("135-792"), [&] { dlg.reject(); }), QString());
    }
}
