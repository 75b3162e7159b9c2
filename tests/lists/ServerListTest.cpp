// Program lists on a PostgreSQL server, against a real server started by the test fixture, and
// the same record code on list files.

#include "ListFixtures.h"
#include "PostgresServer.h"
#include "lists/ListDialect.h"
#include "lists/ListTable.h"
#include "lists/PagedListModel.h"
#include "lists/ServerAddress.h"
#include "lists/ServerDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace db;

namespace {

// Address over the shared server's socket directory as the superuser, for a database made by the
// test.
ServerAddress AddressOf(const QString& database) {
    ServerAddress a;
    a.host = PostgresServer::Shared().SocketDir();
    a.database = database;
    a.user = QString::fromLatin1(PostgresServer::kSuperuser);
    return a;
}

// EXPECT rather than ASSERT, so a failed connection is reported and a null pointer returned to the
// caller.
std::unique_ptr<ServerDatabase> Connect(const QString& database) {
    DbError e;
    auto s = ServerDatabase::Open(AddressOf(database), &e);
    EXPECT_TRUE(s) << e.description.toStdString();
    return s;
}

// Seven fields covering text, whole numbers, decimals, yes/no, dates and memo, shared by the file
// and the server runs.
const std::vector<ListFile::FieldDefinition> kFields = {
    {QStringLiteral("이름"), FieldType::Text},    {QStringLiteral("주소"), FieldType::Text},
    {QStringLiteral("나이"), FieldType::Long},    {QStringLiteral("금액"), FieldType::Double},
    {QStringLiteral("회원"), FieldType::Boolean}, {QStringLiteral("가입일"), FieldType::Date},
    {QStringLiteral("메모"), FieldType::Memo},
};

}  // namespace

// ---- Addresses a design stores --------------------------------------------------------------

TEST(ServerAddressTest, StoredTextRoundTripsAndRefusesSecrets) {
    ServerAddress service;
    service.service = QStringLiteral("office");
    // A service address is stored by its name alone.
    EXPECT_EQ(service.ToStored(), QStringLiteral("pgservice:office"));

    ServerAddress keys;
    // A space, a quote and a backslash check that the stored text quotes values and reads them
    // back unchanged.
    keys.host = QStringLiteral("/tmp/with space");
    keys.port = QStringLiteral("5433");
    keys.database = QStringLiteral("고객's \\db");
    keys.user = QStringLiteral("kim");
    auto back = ServerAddress::FromStored(keys.ToStored());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->host, keys.host);
    EXPECT_EQ(back->port, keys.port);
    EXPECT_EQ(back->database, keys.database);
    EXPECT_EQ(back->user, keys.user);
    EXPECT_FALSE(keys.ToStored().contains(QStringLiteral("password")));
    // As messages name it: no slash without a database.
    EXPECT_EQ(keys.Display(), QStringLiteral("kim@/tmp/with space:5433/고객's \\db"));
    keys.database.clear();
    EXPECT_EQ(keys.Display(), QStringLiteral("kim@/tmp/with space:5433"));

    // Each must fail to parse: a password, a key file or a password file, broken quoting, a
    // repeated key, an empty address, a bad service name, a 300-character value, and a plain list
    // file path.
    const QString refused[] = {
        QStringLiteral("postgresql:host=h password=secret"),  // a secret never comes from a design
        QStringLiteral("postgresql:host=h passfile=/etc/x"),
        QStringLiteral("postgresql:host=h sslkey=/k"),
        QStringLiteral("postgresql:host='unclosed"),
        QStringLiteral("postgresql:host=h host=i"),  // a key twice
        QStringLiteral("postgresql:"),
        QStringLiteral("pgservice:"),
        QStringLiteral("pgservice:a b"),
        QStringLiteral("pgservice:a password=x"),
        QStringLiteral("postgresql:host=") + QString(300, QLatin1Char('x')),
        QStringLiteral("/home/kim/list.adb"),
    };
    for (const QString& text : refused)
        EXPECT_FALSE(ServerAddress::FromStored(text)) << text.toStdString();
}

