// The download window driven headless with the real download component and an HTTP server.

#include "ServerProcess.h"
#include "app/Messages.h"
#include "update/ComponentLoader.h"
#include "update/ui/frmDownLoadFile.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// An HTTP server serves a 5 MiB pattern file at Support/big.bin, and a window is built around the
// real download component loaded from beside TAVLODOWN_MODULE.
class frmDownLoadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>(ServerProcess::Kind::Http,
                                                 ServerProcess::Options{served.path()});
        ASSERT_TRUE(server->Started());
        data =
            WritePatternFile(served.filePath(QStringLiteral("Support/big.bin")), 5 * 1024 * 1024);
        auto control = ComponentLoader::CreateTavloDown(
            {QFileInfo(QStringLiteral(TAVLODOWN_MODULE)).absolutePath()});
        ASSERT_NE(control, nullptr);
        window = std::make_unique<frmDownLoadFile>(std::move(control));
    }
    // Calls `step` every 50 ms while the window's modal loop runs.
    void WhileShown(std::function<void()> step) {
        auto* timer = new QTimer(window.get());
        QObject::connect(timer, &QTimer::timeout, step);
        timer->start(50);
    }
    QString Url(const QString& query) const {
        // There is no scheme, as the list names hosts, and the query is kept in the name the
        // status shows.
        return QStringLiteral("127.0.0.1:%1/Support/big.bin%2").arg(server->Port()).arg(query);
    }

    QTemporaryDir served, local;
    std::unique_ptr<ServerProcess> server;
    QByteArray data;
    std::unique_ptr<frmDownLoadFile> window;
};

TEST_F(frmDownLoadFileTest, ShowsTheFileAndItsSizeAndDrawsTheBarUntilDone) {
    QString status, caption;
    QImage bar;
    WhileShown([&] {
        status = window->lblStatus->text();
        caption = window->windowTitle();
        // Only the first bar that differs from the window background in its first column at
        // mid-height is kept, so later frames cannot overwrite it.
        if (bar.isNull() && !window->picProgress->pixmap().isNull()) {
            const QImage img = window->picProgress->pixmap().toImage();
            // The first drawn bar (anything but the empty background in the first column).
            if (img.pixelColor(0, img.height() / 2) != window->palette().color(QPalette::Window))
                bar = img;
        }
    });
    // Host and path without a scheme, as the list names them: plain HTTP.
    const QString target = local.filePath(QStringLiteral("big.bin"));
    const DownloadOutcome outcome = window->DownLoadFile(Url(QStringLiteral("?rate=2500000")),
                                                         target, QStringLiteral("5242880"));
    EXPECT_TRUE(outcome.Succeeded());
    // DownLoadFile returns only after the window has closed.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QFileInfo(target).size(), data.size());
    EXPECT_EQ(caption, QStringLiteral(" Update"));
    EXPECT_EQ(status, wlGetText(7042, QStringLiteral("big.bin?rate=2500000 5,242")));
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("취소"));

    ASSERT_FALSE(bar.isNull()) << "no progress was drawn";
    // The fill covers the bar from the left up to the reported share and no further.
    const int y = bar.height() - 1;
    int filled = 0;
    while (filled < bar.width() &&
           bar.pixelColor(filled, y) != window->palette().color(QPalette::Window))
        ++filled;
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, bar.width());
    for (int x = filled; x < bar.width(); ++x)
        ASSERT_EQ(bar.pixelColor(x, y), window->palette().color(QPalette::Window)) << "x=" << x;
}

TEST_F(frmDownLoadFileTest, StatusWithoutASizeAsksToCheckTheUpgrade) {
    const DownloadOutcome outcome =
        window->DownLoadFile(QStringLiteral("127.0.0.1:%1/none.bin").arg(server->Port()),
                             local.filePath(QStringLiteral("x")), QStringLiteral("-1"));
    EXPECT_EQ(window->lblStatus->text(), wlGetText(7041));
    EXPECT_EQ(outcome.code, -19988);
}

TEST_F(frmDownLoadFileTest, CancelStopsTheTransferAndRemovesTheFileBeforeClosing) {
    const QString target = local.filePath(QStringLiteral("big.bin"));
    WhileShown([&] {
        // Cancel is clicked once bytes have reached the file and the button is enabled, so the
        // cancel happens during the transfer.
        if (QFileInfo(target).size() > 0 && window->cmdCancel->isEnabled())
            window->cmdCancel->click();
    });
    window->DownLoadFile(Url(QStringLiteral("?stall=1048576")), target, QStringLiteral("5242880"));
    // The window must report the cancel, and by the time DownLoadFile returns the partial file
    // must be gone.
    EXPECT_TRUE(window->Cancelled());
    EXPECT_FALSE(QFileInfo::exists(target)) << "the window closes only after the file is gone";
}

}  // namespace
