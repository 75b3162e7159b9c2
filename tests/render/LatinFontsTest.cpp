// Latin font names of designs made on office machines resolve to faces with the same advance
// widths, whatever other fonts the machine has.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

TEST(LatinFonts, OfficeNamesResolveToMetricCompatibleFaces) {
    const struct {
        const char* name;
        const char* faces;  // either face is metric-compatible
    } cases[] = {
        {"Arial", "Liberation Sans|Arimo"},
        {"Helvetica", "Liberation Sans|Arimo"},
        {"Times New Roman", "Liberation Serif|Tinos"},
        {"Times", "Liberation Serif|Tinos"},
        {"Courier New", "Liberation Mono|Cousine"},
        {"Courier", "Liberation Mono|Cousine"},
    };
    const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font(QString::fromUtf8(c.name));
        font.setPixelSize(40);
        const QString family = QFontInfo(font).family();
        const QStringList faces = QString::fromLatin1(c.faces).split(QLatin1Char('|'));
        EXPECT_TRUE(faces.contains(family)) << family.toStdString();
        // The same advance widths as the stand-in: a line wraps at the same character.
        QFont standIn(faces.front());
        standIn.setPixelSize(40);
        EXPECT_DOUBLE_EQ(QFontMetricsF(font).horizontalAdvance(sample),
                         QFontMetricsF(standIn).horizontalAdvance(sample));
    }
}

// The same in a child whose fontconfig knows none of the distribution's aliases (there "Arial"
// becomes some DejaVu face): the program's own substitutions are what picks the faces.
TEST(LatinFonts, ResolveWithoutTheSystemsFontAliases) {
    if (qEnvironmentVariableIsSet("TAVLO_BARE_FONTCONFIG")) GTEST_SKIP() << "inside the child";
    QTemporaryDir dir;
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig><dir>/usr/share/fonts</dir><cachedir>%1</cachedir>"
                       "</fontconfig>\n")
            .arg(dir.filePath(QStringLiteral("cache")))
            .toUtf8());
    conf.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    env.insert(QStringLiteral("TAVLO_BARE_FONTCONFIG"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=LatinFonts.OfficeNamesResolveToMetricCompatibleFaces")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}
