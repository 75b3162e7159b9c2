#include "document/DesignFile.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

// A process killed in the middle of a save leaves a design that opens, holding one of the two
// designs whole.
TEST(SaveCrash, KilledMidSaveLeavesAWholeDesign) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crash.ald"));
    QRandomGenerator rng(12345);
    for (int round = 0; round < 8; ++round) {
        QProcess child;
        child.start(QStringLiteral(SAVE_CHILD), {path});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(20000));  // the first save is complete
        QThread::msleep(rng.bounded(5, 120));
        child.kill();
        child.waitForFinished();

        LabelDocument doc;
        const db::DbError e = DesignFile::Read(path, false, doc);
        ASSERT_TRUE(e.ok()) << "round " << round << ": " << e.description.toStdString();
        ASSERT_EQ(doc.Frames.size(), 400u) << round;
        const int variant = doc.SheetSettings.이름.section(QLatin1Char(' '), 1).toInt();
        ASSERT_TRUE(variant == 1 || variant == 2);
        for (const FrameRecord& f : doc.Frames) {
            ASSERT_EQ(f.Width, 100 + variant);
            ASSERT_TRUE(f.Cont.startsWith(QString::number(variant)));
        }
    }
}
