#include "app/Messages.h"
#include "document/LabelDocument.h"
#include "lists/ContainedReader.h"
#include "lists/ExternalSource.h"
#include "lists/ListBinding.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

using namespace db;

namespace {

// A Paradox table of `records` rows with one long field, written by pxlib.
void WriteTable(const QString& path, int records) {
    pxdoc_t* px = PX_new();
    ASSERT_NE(px, nullptr);
    auto* fields = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t), "test fields"));
    fields[0].px_fname = static_cast<char*>(px->malloc(px, 3, "name"));
    std::memcpy(fields[0].px_fname, "NO", 3);
    fields[0].px_ftype = pxfLong;
    fields[0].px_flen = 4;
    fields[0].px_fdc = 0;
    ASSERT_EQ(
        PX_create_file(px, fields, 1, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB),
        0);
    char record[4];
    for (int r = 0; r < records; ++r) {
        PX_put_data_long(px, record, 4, r + 1);
        ASSERT_GE(PX_put_record(px, record), 0);
    }
    PX_close(px);
    PX_delete(px);
}

// A helper program standing in for the real one: a shell script.
QString Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

struct HelperOverride {
    HelperOverride(const QString& program, int idleMs) {
        ContainedReader::SetHelperForTesting(program, idleMs);
    }
    ~HelperOverride() { ContainedReader::SetHelperForTesting({}, 0); }
};

}  // namespace

// The helper's failures are the reader's error, naming the file, and the caller lives on: a
// crash, one that stops reporting (stopped after the time without progress), one that runs out
// of its memory, and one that says nothing but fails.
TEST(ContainedReader, HelperThatCrashesHangsOrRunsOutOfMemoryIsADamagedFile) {
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("고객.db"));
    WriteTable(table, 3);
    const QString brokeOff = wlGetText(4050, table);
    const QString stopped = wlGetText(4051, table, QStringLiteral("2"));
    struct Case {
        const char* name;
        QByteArray script;
        QString message;
    };
    const Case cases[] = {
        {"crash", "kill -SEGV $$", brokeOff},
        {"abort", "kill -ABRT $$", brokeOff},
        {"hang", "exec sleep 600", stopped},
        {"hang after progress", "echo 'rows 512 10'; exec sleep 600", stopped},
#if !defined(__SANITIZE_ADDRESS__)
        // Without the memory limit the allocation succeeds and the listing names "big". (The
        // sanitizer build sets no limit: its shadow memory needs the address space.)
        {"memory", "exec /usr/bin/python3 -c \"b = bytearray(3 << 30); print('table big')\"",
         brokeOff},
#endif
        {"silent failure", "exit 1", brokeOff},
        {"endless line", "exec yes x | tr -d '\\n'", brokeOff},
    };
    for (const Case& c : cases) {
        HelperOverride helper(Script(dir, QStringLiteral("helper"), c.script), 1500);
        DbError e;
        auto copy = ExternalSource::Open(kListParadox5, dir.path(), QStringLiteral("고객.db"),
                                         QStringLiteral("Paradox 5.x;"), &e);
        EXPECT_FALSE(copy) << c.name;
        EXPECT_EQ(e.number, kExternalFormat) << c.name;
        EXPECT_EQ(e.description, c.message) << c.name;

        const QStringList names = ExternalSource::TableNames(kListAccess, table, &e);
        EXPECT_TRUE(names.isEmpty()) << c.name;
        EXPECT_EQ(e.number, kExternalFormat) << c.name;
        EXPECT_EQ(e.description, c.message) << c.name;
    }
}

// The helper's own errors come back as they are; its values are the in-process reader's.
TEST(ContainedReader, HelperReadsTheTableAndPassesItsErrorsOn) {
    QTemporaryDir dir;
    WriteTable(dir.filePath(QStringLiteral("번호.db")), 1000);
    DbError e;
    auto copy = ExternalSource::Open(kListParadox5, dir.path(), QStringLiteral("번호.db"),
                                     QStringLiteral("Paradox 5.x;"), &e);
    ASSERT_TRUE(copy) << e.description.toStdString();
    EXPECT_EQ(
        copy->QueryValue(QStringLiteral("SELECT COUNT(*) || ':' || SUM([NO]) FROM [번호.db]")),
        QVariant(QStringLiteral("1000:500500")));

    QFile junk(dir.filePath(QStringLiteral("가짜.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    ExternalSource::TableNames(kListAccess, junk.fileName(), &e);
    EXPECT_EQ(e.number, kExternalFormat);
    EXPECT_TRUE(e.description.contains(QStringLiteral("가짜.mdb")));
    ExternalSource::TableNames(kListAccess, dir.filePath(QStringLiteral("없음.mdb")), &e);
    EXPECT_EQ(e.number, kFileNotFound);
}

// The helper's rows reach the progress scope of the caller, with the share of the table read; a
// scope that asks to stop ends the helper and the read fails as cancelled.
TEST(ContainedReader, ProgressComesFromTheHelperAndStopsIt) {
    QTemporaryDir dir;
    WriteTable(dir.filePath(QStringLiteral("번호.db")), 5000);
    for (const bool stop : {false, true}) {
        std::vector<std::pair<qint64, int>> seen;
        const ExternalSource::ProgressScope scope([&](qint64 rows, int percent) {
            seen.emplace_back(rows, percent);
            return !stop;
        });
        DbError e;
        auto copy = ExternalSource::Open(kListParadox5, dir.path(), QStringLiteral("번호.db"),
                                         QStringLiteral("Paradox 5.x;"), &e);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().first, 512);
        EXPECT_EQ(seen.front().second, 10);
        if (stop) {
            EXPECT_FALSE(copy);
            EXPECT_EQ(e.number, kOperationCancelled);
            EXPECT_EQ(seen.size(), 1u);
        } else {
            ASSERT_TRUE(copy) << e.description.toStdString();
            EXPECT_EQ(seen.size(), 9u);
            EXPECT_EQ(seen.back().first, 4608);
        }
    }
}
