#include "lists/ListCommands.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/HtmlSource.h"
#include "lists/ListHost.h"
#include "lists/OdbcSource.h"
#include "render/FieldReferences.h"

#include <QFileInfo>
#include <QLocale>

using namespace db;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString listFileFilter(const QString& product) {
    return product + QLatin1Char(' ') + wlGetText(7016) + QStringLiteral("(*.adb)|*.adb|");
}

// The open dialog's entries; an entry's position from 0 is its source type code.
QString sourceFileFilter(const QString& product) {
    return listFileFilter(product) +
           QStringLiteral(
               "Avery DataFile(*.avd)|*.avd|Microsoft Access(*.mdb)|*.mdb|"
               "Excel 3.0(*.xls)|*.xls|Excel 4.0(*.xls)|*.xls|Excel 5.0(*.xls)|*.xls|"
               "Excel 97/2000(*.xls)|*.xls;*.xlsx|dBASE III(*.dbf)|*.dbf|dBASE IV(*.dbf)|*.dbf|"
               "dBASE 5(*.dbf)|*.dbf|Paradox 3.x(*.db)|*.db|Paradox 4.x(*.db)|*.db|"
               "Paradox 5.x(*.db)|*.db|FoxPro 2.0(*.db)|*.db|FoxPro 2.5(*.db)|*.db|"
               "FoxPro 2.6(*.db)|*.db|HTML(*.htm, *.html)|*.htm;*.html|"
               "Text(*.txt, *.csv)|*.txt;*.csv|TavloData(*.tdb)|*.tdb|");
}

// Rows read into the list's copy, shown with a stop button for as long as the read runs.
class ReadProgressShown {
public:
    ReadProgressShown(Interaction& ui, const QString& path)
        : mUi(ui), mName(QFileInfo(path).fileName()), mScope([this](qint64 rows, int percent) {
              const QString count = QLocale(QLocale::Korean).toString(rows);
              const QString text = percent < 0
                                       ? wlGetText(4053, mName, count)
                                       : wlGetText(4054, mName, count, QString::number(percent));
              return mUi.ShowProgress(wlGetText(4052), text, percent);
          }) {}
    ~ReadProgressShown() { mUi.EndProgress(); }
    ReadProgressShown(const ReadProgressShown&) = delete;
    ReadProgressShown& operator=(const ReadProgressShown&) = delete;

private:
    Interaction& mUi;
    QString mName;
    ExternalSource::ProgressScope mScope;
};

}  // namespace

ListCommands::ListCommands(ListBinding& binding, const ProgramEnvironment& env,
                           SettingsStore& settings, Interaction& ui, ListHost& host)
    : mBinding(binding), mEnv(env), mSettings(settings), mUi(ui), mHost(host) {}

bool ListCommands::NewList() {
    if (!mHost.CreateDB()) {
        mHost.ClearHelperText();
        return false;
    }
    return showNewList();
}

bool ListCommands::showNewList() {
    LabelDocument& doc = mBinding.Document();
    doc.DataFilter.clear();
    doc.DataUsed = true;
    // The binding is saved with the design.
    doc.DesignChanged = true;
    if (mHost.ListManagerLoaded()) mHost.SetListManagerInputView();
    // The list manager shows a new list in its input-form view.
    mSettings.Write(Settings::DataForm, QStringLiteral("Mode"), QStringLiteral("0"));
    ShowListManager();
    mHost.ShowListStatus();
    return true;
}

bool ListCommands::OpenServerList(bool newList) {
    const std::optional<ListHost::ServerChoice> choice = mHost.AskServerList(newList);
    if (!choice) return false;
    if (newList) {
        if (!mHost.CreateServerList(choice->address, choice->table)) {
            mHost.ClearHelperText();
            return false;
        }
        return showNewList();
    }
    return openSource(choice->address.ToStored(), kListServer, choice->table, true, true);
}

bool ListCommands::OpenDataSource(const QString& source, int type, bool showManager) {
    QString path;
    if (source == QLatin1String("ODBC")) {
        type = kListOdbc;
    } else if (!source.isEmpty()) {
        path = source;
    } else if (!ChooseSourceFile(type, path)) {
        return false;
    }
    if (path.isEmpty() && type != kListOdbc) return false;
    return openSource(path, type, {}, showManager, source.isEmpty());
}

bool ListCommands::openSource(const QString& path, int type, const QString& table, bool showManager,
                              bool chosen) {
    LabelDocument& doc = mBinding.Document();
    const bool wasBound = doc.DataUsed;
    const QStringList used = wasBound ? CollectFieldReferences(doc) : QStringList();
    // The list manager works on the list's recordset: it hands it back before another comes.
    const bool managerShown = wasBound && showManager && mHost.ListManagerLoaded();
    if (wasBound && showManager) mHost.CloseListManager();

    if (!ConnectSource(path, type, table)) {
        // A failed open leaves the list bound before as it was (the binding lets go of it only
        // once the new one is open), with its list manager.
        if (managerShown) mHost.LoadListManager();
        mHost.ShowListStatus();
        return false;
    }
    doc.DataUsed = true;
    doc.DesignChanged = true;
    if (showManager) mHost.LoadListManager();
    if (wasBound && chosen) tellMissingFields(used, type);
    mHost.ShowListStatus();
    if (showManager) mHost.BringListManagerToFront();
    return true;
}

