#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/ListBinding.h"
#include "lists/MdbSource.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace db;

TEST(MdbSource, RealAccessFileOffersItsUserTablesAndBindsOne) {
    QTemporaryDir dir;
    QString reason;
    const auto mdb = FetchFruitMdb(dir, &reason);
    if (!mdb) GTEST_SKIP() << "the Jet 4 fixture could not be fetched: " << reason.toStdString();

    DbError e;
    const QStringList tables = ExternalSource::TableNames(kListAccess, *mdb, &e);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("Fruit")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Fruit Salad")));
    for (const QString& t : tables)
        EXPECT_FALSE(t.startsWith(QStringLiteral("MSys"))) << t.toStdString();

    LabelDocument doc;
    ListBinding binding(doc);
    e = binding.Connect(*mdb, kListAccess, {}, QStringLiteral("Fruit"));
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_EQ(doc.DataDBPath, QFileInfo(*mdb).absoluteFilePath());
    EXPECT_EQ(doc.DataTblName, QStringLiteral("Fruit"));
    EXPECT_EQ(doc.DBConnectStr, QStringLiteral(";"));
    const auto rows = BoundRows(binding);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(binding.FieldNames(true),
              (QStringList{"Fruit", "Fiber", "Fat", "Protien", "Sugar", "Vit A", "Vit C", "Vit B1",
                           "Vit B2", "Vit B6", "Vit E"}));
    EXPECT_EQ(rows.size(), 37u);
    EXPECT_EQ(rows.front(),
              (QStringList{"Apple", "2", "0", "0", "12", "2", "15", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[10].constLast(), QStringLiteral("<null>"));  // Fig has no vitamin E figure
    ASSERT_TRUE(binding.Reopen().ok());
    EXPECT_EQ(BoundRows(binding), rows);

    // The engine's own tables are never read, whatever a design file names.
    EXPECT_EQ(binding.Connect(*mdb, kListAccess, {}, QStringLiteral("MSysObjects")).number,
              kTableNotFound);
    EXPECT_EQ(doc.DataTblName, QStringLiteral("Fruit"));
}

#if !defined(__SANITIZE_ADDRESS__)
// A catalog row whose properties are a chain of pages that leads back to itself: mdbtools follows
// it, growing one buffer page by page, until an allocation fails. Finding such a chain before
// mdbtools means reading the catalog's rows and pages as mdbtools does, so the memory limit of the
// reading process is what ends it: the growth stops there, mdbtools drops that row's properties,
// and the tables are listed and read. (The sanitizer build sets no limit.)
TEST(MdbSource, CatalogPropertiesLoopingBackEndAtTheReadersMemoryLimit) {
    QTemporaryDir dir;
    QString reason;
    const auto mdb = FetchFruitMdb(dir, &reason);
    if (!mdb) GTEST_SKIP() << "the Jet 4 fixture could not be fetched: " << reason.toStdString();
    QFile f(*mdb);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    constexpr qsizetype kPage = 4096;
    // Catalog page 14 at byte 2234: the properties' length word (flag 0x40, a value on one page)
    // and the place of that value, row 8 of page 55.
    const qsizetype pointer = 14 * kPage + 2234;
    const qsizetype row = 55 * kPage + 0x61E;
    ASSERT_EQ(bytes.mid(pointer, 8), QByteArray::fromHex("ea04004008370000"));
    ASSERT_EQ(bytes.mid(55 * kPage + 4, 4), QByteArray("LVAL"));
    // The value becomes one of several pages, and the first page's next page is itself.
    bytes[pointer + 3] = 0;
    bytes.replace(row, 4, QByteArray::fromHex("08370000"));
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    DbError e;
    const QStringList tables = ExternalSource::TableNames(kListAccess, *mdb, &e);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("Fruit")));
    LabelDocument doc;
    ListBinding binding(doc);
    e = binding.Connect(*mdb, kListAccess, {}, QStringLiteral("Fruit"));
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_EQ(BoundRows(binding).size(), 37u);
}
#endif

TEST(MdbSource, SqliteFileUnderAnAccessNameOpensInPlaceReadOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("주소록.mdb"));
    {
        auto database = Database::Create(path);
        ASSERT_TRUE(database);
        ASSERT_TRUE(
            database->Execute(QStringLiteral("CREATE TABLE [고객] (이름 TEXT, 우편번호 TEXT)"))
                .ok());
        ASSERT_TRUE(database->Execute(QStringLiteral("CREATE TABLE [MSysHidden] (a TEXT)")).ok());
        ASSERT_TRUE(
            database->Execute(QStringLiteral("INSERT INTO [고객] VALUES ('홍길동', '06236')"))
                .ok());
        database->Close();
    }
    DbError e;
    EXPECT_EQ(ExternalSource::TableNames(kListAccess, path, &e), QStringList{"고객"});
    LabelDocument doc;
    ListBinding binding(doc);
    ASSERT_TRUE(binding.Connect(path, kListAccess, {}, QStringLiteral("고객")).ok());
    EXPECT_EQ(binding.ListDatabase()->Name(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(binding.ListDatabase()->IsReadOnly());
    EXPECT_EQ(BoundRows(binding), (std::vector<QStringList>{{"홍길동", "06236"}}));

    // Names that are no user table of the file, read from a design, open nothing.
    for (const char* bad : {"없는표", "MSysHidden", "고객] WHERE 1; --"}) {
        doc.DataTblName = QString::fromUtf8(bad);
        EXPECT_EQ(binding.Reopen().number, kTableNotFound) << bad;
    }

    // A file that is neither database.
    const QString junk = dir.filePath(QStringLiteral("가짜.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    ExternalSource::TableNames(kListAccess, junk, &e);
    EXPECT_EQ(e.number, kExternalFormat);
    ExternalSource::TableNames(kListAccess, dir.filePath(QStringLiteral("없음.mdb")), &e);
    EXPECT_EQ(e.number, kFileNotFound);
}
