#pragma once
// The picture dialog ("그림 가져오기"): a picture file chosen from drive, folder and file lists
// with a preview, or a field of the bound list; the fit mode and the design-only mark; pictures
// from a scanner or camera saved as "ScanedNNN.bmp" in the folder shown.

#include "document/Picture.h"
#include "render/barcode/ui/BarcodeDialogContext.h"

#include <QDialog>
#include <QFrame>

class ImageSource;
class Interaction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The preview box: the picture at its natural size, centred, scaled down to fit when larger than
// the box; it can be dragged with the left button and stays inside the box.
class PicturePreview : public QFrame {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);
    // A picture to show; `readable` false shows the empty picture of an unreadable file.
    void Show(const Picture& picture, bool readable);
    void Clear();
    // Where the picture stands in the box, in pixels.
    QRect PictureRect() const { return mRect; }
    bool Scaled() const { return mScaled; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void place();
    void keepInside();

    Picture mPicture;
    QImage mImage;
    bool mShown = false;
    bool mReadable = false;
    bool mScaled = false;
    QRect mRect;
    QPoint mGrab;
};

class frmImageTool : public QDialog {
    Q_OBJECT
public:
    // `scanner` may be null (no scanner support): the scanner buttons then say so.
    frmImageTool(Interaction& ui, SettingsStore& settings, QString programFolder,
                 ListFieldChoice list, ImageSource* scanner, QWidget* parent = nullptr);

    // Shows the dialog for a picture frame's `tag`, `cont` and source. Returns "File" with the
    // picture file's path in `cont`, the chosen field's name (also in `cont`), or "" when
    // cancelled; `tag` gets the fit mode, plus 100 for a picture shown in the design only.
    QString OpenPic(qint16& tag, QString& cont, int source, bool editing);

    // The steps the dialog runs, public for the window that drives it and for tests.
    void Fill(qint16 tag, const QString& cont, int source, bool editing);
    // Shows `folder` in the lists; false (and the reason told) when it cannot be read.
    bool ChangeFolder(const QString& folder);
    QString Folder() const { return mFolder; }
    // Selects the file `name` of the folder shown, which previews it.
    bool SelectFile(const QString& name);
    void Accept();
    void SelectSource();
    void Scan();
    QString Result() const { return mResult; }
    qint16 ResultTag() const { return mTag; }
    QString ResultCont() const { return mCont; }

    QComboBox* drvDrive = nullptr;
    QListWidget* dirFolder = nullptr;
    QListWidget* filFile = nullptr;
    PicturePreview* picPreview = nullptr;
    QPushButton* cmdScan = nullptr;
    QPushButton* cmdSelectSource = nullptr;
    QGroupBox* fraLink = nullptr;
    QRadioButton* optFile = nullptr;
    QRadioButton* optField = nullptr;
    QListWidget* lstField = nullptr;
    QGroupBox* fraFit = nullptr;
    QRadioButton* optFit[3] = {};
    QCheckBox* chkDesignOnly = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    void fillDrives();
    void preview(QListWidgetItem* item);
    void linkChanged();
    void tellScanner(const QString& text);

    Interaction& mUi;
    SettingsStore& mSettings;
    QString mProgramFolder;
    ListFieldChoice mList;
    ImageSource* mScanner;
    QString mFolder;
    bool mPreviewed = false;
    QString mResult;
    qint16 mTag = 0;
    QString mCont;
};
