// A long read into the list's copy shows its progress in the program's dialog; its stop button
// ends the read and leaves the bound list as it was.

#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "app/ui/QtInteraction.h"
#include "document/LabelDocument.h"
#include "editor/frmDesign.h"
#include "lists/ContainedReader.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Scripted answers, with the progress shown by the program's own dialog.
class ProgressInteraction : public ScriptedInteraction {
public:
    // Draws the actual progress dialog; reports counts the calls, so a test can require at least
    // one.
    QtInteraction real;
    int reports = 0;

    bool ShowProgress(const QString& title, const QString& text, int percent) override {
        ++reports;
        // Hands back the real dialog's answer unchanged, so a press on its button reaches the
        // caller.
        return real.ShowProgress(title, text, percent);
    }
    void EndProgress() override { real.EndProgress(); }
};

// Members are built in order: folder first, because env and settings are made from it, and w last,
// because it takes the others by reference.
struct Window {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    RecentFiles recent;
    ProgressInteraction ui;
    LabelDocument doc;
    frmDesign w{doc, env, settings, recent, ui};

    Window() {
        ui.real.SetParent(&w);
        // Shown from the first report, so that a read of any speed shows it.
        ui.real.SetProgressDelay(0);
    }
    QString data(const QString& name) const { return folder.file(QStringLiteral("Data/") + name); }
};

// Returns null when no progress dialog is visible, which is how the test checks that the dialog
// closed with the read.
QProgressDialog* VisibleProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) return p;
    return nullptr;
}

// Rows of the bound list as texts.
std::vector<QStringList> Rows(ListBinding& binding) {
    std::vector<QStringList> out;
    db::Recordset* rs = binding.ListRecordset();
    // An empty or missing recordset gives no rows without moving the cursor.
    if (!rs || rs->RecordCount() == 0) return out;
    // Leaves the recordset's cursor at Eof.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i).toString();
        out.push_back(row);
    }
    return out;
}

}  // namespace

