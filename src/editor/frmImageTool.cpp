/*
 * Lets the user choose a picture for an image frame: a combo of root folders and volumes, a folder
 * list and a picture file list feed a draggable preview, and the result links the frame either to
 * a file or to a list field. OpenPic is the entry point: Fill sets the controls from the frame's
 * tag and content, the dialog runs, and Accept packs the choice back into the tag, content and
 * result string. The tag holds the fit mode 0 to 2 plus 100 for the design-only flag. Scanning
 * saves a new file into the current folder and selects it. PicturePreview centres the picture,
 * shrinks it to fit when larger, and keeps it inside its box while dragged.
 */
#include "editor/frmImageTool.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "render/PicturePainter.h"
#include "scan/ImageSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include <dirent.h>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// The file list shows these, in any letter case.
const QStringList kPictureFilters = {QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                                     QStringLiteral("*.jpg"), QStringLiteral("*.wmf"),
                                     QStringLiteral("*.emf")};
// An unreadable file previews as an empty picture of 975 × 840 twips.
constexpr int kEmptyWidthTwips = 975, kEmptyHeightTwips = 840;
// 1440 twips per inch divided by 96 pixels per inch.
constexpr double kTwipsPerScreenPixel = 15.0;  // 96 dpi

// Why a folder cannot be listed; empty when it can.
QString folderProblem(const QString& folder) {
    // Opening the folder is the test; on failure the system's reason text for errno is returned.
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d) return QString::fromLocal8Bit(strerror(errno));
    ::closedir(d);
    return {};
}

}  // namespace

// ---- preview ---------------------------------------------------------------------------------

PicturePreview::PicturePreview(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("picPreview"));
    setMinimumSize(220, 180);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);
}

// An unreadable picture keeps mImage null, so paintEvent draws only a grey outline of the empty
// size.
void PicturePreview::Show(const Picture& picture, bool readable) {
    mPicture = picture;
    mImage = readable ? picture.toImage() : QImage();
    mShown = true;
    mReadable = readable;
    place();
}

// With mShown false paintEvent draws only the frame, and dragging does nothing.
void PicturePreview::Clear() {
    mPicture = Picture();
    mImage = QImage();
    mShown = false;
    mRect = QRect();
    mScaled = false;
    setFrameShape(QFrame::NoFrame);
    update();
}

void PicturePreview::place() {
    // Sizes are in screen pixels: the empty picture is 975/15 = 65 by 840/15 = 56 pixels.
    QSizeF size(kEmptyWidthTwips / kTwipsPerScreenPixel, kEmptyHeightTwips / kTwipsPerScreenPixel);
    if (!mImage.isNull()) size = PictureSizeTwips(mPicture) / kTwipsPerScreenPixel;
    const QSize box = contentsRect().size();
    // Pictures are only shrunk, never enlarged. In a 220 × 180 box a 300 × 150 picture becomes 220
    // × 110 and is placed 35 pixels down from the top.
    mScaled = size.width() > box.width() || size.height() > box.height();
    if (mScaled) size = size.scaled(QSizeF(box), Qt::KeepAspectRatio);
    // Scaled sizes are cut to whole pixels so that the picture never reaches past the box.
    const QSize whole(
        std::max(1, int(mScaled ? std::floor(size.width()) : qRound(size.width()))),
        std::max(1, int(mScaled ? std::floor(size.height()) : qRound(size.height()))));
    mRect = QRect(contentsRect().topLeft() + QPoint((box.width() - whole.width()) / 2,
                                                    (box.height() - whole.height()) / 2),
                  whole);
    setFrameShape(mScaled ? QFrame::Box : QFrame::NoFrame);
    update();
}

