// tavlo-zip: the postal-code finder, the batch fill of a list and the import of a postal table
// from the command line. See usage() and the README.

#include "ConsoleTool.h"
#include "Interaction.h"
#include "PostalTableImport.h"
#include "ProgramEnvironment.h"
#include "WideDigits.h"
#include "ZipWiz.h"
#include "db/Database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <unistd.h>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kDatabaseError = 3;

void out(const QString& text) {
    ConsoleTool::WriteLine(stdout, text);
}
void err(const QString& text) {
    ConsoleTool::WriteLine(stderr, text);
}

const char* kUsage = R"(usage: tavlo-zip [--db ZIP.MDB] COMMAND [ARGUMENTS]

Korean six-digit postal codes (the pre-2015 123-456 system) from the postal-code database.

commands:
  find ADDRESS...        look up one address the way the list manager does; prints one
                         "CODE<TAB>ADDRESS" line per result (exit 1 when nothing is found)
  findall ADDRESS...     the strict search of the batch fill ("province city/district dong ...")
  fill LIST.adb          fill the postal-code field of every record of a list file (table DATA1)
                         in one transaction, and print the counts
      --address FIELD      address field (default: the first field whose name contains "주소")
      --address2 FIELD     a second address field, appended after a space
      --zip FIELD          postal-code field (default: "우편번호")
      --replace            look up every record, also those that already hold a code
                           (default: only records whose code field is empty)
      --not-found TEXT     value written when no code is found (default: "000-000")
      --keep               when no code is found, keep a code the record already holds
      --wide               write full-width digits ("１２３－４５６")
  import TABLE.txt       load a postal table (tab-separated, UTF-8 or CP949) into the database,
                         replacing its rows; the database is created when missing
      --append             add the rows to those already there
  wide TEXT              print TEXT with full-width digits and hyphens
  narrow TEXT            print TEXT with full-width digits and hyphens made ASCII

options:
  --db ZIP.MDB           the postal-code database (default: System/ZIP.MDB beside this program)
  -h, --help             show this help

exit status: 0 success, 1 nothing found or the operation failed, 2 wrong usage,
3 a database error (the postal table or the list could not be read or written; a fill
leaves the list unchanged), 130 fill interrupted (the list is left unchanged).

Tables for import: tab- or comma-separated text, UTF-8 or CP949, one row a line, either in the
table's own six columns (Zip0 to Zip5: code, province, city/district, dong, ri or building,
range) or in the six-digit list's layout (ZIPCODE, SIDO, GUGUN, DONG, RI, BLDG, BUNJI[, SEQ]).
A first line that does not start with a postal code is taken as a header.
)";

