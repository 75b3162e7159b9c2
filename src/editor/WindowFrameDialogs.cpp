/*
 * Opens each frame dialog modally over the parent widget and carries values between a FrameRecord
 * or SerialCode and the dialog's in and out parameters. A cancelled dialog leaves the frame or
 * code as it was. The list-field callback is called anew each time a dialog opens, so every dialog
 * sees the bound list as it stands then. The picture sources and scanner come from
 * SetPictureSources and SetScanner beforehand; OpenPic creates a SANE source on first use when
 * none was set and keeps it for later calls.
 */
#include "editor/WindowFrameDialogs.h"

#include "app/SettingsStore.h"
#include "app/Units.h"
#include "editor/frmImageTool.h"
#include "render/barcode/ui/BarcodeDialogContext.h"
#include "render/barcode/ui/frmBarCodeTool.h"
#include "render/barcode/ui/frmPostCodeTool.h"
#include "render/ui/frmDateTime.h"
#include "render/ui/frmSerialNum.h"
#include "scan/ImageSource.h"

WindowFrameDialogs::WindowFrameDialogs(QWidget* parent, Interaction& ui, SettingsStore& settings,
                                       std::function<ListFieldChoice()> listFields)
    : mParent(parent), mUi(ui), mSettings(settings), mListFields(std::move(listFields)) {}

// The dialog gets the view font and, when the frame already has a positive size, that size in
// millimetres. Style, option bits and orientation travel through Tag, Tag2 and Tag3, and the data
// through Cont; only an accepted dialog writes them back.
bool WindowFrameDialogs::GetBarCode(FrameRecord& frame) {
    BarcodeDialogContext context;
    const Settings::ViewFont font = Settings::ViewFont::Load(mSettings);
    context.defaultFontName = font.name;
    context.defaultFontSize = QString::number(font.size);
    context.list = mListFields();
    if (frame.Width > 0 && frame.Height > 0)
        context.frameSizeMm = QSizeF(frame.Width / kTwipsPerMm, frame.Height / kTwipsPerMm);
    frmBarCodeTool dlg(mUi, mSettings, context, mParent);
    int style = frame.Tag, properties = int(frame.Tag2), orientation = int(frame.Tag3);
    QString value = frame.Cont;
    if (!dlg.wlGetBarCode(style, properties, orientation, QString(), value)) return false;
    frame.Tag = qint16(style);
    frame.Tag2 = float(properties);
    frame.Tag3 = float(orientation);
    frame.Cont = value;
    return true;
}

QString WindowFrameDialogs::GetPostCode() {
    frmPostCodeTool dlg(mUi, mListFields(), mParent);
    return dlg.GetPostCode(QString());
}

QString WindowFrameDialogs::EditPostCode(const QString& content) {
    frmPostCodeTool dlg(mUi, mListFields(), mParent);
    return dlg.GetPostCode(content);
}

// A new serial starts from fixed defaults: start 1, step 1, one digit, mode 0, empty prefix and
// suffix.
std::optional<SerialCode> WindowFrameDialogs::GetSerialNum() {
    SerialCode code;
    QString prefix, start = QStringLiteral("1"), suffix;
    qint32 increase = 1;
    int length = 1, type = 0;
    if (!snGetSerialNum(mUi, mParent, prefix, start, suffix, increase, length, type))
        return std::nullopt;
    code.mode = type;
    code.prefix = prefix;
    code.start = start;
    code.suffix = suffix;
    code.increment = increase;
    code.digits = length;
    return code;
}

// Edits a copy of the preset, so a cancel returns nothing and the caller's code is untouched.
std::optional<SerialCode> WindowFrameDialogs::EditSerialNum(const SerialCode& preset) {
    SerialCode code = preset;
    if (!snGetSerialNum(mUi, mParent, code.prefix, code.start, code.suffix, code.increment,
                        code.digits, code.mode))
        return std::nullopt;
    return code;
}

QString WindowFrameDialogs::GetDateTime() {
    return wlGetDateTime(mParent);
}

// Defaulted here, where ImageSource is a complete type, because mScanner is a unique_ptr to it.
WindowFrameDialogs::~WindowFrameDialogs() = default;

void WindowFrameDialogs::SetPictureSources(
    QString programFolder, std::function<QStringList()> fieldNames,
    std::function<std::optional<ListPictureField>(const QString&)> field) {
    mProgramFolder = std::move(programFolder);
    mPictureFieldNames = std::move(fieldNames);
    mPictureField = std::move(field);
}

void WindowFrameDialogs::SetScanner(std::unique_ptr<ImageSource> scanner) {
    mScanner = std::move(scanner);
}

// The field list is replaced by the picture field names when that callback is set. The dialog's
// answer is returned unchanged, with tag and cont updated in place.
QString WindowFrameDialogs::OpenPic(qint16& tag, QString& cont, int source, bool editing) {
    if (!mScanner) mScanner = MakeSaneImageSource();
    ListFieldChoice list = mListFields();
    if (mPictureFieldNames) list.fields = mPictureFieldNames();
    frmImageTool dlg(mUi, mSettings, mProgramFolder, list, mScanner.get(), mParent);
    return dlg.OpenPic(tag, cont, source, editing);
}

// Without a field callback no field can be found.
std::optional<ListPictureField> WindowFrameDialogs::PictureField(const QString& name) {
    return mPictureField ? mPictureField(name) : std::nullopt;
}
