/*
 * Runs the list manager's export command. It asks for a target file, maps the chosen filter entry
 * to a ListExport target and refuses the open list's own files and the system folder. When the
 * target needs one, it asks for a table or sheet name. It then hands the records to
 * ListExport::Write while the window caption shows progress. Every path after the dialog ends in a
 * message (stopped, an error, or the record count with replaced and cut records) or returns
 * silently on an empty name.
 */
#include "lists/ExportCommand.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/ListCommands.h"
#include "lists/ListExport.h"
#include "lists/ListManager.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace db;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The entries must stay in the order of ListExport::Target, because the one-based filterIndex
// minus one is cast to the target.
QString exportFilter(const QString& product) {
    // The second entry writes an SQLite database (no Access writer exists here), so it is not
    // called an Access file.
    return product + QStringLiteral("(*.adb)|*.adb|") +
           QStringLiteral("데이터베이스(*.mdb)|*.mdb|") +
           QStringLiteral("Text(*.txt, *.csv)|*.txt;*.csv|") +
           QStringLiteral("Excel(*.xlsx)|*.xlsx|");
}

bool samePath(const QString& a, const QString& b) {
    const QFileInfo x(a);
    const QFileInfo y(b);
    // A target that does not exist yet has no canonical path, so its absolute path is used
    // instead; case is ignored, so a.adb and A.ADB count as one file.
    const QString cx = x.exists() ? x.canonicalFilePath() : x.absoluteFilePath();
    const QString cy = y.exists() ? y.canonicalFilePath() : y.absoluteFilePath();
    return cx.compare(cy, Qt::CaseInsensitive) == 0;
}

// The open list's own file, and the program's system folder, are never export targets.
bool refusedTarget(const ListManager& manager, const ProgramEnvironment& env, const QString& path) {
    const LabelDocument& doc = manager.Binding().Document();
    // Single-file sources keep the folder in DataDBPath and the file name in DataTblName; other
    // sources keep the file's own path there.
    const QString source = ExternalSource::IsSingleFile(doc.DBType)
                               ? QDir(doc.DataDBPath).filePath(doc.DataTblName)
                               : doc.DataDBPath;
    if (!source.isEmpty() && samePath(source, path)) return true;
    if (manager.Binding().ListDatabase() && !manager.Binding().ListDatabase()->Name().isEmpty() &&
        samePath(manager.Binding().ListDatabase()->Name(), path))
        return true;
    // The target's folder, not the target itself, is tested against the system folder.
    return env.Paths.IsSystemFolder(QFileInfo(path).absolutePath());
}

}  // namespace

bool ExportAllowed(int sourceType) {
    // Every type code from 18 upward is refused.
    return sourceType < 18;
}

bool wlSaveAsDataFile(ListManager& manager, const ProgramEnvironment& env,
                      const ExportWindow& window) {
    Interaction& ui = manager.Ui();
    const LabelDocument& doc = manager.Binding().Document();
    Database* source = manager.Binding().ListDatabase();
    // Without an open list of an exportable type the command ends at once, with no message.
    if (!source || !manager.IsOpen() || !ExportAllowed(doc.DBType)) return false;
    const QString title = wlGetText(2265);

    Interaction::FileDialog d;
    d.title = wlGetText(2255);
    d.filter = exportFilter(env.ProductName);
    d.filterIndex = 1;
    d.defaultExtension = QStringLiteral("*.adb");
    d.initialFolder = env.DataFolder();
    d.overwritePrompt = true;
    const auto chosen = ui.PickFileToSave(d);
    // A cancelled dialog and an empty path both end with an information message, unlike the empty
    // name prompt below, which ends silently.
    if (!chosen || chosen->isEmpty()) {
        ui.Tell(wlGetText(2268), title, Interaction::Icon::Information);
        return false;
    }
    const QString path = *chosen;
    // The one-based index becomes 0 to 3; values out of range are clamped, so 0 gives 0 and 7
    // gives 3.
    const int code = std::clamp(d.filterIndex - 1, 0, 3);
    const auto target = static_cast<ListExport::Target>(code);
    if (refusedTarget(manager, env, path)) {
        ui.Tell(wlGetText(7090), title, Interaction::Icon::Error);
        return false;
    }
    QString table;
    if (target == ListExport::Target::Database || target == ListExport::Target::Workbook) {
        // An empty answer ends the export before any file is touched.
        // A workbook's table is a sheet, and is called so.
        const bool sheet = target == ListExport::Target::Workbook;
        const auto name = ui.AskText(wlGetText(sheet ? 4410 : 2256), wlGetText(sheet ? 4411 : 2257),
                                     QStringLiteral("DATA1"));
        if (!name || name->trimmed().isEmpty()) return false;
        table = name->trimmed();
    }

    // The caption shows the progress and comes back on every path.
    const QString oldCaption = window.caption ? window.caption() : QString();
    // The destructor puts the old caption back on every return below; restore is declared after
    // oldCaption, so the string it refers to outlives it.
    struct Restore {
        const ExportWindow& w;
        const QString& old;
        ~Restore() {
            if (w.setCaption) w.setCaption(old);
        }
    } restore{window, oldCaption};
    if (window.setCaption) window.setCaption(wlGetText(2258));
    // Lets the window repaint the new caption before the write blocks.
    ui.ProcessEvents();

    const auto progress = [&](qint64 done, qint64 total) {
        // The caption changes at every 500th record and at the last one (with 1234 records, at
        // 500, 1000 and 1234), but the stop request is read on every call.
        if (done % 500 == 0 || done == total) {
            if (window.setCaption)
                window.setCaption(QString::number(total) + wlGetText(2259) + QString::number(done) +
                                  wlGetText(2260));
            ui.ProcessEvents();
        }
        return !(window.stopRequested && window.stopRequested());
    };
    ListExport::Outcome out;
    {
        BusyPointer busy(ui);
        out =
            ListExport::Write(*source, manager.Query(), doc.DBType, target, path, table, progress);
    }
    if (out.stopped) {
        ui.Tell(wlGetText(7093), title, Interaction::Icon::Information);
        return false;
    }
    if (out.error) {
        // An invalid-argument error on a workbook gets the row-limit message; other errors go
        // through ListCommands::ConnectFailure, which also picks the icon.
        if (out.error.number == kInvalidArgument && target == ListExport::Target::Workbook) {
            ui.Tell(wlGetText(7091, QString::number(ListExport::kWorkbookRows - 1)), title,
                    Interaction::Icon::Error);
        } else {
            const auto f = ListCommands::ConnectFailure(out.error);
            ui.Tell(f.text, title,
                    f.information ? Interaction::Icon::Information : Interaction::Icon::Error);
        }
        return false;
    }
    QString done = QString::number(out.records) + wlGetText(2261);
    if (out.replacedRecords > 0)
        done += kCrLf + wlGetText(7092, QString::number(out.replacedRecords));
    if (out.cutRecords > 0)
        done +=
            kCrLf + wlGetText(4100, QString::number(out.cutRecords),
                              QLocale(QLocale::Korean).toString(ListExport::kWorkbookCellChars));
    ui.Tell(done, wlGetText(2255), Interaction::Icon::Information);
    return true;
}
