/*
 * Carries out the editor's design commands on the one shared LabelDocument: the save prompt, the
 * open and save dialogs, reading and writing design files through DesignFile, and new, untitled
 * and changed-sheet designs. Commands that would replace or discard the design call SavePrompt
 * first, then a dialog, then OpenDesign or SaveDesign. On success those set the file name, clear
 * DesignChanged, show the caption and add the path to the recent list. Window updates go through
 * DesignHost, and questions and messages through Interaction. mLastError holds the last open or
 * save failure and is cleared each time one of those starts.
 */
#include "document/DesignStorage.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/DesignFile.h"
#include "document/SheetCatalogue.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds the dialog filter as a description and a pattern joined by a bar, both for .ald files.
QString designFilter(const QString& product) {
    return product + QStringLiteral(" 파일(*.ald)|*.ald");
}

}  // namespace

// True only when the file's folder is the template folder itself, compared after resolving links
// and without regard to case. canonicalFilePath gives an empty string for a path that does not
// exist, so a missing template folder means no file counts as a template.
bool DesignStorage::isTemplate(const QString& path) const {
    const QString folder = QFileInfo(mEnv.TemplateFolder()).canonicalFilePath();
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && dir.compare(folder, Qt::CaseInsensitive) == 0;
}

namespace {}  // namespace

DesignStorage::DesignStorage(LabelDocument& doc, const ProgramEnvironment& env,
                             SettingsStore& settings, RecentFiles& recent, Interaction& ui,
                             DesignHost& host)
    : mDoc(doc), mEnv(env), mSettings(settings), mRecent(recent), mUi(ui), mHost(host) {}

QString DesignStorage::UntitledName() const {
    return mEnv.UntitledName();
}

void DesignStorage::setCaption(const QString& caption) {
    mHost.SetCaption(caption);
}

// An opened or saved design shows its file name with extension; when FileName is empty, the stored
// FileTitle is shown instead.
void DesignStorage::showFileTitle() {
    const QString name =
        mDoc.FileName.isEmpty() ? mDoc.FileTitle : QFileInfo(mDoc.FileName).fileName();
    setCaption(name + QStringLiteral(" - ") + mEnv.ProductName);
}

void DesignStorage::addRecent(const QString& path) {
    if (mRecent.Add(path)) mHost.RefreshRecentMenu();
}

DesignStorage::PromptResult DesignStorage::SavePrompt() {
    // An unchanged design goes on without a question.
    if (!mDoc.DesignChanged) return PromptResult::Proceed;
    switch (mUi.Ask(wlGetText(2131), wlGetText(2132), Interaction::Buttons::YesNoCancel,
                    Interaction::Icon::Question)) {
        case Interaction::Answer::Yes:
            // As the save command: to the design's own file; a name is asked for an untitled one.
            return SaveDesign(mDoc.FileName) ? PromptResult::Saved : PromptResult::Stop;
        case Interaction::Answer::No:
            return PromptResult::Proceed;
        // Any answer other than Yes or No stops the caller.
        default:
            return PromptResult::Stop;
    }
}

std::optional<QString> DesignStorage::ChooseDesignToOpen() {
    if (SavePrompt() == PromptResult::Stop) return std::nullopt;
    // The last open folder is read with "0" as default. That default, an empty or one-character
    // value, or a folder that no longer exists all fall back to the data folder.
    QString folder = mSettings.Read(Settings::RecentOpenFile, QStringLiteral("0"));
    if (folder.size() <= 1 || !QFileInfo(folder).isDir()) folder = mEnv.DataFolder();
    Interaction::FileDialog d;
    d.title = mEnv.ProductName + wlGetText(7007);
    d.filter = designFilter(mEnv.ProductName);
    d.defaultExtension = QStringLiteral("*.ald");
    d.initialFolder = folder;
    auto path = mUi.PickFileToOpen(d);
    // A cancelled or empty choice returns nothing and leaves the stored folder as it was.
    if (!path || path->isEmpty()) return std::nullopt;
    // The dialog starts where the last design came from.
    mSettings.Write(Settings::RecentOpenFile, QStringLiteral("0"), QFileInfo(*path).absolutePath());
    return path;
}

std::optional<QString> DesignStorage::ChooseDesignToSave() {
    // The data folder is created first, so that it can serve as the dialog's initial folder below.
    EnsureDataFolder(mEnv);
    Interaction::FileDialog d;
    d.title = mEnv.ProductName + QLatin1Char(' ') + wlGetText(7011);
    d.filter = designFilter(mEnv.ProductName);
    d.defaultExtension = QStringLiteral("*.ald");
    // Beside the design's own file; an untitled design and a template start in the data folder.
    const bool ownFile = mDoc.FileTitle != UntitledName() && !mDoc.FileName.isEmpty() &&
                         !isTemplate(mDoc.FileName) &&
                         QFileInfo(QFileInfo(mDoc.FileName).absolutePath()).isDir();
    d.initialFolder = ownFile ? QFileInfo(mDoc.FileName).absolutePath() : mEnv.DataFolder();
    d.initialName = mDoc.FileTitle;
    d.overwritePrompt = true;
    auto path = mUi.PickFileToSave(d);
    if (!path || path->isEmpty()) return std::nullopt;
    QString p = *path;
    // A name without an extension gets .ald, e.g. "shop" becomes "shop.ald"; a name with any
    // suffix is kept as typed.
    if (QFileInfo(p).suffix().isEmpty()) p += QStringLiteral(".ald");
    return p;
}