// Messages of the finder go to the terminal; questions are answered "cancel".
class ConsoleInteraction : public Interaction {
public:
    ZipWiz* finder = nullptr;

    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon) override {
        tell(text, title);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    void Tell(const QString& text, const QString& title, Icon) override { tell(text, title); }
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void ProcessEvents() override {
        if (ConsoleTool::Interrupted() && finder) finder->BatchFindStop();
    }

private:
    static void tell(const QString& text, const QString& title) {
        QString t = text;
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        err(QStringLiteral("tavlo-zip: ") +
            (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + t);
    }
};

int usageError(const QString& why) {
    err(QStringLiteral("tavlo-zip: ") + why);
    err(QStringLiteral("try 'tavlo-zip --help'"));
    return 2;
}

bool openFinder(ZipWiz& finder, const QString& dbPath) {
    if (!QFileInfo(dbPath).isFile()) {
        err(QStringLiteral("tavlo-zip: no postal-code database at %1 (use --db)").arg(dbPath));
        return false;
    }
    if (!finder.SetDBPath(dbPath)) {
        err(QStringLiteral("tavlo-zip: %1 is not a postal-code database (no table \"Zip\")")
                .arg(dbPath));
        return false;
    }
    return true;
}

int printList(const ZipWiz& finder) {
    for (int i = 0; i < finder.ListCount(); ++i) {
        // One line a result: the code, a tab, the address; no other tab or break in it.
        QString address = finder.List(i);
        const qsizetype tab = address.indexOf(QLatin1Char('\t'));
        const QString code = tab >= 0 ? address.left(tab) : QString();
        address = address.mid(tab + 1);
        for (QChar& c : address)
            if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = u' ';
        while (address.endsWith(QLatin1Char(' ')))
            address.chop(1);  // the appended detail may be empty
        out(tab >= 0 ? code + QLatin1Char('\t') + address : address);
    }
    return finder.ListCount() > 0 ? 0 : 1;
}

bool isInternal(const QString& name) {
    return QStringLiteral(",wlIndex,wlPrnSel,wlPrnCount,")
        .contains(QLatin1Char(',') + name + QLatin1Char(','));
}

int fill(const QString& dbPath, QStringList args) {
    QString listPath, addr, addr2, zipField = QStringLiteral("우편번호"),
                                   notFound = QStringLiteral("000-000");
    bool replaceAll = false, keep = false, wide = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == QLatin1String("--address")) {
            if (!value(addr)) return usageError(QStringLiteral("--address needs a field name"));
        } else if (a == QLatin1String("--address2")) {
            if (!value(addr2)) return usageError(QStringLiteral("--address2 needs a field name"));
        } else if (a == QLatin1String("--zip")) {
            if (!value(zipField)) return usageError(QStringLiteral("--zip needs a field name"));
        } else if (a == QLatin1String("--not-found")) {
            if (!value(notFound)) return usageError(QStringLiteral("--not-found needs a value"));
        } else if (a == QLatin1String("--replace")) {
            replaceAll = true;
        } else if (a == QLatin1String("--keep")) {
            keep = true;
        } else if (a == QLatin1String("--wide")) {
            wide = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("unknown option %1").arg(a));
        } else if (listPath.isEmpty()) {
            listPath = a;
        } else {
            return usageError(QStringLiteral("fill takes one list file"));
        }
    }
    if (listPath.isEmpty()) return usageError(QStringLiteral("fill needs a list file"));
    if (!QFileInfo(listPath).isFile()) {
        err(QStringLiteral("tavlo-zip: no list file at %1").arg(listPath));
        return 1;
    }

    ConsoleInteraction ui;
    ZipWiz finder(ui);
    ui.finder = &finder;
    if (!openFinder(finder, dbPath)) return 1;

    db::DbError e;
    auto list = db::Database::Open(listPath, false, false, {}, &e);
    if (!list) {
        err(QStringLiteral("tavlo-zip: cannot open %1: %2").arg(listPath, e.description));
        return 1;
    }
    if (!list->HasTable(QStringLiteral("DATA1"))) {
        err(QStringLiteral("tavlo-zip: %1 is not a list file (no table DATA1)").arg(listPath));
        return 1;
    }
    auto rs =
        list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"), db::dbOpenDynaset, 0, &e);
    if (!rs) {
        err(QStringLiteral("tavlo-zip: cannot read %1: %2").arg(listPath, e.description));
        return 1;
    }
    // The address field defaults as in the batch-fill window: the first field named with 주소.
    const QStringList names = rs->FieldNames();
    for (int i = 0; i < names.size() && addr.isEmpty(); ++i)
        if (!isInternal(names[i]) && names[i].contains(QStringLiteral("주소"))) addr = names[i];
    if (addr.isEmpty())
        return usageError(
            QStringLiteral("the list has no field whose name contains \"주소\"; use --address"));
    for (const QString& f : {addr, addr2, zipField})
        if (!f.isEmpty() && rs->FieldIndex(f) < 0)
            return usageError(QStringLiteral("the list has no field \"%1\" (fields: %2)")
                                  .arg(f, names.join(QStringLiteral(", "))));

    ConsoleTool::CatchInterrupts();
    const bool terminal = isatty(fileno(stderr));
    qint64 shown = 0;
    QString last;
    auto progress = [&](const QString& text) {
        last = text;
        if (terminal && ++shown % 500 == 0) std::fprintf(stderr, "\r%s", text.toUtf8().constData());
    };
    if (db::DbError b = list->BeginTrans()) {
        err(QStringLiteral("tavlo-zip: %1").arg(b.description));
        return 1;
    }
    const ZipWiz::BatchResult r =
        finder.BatchFind(*rs, addr, addr2, zipField, replaceAll, notFound, keep, progress, wide);
    if (terminal && shown >= 500) std::fputc('\n', stderr);
    if (!r.ran) {
        list->Rollback();
        return 1;
    }
    if (r.error) {
        list->Rollback();
        err(QStringLiteral("tavlo-zip: %1; %2 was not changed").arg(r.error.description, listPath));
        return kDatabaseError;
    }
    if (r.stopped || ConsoleTool::Interrupted()) {
        list->Rollback();
        err(QStringLiteral("tavlo-zip: interrupted; %1 was not changed").arg(listPath));
        return 130;
    }
    if (db::DbError c = list->CommitTrans()) {
        list->Rollback();
        err(QStringLiteral("tavlo-zip: cannot write %1: %2").arg(listPath, c.description));
        return kDatabaseError;
    }
    out(last);
    return 0;
}

