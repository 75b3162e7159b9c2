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
