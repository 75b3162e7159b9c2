// Connecting to a server list, its tables, two users at once, faults and copies to and from list
// files, against a real PostgreSQL started by the test fixture.

#include "ListFixtures.h"
#include "PostgresServer.h"
#include "lists/ListTable.h"
#include "lists/ServerAddress.h"
#include "lists/ServerDatabase.h"
#include "lists/ServerListCopy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace db;

namespace {

// Sets an environment variable for the life of the object and, on destruction, puts back the
// earlier value or unsets it if there was none; the name is kept as a pointer, so it must outlive
// the object, and the fixture passes string literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : mName(name), mHad(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    bool mHad;
    QByteArray mOld;
};

// On failure ASSERT_TRUE ends only WriteFile, not the calling test, which carries on and fails at
// a later check.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // libpq ignores a password file that group or others can read, so the file is limited to its
    // owner.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Three text columns, enough for a list table whose records can be edited field by field.
const std::vector<ListFile::FieldDefinition> kFields = {
    {QStringLiteral("이름"), FieldType::Text},
    {QStringLiteral("주소"), FieldType::Text},
    {QStringLiteral("전화"), FieldType::Text},
};

class ServerDatabaseTest : public ::testing::Test {
protected:
    // Each test gets a new database on the shared server, so tables made by one test never meet
    // another.
    void SetUp() override {
        TAVLO_REQUIRE_POSTGRES();
        mDatabase = PostgresServer::Shared().CreateDatabase();
        ASSERT_FALSE(mDatabase.isEmpty()) << PostgresServer::Shared().Error().toStdString();
        // libpq reads no file of the user running the tests.
        mPassFile = std::make_unique<ScopedEnv>(
            "PGPASSFILE", mDir.filePath(QStringLiteral("pgpass")).toLocal8Bit());
        // Both variables point into the temporary directory, so a password or service file exists
        // only when a test writes it there; the earlier values come back when the fixture is
        // destroyed.
        mServiceFile = std::make_unique<ScopedEnv>(
            "PGSERVICEFILE", mDir.filePath(QStringLiteral("pg_service.conf")).toLocal8Bit());
    }

    // Connects over the server's socket directory, as the superuser unless another user is named.
    ServerAddress Address(const QString& user = QString::fromLatin1(PostgresServer::kSuperuser)) {
        ServerAddress a;
        a.host = PostgresServer::Shared().SocketDir();
        a.database = mDatabase;
        a.user = user;
        return a;
    }

    // EXPECT rather than ASSERT, so a failed open is reported and a null pointer returned for the
    // caller to check.
    std::unique_ptr<ServerDatabase> Connect() {
        DbError e;
        auto s = ServerDatabase::Open(Address(), &e);
        EXPECT_TRUE(s) << e.description.toStdString();
        return s;
    }

    // A DbError tests true when it holds an error, so a table that fails to load counts as -1.
    qint64 Count(ServerDatabase& s, const QString& table) {
        ListTable t(s, table);
        if (t.Load()) return -1;
        return t.Count();
    }

    // Declared before the ScopedEnv members, so it is destroyed after them.
    QTemporaryDir mDir;
    QString mDatabase;
    std::unique_ptr<ScopedEnv> mPassFile, mServiceFile;
};

}  // namespace