// ---- The dialect -----------------------------------------------------------------------------

TEST(ListDialectTest, NamesAreQuotedAsOneIdentifier) {
    // A double quote inside a name is doubled, so the whole text stays one identifier.
    EXPECT_EQ(ListDialect::Postgres().QuoteName(QStringLiteral("a\"b")),
              QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(ListDialect::Sqlite().QuoteName(QStringLiteral("이름")), QStringLiteral("[이름]"));
    // PostgreSQL numbers parameters as $n and SQLite as ?n.
    EXPECT_EQ(ListDialect::Postgres().Parameter(3), QStringLiteral("$3"));
    EXPECT_EQ(ListDialect::Sqlite().Parameter(3), QStringLiteral("?3"));
}

// ---- One record code path for list files and server lists -----------------------------------

enum class Engine { File, Server };

// Runs each test once on a list file and once on a server table, both reached through the same
// ListStatements interface.
class ListTableTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Server) {
            TAVLO_REQUIRE_POSTGRES();
            const QString name = PostgresServer::Shared().CreateDatabase();
            ASSERT_FALSE(name.isEmpty()) << PostgresServer::Shared().Error().toStdString();
            mServer = Connect(name);
            ASSERT_TRUE(mServer);
            ASSERT_TRUE(mServer->CreateListTable(mTable, kFields).ok());
            mStatements = mServer.get();
        } else {
            // A list file keeps its records in the fixed table ListFile::kTable, so the
            // server-side name is replaced.
            mTable = ListFile::kTable;
            const QString path = mDir.filePath(QStringLiteral("list.adb"));
            ASSERT_TRUE(ListFile::Create(path, kFields).ok());
            mFile = Database::Open(path);
            ASSERT_TRUE(mFile);
            mFileStatements = std::make_unique<FileListStatements>(*mFile);
            mStatements = mFileStatements.get();
        }
    }

    QTemporaryDir mDir;
    QString mTable = QStringLiteral("고객 목록");
    std::unique_ptr<ServerDatabase> mServer;
    std::unique_ptr<Database> mFile;
    std::unique_ptr<FileListStatements> mFileStatements;
    // Does not own; it points at mServer or mFileStatements, whichever SetUp made, and stays null
    // until then.
    ListStatements* mStatements = nullptr;
};

