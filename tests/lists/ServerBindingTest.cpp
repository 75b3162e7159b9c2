// A design bound to a list on a PostgreSQL server: what the design keeps, re-opening it, and
// printing its labels with tavlo-print.

#include "PostgresServer.h"
#include "TestPaths.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListTable.h"
#include "lists/ServerDatabase.h"
#include "lists/ServerListCopy.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace db;

namespace {

// Wraps QString::fromUtf8 so the Korean literals in these tests are read as UTF-8 text.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The sample product design and its list, with the list copied up to a fresh database.
struct ServerProducts {
    // Holds the copied design and the PDF that tavlo-print writes; it is removed with its contents
    // when the struct goes away.
    QTemporaryDir dir;
    // Built from dir, which is declared first and so already exists when this path is made.
    QString design = dir.filePath(U("바코드-상품.ald"));
    QString database;
    ServerAddress address;
    // Kept as a member so a test can close this connection before it stops the shared server.
    std::unique_ptr<ServerDatabase> server;

    // Each step returns false as soon as it fails, and every caller asserts on the result, so no
    // test runs against a half-built list; the 상품 table is copied up from the sample list file
    // last, once the connection is open.
    bool setUp() {
        if (!QFile::copy(DistPath(U("Template/바코드-상품.ald")), design)) return false;
        database = PostgresServer::Shared().CreateDatabase();
        address.host = PostgresServer::Shared().SocketDir();
        address.database = database;
        address.user = QString::fromLatin1(PostgresServer::kSuperuser);
        DbError e;
        server = ServerDatabase::Open(address, &e);
        if (!server) return false;
        return ServerListCopy::FileToServer(DistPath(U("Template/바코드.adb")), *server, U("상품"))
            .ok();
    }
};

}  // namespace

TEST(ServerBindingTest, DesignKeepsAddressAndTableAndReopensThem) {
    TAVLO_REQUIRE_POSTGRES();
    ServerProducts p;
    ASSERT_TRUE(p.setUp());
    LabelDocument doc;
    ASSERT_TRUE(DesignFile::Read(p.design, false, doc).ok());
    ListBinding binding(doc);
    // Binds the design to the 상품 table at the stored form of the address, which is the text the
    // document keeps.
    ASSERT_TRUE(binding.Connect(p.address.ToStored(), kListServer, {}, U("상품")).ok());
    EXPECT_EQ(doc.DBType, kListServer);
    EXPECT_EQ(doc.DataDBPath, p.address.ToStored());
    EXPECT_EQ(doc.DataTblName, U("상품"));
    // The stored address must carry no password, because the design is written to disk as it
    // stands.
    EXPECT_FALSE(doc.DataDBPath.contains(QStringLiteral("password")));
    EXPECT_EQ(binding.StatusName(), U("상품"));
    // The field list asked for here is expected to leave out the print-mark column.
    EXPECT_FALSE(binding.FieldNames(true).contains(ListFile::kSelectColumn));
    ASSERT_TRUE(binding.HasRecord());
    // Written back so the second Read sees the server binding rather than the template's own.
    ASSERT_TRUE(DesignFile::Write(doc, p.design).ok());

    LabelDocument again;
    ASSERT_TRUE(DesignFile::Read(p.design, false, again).ok());
    EXPECT_EQ(again.DBType, kListServer);
    ListBinding reopened(again);
    // Reopen connects from what the document holds; no address is passed in.
    ASSERT_TRUE(reopened.Reopen().ok());
    EXPECT_EQ(reopened.ListRecordset()->RecordCount(), binding.ListRecordset()->RecordCount());

    // A table that is gone, or an address that is not one, fails with a reason.
    again.DataTblName = U("없는 표");
    // Reopen reads the document's fields each time, so changing `again` is enough to point
    // reopened at a table that does not exist.
    EXPECT_EQ(reopened.Reopen().number, kTableNotFound);
    again.DataTblName = U("상품");
    // A stored address carrying a password is refused as a whole and reported as a file that
    // cannot be opened.
    again.DataDBPath = QStringLiteral("postgresql:host=x password=y");
    EXPECT_EQ(reopened.Reopen().number, kCannotOpenFile);
}