void PicturePreview::keepInside() {
    const QRect box = contentsRect();
    // A picture larger than the box covers it; a smaller one stays within it.
    auto clampAxis = [](int pos, int len, int start, int boxLen) {
        // A picture wider than the box may only move so that no gap shows. With a box at 0 of
        // width 220, a 300-wide picture stays in -80 to 0 and a 100-wide one in 0 to 120.
        if (len >= boxLen) return std::clamp(pos, start + boxLen - len, start);
        return std::clamp(pos, start, start + boxLen - len);
    };
    mRect.moveTo(clampAxis(mRect.x(), mRect.width(), box.x(), box.width()),
                 clampAxis(mRect.y(), mRect.height(), box.y(), box.height()));
}

void PicturePreview::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (!mShown) return;
    QPainter p(this);
    // The clip keeps a dragged or large picture from painting over the frame line.
    p.setClipRect(contentsRect());
    if (!mImage.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(mRect, mImage);
    } else {
        p.setPen(QColor(192, 192, 192));
        // The -1 adjustment keeps the outline's right and bottom edges inside mRect.
        p.drawRect(mRect.adjusted(0, 0, -1, -1));
    }
}

void PicturePreview::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // Placing again also centres the picture, so a drag position is lost on resize.
    if (mShown) place();
}

void PicturePreview::mousePressEvent(QMouseEvent* e) {
    // mGrab is the press point's offset from the picture's corner, so the picture follows the
    // pointer without jumping.
    if (e->button() == Qt::LeftButton) mGrab = e->position().toPoint() - mRect.topLeft();
}

void PicturePreview::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || !mShown) return;
    mRect.moveTo(e->position().toPoint() - mGrab);
    keepInside();
    update();
}

// ---- dialog ----------------------------------------------------------------------------------