TEST_F(ServerDatabaseTest, ConnectsByServiceOrKeysWithPasswordsOnlyFromFiles) {
    const QByteArray socket = PostgresServer::Shared().SocketDir().toLocal8Bit();
    // The service entry names host, database and the password user but no password, so the
    // password can come only from PGPASSFILE.
    WriteFile(mDir.filePath(QStringLiteral("pg_service.conf")),
              "[office]\nhost=" + socket + "\ndbname=" + mDatabase.toLatin1() +
                  "\nuser=" + PostgresServer::kPasswordUser + "\n");
    ServerAddress service;
    service.service = QStringLiteral("office");

    struct Case {
        const char* what;
        QByteArray pgpass;  // written to PGPASSFILE (empty: no file)
        int error;
    } cases[] = {
        {"no password anywhere", {}, ServerErrors::kLoginRefused},
        {"wrong password in pgpass", "*:*:*:tavlo_pw:wrong\n", ServerErrors::kLoginRefused},
        {"right password in pgpass",
         QByteArray("*:*:*:tavlo_pw:") + PostgresServer::kPasswordUserSecret + "\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed on every case so the file from the case before cannot carry over into this one.
        QFile::remove(mDir.filePath(QStringLiteral("pgpass")));
        if (!c.pgpass.isEmpty()) WriteFile(mDir.filePath(QStringLiteral("pgpass")), c.pgpass);
        DbError e;
        auto s = ServerDatabase::Open(service, &e);
        EXPECT_EQ(e.number, c.error) << e.description.toStdString();
        // A connection comes back only when no error is set.
        EXPECT_EQ(bool(s), c.error == 0);
        if (c.error) {
            // A refusal mentions the password and names the service it tried.
            EXPECT_TRUE(e.description.contains(QStringLiteral("비밀번호")));
            EXPECT_TRUE(e.description.contains(QStringLiteral("office")));
        }
    }

    // Host, database and user name a server as well.
    EXPECT_TRUE(Connect());
}

TEST_F(ServerDatabaseTest, ServerThatIsNotThereIsAClearConnectError) {
    // A fresh, empty directory used as the host has no server socket in it.
    QTemporaryDir nowhere(QStringLiteral("/tmp/tavlo-nopg-XXXXXX"));
    ServerAddress a = Address();
    a.host = nowhere.path();
    DbError e;
    EXPECT_FALSE(ServerDatabase::Open(a, &e));
    EXPECT_EQ(e.number, ServerErrors::kCannotConnect);
    EXPECT_TRUE(e.description.contains(QStringLiteral("연결할 수 없습니다")));
}

TEST_F(ServerDatabaseTest, ListsOnlyTablesWithTheListLayoutAndQuotesHostileNames) {
    auto s = Connect();
    ASSERT_TRUE(s);
    // A plain table that must survive, and that the list listing must not show.
    ASSERT_TRUE(s->Run(QStringLiteral("CREATE TABLE victim (x int)"), {}).ok());
    const QString hostile = QStringLiteral("a\"; DROP TABLE victim; --");
    // Pasted in unquoted, this name would end the statement; CreateListTable has to treat it as
    // one name.
    ASSERT_TRUE(s->CreateListTable(hostile, kFields).ok());
    ASSERT_TRUE(s->CreateListTable(QStringLiteral("고객"), kFields).ok());
    // Creating a name that exists fails instead of replacing the table.
    EXPECT_EQ(s->CreateListTable(QStringLiteral("고객"), kFields).number, kTableExists);
    // Brackets are refused in a table name.
    EXPECT_EQ(s->CreateListTable(QStringLiteral("bad[name]"), kFields).number, kInvalidName);
    // A field named like one of the list's own columns is refused.
    EXPECT_EQ(
        s->CreateListTable(QStringLiteral("x"), {{ListFile::kCountColumn, FieldType::Text}}).number,
        kInvalidName);

    // Only tables with the list layout are listed, so victim is left out though it still exists.
    EXPECT_EQ(s->ListTables(), (QStringList{hostile, QStringLiteral("고객")}));
    EXPECT_TRUE(s->HasTable(QStringLiteral("victim")));

    ListTable t(*s, hostile);
    ASSERT_TRUE(t.Load().ok());
    // The value is stored as plain text; victim is checked again afterwards.
    ASSERT_TRUE(
        t.Add({{QStringLiteral("이름"), QStringLiteral("'); DROP TABLE victim; --")}}).ok());
    EXPECT_EQ(t.Count(), 1);
    EXPECT_TRUE(s->HasTable(QStringLiteral("victim")));
}

TEST_F(ServerDatabaseTest, SecondSaveOfAnEditedRecordIsRefusedNamingTheChange) {
    auto first = Connect();
    auto second = Connect();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->CreateListTable(QStringLiteral("고객"), kFields).ok());
    ListTable a(*first, QStringLiteral("고객"));
    ListTable b(*second, QStringLiteral("고객"));
    ASSERT_TRUE(a.Load().ok());
    // Filled by Add with the new record as stored, key included.
    ListTable::Row row;
    ASSERT_TRUE(a.Add({{QStringLiteral("이름"), QStringLiteral("홍길동")},
                       {QStringLiteral("주소"), QStringLiteral("서울")}},
                      &row)
                    .ok());
    ASSERT_TRUE(b.Load().ok());
    std::optional<ListTable::Row> seenByB;
    // B reads its own copy of the same record through the second connection.
    ASSERT_TRUE(b.ReadRow(row.key, seenByB).ok());
    ASSERT_TRUE(seenByB);

    // A saves first; B, still holding the row as it was, is refused and shown the current row.
    ASSERT_TRUE(a.Save(row, {{QStringLiteral("주소"), QStringLiteral("부산")}}, &row).ok());
    ListTable::Row current;
    // B's copy no longer matches the server, so its save is refused and current receives the
    // record as it now stands.
    DbError e = b.Save(*seenByB, {{QStringLiteral("전화"), QStringLiteral("010")}}, &current);
    EXPECT_EQ(e.number, ListTable::kWriteConflict);
    // The message names the changed field 주소 and not the untouched 이름.
    EXPECT_TRUE(e.description.contains(QStringLiteral("주소"))) << e.description.toStdString();
    EXPECT_FALSE(e.description.contains(QStringLiteral("이름")));
    const int address = b.ColumnIndex(QStringLiteral("주소"));
    const int phone = b.ColumnIndex(QStringLiteral("전화"));
    EXPECT_EQ(current.values[address].toString(), QStringLiteral("부산"));
    EXPECT_FALSE(current.values[phone].isValid());  // B's value was not written

    // With the current row B's save goes through; A's old copy is now the stale one, also for a
    // delete; a row deleted meanwhile says so.
    ASSERT_TRUE(b.Save(current, {{QStringLiteral("전화"), QStringLiteral("010")}}, &current).ok());
    // A delete checks the held copy the same way a save does.
    EXPECT_EQ(a.Delete(row).number, ListTable::kWriteConflict);
    ASSERT_TRUE(b.Delete(current).ok());
    // Once B has deleted the record, A's save reports it as deleted rather than as a conflict.
    EXPECT_EQ(a.Save(row, {{QStringLiteral("이름"), QStringLiteral("x")}}).number, kRecordDeleted);
    EXPECT_EQ(a.Count(), 0);
}

