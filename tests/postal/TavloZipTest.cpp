// The command-line tool, run as a process.
#include "PostalFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Turns a UTF-8 literal into a QString, so Hangul arguments and expected texts are compared as
// text rather than as bytes.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Holds the result of one run of the tool. A code of -1 means the run timed out or did not end
// normally, so a test expecting 0, 1, 2 or 3 fails on it.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs the built tool with the given arguments and waits up to 60 seconds. Standard output and
// standard error are read only after the process has finished, and both are decoded as UTF-8. On a
// timeout it returns code -1 with both texts empty.
ToolRun tavloZip(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVLO_ZIP_EXE), args);
    ToolRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Each test gets its own temporary folder holding a freshly built sample ZIP.MDB. Tests pass that
// file with --db, so nothing they do reaches the database in the program folder.
class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        zip = dir.filePath(QStringLiteral("ZIP.MDB"));
        ASSERT_TRUE(MakeSampleZipDatabase(zip));
    }
    QTemporaryDir dir;
    QString zip;
};

TEST(ToolUsage, AnswersHelpAndRefusesWrongUsage) {
    ASSERT_TRUE(QFileInfo(QStringLiteral(TAVLO_ZIP_EXE)).isExecutable());
    // It is built into the program folder, beside the program and its System folder.
    EXPECT_EQ(QFileInfo(QStringLiteral(TAVLO_ZIP_EXE)).absolutePath(),
              QFileInfo(QStringLiteral(TAVLO_DIST_DIR)).absoluteFilePath());
    // Help can be asked for in three ways, including after a command. Each gives exit 0, usage
    // text on standard output naming every command and --db, and nothing on standard error.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")},
          QStringList{QStringLiteral("fill"), QStringLiteral("--help")}}) {
        const ToolRun r = tavloZip(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: tavlo-zip")));
        for (const char* command :
             {"find", "findall", "fill", "darang", "import", "wide", "narrow", "--db"})
            EXPECT_TRUE(r.out.contains(QLatin1String(command))) << command;
        EXPECT_TRUE(r.err.isEmpty());
    }
    // Every wrong call exits with 2, writes nothing to standard output and prefixes its message
    // with the tool's name. The calls cover no arguments, an unknown command or option, and
    // commands or --db left without their operand.
    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("frobnicate")},
          QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("find")},
          QStringList{QStringLiteral("--db")}, QStringList{QStringLiteral("fill")},
          QStringList{QStringLiteral("import")},
          // An option of another command, and a value option at the end.
          QStringList{QStringLiteral("darang"), QStringLiteral("x.adb"),
                      QStringLiteral("--replace"), QStringLiteral("-o"), QStringLiteral("y.sam")},
          QStringList{QStringLiteral("fill"), QStringLiteral("x.adb"), QStringLiteral("--zip")}}) {
        // The exit status is asserted before the texts, so the failing argument list shows up in
        // the test output.
        const ToolRun r = tavloZip(args);
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavlo-zip: "))) << r.err.toStdString();
    }
}