void ListCommands::tellMissingFields(const QStringList& used, int type) {
    const QStringList fields =
        type == kListAvery ? mBinding.AveryFieldNames : mBinding.ListRecordset()->FieldNames();
    QStringList missing;
    for (const QString& name : used)
        if (!fields.contains(name, Qt::CaseInsensitive))
            missing << QLatin1Char('"') + name + QLatin1Char('"');
    if (!missing.isEmpty())
        mUi.Tell(wlGetText(7012, missing.join(QStringLiteral(", "))) + kCrLf + wlGetText(7013),
                 wlGetText(7014), Interaction::Icon::None);
}

bool ListCommands::OpenLinkedSource(const QString& path, int type, const QString& table,
                                    const std::function<void()>& adjust) {
    if (!ExternalSource::IsLinkedDatabase(type) || path.isEmpty()) return false;
    LabelDocument& doc = mBinding.Document();
    const bool wasBound = doc.DataUsed;
    // The list manager works on the list's recordset: it hands it back before another comes.
    if (wasBound) mHost.CloseListManager();
    if (!ConnectSource(path, type, table)) {
        // The binding lets go of the list it holds only once the new one is open.
        mHost.ShowListStatus();
        return false;
    }
    doc.DataUsed = true;
    doc.DesignChanged = true;
    if (adjust) adjust();
    if (wasBound) tellMissingFields(CollectFieldReferences(doc), type);
    mHost.ShowListStatus();
    return true;
}

bool ListCommands::chooseLinkedTable(const QString& path, int type, QString& table,
                                     DbError& error) {
    if (!table.isEmpty()) return true;
    const QStringList tables = ExternalSource::TableNames(type, path, &error);
    if (error) return false;
    if (tables.isEmpty()) {
        mUi.Tell(wlGetText(7020) + kCrLf + kCrLf + wlGetText(7021), wlGetText(2265),
                 Interaction::Icon::Error);
        return false;
    }
    if (tables.size() == 1) {
        table = tables.front();
        return true;
    }
    table = mUi.SelectList(tables, true, wlGetText(7043));
    if (table.isEmpty() || !tables.contains(table)) {
        table.clear();
        mUi.Tell(wlGetText(7022), wlGetText(7023), Interaction::Icon::Error);
        return false;
    }
    return true;
}

bool ListCommands::ConnectSource(const QString& path, int type, const QString& namedTable) {
    QString connect;
    if (type == kListText) {
        // 취소 in the text-format dialog is a cancelled open.
        const std::optional<TextSource::Format> format = mHost.AskTextFormat(path);
        if (!format) return false;
        connect = TextSource::ConnectString(*format);
    }
    QString table = namedTable;
    DbError e;
    if (ExternalSource::IsLinkedDatabase(type) && !chooseLinkedTable(path, type, table, e) && !e)
        return false;
    if (type == kListOdbc) {
        // The data sources the driver manager knows stand in for the engine's own dialog; no
        // choice is a cancelled open.
        const QStringList sources = OdbcSource::DataSources(&e);
        const QString source =
            e || sources.isEmpty()
                ? QString()
                : mUi.SelectList(sources, true, wlGetText(1051).remove(QStringLiteral("...")));
        if (!e && !sources.contains(source)) e = DbError::make(kOperationCancelled);
        connect = OdbcSource::ConnectString(source);
    }
    if (!e && (ExternalSource::ChoosesTable(type) || type == kListHtml)) {
        // Database sources offer their tables, an HTML page with several tables those; a file
        // that cannot list them fails as it is.
        const QStringList tables =
            ExternalSource::TableNames(type, type == kListOdbc ? connect : path, &e);
        if (!e && tables.isEmpty()) {
            mUi.Tell(wlGetText(7020) + kCrLf + kCrLf + wlGetText(7021), wlGetText(2265),
                     Interaction::Icon::Error);
            return false;
        }
        if (!e && (type != kListHtml || tables.size() > 1)) {
            table = mUi.SelectList(tables, true, wlGetText(7043));
            if (table.isEmpty() || !tables.contains(table)) {
                mUi.Tell(wlGetText(7022), wlGetText(7023), Interaction::Icon::Error);
                return false;
            }
            // The page's table is named by its place in the connect string.
            if (type == kListHtml) {
                connect = HtmlSource::ConnectString(int(tables.indexOf(table)));
                table.clear();
            }
        }
    }
    if (!e) {
        BusyPointer busy(mUi);
        // Stopped, the read leaves the list bound before as it was.
        const ReadProgressShown progress(mUi, path);
        e = mBinding.Connect(path, type, connect, table);
    }
    if (type == kListAvery && mBinding.AveryNamesError()) {
        // Without its name file an Avery list still opens, with no field names.
        const DbError& n = mBinding.AveryNamesError();
        if (n.number == kFileNotFound)
            mUi.Tell(wlGetText(7026), mEnv.ProductName, Interaction::Icon::Warning);
        else
            mUi.Tell(n.description, mEnv.ProductName, Interaction::Icon::None);
    }
    if (e) {
        Failure f = ConnectFailure(e);
        // The program's own list files are databases: one that is not readable as such is
        // damaged, whatever its name says (another format is opened through its own entry).
        if (e.number == kUnrecognisedFormat && (type == kListProgramFile || type == kListProtected))
            f = {wlGetText(4200, QFileInfo(path).fileName()) + kCrLf + kCrLf + wlGetText(7021)};
        mUi.Tell(f.text, wlGetText(2265),
                 f.information ? Interaction::Icon::Information : Interaction::Icon::Error);
        return false;
    }
    mHost.ResetPrintRange();
    return true;
}