TEST_P(ListTableTest, PagesRecordsAndMarksTheSameWay) {
    ListTable t(*mStatements, mTable);
    ASSERT_TRUE(t.Load().ok());
    // The three list columns come first, then the fields in the order given.
    EXPECT_EQ(t.ColumnNames().mid(0, 4),
              (QStringList{ListFile::kIndexColumn, ListFile::kSelectColumn, ListFile::kCountColumn,
                           QStringLiteral("이름")}));
    const int name = t.ColumnIndex(QStringLiteral("이름"));
    const int age = t.ColumnIndex(QStringLiteral("나이"));
    const int mark = t.ColumnIndex(ListFile::kSelectColumn);
    const int copies = t.ColumnIndex(ListFile::kCountColumn);

    for (int i = 1; i <= 25; ++i) {
        ListTable::Row added;
        ASSERT_TRUE(t.Add({{QStringLiteral("이름"), QStringLiteral("사람%1").arg(i)},
                           {QStringLiteral("나이"), i}},
                          &added)
                        .ok());
        EXPECT_EQ(added.values[name].toString(), QStringLiteral("사람%1").arg(i));
        // A new record gets one copy unless a copy count is given.
        EXPECT_EQ(added.values[copies].toLongLong(), 1);  // the default copy count
    }
    EXPECT_EQ(t.Count(), 25);

    // Forward pages of 10 join up to every record once, in entry order; so do backward pages.
    for (bool descending : {false, true}) {
        std::vector<qint64> keys;
        std::optional<qint64> after;
        while (true) {
            std::vector<ListTable::Row> page;
            ASSERT_TRUE(t.ReadPage(after, descending, 10, page).ok());
            if (page.empty()) break;
            EXPECT_LE(page.size(), 10u);
            for (const auto& r : page) keys.push_back(r.key);
            after = page.back().key;
        }
        ASSERT_EQ(keys.size(), 25u);
        // Keys must rise strictly going forward and fall strictly going back, so no record comes
        // twice.
        for (size_t i = 1; i < keys.size(); ++i)
            EXPECT_EQ(keys[i] > keys[i - 1], !descending) << "page order";
    }

    // Jump to the end: one page from the last record backwards.
    std::vector<ListTable::Row> last;
    // No start key and descending order give the last record first; its 나이 is 25, the last one
    // added.
    ASSERT_TRUE(t.ReadPage(std::nullopt, true, 1, last).ok());
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].values[age].toLongLong(), 25);

    // Save, mark, copies, delete.
    ListTable::Row current;
    // Save returns the stored record in current, which each later step passes on.
    ASSERT_TRUE(
        t.Save(last[0], {{QStringLiteral("이름"), QStringLiteral("김철수")}}, &current).ok());
    EXPECT_EQ(current.values[name].toString(), QStringLiteral("김철수"));
    ASSERT_TRUE(t.SetMark(current, false, &current).ok());
    EXPECT_FALSE(current.values[mark].toBool());
    ASSERT_TRUE(t.SetCopies(current, 3, &current).ok());
    EXPECT_EQ(current.values[copies].toLongLong(), 3);
    // One copy over the limit is refused as a wrong value.
    EXPECT_EQ(t.SetCopies(current, ListFile::kMaxRecordCopies + 1).number, kWrongValueType);
    // The key column cannot be changed, and an unknown field name is reported as not found.
    EXPECT_EQ(t.Save(current, {{ListFile::kIndexColumn, 1}}).number, kFieldNotUpdatable);
    EXPECT_EQ(t.Save(current, {{QStringLiteral("없는 필드"), 1}}).number, kItemNotFound);
    ASSERT_TRUE(t.Delete(current).ok());
    EXPECT_EQ(t.Count(), 24);
    std::optional<ListTable::Row> gone;
    // Reading a deleted key succeeds and leaves the optional empty.
    ASSERT_TRUE(t.ReadRow(current.key, gone).ok());
    EXPECT_FALSE(gone);

    ASSERT_TRUE(t.SetAllMarks(false).ok());
    std::vector<ListTable::Row> all;
    // The remaining 24 records are read in one page of the largest size to check that every mark
    // was cleared.
    ASSERT_TRUE(t.ReadPage(std::nullopt, false, ListTable::kMaxPage, all).ok());
    for (const auto& r : all) EXPECT_FALSE(r.values[mark].toBool());
}

// Names the two runs File and Server in test output.
INSTANTIATE_TEST_SUITE_P(Engines, ListTableTest, ::testing::Values(Engine::File, Engine::Server),
                         [](const auto& info) {
                             return info.param == Engine::File ? std::string("File")
                                                               : std::string("Server");
                         });

// ---- The grid's paged model ------------------------------------------------------------------