TEST_F(ServerDatabaseTest, DroppedConnectionMidEditWritesNothing) {
    auto editor = Connect();
    auto admin = Connect();
    ASSERT_TRUE(editor && admin);
    ASSERT_TRUE(editor->CreateListTable(QStringLiteral("고객"), kFields).ok());
    ListTable t(*editor, QStringLiteral("고객"));
    ASSERT_TRUE(t.Load().ok());
    ASSERT_TRUE(t.Add({{QStringLiteral("이름"), QStringLiteral("처음")}}).ok());

    std::vector<QVariantList> pid;
    // The editor's backend process id, used below to end that session from the admin connection.
    ASSERT_TRUE(editor->Run(QStringLiteral("SELECT pg_backend_pid()"), {}, &pid).ok());
    // Two writes follow inside an open transaction, so neither is committed when the session ends.
    ASSERT_TRUE(editor->Begin().ok());
    ASSERT_TRUE(t.Add({{QStringLiteral("이름"), QStringLiteral("반쯤")}}).ok());
    ASSERT_TRUE(t.SetAllMarks(false).ok());
    // $1 is bound to the id read above.
    ASSERT_TRUE(admin->Run(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid[0][0]}).ok());

    // The first call after the session ended fails with a server error saying the connection was
    // lost.
    DbError e = t.Add({{QStringLiteral("이름"), QStringLiteral("끝")}});
    EXPECT_EQ(e.number, ServerErrors::kServerFailed);
    EXPECT_TRUE(e.description.contains(QStringLiteral("연결이 끊어졌습니다")))
        << e.description.toStdString();
    EXPECT_FALSE(editor->Connected());
    // Rollback still reports success with no connection left.
    EXPECT_TRUE(editor->Rollback().ok());
    // Count sets e and returns 0 instead of failing in any other way.
    EXPECT_EQ(t.Count(&e), 0);
    EXPECT_TRUE(e);  // every later call says the connection is gone, none crashes

    ListTable seen(*admin, QStringLiteral("고객"));
    ASSERT_TRUE(seen.Load().ok());
    std::vector<ListTable::Row> rows;
    // The admin connection sees only the committed first record, still marked: the uncommitted add
    // and the mark change were both lost with the session.
    ASSERT_TRUE(seen.ReadPage(std::nullopt, false, 10, rows).ok());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].values[seen.ColumnIndex(QStringLiteral("이름"))].toString(),
              QStringLiteral("처음"));
    EXPECT_TRUE(rows[0].values[seen.ColumnIndex(ListFile::kSelectColumn)].toBool());
}