ListCommands::Failure ListCommands::ConnectFailure(const DbError& error) {
    const QString twoLines = kCrLf + kCrLf;
    switch (error.number) {
        case kFileNotFound:
            return {wlGetText(2121) + twoLines + wlGetText(7021)};
        case kCannotOpenFile:
            return {wlGetText(2267) + twoLines + wlGetText(2266)};
        case kOperationCancelled:
        case 32755:
            return {wlGetText(2268), true};
        case kTableNotFound:
            return {wlGetText(7025) + twoLines + wlGetText(7021)};
        case kExternalFormat:
        case kUnrecognisedFormat: {
            QString text = wlGetText(2262) + wlGetText(2263) + twoLines;
            // A reader that says where the file went wrong (not the engine's standard text with
            // a detail) is quoted.
            if (error.number == kExternalFormat && !error.description.isEmpty() &&
                !error.description.startsWith(ErrorText(kExternalFormat)))
                text += error.description + twoLines;
            return {text + wlGetText(2264)};
        }
        default:
            return {wlGetText(2269) + twoLines + QString::number(error.number) +
                    QStringLiteral(" : ") + error.description};
    }
}

void ListCommands::CloseList() {
    // The list manager works on the list's recordset: it goes first.
    mHost.CloseListManager();
    if (mBinding.Document().DataUsed) mBinding.Document().DesignChanged = true;
    mBinding.Document().ClearBinding();
    mBinding.Close();
    mHost.SwitchOffDataListView();
    mHost.ShowListStatus();
}

bool ListCommands::ReopenDesignList() {
    LabelDocument& doc = mBinding.Document();
    if (!doc.DataUsed) return true;
    DbError e;
    {
        const ReadProgressShown progress(
            mUi, ExternalSource::IsSingleFile(doc.DBType) ? doc.DataTblName : doc.DataDBPath);
        e = mBinding.Reopen();
    }
    if (!e) return true;
    mHost.CloseSplash();
    QString text = wlGetText(7008);
    // A record condition refused before it ran: say which.
    if (e.number == kConditionSyntax) text += kCrLf + kCrLf + e.description;
    mUi.Tell(text, mEnv.ProductName, Interaction::Icon::Error);
    doc.DataUsed = false;
    return false;
}

void ListCommands::ShowListManager() {
    if (!mBinding.Document().DataUsed) return;
    BusyPointer busy(mUi);
    mHost.CloseListManager();
    mHost.LoadListManager();
}

QString ListCommands::PickNewListFile() {
    EnsureDataFolder(mEnv);
    for (;;) {
        Interaction::FileDialog d;
        d.title = wlGetText(7015);
        d.filter = listFileFilter(mEnv.ProductName);
        d.filterIndex = 1;
        d.defaultExtension = QStringLiteral("*.adb");
        d.initialFolder = mEnv.DataFolder();
        // Writing over an existing file is asked below, with its own three answers.
        d.overwritePrompt = false;
        const auto chosen = mUi.PickFileToSave(d);
        if (!chosen || chosen->isEmpty()) return {};
        QString path = *chosen;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".adb");
        if (!QFileInfo::exists(path)) return path;
        switch (mUi.Ask(wlGetText(7017), wlGetText(7018), Interaction::Buttons::YesNoCancel,
                        Interaction::Icon::Error)) {
            case Interaction::Answer::Yes:
                return path;
            case Interaction::Answer::No:
                continue;
            default:
                return {};
        }
    }
}

bool ListCommands::ChooseSourceFile(int& type, QString& path) {
    path.clear();
    Interaction::FileDialog d;
    d.title = wlGetText(7019);
    d.filter = sourceFileFilter(mEnv.ProductName);
    d.filterIndex = 1;
    d.defaultExtension = QStringLiteral("*.adb");
    d.initialFolder = mEnv.DataFolder();
    const auto chosen = mUi.PickFileToOpen(d);
    if (!chosen || chosen->isEmpty()) return false;
    type = d.filterIndex - 1;
    path = *chosen;
    return true;
}
