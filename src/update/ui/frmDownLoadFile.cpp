/*
 * A modal dialog that runs one file transfer through the download control it owns and shows its
 * progress. DownLoadFile sets the status text, turns the URL into an address, registers the dialog
 * as the control's event sink and starts the transfer, then blocks in exec(). OnProgress turns
 * position and length into a percent that DrawBar paints onto picProgress. While mRunning is set,
 * Cancel and window close only set mCancelled and call DoCancel; the dialog closes when the
 * control calls Done. The sink is cleared again after exec() and in the destructor.
 */
#include "update/ui/frmDownLoadFile.h"

#include "app/Messages.h"
#include "update/DownloadAddress.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

int TwipsToPixels(int twips, int dpi) {
    // Adds half of 1440 twips per inch so the result rounds to the nearest pixel: 6315 twips at 96
    // dpi gives (606240 + 720) / 1440 = 421.5, truncated to 421.
    return (twips * dpi + 720) / 1440;
}

QPixmap FillPicture() {
    // A 64×16 vertical gradient, stretched by DrawBar to the filled part of the bar.
    QPixmap p(64, 16);
    QPainter painter(&p);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(0x6f, 0x9f, 0xe8));
    g.setColorAt(1, QColor(0x1f, 0x4f, 0xb0));
    painter.fillRect(p.rect(), g);
    return p;
}

}  // namespace

