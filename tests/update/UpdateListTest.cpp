// Reading the update list: the section, the fields, kinds, dates, digests and target paths.

#include "update/UpdateList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The hex is mixed case. The parse test expects the lower-case hex of the parsed bytes, so reading
// ignores case. Digest + 7 skips the seven characters of "sha256:".
const char Digest[] = "sha256:00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

// Entries under other sections and lines after the first empty line in the section are ignored. An
// entry with only six fields still counts and has an empty digest.
TEST(UpdateList, ReadsOnlyTheFilesSectionUpToItsFirstEmptyLine) {
    const QByteArray text = QByteArray(
                                "[Bootstrap]\r\n"
                                "File1=@Before.mdb,$(AppPath),,,1/1/2008 0:00:00,10,") +
                            Digest +
                            "\r\n"
                            "[Setup1 Files]\r\n"
                            "File1=@WL.MDB,$(AppPath)\\system,,,7/15/2008 10:30:00,1234," +
                            Digest +
                            "\r\n"
                            "File2=@Tavlo,$(AppPath),,,12/1/2008 9:05:00,99\r\n"
                            "\r\n"
                            "File3=@After.mdb,$(AppPath),,,1/1/2008 0:00:00,10\r\n";
    const QList<UpdateEntry> entries = UpdateList::Read(text, QStringLiteral("/opt/tavlo"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("WL.MDB"));
    // $(AppPath) is replaced inside the folder field and the backslash is kept there, while target
    // is built with slashes and the file name.
    EXPECT_EQ(entries[0].fields[2], QStringLiteral("/opt/tavlo\\system"));
    EXPECT_EQ(entries[0].target, QStringLiteral("/opt/tavlo/system/WL.MDB"));
    EXPECT_EQ(entries[0].size, 1234);
    EXPECT_EQ(entries[0].sha256.toHex(), QByteArray(Digest + 7).toLower());
    // A listed date is taken as local time.
    EXPECT_EQ(entries[1].date, QDateTime(QDate(2008, 12, 1), QTime(9, 5), Qt::LocalTime));
    EXPECT_TRUE(entries[1].sha256.isEmpty()) << "no digest field";
}

// The month comes first, so "12/1/2008" is December 1. A 12-hour time with PM is accepted, and a
// date alone means midnight. Month 13 and ISO order give no value.
TEST(UpdateList, ListedDatesAreMonthDayYear) {
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"12/1/2008 9:05:00", QDateTime(QDate(2008, 12, 1), QTime(9, 5, 0))},
        {"7/15/2008 10:30:59", QDateTime(QDate(2008, 7, 15), QTime(10, 30, 59))},
        {"1/2/2009 1:05 PM", QDateTime(QDate(2009, 1, 2), QTime(13, 5))},
        {"3/4/2010", QDateTime(QDate(2010, 3, 4), QTime(0, 0))},
        {"13/1/2008 9:05:00", QDateTime()},
        {"2008-12-01 09:05", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = UpdateList::ParseListedDate(QString::fromLatin1(c.text));
        EXPECT_EQ(d.has_value(), c.expected.isValid());
        if (d) {
            EXPECT_EQ(*d, c.expected);
        }
    }
}

// Handled depends on name and folder together: the program name without extension on this platform
// and data files below $(AppPath) are handled. .exe, .dll, the download module's .so,
// $(WinSysPath) and lines of only five fields are read but not handled.
TEST(UpdateList, HandledKindsAndFolders) {
    const struct {
        const char* line;
        bool handled;
    } cases[] = {
        {"F=@Tavlo,$(AppPath),,,1/1/2008 0:00:00,1", true},  // the program on this platform
        {"F=@WL.MDB,$(AppPath)\\System,,,1/1/2008 0:00:00,1", true},
        {"F=@Tavlo.chm,$(AppPath),,,1/1/2008 0:00:00,1", true},
        {"F=@ExcelTemp.dat,$(AppPath)\\System,,,1/1/2008 0:00:00,1", true},
        {"F=@Tavlo.exe,$(AppPath),,,1/1/2008 0:00:00,1", false},  // another platform's program
        {"F=@helper.dll,$(AppPath),,,1/1/2008 0:00:00,1", false},
        {"F=@libTavloDown.so,$(AppPath),,,1/1/2008 0:00:00,1", false},
        {"F=@msvbvm60.dat,$(WinSysPath),,,1/1/2008 0:00:00,1", false},
        {"F=@WL.MDB,$(AppPath),,", false},  // five fields
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entries =
            UpdateList::Read(QByteArray("[Setup1 Files]\n") + c.line, QStringLiteral("/p"));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Handled(), c.handled);
    }
}

// A target is empty whenever the folder leaves the program folder: through "..", a drive path, an
// absolute path, or a sibling whose name only starts with the program folder's name. The last case
// shows the prefix check stops at a path boundary.
TEST(UpdateList, TargetsAreResolvedBelowTheProgramFolderOnly) {
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("System"));
    const QString p = program.path();
    const struct {
        QString folder;
        QString expected;
    } cases[] = {
        {QStringLiteral("$(AppPath)\\system"),
         p + QStringLiteral("/System/WL.MDB")},  // case of the disk
        {QStringLiteral("$(AppPath)"), p + QStringLiteral("/WL.MDB")},
        {QStringLiteral("$(AppPath)\\..\\etc"), QString()},
        {QStringLiteral("C:\\Windows"), QString()},
        {QStringLiteral("/etc"), QString()},
        {p + QStringLiteral("x"), QString()},  // a sibling folder that starts with the same name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QByteArray line =
            "[Setup1 Files]\nF=@WL.MDB," + c.folder.toUtf8() + ",,,1/1/2008 0:00:00,1";
        const auto entries = UpdateList::Read(line, p);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].target, c.expected);
    }
}

}  // namespace