frmImageTool::frmImageTool(Interaction& ui, SettingsStore& settings, QString programFolder,
                           ListFieldChoice list, ImageSource* scanner, QWidget* parent)
    : QDialog(parent),
      mUi(ui),
      mSettings(settings),
      mProgramFolder(std::move(programFolder)),
      mList(std::move(list)),
      mScanner(scanner) {
    setObjectName(QStringLiteral("frmImageTool"));
    setWindowTitle(wlGetText(2651));

    drvDrive = new QComboBox(this);
    drvDrive->setObjectName(QStringLiteral("drvDrive"));
    dirFolder = new QListWidget(this);
    dirFolder->setObjectName(QStringLiteral("dirFolder"));
    filFile = new QListWidget(this);
    filFile->setObjectName(QStringLiteral("filFile"));
    picPreview = new PicturePreview(this);
    cmdScan = new QPushButton(wlGetText(2653), this);
    cmdScan->setObjectName(QStringLiteral("cmdScan"));
    cmdSelectSource = new QPushButton(wlGetText(2652), this);
    cmdSelectSource->setObjectName(QStringLiteral("cmdSelectSource"));

    fraLink = new QGroupBox(wlGetText(2656), this);
    fraLink->setObjectName(QStringLiteral("fraLink"));
    optFile = new QRadioButton(wlGetText(2658), fraLink);
    optFile->setObjectName(QStringLiteral("optFile"));
    optField = new QRadioButton(wlGetText(2657), fraLink);
    optField->setObjectName(QStringLiteral("optField"));
    lstField = new QListWidget(fraLink);
    lstField->setObjectName(QStringLiteral("lstField"));
    // The field list is filled once here from the list's field names.
    lstField->addItems(mList.fields);
    lstField->setMaximumHeight(90);
    auto* link = new QVBoxLayout(fraLink);
    link->addWidget(optFile);
    link->addWidget(optField);
    link->addWidget(lstField);

    fraFit = new QGroupBox(wlGetText(2655), this);
    fraFit->setObjectName(QStringLiteral("fraFit"));
    auto* fit = new QVBoxLayout(fraFit);
    // The index of each fit button is the fit value stored in the tag; its text comes from
    // messages 2138 to 2140.
    for (int i = 0; i < 3; ++i) {
        optFit[i] = new QRadioButton(wlGetText(2138 + i), fraFit);
        optFit[i]->setObjectName(QStringLiteral("optFit%1").arg(i));
        fit->addWidget(optFit[i]);
    }
    chkDesignOnly = new QCheckBox(wlGetText(2654), this);
    chkDesignOnly->setObjectName(QStringLiteral("chkDesignOnly"));

    cmdOK = new QPushButton(QStringLiteral("확인"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("취소"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(QStringLiteral("도움말"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setEnabled(false);  // no help pages for this dialog

    auto* lists = new QVBoxLayout;
    lists->addWidget(drvDrive);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(dirFolder, 1);
    listRow->addWidget(filFile, 1);
    lists->addLayout(listRow, 1);
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(cmdScan, 1);
    scanRow->addWidget(cmdSelectSource);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(picPreview, 1);
    previewColumn->addLayout(scanRow);
    auto* top = new QHBoxLayout;
    top->addLayout(lists, 3);
    top->addLayout(previewColumn, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraLink, 3);
    auto* fitColumn = new QVBoxLayout;
    fitColumn->addWidget(fraFit);
    fitColumn->addWidget(chkDesignOnly);
    fitColumn->addStretch();
    bottom->addLayout(fitColumn, 3);
    bottom->addLayout(buttons);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(bottom);
    resize(640, 480);

    // The field option is offered only when a list is bound; the file option is the default.
    fillDrives();
    optField->setEnabled(mList.bound);
    optFile->setChecked(true);
    linkChanged();

    // When the chosen root cannot be listed, the combo returns to the volume of the current
    // folder, or to its first entry when that is not listed.
    connect(drvDrive, &QComboBox::activated, this, [this](int i) {
        if (!ChangeFolder(drvDrive->itemData(i).toString())) {
            const int back = drvDrive->findData(QStorageInfo(mFolder).rootPath());
            drvDrive->setCurrentIndex(std::max(0, back));
        }
    });
    // Each folder item holds its full path, since its shown text is indented.
    connect(dirFolder, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ChangeFolder(item->data(Qt::UserRole).toString()); });
    // ChangeFolder blocks these signals while refilling, so the list is only previewed on a real
    // choice.
    connect(filFile, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { preview(item); });
    connect(filFile, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
    connect(optFile, &QRadioButton::toggled, this, [this] { linkChanged(); });
    connect(optField, &QRadioButton::toggled, this, [this] { linkChanged(); });
    connect(cmdScan, &QPushButton::clicked, this, &frmImageTool::Scan);
    connect(cmdSelectSource, &QPushButton::clicked, this, &frmImageTool::SelectSource);
    connect(cmdOK, &QPushButton::clicked, this, &frmImageTool::Accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmImageTool::fillDrives() {
    // Linux has no drive letters: the "drives" are the root folder, the home folder and the
    // mounted volumes of real devices (discs, USB sticks, network shares).
    drvDrive->clear();
    // The root and home folder come first; removeDuplicates keeps the first copy, so a volume
    // listed again does not move.
    QStringList roots = {QStringLiteral("/"), QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString device = QString::fromLocal8Bit(v.device());
        // Only devices named by a path are kept, which leaves out pseudo file systems whose device
        // is a plain word.
        if (!device.startsWith(QLatin1Char('/')) && !device.startsWith(QLatin1String("//")))
            continue;
        if (v.rootPath().startsWith(QLatin1String("/boot")) ||
            v.rootPath().startsWith(QLatin1String("/snap")))
            continue;
        roots << v.rootPath();
    }
    roots.removeDuplicates();
    for (const QString& r : roots) drvDrive->addItem(r, r);
}

void frmImageTool::linkChanged() {
    lstField->setEnabled(optField->isChecked() && mList.bound);
}

// Tag 102 gives design-only with fit 2, tag 1 fit 1. Out-of-range fits are clamped, so 7 gives fit
// 2 and 150 gives design-only with fit 2.
void frmImageTool::Fill(qint16 tag, const QString& cont, int source, bool editing) {
    // Only this run's Accept can set a result.
    mResult.clear();
    const bool designOnly = tag >= 100;
    const int fit = std::clamp(designOnly ? tag - 100 : int(tag), 0, 2);
    optFit[fit]->setChecked(true);
    chkDesignOnly->setChecked(designOnly);

    // A linked frame's content is a field name; otherwise it is a picture file path.
    const bool linked = editing && source != 0;
    QString folder = Settings::LastPicturePath(mSettings, mProgramFolder);
    QString file;
    if (editing && !linked && !cont.isEmpty()) {
        // Designs made on Windows keep backslashes.
        const QFileInfo info(QString(cont).replace(QLatin1Char('\\'), QLatin1Char('/')));
        folder = info.absolutePath();
        file = info.fileName();
    }
    // Falling back to the root here means ChangeFolder below shows no error for a stale saved
    // folder.
    if (!QFileInfo(folder).isDir() || !folderProblem(folder).isEmpty()) folder = QDir::rootPath();
    ChangeFolder(folder);
    // Selecting the file previews it through the current-item signal.
    if (!file.isEmpty()) SelectFile(file);

    if (linked && mList.bound) {
        optField->setChecked(true);
        // MatchFixedString matches the whole name without regard to letter case.
        const auto found = lstField->findItems(cont, Qt::MatchFixedString);
        if (!found.isEmpty()) lstField->setCurrentItem(found.first());
    } else {
        optFile->setChecked(true);
    }
    linkChanged();
}

// On failure the message is shown and the folder and lists stay as they were.
bool frmImageTool::ChangeFolder(const QString& folder) {
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty()) {
        mUi.Tell(wlGetText(9147, folder, problem), wlGetText(2651), Interaction::Icon::Error);
        return false;
    }
    mFolder = QDir(folder).absolutePath();
    // The combo moves to the entry of the volume holding the folder and stays unchanged when that
    // volume is not listed.
    const int drive = drvDrive->findData(QStorageInfo(mFolder).rootPath());
    if (drive >= 0) drvDrive->setCurrentIndex(drive);

    // The folder list: the way down from the root (open folders), then the folder's own folders.
    dirFolder->clear();
    QStringList chain;
    // For /srv/data/pics the chain is "/", "/srv", "/srv/data", "/srv/data/pics". The root shows
    // its full path, the others their last name, each indented two spaces per level.
    for (QDir d(mFolder);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = depth == 0 ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dirFolder);
        item->setData(Qt::UserRole, path);
        item->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        ++depth;
    }
    // The current folder is the last chain row; its subfolders follow one level deeper with closed
    // icons.
    dirFolder->setCurrentRow(dirFolder->count() - 1);
    const QDir dir(mFolder);
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, dirFolder);
        item->setData(Qt::UserRole, dir.filePath(sub));
        item->setIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    }

    // Refilling with signals blocked and no current row means nothing is previewed. mPreviewed is
    // reset, so OK needs a new file choice.
    filFile->blockSignals(true);
    filFile->clear();
    // Entries that are not regular files (FIFOs, devices) are not offered.
    filFile->addItems(dir.entryList(kPictureFilters, QDir::Files, QDir::Name | QDir::IgnoreCase));
    filFile->setCurrentRow(-1);
    filFile->blockSignals(false);
    mPreviewed = false;
    picPreview->Clear();
    return true;
}

// The first name matching without regard to case is selected; false when none matches.
bool frmImageTool::SelectFile(const QString& name) {
    for (int i = 0; i < filFile->count(); ++i)
        if (filFile->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            filFile->setCurrentRow(i);
            filFile->scrollToItem(filFile->item(i));
            return true;
        }
    return false;
}

// Accept relies on mPreviewed: only a file that read as a picture can be linked.
void frmImageTool::preview(QListWidgetItem* item) {
    mPreviewed = false;
    if (!item) {
        picPreview->Clear();
        return;
    }
    const Picture picture = Picture::ReadFile(QDir(mFolder).filePath(item->text()));
    mPreviewed = !picture.isNull();
    picPreview->Show(picture, mPreviewed);
}

void frmImageTool::Accept() {
    // This is the inverse of Fill: fit 1 with design-only gives 101.
    const qint16 tag = qint16((optFit[1]->isChecked()   ? 1
                               : optFit[2]->isChecked() ? 2
                                                        : 0) +
                              (chkDesignOnly->isChecked() ? 100 : 0));
    // With a field link the content and the result are both the field name. With a file link the
    // content is the full path and the result is "File", which is how the caller tells the two
    // apart.
    if (optField->isChecked()) {
        if (!mList.bound || !lstField->currentItem()) {
            mUi.Tell(wlGetText(8021), wlGetText(8018), Interaction::Icon::Error);
            return;
        }
        mCont = lstField->currentItem()->text();
        mResult = mCont;
    } else {
        // The dialog stays open after the message, so the user can choose again.
        if (!mPreviewed || !filFile->currentItem()) {
            mUi.Tell(wlGetText(2659), wlGetText(2651), Interaction::Icon::Error);
            return;
        }
        mCont = QDir(mFolder).filePath(filFile->currentItem()->text());
        // The folder is remembered as the next run's starting folder.
        mSettings.Write(Settings::PicturePath, QStringLiteral("Path"), mFolder);
        mResult = QStringLiteral("File");
    }
    mTag = tag;
    accept();
}

// tag and cont are both input and output; they change only on acceptance, and an empty result
// means cancel.
QString frmImageTool::OpenPic(qint16& tag, QString& cont, int source, bool editing) {
    Fill(tag, cont, source, editing);
    if (exec() != QDialog::Accepted || mResult.isEmpty()) return {};
    tag = mTag;
    cont = mCont;
    return mResult;
}

void frmImageTool::tellScanner(const QString& text) {
    mUi.Tell(text, wlGetText(2651), Interaction::Icon::Error);
}

void frmImageTool::SelectSource() {
    if (!mScanner) return tellScanner(wlGetText(2660));
    QString error;
    const std::vector<ImageSource::Device> devices = mScanner->Devices(&error);
    if (devices.empty()) return tellScanner(wlGetText(2660));
    QStringList items;
    for (const auto& d : devices) items << d.name + QStringLiteral(" — ") + d.description;
    bool ok = false;
    // The chosen row comes back as text. An unparsable or out-of-range value saves nothing.
    const int chosen = mUi.SelectList(items, false, wlGetText(2652)).toInt(&ok);
    if (!ok || chosen < 0 || chosen >= int(devices.size())) return;
    // Scan reads this saved device name.
    mSettings.Write(QStringLiteral("Scanner"), QStringLiteral("Device"), devices[chosen].name);
}

void frmImageTool::Scan() {
    if (!mScanner) return tellScanner(wlGetText(2660));
    // The name first: with all 1,000 names taken nothing is scanned and nothing overwritten.
    const QString path = NextScanFileName(mFolder);
    if (path.isEmpty()) return tellScanner(wlGetText(9146));
    QString error;
    const QString device = mSettings.Read(QStringLiteral("Scanner"), QStringLiteral("Device"));
    QImage image;
    {
        // The busy pointer lasts only while the image is acquired.
        BusyPointer busy(mUi);
        image = mScanner->Acquire(device, &error);
    }
    // Failed acquisition and a failed save both end in the same scanner message.
    if (image.isNull() || !SaveScanAsBmp(image, path, &error)) return tellScanner(wlGetText(2660));
    // Listing the folder again makes the new file appear; selecting it previews it.
    ChangeFolder(mFolder);
    SelectFile(QFileInfo(path).fileName());
}