// Returns true only when the file was written. A dialog is shown when path is empty, when the
// design is untitled (although MakeUntitled gave it a non-empty FileName), or when path lies in
// the template folder. A cancelled dialog returns false with the document unchanged.
bool DesignStorage::SaveDesign(const QString& path) {
    BusyPointer busy(mUi);
    mHost.FinishTextEditing();
    mLastError.clear();
    QString fileName = path;
    bool fromDialog = false;
    if (path.isEmpty() || mDoc.FileTitle == UntitledName()) {
        auto chosen = ChooseDesignToSave();
        fileName = chosen.value_or(QString());
        fromDialog = true;
    } else if (isTemplate(path)) {
        // The shipped templates stay as they are: a changed template is saved under a new name.
        mUi.Tell(wlGetText(7010), mEnv.ProductName, Interaction::Icon::Information);
        auto chosen = ChooseDesignToSave();
        fileName = chosen.value_or(QString());
        fromDialog = true;
    }
    if (fileName.isEmpty()) return false;
    // A relative path is made absolute before writing, so FileName and the recent entry hold a
    // full path.
    fileName = QFileInfo(fileName).absoluteFilePath();

    if (db::DbError e = DesignFile::Write(mDoc, fileName)) {
        // The file on disk is untouched; the design stays marked as changed.
        mLastError = e.description;
        mUi.Tell(e.description, mEnv.ProductName, Interaction::Icon::Error);
        return false;
    }
    mDoc.FileName = fileName;
    if (fromDialog) {
        const QString name = QFileInfo(fileName).fileName();
        // Only a name chosen in the dialog changes the title: the last four characters are
        // dropped, e.g. "C:/labels/shop.ald" gives the title "shop".
        mDoc.FileTitle = name.left(name.size() - 4);
    }
    mDoc.DesignChanged = false;
    showFileTitle();
    addRecent(fileName);
    return true;
}

// Reads into a separate document first, so a failed read returns false with the current design,
// its list and its caption untouched. designOnly skips the repaint, SetDesign and the data-list
// refresh.
bool DesignStorage::OpenDesign(const QString& path, bool designOnly) {
    BusyPointer busy(mUi);
    mUi.ProcessEvents();
    mLastError.clear();
    LabelDocument loaded;
    if (db::DbError e = DesignFile::Read(path, designOnly, loaded)) {
        mLastError = e.description;
        // Item-not-found gets the program's own message naming the product; any other error shows
        // the database's description.
        if (e.number == db::kItemNotFound)
            mUi.Tell(wlGetText(7009, mEnv.ProductName), mEnv.ProductName, Interaction::Icon::Error);
        else
            mUi.Tell(e.description, mEnv.ProductName, Interaction::Icon::Error);
        return false;
    }
    // The old design's list is closed while mDoc still holds the old binding, before the move
    // replaces the whole document.
    mHost.CloseList(mDoc);
    // A path given relative to the working folder stays valid when the folder changes.
    loaded.FileName = QFileInfo(path).absoluteFilePath();
    loaded.FileTitle = QFileInfo(path).fileName();
    mDoc = std::move(loaded);
    mHost.ShowDesignLock(mDoc.DesignLocked);
    // A bound list that fails to open leaves the design open but unbound.
    if (mDoc.DataUsed && !mHost.OpenBoundList(mDoc)) mDoc.DataUsed = false;
    if (!designOnly) mHost.RepaintDesign();
    mUi.ProcessEvents();
    showFileTitle();
    mHost.ShowSheetName(mDoc.SheetSettings.이름);
    if (!designOnly) {
        mHost.SetDesign();
        mHost.RefreshDataList();
    }
    mHost.UpdateListCommands();
    // Cleared last, after the host has been refreshed, so the opened design starts unchanged.
    mDoc.DesignChanged = false;
    addRecent(mDoc.FileName);
    return true;
}

// After this, SaveDesign sees the untitled title and asks for a name, even though FileName is not
// empty.
void DesignStorage::MakeUntitled() {
    EnsureDataFolder(mEnv);
    mDoc.FileName = mEnv.UntitledPath();
    mDoc.FileTitle = UntitledName();
    showFileTitle();
}