frmDownLoadFile::frmDownLoadFile(std::unique_ptr<ITavloDown> control, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), mControl(std::move(control)) {
    setObjectName(QStringLiteral("frmDownLoadFile"));
    setWindowTitle(QStringLiteral(" Update"));
    setModal(true);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);

    const int dpi = logicalDpiX();
    picProgress = new QLabel(this);
    picProgress->setObjectName(QStringLiteral("picProgress"));
    // Width and height are converted separately with the horizontal and vertical logical dpi; at
    // 96 dpi the bar is 421×13 px.
    picProgress->setFixedSize(TwipsToPixels(BarWidthTwips, dpi),
                              TwipsToPixels(BarHeightTwips, logicalDpiY()));
    picProgress->setFrameShape(QFrame::NoFrame);

    picFill = new QLabel(this);
    picFill->setObjectName(QStringLiteral("picFill"));
    picFill->setPixmap(FillPicture());
    // Never shown; DrawBar only takes its pixmap as the source picture for the fill.
    picFill->hide();

    cmdCancel = new QPushButton(wlGetText(9003), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Goes through the overridden reject, so during a transfer the button asks for cancellation
    // instead of closing.
    connect(cmdCancel, &QPushButton::clicked, this, &frmDownLoadFile::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(picProgress, 0, Qt::AlignHCenter);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // -1 paints only the background, with no fill and no percent text.
    DrawBar(-1);
}

frmDownLoadFile::~frmDownLoadFile() {
    if (mControl) mControl->Advise(nullptr);
}

DownloadOutcome frmDownLoadFile::DownLoadFile(const QString& fileUrl, const QString& localPath,
                                              const QString& sizeText) {
    const QString url = QString(fileUrl).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // After backslashes become slashes, the name is the text after the last slash:
    // "host\dir\a.zip" gives "a.zip"; with no slash, lastIndexOf gives -1 and the whole URL is
    // used.
    const QString displayName = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    if (sizeText != QLatin1String("-1")) {
        // The text is parsed as a double and truncated to whole bytes, then divided by 1000:
        // "2500000" shows as 2,500 in English number format; text that is not a number shows 0.
        const qint64 kb = qint64(sizeText.trimmed().toDouble()) / 1000;
        lblStatus->setText(wlGetText(
            7042, displayName + QLatin1Char(' ') + QLocale(QLocale::English).toString(kb)));
    } else {
        lblStatus->setText(wlGetText(7041));
    }

    const auto address = DownloadAddress::FromUrl(fileUrl);
    // Returns without showing the dialog, so mRunning stays false and nothing is downloaded.
    if (!mControl || !address)
        return DownloadOutcome{2, qint32(0x800C0002u), QStringLiteral("유효하지 않은 경로입니다.")};
    // Reset on every call so Cancelled() reports only this transfer.
    mCancelled = false;
    mRunning = true;
    DrawBar(-1);
    if (address->type != mControl->DownloadType()) mControl->SetDownloadType(address->type);
    // Registers the sink before Download starts, so progress and Done from the transfer reach this
    // dialog.
    mControl->Advise(this);
    mControl->Download(address->host, short(address->port), address->path, localPath);

    adjustSize();
    // Centres the dialog on the primary screen's free area; it is not moved if there is no primary
    // screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Blocks in a nested event loop until Done accepts, or until reject runs while no transfer is
    // going.
    exec();
    mControl->Advise(nullptr);
    // The outcome is returned even after a cancel.
    return mControl->LastOutcome();
}

void frmDownLoadFile::reject() {
    // With no transfer running, Cancel and Escape close the dialog as usual.
    if (!mRunning) {
        QDialog::reject();
        return;
    }
    // The window stays until the control's worker has stopped and removed its file, so nothing
    // half-written is left behind for the caller.
    mCancelled = true;
    // Disabling the button stops repeated clicks from calling DoCancel again.
    cmdCancel->setEnabled(false);
    mControl->DoCancel();
}

void frmDownLoadFile::closeEvent(QCloseEvent* event) {
    if (mRunning) {
        // A close during a transfer is refused and turned into a cancel request. The window then
        // closes through Done.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDownLoadFile::OnProgress(qint32 pos, qint32 length) {
    // A length of zero or less is ignored, so there is no division by zero and the bar keeps its
    // last drawing.
    if (length <= 0) return;
    // The fraction is truncated: pos 512 of length 2048 gives 25.
    DrawBar(int(double(pos) / double(length) * 100.0));
}

void frmDownLoadFile::Done() {
    // Cleared before accept so that reject and closeEvent take their plain paths from here on.
    mRunning = false;
    accept();
}

void frmDownLoadFile::DrawBar(int percent) {
    const QSize size = picProgress->size();
    QPixmap canvas(size);
    // A fresh canvas each time, so no earlier, longer fill is left on it.
    canvas.fill(palette().color(QPalette::Window));
    if (percent >= 0) {
        // One hundredth of the bar's width in whole twips, times the whole percent; a sliver
        // (15 twips) while that is still 0.
        const int unitTwips = BarWidthTwips / 100;
        // unitTwips is 6315 / 100 = 63, so 50 % is 3150 twips; at 421 px that is 3150 × 421 / 6315
        // = 210 px, and 100 % is 6300 twips = 420 px, one short of the full width.
        int lengthTwips = unitTwips * percent;
        if (lengthTwips == 0) lengthTwips = 15;
        const int lengthPx = lengthTwips * size.width() / BarWidthTwips;
        QPainter p(&canvas);
        // drawPixmap stretches the gradient picture to the filled rectangle.
        p.drawPixmap(QRect(0, 0, lengthPx, size.height()), picFill->pixmap());
        // A 30-twip top margin: at 96 dpi, (2880 + 720) / 1440 = 2 px.
        const int top = TwipsToPixels(30, logicalDpiY());
        QFont bold = font();
        bold.setBold(true);
        // Small enough to stand inside the bar below its top margin.
        bold.setPixelSize(qMax(6, size.height() - top));
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        // The text's left end, not its middle, starts at the bar's horizontal centre. Its baseline
        // is the top margin plus the font's ascent.
        p.drawText(QPoint(size.width() / 2, top + QFontMetrics(bold).ascent()),
                   QString::number(percent) + QLatin1Char('%'));
    }
    picProgress->setPixmap(canvas);
}
