#include "lists/ui/frmTextformat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `step` once the next modal window is up (the dialog itself, or a message box over it).
void whenModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return whenModal(step);
        step(modal);
    });
}

}  // namespace

TEST(frmTextformat, ChoicesAndTheMissingUserSeparator) {
    frmTextformat dialog;
    EXPECT_TRUE(dialog.optTab->isChecked());
    EXPECT_FALSE(dialog.txtSep->isEnabled());
    EXPECT_FALSE(dialog.chkFieldName->isChecked());

    QStringList warnings;
    whenModal([&](QWidget*) {
        dialog.optUser->click();
        EXPECT_TRUE(dialog.txtSep->isEnabled());
        dialog.chkFieldName->click();
        // An empty separator keeps the dialog open with a warning.
        whenModal([&](QWidget* box) {
            warnings << static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(dialog.isVisible());
                QTest::keyClicks(dialog.txtSep, QStringLiteral(";|"));
                dialog.cmdOK->click();
            });
        });
        dialog.cmdOK->click();
    });
    const TextSource::Format f = dialog.wlGetSepText();
    EXPECT_EQ(warnings, QStringList(QStringLiteral("사용자 구분자가 입력되지 않았습니다.")));
    EXPECT_EQ(f.kind, TextSource::Format::User);
    // One character only: the box takes the first.
    EXPECT_EQ(f.userSeparator, QStringLiteral(";"));
    EXPECT_TRUE(f.firstRowNames);
    EXPECT_EQ(TextSource::ConnectString(f),
              QStringLiteral("Text;Format = Delimited(;);ColNameHeader =True"));

    // The close box reads the choices like the button.
    frmTextformat second;
    whenModal([&](QWidget*) {
        second.optComma->click();
        second.close();
    });
    EXPECT_EQ(second.wlGetSepText().kind, TextSource::Format::Comma);
}