// Returns false when the prompt is cancelled or no sheet is chosen.
bool DesignStorage::NewDesign() {
    if (SavePrompt() == PromptResult::Stop) return false;
    mHost.CloseList(mDoc);
    mDoc.ClearBinding();
    if (!mHost.SelectSheet(false, mDoc)) return false;
    mDoc.Frames.clear();
    // Sheet shapes are kept only when the chosen sheet has shapes; otherwise the old sheet's
    // shapes are dropped.
    if (!mDoc.SheetSettings.HasShapes()) mDoc.SheetShapes.clear();
    mDoc.BackgroundPicture = Picture();
    mDoc.DesignLocked = false;
    // A new design starts printing at the first cell.
    mDoc.SheetSettings.StartCell = 1;
    mHost.ClearDesign();
    mHost.SetDesign();
    mHost.ShowDesignLock(false);
    mHost.ShowSheetName(mDoc.SheetSettings.이름);
    mDoc.DesignChanged = false;
    MakeUntitled();
    return true;
}

// The prompt comes first because the design is altered right after; a cancelled prompt or sheet
// dialog leaves everything as it was.
void DesignStorage::ChangeSheet() {
    const PromptResult prompt = SavePrompt();
    if (prompt == PromptResult::Stop) return;
    // The old label size is kept for scaling: e.g. a label going from 50 x 30 to 100 x 30 doubles
    // each frame's Left and Width and leaves Top and Height.
    const float oldWidth = mDoc.SheetSettings.Width;
    const float oldHeight = mDoc.SheetSettings.Height;
    if (!mHost.SelectSheet(true, mDoc)) return;
    const SheetSettings& s = mDoc.SheetSettings;
    // Whole-sheet designs keep their frame geometry, and scaling runs only when the size actually
    // changed.
    if (!s.IsWholeSheet() && (s.Width != oldWidth || s.Height != oldHeight))
        mDoc.ScaleFrames(oldWidth, oldHeight, s.Width, s.Height);
    mHost.SetDesign();
    mHost.ShowSheetName(s.이름);
    if (prompt == PromptResult::Saved) {
        // The saved file keeps the old sheet; the new one starts untitled.
        mDoc.DesignChanged = false;
        MakeUntitled();
    } else {
        mDoc.DesignChanged = true;
    }
}

void DesignStorage::OpenCommand() {
    mHost.FinishTextEditing();
    auto path = ChooseDesignToOpen();
    // Opens only an existing file; the property bars are refreshed whether or not anything opened.
    if (path && QFileInfo(*path).isFile()) OpenDesign(*path, false);
    mHost.RefreshPropertyBars();
}

void DesignStorage::OpenRecentFile(QString path) {
    mHost.FinishTextEditing();
    // An empty or missing entry is ignored without a message; an unreadable one gets a message.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    if (!QFileInfo(path).isReadable()) {
        mUi.Tell(wlGetText(2121), mEnv.ProductName, Interaction::Icon::Error);
        mHost.RefreshPropertyBars();
        return;
    }
    // Opening another design must not drop unsaved changes of this one.
    if (SavePrompt() == PromptResult::Stop) return;
    if (OpenDesign(path, false))
        addRecent(path);
    else
        setCaption(wlGetText(2105, QStringLiteral(" - ") + mEnv.ProductName));
}

bool DesignStorage::OpenNamedDesign(const QString& path) {
    mHost.FinishTextEditing();
    // A path that is not a file returns false before any question is asked.
    if (!QFileInfo(path).isFile() || SavePrompt() == PromptResult::Stop) return false;
    const bool opened = OpenDesign(path, false);
    mHost.RefreshPropertyBars();
    return opened;
}

bool DesignStorage::CanClose() {
    // Both a declined save and a successful one let the window close.
    return SavePrompt() != PromptResult::Stop;
}

bool DesignStorage::OpenQuickDesign(const QString& templatePath, int kind) {
    // A missing template shows a message and returns false with the design unchanged.
    if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile()) {
        mUi.Tell(wlGetText(2133), mEnv.ProductName, Interaction::Icon::Error);
        return false;
    }
    if (!OpenDesign(templatePath, true)) {
        mUi.Tell(wlGetText(2134), mEnv.ProductName, Interaction::Icon::Error);
        return false;
    }
    // The sample list is found by a text chosen by kind, plus ".adb", and is bound as the
    // program's own list file.
    const QString list = mEnv.Paths.TemplateListPath(
        wlGetText(kind == kTemplateBarcode ? 3003 : 3001) + QStringLiteral(".adb"));
    mHost.BindListFile(mDoc, list, kListProgramFile);
    mHost.SetDesign();
    mHost.RefreshDataList();
    // The template comes with its list: opening both is not a change of the user's.
    mDoc.DesignChanged = false;
    return true;
}

void DesignStorage::LoadStartupDesign(const QString& commandPath, bool readRecentList) {
    if (readRecentList) mRecent.Load(mSettings);
    // With no command-line path, the first recent entry is used.
    const QString path = commandPath.isEmpty() ? mRecent.entries[0] : commandPath;
    // A missing file is skipped quietly, an unreadable one gets a message and a failed open a
    // caption message; the recent menu is refreshed in every case.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        if (!QFileInfo(path).isReadable()) {
            mUi.Tell(wlGetText(2106), mEnv.ProductName, Interaction::Icon::None);
        } else if (!OpenDesign(path, false)) {
            setCaption(wlGetText(2105, QStringLiteral(" - ") + mEnv.ProductName));
        }
    }
    mHost.RefreshRecentMenu();
}
