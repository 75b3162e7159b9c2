/*
 * Tests SettingsStore on an ini file through the Settings helpers: the defaults from an empty
 * file, and values saved, synced and read back by a new store. It also checks where the user's own
 * store lives. The RecentFiles tests cover the four-entry most-recent list, its saving and loading
 * through a store, and the menu captions it builds.
 */
#include "TestPaths.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(Settings, DefaultsAndRoundTrip) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("s.ini"));
    {
        // This store is destroyed at the end of the block, so the second store reads only what
        // Sync wrote to the file.
        SettingsStore s(ini);
        EXPECT_EQ(Settings::ViewFont::Load(s).name, QStringLiteral("바탕체"));
        EXPECT_EQ(Settings::ViewFont::Load(s).size, 12);
        const auto c = Settings::Calibration::Load(s);
        EXPECT_TRUE(c.autoMargin);
        EXPECT_EQ(c.topMm, 4);
        EXPECT_EQ(c.leftMm, 4);
        EXPECT_EQ(c.bottomMm, 0);
        EXPECT_TRUE(c.keepPrinterSettings);
        EXPECT_EQ(Settings::DataFormMode(s), QStringLiteral("1"));
        EXPECT_EQ(Settings::ZipFieldName(s), QStringLiteral("우편번호"));
        // With nothing stored, the given fallback path is returned.
        EXPECT_EQ(Settings::LastPicturePath(s, QStringLiteral("/opt/p")), QStringLiteral("/opt/p"));

        Settings::Calibration changed = c;
        changed.topMm = 2.5;
        changed.autoMargin = false;
        changed.Save(s);
        // A raw write of DFontName in the View group is what ViewFont::Load later reads as the
        // font name.
        s.Write(Settings::View, QStringLiteral("DFontName"), QStringLiteral("굴림"));
        s.Sync();
    }
    SettingsStore again(ini);
    EXPECT_EQ(Settings::Calibration::Load(again).topMm, 2.5);
    EXPECT_FALSE(Settings::Calibration::Load(again).autoMargin);
    EXPECT_EQ(Settings::ViewFont::Load(again).name, QStringLiteral("굴림"));
    // The false autoMargin is stored as "0" under group "print" and key "AutoMargin".
    EXPECT_EQ(again.Read(QStringLiteral("print"), QStringLiteral("AutoMargin")),
              QStringLiteral("0"));
}

TEST(Settings, UserStoreLivesUnderDornle) {
    SettingsStore s;
    EXPECT_TRUE(s.FileName().endsWith(QStringLiteral("Dornle/Dornle.ini")))
        << s.FileName().toStdString();
}

TEST(RecentFiles, MostRecentFirst) {
    RecentFiles r;
    // Every add of a new path succeeds; only four are kept, so "A" drops off.
    for (const char* p : {"A", "B", "C", "D", "E"}) EXPECT_TRUE(r.Add(QLatin1String(p)));
    EXPECT_EQ(r.entries, (std::array<QString, 4>{"E", "D", "C", "B"}));
    // An existing path moves to the front without being duplicated.
    EXPECT_TRUE(r.Add(QStringLiteral("C")));
    EXPECT_EQ(r.entries, (std::array<QString, 4>{"C", "E", "D", "B"}));
    // The most recent again changes nothing (and asks for no menu rebuild).
    EXPECT_FALSE(r.Add(QStringLiteral("C")));
    EXPECT_EQ(r.entries[0], QStringLiteral("C"));
    // Paths compare exactly.
    EXPECT_TRUE(r.Add(QStringLiteral("c")));
    EXPECT_EQ(r.entries, (std::array<QString, 4>{"c", "C", "E", "D"}));

    QTemporaryDir dir;
    SettingsStore s(dir.filePath(QStringLiteral("s.ini")));
    r.Save(s);
    RecentFiles loaded;
    loaded.Load(s);
    // The saved list loads back in the same order.
    EXPECT_EQ(loaded.entries, r.entries);
}

TEST(RecentFiles, MenuCaptions) {
    TempProgramFolder pf;
    QDir(pf.path()).mkpath(QStringLiteral("USER"));
    const QString inUser = pf.file(QStringLiteral("USER/주소.ald"));
    const QString elsewhere = pf.file(QStringLiteral("Data/주소.ald"));
    for (const QString& p : {inUser, elsewhere}) {
        // Empty files are enough; MenuCaption only needs them to exist.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A file inside the user folder is shown by its name alone; one elsewhere keeps its full path.
    EXPECT_EQ(RecentFiles::MenuCaption(inUser, pf.file(QStringLiteral("USER"))),
              QStringLiteral("주소.ald"));
    EXPECT_EQ(RecentFiles::MenuCaption(elsewhere, pf.file(QStringLiteral("USER"))), elsewhere);
    // A file that has gone keeps its full path.
    EXPECT_EQ(RecentFiles::MenuCaption(pf.file(QStringLiteral("USER/gone.ald")),
                                       pf.file(QStringLiteral("USER"))),
              pf.file(QStringLiteral("USER/gone.ald")));
    // A path that does not exist is shown in full.
    EXPECT_EQ(RecentFiles::MenuCaption(QStringLiteral("A:/x.ald"), pf.file(QStringLiteral("USER"))),
              QStringLiteral("A:/x.ald"));
}
