#pragma once
// The download window: hosts the download control, invisible, for one file, shows what is being
// fetched with a progress bar, and closes when the transfer has ended.

#include "TavloDownInterface.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

class QLabel;
class QPushButton;

class frmDownLoadFile : public QDialog, private ITavloDownEvents {
    Q_OBJECT
public:
    // Width and height of the progress bar in twips.
    static constexpr int BarWidthTwips = 6315;
    static constexpr int BarHeightTwips = 195;

    explicit frmDownLoadFile(std::unique_ptr<ITavloDown> control, QWidget* parent = nullptr);
    ~frmDownLoadFile() override;

    // Fetches `fileUrl` ("https://host/path", "http://...", or "host/path" for plain HTTP on
    // port 80) into `localPath`, showing the window modally until the transfer has ended.
    // `sizeText` is the expected size in bytes for the status text, or "-1". Returns the
    // control's outcome; after "취소" the outcome of the stopped transfer, whose file is gone.
    DownloadOutcome DownLoadFile(const QString& fileUrl, const QString& localPath,
                                 const QString& sizeText);
    bool Cancelled() const { return mCancelled; }

    QLabel* lblStatus = nullptr;
    QLabel* picProgress = nullptr;
    QLabel* picFill = nullptr;  // hidden; the picture the bar is filled with
    QPushButton* cmdCancel = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnProgress(qint32 pos, qint32 length) override;
    void Done() override;
    void DrawBar(int percent);

    std::unique_ptr<ITavloDown> mControl;
    bool mRunning = false;
    bool mCancelled = false;
};