TEST(ImportProgress, StopLeavesTheBoundListAndFinishingBindsTheNewOne) {
    Window t;
    t.w.show();
    const QString list = t.data(QStringLiteral("고객.adb"));
    WriteList(list, {QStringLiteral("이름")}, {{QStringLiteral("김일")}, {QStringLiteral("이이")}});
    ASSERT_TRUE(t.w.ListCmds().ConnectSource(list, kListProgramFile));
    // The rows and path are saved here so the stopped run can be compared against them.
    const std::vector<QStringList> before = Rows(t.w.List());
    ASSERT_EQ(before.size(), 2u);
    const QString boundPath = t.doc.DataDBPath;

    // A dBASE table of many records (one text field, ASCII), written byte by byte.
    const int records = 60000;
    const QString table = t.data(QStringLiteral("명단.dbf"));
    {
        QByteArray bytes(32, '\0');
        auto put = [&bytes](int at, quint32 value, int size) {
            for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i) & 0xFF);
        };
        // The 32-byte dBASE header: version byte, record count at offset 4, header size at 8 and
        // record size at 10.
        bytes[0] = 3;
        put(4, records, 4);
        // The header size counts the 32-byte header, one 32-byte field descriptor and the 0x0D
        // terminator: 65.
        put(8, 32 + 32 + 1, 2);
        // Each record is one flag byte plus the 12-character NAME field: 13.
        put(10, 1 + 12, 2);
        QByteArray field(32, '\0');
        field.replace(0, 4, "NAME");
        field[11] = 'C';
        // The field descriptor has its name at offset 0, its type 'C' at 11 and its length, 12, at
        // 16.
        field[16] = 12;
        bytes += field;
        bytes += '\x0D';
        for (int r = 0; r < records; ++r)
            bytes += QByteArray(" person ") + QByteArray::number(r).rightJustified(5, '0');
        bytes += '\x1A';
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Both runs use one window, so the stopped run must leave the list unchanged for the finished
    // run to start from it.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "finished");
        t.ui.shown.clear();
        t.ui.reports = 0;
        QString label;
        QTimer press;
        // The zero-interval timer fires whenever the read lets events run, polling for the dialog.
        QObject::connect(&press, &QTimer::timeout, [&] {
            QProgressDialog* progress = VisibleProgress();
            // Waits until the label has text, so the label checks see what the read wrote.
            if (!progress || progress->labelText().isEmpty()) return;
            label = progress->labelText();
            if (!stop) return;
            // Stops polling first, so the button is pressed only once.
            press.stop();
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        press.start(0);
        const bool bound = t.w.ListCmds().ConnectSource(table, kListDBase4);
        // In the finished run the timer kept polling until the read returned.
        press.stop();

        EXPECT_EQ(VisibleProgress(), nullptr) << "the dialog goes with the read";
        EXPECT_GE(t.ui.reports, 1);
        EXPECT_TRUE(label.contains(QStringLiteral("명단.dbf"))) << label.toStdString();
        EXPECT_TRUE(label.contains(QStringLiteral("읽은 행: "))) << label.toStdString();
        EXPECT_TRUE(label.contains(QStringLiteral("%)"))) << label.toStdString();
        if (stop) {
            EXPECT_FALSE(bound);
            EXPECT_EQ(t.ui.lastText(), wlGetText(2268));
            // The stop leaves the earlier binding's path and rows as they were.
            EXPECT_EQ(t.doc.DataDBPath, boundPath);
            EXPECT_EQ(Rows(t.w.List()), before);
        } else {
            EXPECT_TRUE(bound);
            EXPECT_TRUE(t.ui.shown.empty());
            EXPECT_EQ(t.doc.DataTblName, QStringLiteral("명단.dbf"));
            // All 60000 rows were copied into the list's database.
            EXPECT_EQ(t.w.List().ListDatabase()->QueryValue(
                          QStringLiteral("SELECT COUNT(*) FROM [명단.dbf]")),
                      QVariant(qlonglong(records)));
        }
    }
}

// The helper that reads Paradox and Access files crashes: the window lives on, says the file
// could not be read, and keeps the list it had.
TEST(ImportProgress, CrashOfTheHelperLeavesTheWindowWithAMessage) {
    Window t;
    t.w.show();
    const QString list = t.data(QStringLiteral("고객.adb"));
    WriteList(list, {QStringLiteral("이름")}, {{QStringLiteral("김일")}});
    ASSERT_TRUE(t.w.ListCmds().ConnectSource(list, kListProgramFile));
    const std::vector<QStringList> before = Rows(t.w.List());
    const QString helper = t.data(QStringLiteral("crash.sh"));
    {
        QFile f(helper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The helper script kills itself with SIGSEGV.
        f.write("#!/bin/sh\nkill -SEGV $$\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString table = t.data(QStringLiteral("주소.db"));
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\0'));
    }
    // The helper is set only for this call and cleared right after it.
    ContainedReader::SetHelperForTesting(helper, 0);
    const bool bound = t.w.ListCmds().ConnectSource(table, kListParadox5);
    ContainedReader::SetHelperForTesting({}, 0);

    EXPECT_FALSE(bound);
    EXPECT_TRUE(t.w.isVisible());
    ASSERT_EQ(t.ui.shown.size(), 1u);
    // The message names the file and says its reader ended abnormally.
    EXPECT_EQ(t.ui.lastText(), ListCommands::ConnectFailure(
                                   db::DbError{db::kExternalFormat,
                                               wlGetText(4050, QDir::toNativeSeparators(table))})
                                   .text);
    EXPECT_TRUE(t.ui.lastText().contains(QStringLiteral("주소.db")));
    // The binding still names the program list's table.
    EXPECT_EQ(t.doc.DataTblName, QStringLiteral("DATA1"));
    EXPECT_EQ(Rows(t.w.List()), before);
}