TEST(ToolUsage, ConvertsDigits) {
    // The output ends with a newline. Widening turns each ASCII digit and the hyphen into its
    // full-width form.
    ToolRun r = tavloZip({QStringLiteral("wide"), QStringLiteral("123-456")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, u("１２３－４５６\n"));
    r = tavloZip({QStringLiteral("narrow"), u("１２３－４５６")});
    EXPECT_EQ(r.out, QStringLiteral("123-456\n"));
    // Free text is taken as typed, also when it starts with a hyphen.
    r = tavloZip({QStringLiteral("wide"), QStringLiteral("-12")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, u("－１２\n"));
}

TEST(ToolUsage, UsesTheProgramFoldersDatabase) {
    // Without --db: System/ZIP.MDB beside the tool, the shipped sample.
    const ToolRun r = tavloZip({QStringLiteral("find"), QStringLiteral("100-451")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Each result line is the code, one tab, then the address words joined by spaces.
    EXPECT_EQ(r.out, u("100-451\t서울 중구 신당1동\n"));
}

TEST_F(Tool, FindsAddressesAndSaysWhenItCannot) {
    // The expected row is 신당5동, although 신당1동 was typed: the tool does not require the dong to
    // match as written, and the lot 123 picks the row.
    ToolRun r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("find"), u("서울특별시"),
                          u("중구"), u("신당1동"), u("123")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u("100-819\t서울 중구 신당5동 123\n"));
    EXPECT_TRUE(r.err.isEmpty());

    r = tavloZip(
        {QStringLiteral("find"), u("을지로1가"), QStringLiteral("--db"), zip});  // --db anywhere
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.count(u'\n'), 5);

    // An address that is not found gives exit 1, empty standard output and the Korean not-found
    // message on standard error.
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("find"), u("없는마을")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, u("tavlo-zip: 주소를 찾을 수 없습니다.\n"));

    r = tavloZip(
        {QStringLiteral("--db"), zip, QStringLiteral("findall"), u("경기 고양시 일산동구 식사동")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.count(u'\n'), 15);
    EXPECT_TRUE(r.out.startsWith(u("410-773\t경기 고양시 일산동구 식사동 동국대학교일산병원\n")));

    // A missing database file and a file that is not a database both exit with 1 but give
    // different messages. The user can therefore tell a wrong path from a wrong file.
    r = tavloZip({QStringLiteral("--db"), dir.filePath(QStringLiteral("none.mdb")),
                  QStringLiteral("find"), u("신당동")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no postal-code database"))) << r.err.toStdString();

    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just text");
    junk.close();
    r = tavloZip({QStringLiteral("--db"), junk.fileName(), QStringLiteral("find"), u("신당동")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a postal-code database")))
        << r.err.toStdString();
}

// One result a line: a break or tab typed into the address never forges another line.
TEST_F(Tool, OutputLinesHoldOneResultEach) {
    // A newline, a tab and a CRLF inside the address act as spaces and give the same single row as
    // a plain address.
    const ToolRun found = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("find"),
                                    u("서울특별시\n중구\t신당1동\r\n123")});
    EXPECT_EQ(found.code, 0) << found.err.toStdString();
    EXPECT_EQ(found.out, u("100-819\t서울 중구 신당5동 123\n"));
    for (const char* address :
         {"서울특별시\n중구\t신당1동\r\n123", "서울 중구 신당1동 123\n999-999\tforged",
          "을지로1가\n100-000\tX"}) {
        const ToolRun r =
            tavloZip({QStringLiteral("--db"), zip, QStringLiteral("find"), u(address)});
        // Each of these calls may find its address or not, but it must never fail with a usage or
        // database error.
        EXPECT_TRUE(r.code == 0 || r.code == 1) << address << r.err.toStdString();
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Splitting drops empty parts, so this equality means every newline ends a non-empty line.
        EXPECT_EQ(lines.size(), r.out.count(QLatin1Char('\n'))) << address;
        for (const QString& line : lines) {
            // Each line must be a code, exactly one tab, then an address with no carriage return.
            // A tab typed into the address would give a line a second tab.
            EXPECT_EQ(line.count(QLatin1Char('\t')), 1) << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1Char('\r'))) << line.toStdString();
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^\\d{3}-\\d{3}\t")).match(line).hasMatch())
                << line.toStdString();
        }
    }
}

// A postal table that cannot be searched is a database error with its own exit status.
TEST_F(Tool, ADatabaseErrorHasItsOwnExitStatus) {
    // This file has a table named Zip that lacks the address columns. The scope closes the handle
    // before the tool opens the file.
    const QString broken = dir.filePath(QStringLiteral("broken.mdb"));
    {
        auto db = db::Database::Create(broken);
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->Execute(QStringLiteral("CREATE TABLE [Zip] ([Zip0] TEXT, [Zip1] TEXT)")).ok());
    }
    for (const char* command : {"find", "findall"}) {
        const ToolRun r = tavloZip({QStringLiteral("--db"), broken, QString::fromLatin1(command),
                                    u("서울 중구 신당1동 123")});
        // Exit 3, not 1: a script can tell a database that cannot be searched from an address that
        // is not found.
        EXPECT_EQ(r.code, 3) << command << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.contains(u("찾을 수 없습니다"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // The fill stops at once and leaves the list as it was.
    const QString listPath = dir.filePath(QStringLiteral("list.adb"));
    {
        // Two records with empty code fields; both must still be empty after the failed fill.
        auto list = MakeList(listPath, {u("주소"), u("우편번호")},
                             {{u("서울 중구 신당1동 193"), {}}, {u("서울 중구 신당1동"), {}}});
        ASSERT_TRUE(list);
    }
    const ToolRun r = tavloZip({QStringLiteral("--db"), broken, QStringLiteral("fill"), listPath});
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    auto list = db::Database::Open(listPath);
    EXPECT_EQ(ListColumn(*list, u("우편번호")), (QStringList{QString(), QString()}));
}

TEST_F(Tool, FillsAListFileInOneGo) {
    const QString listPath = dir.filePath(QStringLiteral("list.adb"));
    {
        // 가 splits its address over 주소 and 상세주소, 나 already holds a code, 다 cannot be found, and 라
        // has no address.
        auto list =
            MakeList(listPath, {u("이름"), u("주소"), u("상세주소"), u("우편번호"), u("메모")},
                     {{u("가"), u("서울 중구"), u("신당1동 193"), {}, {}},
                      {u("나"), u("서울특별시 중구 신당1동 123"), {}, u("111-111"), {}},
                      {u("다"), u("없는 주소"), {}, {}, {}},
                      {u("라"), {}, {}, {}, {}}});
        ASSERT_TRUE(list);
    }
    ToolRun r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), listPath,
                          QStringLiteral("--address2"), u("상세주소"), QStringLiteral("--wide")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The address field defaults to the first field named with 주소, the code field to 우편번호;
    // records that hold a code are left alone.
    EXPECT_EQ(r.out, u("일괄 입력 끝 : 1개의 우편번호를 찾고, 1개 실패했습니다.\n"));
    {
        auto list = db::Database::Open(listPath);
        ASSERT_TRUE(list);
        // 가 is found and written in full-width form, and 나 keeps 111-111. 다 gets the default
        // 000-000, and 라 stays empty. That gives one found and one failed; 나 and 라 are not
        // counted.
        EXPECT_EQ(ListColumn(*list, u("우편번호")),
                  (QStringList{u("１００－８８５"), u("111-111"), u("000-000"), QString()}));
    }

    // With --replace every record with an address is searched again. Without 상세주소, 가 ("서울 중구") is
    // no longer found and gets 없음, 나 becomes 100-819 and 다 gets 없음. That gives one found and two
    // failed.
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), listPath,
                  QStringLiteral("--replace"), QStringLiteral("--address"), u("주소"),
                  QStringLiteral("--zip"), u("우편번호"), QStringLiteral("--not-found"),
                  u("없음")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u("일괄 입력 끝 : 1개의 우편번호를 찾고, 2개 실패했습니다.\n"));
    {
        auto list = db::Database::Open(listPath);
        EXPECT_EQ(ListColumn(*list, u("우편번호")),
                  (QStringList{u("없음"), u("100-819"), u("없음"), QString()}));
    }

    // --keep: a record whose address is not found keeps the code it holds.
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), listPath,
                  QStringLiteral("--replace"), QStringLiteral("--keep")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    {
        auto list = db::Database::Open(listPath);
        // 가 and 다 are not found and keep 없음, so the column is the same as after the previous run.
        EXPECT_EQ(ListColumn(*list, u("우편번호")),
                  (QStringList{u("없음"), u("100-819"), u("없음"), QString()}));
    }

    // A damaged list file: a clear error, and the file is left as it was.
    const QString damaged = dir.filePath(QStringLiteral("damaged.adb"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x'. The QFile is closed at the end of the scope, before the tool reads
        // the file.
        f.write(QByteArray(4096, 'x'));
    }
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), damaged});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavlo-zip: cannot open"))) << r.err.toStdString();
    // The size is unchanged, so the tool neither truncated nor rewrote the file it could not open.
    EXPECT_EQ(QFileInfo(damaged).size(), 4096);

    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), listPath,
                  QStringLiteral("--zip"), u("없는필드")});
    // A field name that the list does not have is a usage error (exit 2), and the message names
    // the field.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(u("없는필드"))) << r.err.toStdString();

    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"),
                  dir.filePath(QStringLiteral("missing.adb"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.isEmpty());

    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), zip});  // not a list file
    EXPECT_EQ(r.code, 1);
    // Passing the postal database as the list fails with exit 1 and an error that names DATA1.
    EXPECT_TRUE(r.err.contains(QStringLiteral("DATA1"))) << r.err.toStdString();

    const QString empty = dir.filePath(QStringLiteral("empty.adb"));
    ASSERT_TRUE(MakeList(empty, {u("주소"), u("우편번호")}, {}));
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("fill"), empty});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u("주어진 데이터베이스에 자료가 없습니다."))) << r.err.toStdString();
}