TEST_F(ServerDatabaseTest, FieldRemovedByAnotherProgramIsNamedAsAChangedTable) {
    auto s = Connect();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->CreateListTable(QStringLiteral("고객"), kFields).ok());
    ListTable t(*s, QStringLiteral("고객"));
    ASSERT_TRUE(t.Load().ok());
    // The column is dropped after t has loaded its columns, on the same connection.
    ASSERT_TRUE(s->Run(QStringLiteral("ALTER TABLE \"고객\" DROP COLUMN \"전화\""), {}).ok());
    std::vector<ListTable::Row> rows;
    // t still holds the columns it loaded, so reading fails; the message names the table's
    // structure and the connection stays up.
    DbError e = t.ReadPage(std::nullopt, false, 10, rows);
    EXPECT_EQ(e.number, ServerErrors::kServerFailed);
    EXPECT_TRUE(e.description.contains(QStringLiteral("구조"))) << e.description.toStdString();
    EXPECT_TRUE(s->Connected());
    // Loading again picks up the columns as they are now.
    ASSERT_TRUE(t.Load().ok());  // opened again, it reads the table as it is now
    EXPECT_TRUE(t.ReadPage(std::nullopt, false, 10, rows).ok());
}

TEST_F(ServerDatabaseTest, ListFileGoesUpAndComesBackValueForValue) {
    using FT = FieldType;
    // One field of each type a list file can hold, so each type is checked on the trip up and
    // back.
    const std::vector<ListFile::FieldDefinition> fields = {
        {QStringLiteral("이름"), FT::Text},    {QStringLiteral("나이"), FT::Long},
        {QStringLiteral("점수"), FT::Integer}, {QStringLiteral("금액"), FT::Double},
        {QStringLiteral("회원"), FT::Boolean}, {QStringLiteral("가입일"), FT::Date},
        {QStringLiteral("메모"), FT::Memo},    {QStringLiteral("사진"), FT::LongBinary},
    };
    const QString original = mDir.filePath(QStringLiteral("원본.adb"));
    ASSERT_TRUE(ListFile::Create(original, fields).ok());
    {
        auto file = Database::Open(original);
        ASSERT_TRUE(file);
        // Written with SQL so the list columns wlIndex, wlPrnSel and wlPrnCount can be set
        // directly, nulls included.
        const QString insert = QStringLiteral(
            "INSERT INTO DATA1 (wlIndex, wlPrnSel, wlPrnCount, [이름], [나이], [점수], [금액], "
            "[회원], [가입일], [메모], [사진]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Records cover nulls, empty strings and empty binary, quotes and a line break, a zero
        // byte in binary, and large whole numbers; keys 3, 7 and 8 leave gaps.
        const std::vector<QVariantList> records = {
            {3, true, 2, QStringLiteral("똠방각하"), 42, -7, 1234.5625, true,
             QStringLiteral("2026-12-13 09:30:00"), QStringLiteral("줄1\n줄2 'quote' \"dq\""),
             QByteArray("\x00\x01\xff", 3)},
            {7, false, 0, QString(""), QVariant(), QVariant(), QVariant(), false, QVariant(),
             QString(""), QVariant()},
            {8, QVariant(), QVariant(), QVariant(), 2147483647, 32767, -0.1, QVariant(),
             QStringLiteral("1999-01-31 00:00:00"), QVariant(), QByteArray("")},
        };
        for (const QVariantList& r : records) ASSERT_TRUE(file->Execute(insert, r).ok());
        // Closed before the copy opens the file by its path.
        file->Close();
    }
    auto s = Connect();
    ASSERT_TRUE(s);
    // The list file's table goes up under a new name, then comes back down into a new file.
    ASSERT_TRUE(ServerListCopy::FileToServer(original, *s, QStringLiteral("올린 목록")).ok());
    EXPECT_EQ(s->ListTables(), QStringList{QStringLiteral("올린 목록")});
    const QString back = mDir.filePath(QStringLiteral("내린 목록.adb"));
    ASSERT_TRUE(ServerListCopy::ServerToFile(*s, QStringLiteral("올린 목록"), back).ok());

    // Opens a list file and returns its fields as name:type strings together with up to 100
    // records, so both files are read the same way.
    auto readAll = [](const QString& path) {
        auto file = Database::Open(path);
        FileListStatements st(*file);
        ListTable t(st, ListFile::kTable);
        EXPECT_TRUE(t.Load().ok());
        std::vector<ListTable::Row> rows;
        EXPECT_TRUE(t.ReadPage(std::nullopt, false, 100, rows).ok());
        std::vector<ListTable::Row> types;
        QStringList names;
        for (const auto& f : t.Fields())
            names << f.name + QLatin1Char(':') + QString::number(int(f.type));
        return std::make_pair(names, rows);
    };
    const auto [namesBefore, before] = readAll(original);
    const auto [namesAfter, after] = readAll(back);
    EXPECT_EQ(namesAfter, namesBefore);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        for (int c = 0; c < before[i].values.size(); ++c) {
            const QVariant& x = before[i].values[c];
            const QVariant& y = after[i].values[c];
            // Each cell must match in being set, in type and in value; a null that came back as an
            // empty value would fail here.
            EXPECT_EQ(x.isValid(), y.isValid()) << "row " << i << " column " << c;
            EXPECT_EQ(x.typeId(), y.typeId()) << "row " << i << " column " << c;
            EXPECT_EQ(x, y) << "row " << i << " column " << c << ": " << x.toString().toStdString()
                            << " / " << y.toString().toStdString();
        }
    }

    // New records on the server are numbered after the copied ones.
    ListTable up(*s, QStringLiteral("올린 목록"));
    ASSERT_TRUE(up.Load().ok());
    ListTable::Row added;
    ASSERT_TRUE(up.Add({}, &added).ok());
    // The copied keys are 3, 7 and 8, so the next key on the server is 8 + 1 = 9.
    EXPECT_EQ(added.key, 9);
}