TEST_P(ListTableTest, GridReadsBlocksByKeyAndJumpsToTheEnd) {
    ListTable t(*mStatements, mTable);
    ASSERT_TRUE(t.Load().ok());
    // Four full blocks plus 17 rows, so the last block is only partly filled.
    const int rows = PagedListModel::kBlockRows * 4 + 17;
    // The adds run in one transaction through the shared statements interface.
    ASSERT_TRUE(mStatements->Begin().ok());
    for (int i = 1; i <= rows; ++i) ASSERT_TRUE(t.Add({{QStringLiteral("나이"), i}}).ok());
    ASSERT_TRUE(mStatements->Commit().ok());
    // Entry numbers with gaps: positions and keys differ.
    std::vector<ListTable::Row> firstRows;
    ASSERT_TRUE(t.ReadPage(std::nullopt, false, 3, firstRows).ok());
    // Deleting the second record, whose 나이 is 2, leaves a gap, so from row 1 on the row at
    // position r holds 나이 r + 2.
    ASSERT_TRUE(t.Delete(firstRows[1]).ok());

    PagedListModel model(t);
    ASSERT_TRUE(model.Reload().ok());
    // One record fewer than were added.
    ASSERT_EQ(model.rowCount(), rows - 1);
    const int age = t.ColumnIndex(QStringLiteral("나이"));
    auto ageAt = [&](int r) { return model.data(model.index(r, age), Qt::DisplayRole).toInt(); };

    // The end first: one block, read from the end.
    EXPECT_EQ(ageAt(rows - 2), rows);
    EXPECT_EQ(model.RowsRead(), 16);
    // Row 0 is the first record; row 1 skips the deleted 2 and holds 3.
    EXPECT_EQ(ageAt(0), 1);
    EXPECT_EQ(ageAt(1), 3);
    // Scrolling down and up again stitches blocks by key; the cache stays small.
    for (int r = 1; r < rows - 1; ++r) ASSERT_EQ(ageAt(r), r + 2) << r;
    for (int r = rows - 2; r >= 1; --r) ASSERT_EQ(ageAt(r), r + 2) << r;
    // Old blocks are dropped, so the cache never holds more than kMaxBlocks.
    EXPECT_LE(model.CachedBlocks(), PagedListModel::kMaxBlocks);

    // An edit is saved through the table.
    const int name = t.ColumnIndex(QStringLiteral("이름"));
    // setData writes through the table at once; the stored record is then read back by key.
    ASSERT_TRUE(model.setData(model.index(5, name), QStringLiteral("박영희"), Qt::EditRole));
    auto saved = model.RowAt(5);
    ASSERT_TRUE(saved);
    std::optional<ListTable::Row> stored;
    ASSERT_TRUE(t.ReadRow(saved->key, stored).ok());
    EXPECT_EQ(stored->values[name].toString(), QStringLiteral("박영희"));
}

TEST(PagedListModelTest, EditOfARowChangedElsewhereShowsTheCurrentRow) {
    TAVLO_REQUIRE_POSTGRES();
    const QString database = PostgresServer::Shared().CreateDatabase();
    auto mine = Connect(database);
    auto theirs = Connect(database);
    ASSERT_TRUE(mine && theirs);
    const QString table = QStringLiteral("고객");
    ASSERT_TRUE(mine->CreateListTable(table, kFields).ok());
    ListTable t(*mine, table);
    ASSERT_TRUE(t.Load().ok());
    ListTable::Row row;
    // row holds the record as added and is used by the other connection below.
    ASSERT_TRUE(t.Add({{QStringLiteral("이름"), QStringLiteral("홍길동")}}, &row).ok());
    PagedListModel model(t);
    ASSERT_TRUE(model.Reload().ok());
    const int name = t.ColumnIndex(QStringLiteral("이름"));
    const int address = t.ColumnIndex(QStringLiteral("주소"));
    ASSERT_EQ(model.data(model.index(0, name), Qt::DisplayRole).toString(),
              QStringLiteral("홍길동"));

    ListTable other(*theirs, table);
    ASSERT_TRUE(other.Load().ok());
    // The other connection saves with the copy from Add, which still matches there, so the record
    // the model holds is now out of date.
    ASSERT_TRUE(other.Save(row, {{QStringLiteral("이름"), QStringLiteral("임꺽정")}}).ok());

    // The model's edit is refused with a conflict that names the field changed elsewhere.
    EXPECT_FALSE(model.setData(model.index(0, address), QStringLiteral("서울"), Qt::EditRole));
    EXPECT_EQ(model.LastError().number, ListTable::kWriteConflict);
    EXPECT_TRUE(model.LastError().description.contains(QStringLiteral("이름")));
    // After the refusal the model shows the current record: the new name and no address, since 서울
    // was not written.
    EXPECT_EQ(model.data(model.index(0, name), Qt::DisplayRole).toString(),
              QStringLiteral("임꺽정"));
    EXPECT_FALSE(model.data(model.index(0, address), Qt::DisplayRole).isValid());
    // Saved again on the current row, it goes through.
    EXPECT_TRUE(model.setData(model.index(0, address), QStringLiteral("서울"), Qt::EditRole));
}