TEST_F(Tool, ImportsATable) {
    const QString table = dir.filePath(QStringLiteral("table.txt"));
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One header line and two tab-separated rows of eight columns each.
    f.write(u("ZIPCODE\tSIDO\tGUGUN\tDONG\tRI\tBLDG\tBUNJI\tSEQ\n"
              "100-451\t서울\t중구\t신당1동\t\t\t\t7463\n"
              "100-885\t서울\t중구\t신당1동\t\t\t193\t7451\n")
                .toUtf8());
    f.close();
    const QString fresh = dir.filePath(QStringLiteral("NEW.MDB"));
    ToolRun r = tavloZip({QStringLiteral("--db"), fresh, QStringLiteral("import"), table});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Importing into a path that does not exist yet creates the database. The header line is not
    // counted among the rows loaded.
    EXPECT_EQ(r.out, QStringLiteral("2 rows loaded into %1\n").arg(fresh));
    r = tavloZip({QStringLiteral("--db"), fresh, QStringLiteral("find"), u("신당1동")});
    EXPECT_EQ(r.out.count(u'\n'), 2);

    // --append adds the same two rows again, so the search that found 2 rows now finds 4.
    r = tavloZip({QStringLiteral("--db"), fresh, QStringLiteral("import"),
                  QStringLiteral("--append"), table});
    EXPECT_EQ(r.code, 0);
    r = tavloZip({QStringLiteral("--db"), fresh, QStringLiteral("find"), u("신당1동")});
    EXPECT_EQ(r.out.count(u'\n'), 4);

    r = tavloZip({QStringLiteral("--db"), fresh, QStringLiteral("import"),
                  dir.filePath(QStringLiteral("missing.txt"))});
    // A table file that cannot be read exits with 1 and a "cannot read" message.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavlo-zip: cannot read"))) << r.err.toStdString();
}

}  // namespace