TEST_F(ServerDatabaseTest, ServerStoppedMidCopyLeavesNoTable) {
    // Twice the copy's page size plus ten records, so the copy needs more than two pages and
    // cannot finish in one.
    const int records = ServerListCopy::kPageRows * 2 + 10;
    const QString path = mDir.filePath(QStringLiteral("big.adb"));
    ASSERT_TRUE(ListFile::Create(path, kFields).ok());
    {
        auto file = Database::Open(path);
        ASSERT_TRUE(file);
        FileListStatements st(*file);
        ListTable t(st, ListFile::kTable);
        ASSERT_TRUE(t.Load().ok());
        // All records go into the file in one transaction.
        ASSERT_TRUE(file->BeginTrans().ok());
        for (int i = 0; i < records; ++i)
            ASSERT_TRUE(t.Add({{QStringLiteral("이름"), QStringLiteral("이름%1").arg(i)}}).ok());
        ASSERT_TRUE(file->CommitTrans().ok());
        file->Close();
    }
    auto s = Connect();
    ASSERT_TRUE(s);
    PostgresServer& server = PostgresServer::Shared();
    // The progress callback stops the server when first called and returns true, asking the copy
    // to go on; the next write then finds the connection gone.
    DbError e = ServerListCopy::FileToServer(path, *s, QStringLiteral("고객"), [&](qint64) {
        EXPECT_TRUE(server.Stop()) << server.Error().toStdString();
        return true;
    });
    EXPECT_EQ(e.number, ServerErrors::kServerFailed);
    EXPECT_TRUE(e.description.contains(QStringLiteral("연결이 끊어졌습니다")))
        << e.description.toStdString();
    // Restarted and reconnected, the database holds no table, so a broken copy leaves nothing
    // behind.
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    auto again = Connect();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->ListTables().isEmpty());

    // Stopped by the user instead: the same, and the server stays usable.
    e = ServerListCopy::FileToServer(path, *again, QStringLiteral("고객"),
                                     [](qint64) { return false; });
    EXPECT_EQ(e.number, kOperationCancelled);
    EXPECT_TRUE(again->ListTables().isEmpty());
    // A full copy then goes through on the same connection and brings every record.
    ASSERT_TRUE(ServerListCopy::FileToServer(path, *again, QStringLiteral("고객")).ok());
    EXPECT_EQ(Count(*again, QStringLiteral("고객")), records);
}