int import(const QString& dbPath, const QStringList& args) {
    QString source;
    bool append = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--append"))
            append = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(QStringLiteral("unknown option %1").arg(a));
        else if (source.isEmpty())
            source = a;
        else
            return usageError(QStringLiteral("import takes one table file"));
    }
    if (source.isEmpty()) return usageError(QStringLiteral("import needs a table file"));
    const PostalImportResult r = ImportPostalTable(source, dbPath, append);
    if (!r.ok) {
        err(QStringLiteral("tavlo-zip: ") + r.error);
        return 1;
    }
    out(QStringLiteral("%1 rows loaded into %2").arg(r.rows).arg(dbPath));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString dbPath =
        ResolvePath(QCoreApplication::applicationDirPath(), QStringLiteral("System/ZIP.MDB"));

    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // --db applies to every command and may stand anywhere.
    for (qsizetype at; (at = args.indexOf(QStringLiteral("--db"))) >= 0;) {
        if (at + 1 >= args.size()) return usageError(QStringLiteral("--db needs a file"));
        dbPath = args[at + 1];
        args.remove(at, 2);
    }
    if (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))
        return usageError(QStringLiteral("unknown option %1").arg(args.first()));
    if (args.isEmpty()) return usageError(QStringLiteral("no command given"));
    const QString command = args.takeFirst();

    if (command == QLatin1String("find") || command == QLatin1String("findall")) {
        if (args.isEmpty()) return usageError(QStringLiteral("%1 needs an address").arg(command));
        ConsoleInteraction ui;
        ZipWiz finder(ui);
        if (!openFinder(finder, dbPath)) return 1;
        const QString address = args.join(QLatin1Char(' '));
        if (command == QLatin1String("find"))
            finder.Find(address);
        else {
            finder.SetQuiet(true);
            finder.FindAll(address);
        }
        if (db::DbError e = finder.LastError()) {
            // Told already by Find; FindAll is quiet.
            if (command != QLatin1String("find"))
                err(QStringLiteral("tavlo-zip: ") + e.description);
            return kDatabaseError;
        }
        return printList(finder);
    }
    if (command == QLatin1String("fill")) return fill(dbPath, args);
    if (command == QLatin1String("import")) return import(dbPath, args);
    if (command == QLatin1String("wide") || command == QLatin1String("narrow")) {
        if (args.isEmpty()) return usageError(QStringLiteral("%1 needs a text").arg(command));
        const QString text = args.join(QLatin1Char(' '));
        out(command == QLatin1String("wide") ? ToWideDigits(text) : FromWideDigits(text));
        return 0;
    }
    return usageError(QStringLiteral("unknown command %1").arg(command));
}
