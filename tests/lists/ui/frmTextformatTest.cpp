/*
 * Tests the text-format dialog by driving it through Qt's event loop. whenModal queues a step that
 * waits until a modal window is active, then clicks widgets, so that wlGetSepText and AskFormat,
 * which return only after the dialog closes, hand back the choices made. previewRows and headers
 * read the preview table into string lists, so the rows it shows can be compared with the expected
 * split. The cases cover the default choices, the warning for an empty user separator, the comma
 * for ".csv" paths, preview splitting, cancel, and the column bound of SplitRows.
 */
#include "lists/ui/frmTextformat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `step` once the next modal window is up (the dialog itself, or a message box over it).
void whenModal(std::function<void(QWidget*)> step) {
    // A zero-delay timer fires once control is back in the event loop, so the step cannot run
    // before the dialog's own loop has started.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal window yet, the step queues itself again and polls on every loop pass
        // until one appears.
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
    // This step fires only once wlGetSepText below has opened the dialog modally.
    whenModal([&](QWidget*) {
        dialog.optUser->click();
        EXPECT_TRUE(dialog.txtSep->isEnabled());
        dialog.chkFieldName->click();
        // An empty separator keeps the dialog open with a warning.
        whenModal([&](QWidget* box) {
            warnings << static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
            // This is deferred so the message box's loop has ended before typing into the dialog
            // and pressing OK again.
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(dialog.isVisible());
                // Two characters are typed, but the box holds one, so the format reads ";".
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

namespace {

QList<QStringList> previewRows(const QTableWidget* table) {
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

QStringList headers(const QTableWidget* table) {
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c) out << table->horizontalHeaderItem(c)->text();
    return out;
}

}  // namespace

// A ".csv" starts with the comma, and the preview shows the first rows as they will be split.
TEST(frmTextformat, CommaForCsvAndAPreviewOfTheSplitRows) {
    QTemporaryDir dir;
    // The upper-case ".CSV" still selects the comma, so the extension check ignores case.
    const QString csv = dir.filePath(QStringLiteral("주소.CSV"));
    const QString txt = dir.filePath(QStringLiteral("주소.txt"));
    for (const QString& path : {csv, txt}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The three rows differ: the second has a comma inside quotes, and the third has a tab
        // before a comma. Each separator therefore splits them differently.
        f.write(QStringLiteral("이름,주소\r\n\"김, 철수\",서울\r\n이\t,부산\r\n").toUtf8());
    }
    struct Case {
        QString path;
        bool comma;
    } cases[] = {{csv, true}, {txt, false}, {QString(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        frmTextformat dialog(nullptr, c.path);
        EXPECT_EQ(dialog.optComma->isChecked(), c.comma);
        EXPECT_EQ(dialog.optTab->isChecked(), !c.comma);
        EXPECT_EQ(dialog.tblPreview->isVisibleTo(&dialog), !c.path.isEmpty());
    }

    frmTextformat dialog(nullptr, csv);
    dialog.show();
    const QStringList name = {QStringLiteral("이름"), QStringLiteral("주소")};
    const QStringList kim = {QStringLiteral("김, 철수"), QStringLiteral("서울")};
    const QStringList lee = {QStringLiteral("이\t"), QStringLiteral("부산")};
    EXPECT_EQ(previewRows(dialog.tblPreview), (QList<QStringList>{name, kim, lee}));
    EXPECT_EQ(headers(dialog.tblPreview), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    dialog.chkFieldName->click();
    EXPECT_EQ(previewRows(dialog.tblPreview), (QList<QStringList>{kim, lee}));
    EXPECT_EQ(headers(dialog.tblPreview), name);
    dialog.chkFieldName->click();
    dialog.optTab->click();
    // Under tab, lines with no tab give one field and an empty second column, and the quotes are
    // still removed. "이\t,부산" splits into "이" and ",부산".
    EXPECT_EQ(previewRows(dialog.tblPreview),
              (QList<QStringList>{{QStringLiteral("이름,주소"), QString()},
                                  {QStringLiteral("김, 철수,서울"), QString()},
                                  {QStringLiteral("이"), QStringLiteral(",부산")}}));
    dialog.optUser->click();
    QTest::keyClicks(dialog.txtSep, QStringLiteral(","));
    // A user separator of "," splits the rows exactly as the comma choice does.
    EXPECT_EQ(previewRows(dialog.tblPreview), (QList<QStringList>{name, kim, lee}));
    // A screenshot is saved only when TAVLO_SHOTS names a directory.
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
        dialog.grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/textformat.png"));
}

// 취소 gives no choices; 확인 gives them.
TEST(frmTextformat, CancelGivesNothing) {
    for (const bool cancel : {true, false}) {
        frmTextformat dialog(nullptr, QStringLiteral("없는 파일.csv"));
        whenModal([&](QWidget*) {
            EXPECT_TRUE(dialog.cmdCancel->isVisible());
            (cancel ? dialog.cmdCancel : dialog.cmdOK)->click();
        });
        const auto format = dialog.AskFormat();
        EXPECT_EQ(format.has_value(), !cancel);
        if (format) {
            EXPECT_EQ(format->kind, TextSource::Format::Comma);
        }
    }
    // A row no longer than the bounds: columns past the last are not kept.
    const QByteArray wide = QByteArray("a,").repeated(100) + "z\n";
    // The format here is comma, no user separator and no header row. The row comes back cut to
    // kPreviewColumns fields.
    const auto rows = frmTextformat::SplitRows(wide, {TextSource::Format::Comma, {}, false});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].size(), frmTextformat::kPreviewColumns);
}