TEST(ServerBindingTest, TavloPrintPrintsTheMarkedRecordsOfTheServerList) {
    TAVLO_REQUIRE_POSTGRES();
    ServerProducts p;
    ASSERT_TRUE(p.setUp());
    // One product is no longer marked for printing, on the server.
    ListTable t(*p.server, U("상품"));
    ASSERT_TRUE(t.Load().ok());
    std::vector<ListTable::Row> rows;
    ASSERT_TRUE(t.ReadPage(std::nullopt, false, 100, rows).ok());
    ASSERT_GE(rows.size(), 2u);
    const int name = t.ColumnIndex(U("상품명"));
    ASSERT_GE(name, 0);
    // Both names are read before the mark changes; row 1 loses its mark on the server and row 0
    // keeps it.
    const QString unmarked = rows[1].values[name].toString();
    const QString marked = rows[0].values[name].toString();
    ASSERT_TRUE(t.SetMark(rows[1], false).ok());

    LabelDocument doc;
    ASSERT_TRUE(DesignFile::Read(p.design, false, doc).ok());
    // The binding is set on the document fields directly, with no connection string or filter left
    // over, so only the address and table decide what prints.
    doc.DataUsed = true;
    doc.DBType = kListServer;
    doc.DataDBPath = p.address.ToStored();
    doc.DataTblName = U("상품");
    doc.DBConnectStr.clear();
    doc.DataFilter.clear();
    ASSERT_TRUE(DesignFile::Write(doc, p.design).ok());

    const QString pdf = p.dir.filePath(QStringLiteral("out.pdf"));
    QProcess run;
    // tavlo-print runs as a separate process that reads the design from disk, so it sees the mark
    // change only through the server.
    run.start(QStringLiteral(TAVLO_PRINT_EXE),
              {QStringLiteral("-q"), QStringLiteral("-o"), pdf, p.design});
    // waitForFinished takes milliseconds, so this allows two minutes.
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QProcess text;
    // Given "-" as its output, pdftotext writes the text to standard output.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // Spaces are stripped from the text and from both names, so word spacing chosen when the PDF
    // was laid out cannot break the match.
    const QString words =
        QString::fromUtf8(text.readAllStandardOutput()).remove(QLatin1Char(' ')).remove(QChar(1));
    EXPECT_TRUE(words.contains(QString(marked).remove(QLatin1Char(' ')))) << words.toStdString();
    EXPECT_FALSE(words.contains(QString(unmarked).remove(QLatin1Char(' '))));

    // With the server stopped, tavlo-print says why and writes nothing.
    PostgresServer& server = PostgresServer::Shared();
    // The test's own connection is closed before the shared server stops.
    p.server.reset();
    ASSERT_TRUE(server.Stop());
    // Removed first, so the exists check below shows this run wrote nothing.
    QFile::remove(pdf);
    run.start(QStringLiteral(TAVLO_PRINT_EXE),
              {QStringLiteral("-q"), QStringLiteral("-o"), pdf, p.design});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString stderrText = QString::fromUtf8(run.readAllStandardError());
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(stderrText.contains(U("연결할 수 없습니다"))) << stderrText.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // The shared server is started again so later tests in this process can use it.
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
}

TEST(ServerBindingTest, HostileConditionFromADesignIsRefusedAndChangesNothing) {
    TAVLO_REQUIRE_POSTGRES();
    ServerProducts p;
    ASSERT_TRUE(p.setUp());
    ListTable t(*p.server, U("상품"));
    ASSERT_TRUE(t.Load().ok());
    const qint64 before = t.Count();
    LabelDocument doc;
    ASSERT_TRUE(DesignFile::Read(p.design, false, doc).ok());
    doc.DataUsed = true;
    doc.DBType = kListServer;
    doc.DataDBPath = p.address.ToStored();
    doc.DataTblName = U("상품");
    // Each condition tries to close the filter and run a second statement, or to read a table
    // outside the list.
    const QString conditions[] = {
        U("1=1); DELETE FROM [상품]; --"),
        U("[상품명] IN (SELECT name FROM sqlite_master)"),
        U("[상품명] = '' OR 1=1; DROP TABLE [상품]"),
    };
    for (const QString& condition : conditions) {
        doc.DataFilter = condition;
        // A fresh binding for each condition, so a refused one leaves nothing behind for the next.
        ListBinding binding(doc);
        EXPECT_EQ(binding.Reopen().number, kConditionSyntax) << condition.toStdString();
        EXPECT_FALSE(binding.ListRecordset());
    }
    // No statement inside a condition ran: the table still has as many records as before.
    EXPECT_EQ(t.Count(), before);
    // A condition on the list's own columns selects as it does on a list file.
    doc.DataFilter = U("[상품명] LIKE '%주스%'");
    ListBinding binding(doc);
    ASSERT_TRUE(binding.Reopen().ok());
    // Exactly one product in the sample list matches, as it would on a list file.
    EXPECT_EQ(binding.ListRecordset()->RecordCount(), 1);
}
