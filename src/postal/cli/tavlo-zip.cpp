// tavlo-zip: the postal-code finder, the batch fill of a list and the import of a postal table
// from the command line. See usage() and the README.

#include "app/ConsoleTool.h"
#include "app/Interaction.h"
#include "app/ProgramEnvironment.h"
#include "app/db/Database.h"
#include "postal/PostalTableImport.h"
#include "postal/RegisteredMailFile.h"
#include "postal/RoadBatchFill.h"
#include "postal/RoadFinder.h"
#include "postal/RoadTableImport.h"
#include "postal/WideDigits.h"
#include "postal/ZipWiz.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// Exit status for a database failure, kept apart from 1 (nothing found or the operation failed)
// and 2 (wrong usage) so scripts can tell them apart; the usage text documents the same value.
constexpr int kDatabaseError = 3;

// Results and final counts go to standard output so they can be piped, while every message and
// error goes through err to standard error.
void out(const QString& text) {
    ConsoleTool::WriteLine(stdout, text);
}
void err(const QString& text) {
    ConsoleTool::WriteLine(stderr, text);
}

// Printed on standard output for -h/--help. The commands, options and defaults it lists must stay
// in step with Options::of, fill, darang and main, which enforce them.
const char* kUsage = R"(usage: tavlo-zip [--db ZIP.MDB] COMMAND [ARGUMENTS]

Korean six-digit postal codes (the pre-2015 123-456 system) from the postal-code database.

commands:
  find ADDRESS...        look up one address the way the list manager does; prints one
                         "CODE<TAB>ADDRESS" line per result (exit 1 when nothing is found)
  find --road ADDRESS... look up one address, road-name or lot, in the road-name database
                         (five-digit codes); prints "CODE<TAB>ROAD ADDRESS<TAB>LOT ADDRESS"
                         lines, best first (exit 1 when nothing is found)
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
      --system SYSTEM      "road": five-digit codes from the road-name database (the default
                           when it holds rows); "six": six-digit codes from ZIP.MDB
      --road-address FIELD with --system road, also write the road-name address of each
                           record found into FIELD (lot-to-road conversion)
  darang LIST.adb -o FILE.sam
                         write the post office's bulk registered-mail receipt file for every
                         record of a list file (table DATA1, in entry order): CP949 fixed-width
                         lines: number (4), code (7), name (30 bytes), address
                         (70 bytes), two spaces between columns; at most 9,999
                         records (the running number has four columns)
      --zip FIELD          postal-code field (default: "우편번호")
      --name FIELD         name field (default: "이름")
      --address FIELD      address field (default: the first field whose name contains "주소")
      --address2 FIELD     second address field (default: the next field whose name contains
                           "주소"; "" for none)
  import TABLE.txt       load a postal table (tab-separated, UTF-8 or CP949) into the database,
                         replacing its rows; the database is created when missing
      --append             add the rows to those already there
  import-road FILE...    load the post office's road-name postal-code files ('|'-separated,
                         26 columns, UTF-8 or CP949, one file per province) into the road-name
                         database ROADZIP.DB beside ZIP.MDB, replacing what it held; a refused
                         line (named by file and line) or Ctrl-C leaves the old database
  wide TEXT              print TEXT with full-width digits and hyphens
  narrow TEXT            print TEXT with full-width digits and hyphens made ASCII

options:
  --db ZIP.MDB           the postal-code database (default: System/ZIP.MDB beside this program;
                         installed: ~/.local/share/Tavlo/ZIP.MDB, a copy of the shipped one);
                         the road-name database is ROADZIP.DB in the same folder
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
    // Set only by fill, so that ProcessEvents can stop a running BatchFind. While it is null,
    // ProcessEvents does nothing.
    ZipWiz* finder = nullptr;

    // The question is printed like any message. Ok comes back only when Ok is the sole button
    // offered (there is nothing to choose); every other button set is answered Cancel.
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon) override {
        tell(text, title);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    void Tell(const QString& text, const QString& title, Icon) override { tell(text, title); }
    // A terminal offers no dialogs, so no file or text is ever picked.
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    // BatchFind yields here after each record; a Ctrl-C caught by ConsoleTool becomes
    // BatchFindStop, which ends the run with its stopped flag set.
    void ProcessEvents() override {
        if (ConsoleTool::Interrupted() && finder) finder->BatchFindStop();
    }

private:
    // Line breaks are flattened to spaces so each message stays on one line. The title is put in
    // front when it is not empty: title "A" with text "b\nc" prints "tavlo-zip: A: b c".
    static void tell(const QString& text, const QString& title) {
        QString t = text;
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        err(QStringLiteral("tavlo-zip: ") +
            (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + t);
    }
};

// Prints the reason and a hint, and returns 2, the usage exit status, so callers can return its
// value directly.
int usageError(const QString& why) {
    err(QStringLiteral("tavlo-zip: ") + why);
    err(QStringLiteral("try 'tavlo-zip --help'"));
    return 2;
}

// The file's existence is checked first so that a missing file gets its own message; SetDBPath
// only reports false. Callers turn either failure into exit 1.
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

// Each entry is split at its first tab into code and address. For example, "123-456\t서울 종로구 "
// prints "123-456", a tab, then "서울 종로구". An entry with no tab gives -1, so mid(0) keeps it whole
// and the line is printed without a code. The function returns 1 when the list is empty.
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

// Wrapping the name in commas makes only a whole-name match count: "wlPrnSel" finds ",wlPrnSel,",
// while "Index" or "wlIndex2" do not.
bool isInternal(const QString& name) {
    return QStringLiteral(",wlIndex,wlPrnSel,wlPrnCount,")
        .contains(QLatin1Char(',') + name + QLatin1Char(','));
}

// The command line's options: the database for every command, and each command's own.
struct Options {
    QCommandLineOption help{{"h", "help"}};
    QCommandLineOption db{"db", {}, "ZIP.MDB"};
    QCommandLineOption address{"address", {}, "FIELD"};
    QCommandLineOption address2{"address2", {}, "FIELD"};
    QCommandLineOption zip{"zip", {}, "FIELD"};
    QCommandLineOption notFound{"not-found", {}, "TEXT"};
    QCommandLineOption replace{"replace"};
    QCommandLineOption keep{"keep"};
    QCommandLineOption wide{"wide"};
    QCommandLineOption out{{"o", "out"}, {}, "FILE"};
    QCommandLineOption name{"name", {}, "FIELD"};
    QCommandLineOption append{"append"};
    QCommandLineOption system{"system", {}, "SYSTEM"};
    QCommandLineOption roadAddress{"road-address", {}, "FIELD"};

    // Every option is registered with the parser whatever the command, so any of them parses.
    // foreignOption then refuses those the chosen command does not take.
    QList<QCommandLineOption> all() const {
        return {help, db,   address, address2, zip,    notFound, replace,
                keep, wide, out,     name,     append, system,   roadAddress};
    }
    // The options a command takes besides --db and --help.
    QList<QCommandLineOption> of(const QString& command) const {
        // find, findall, wide, narrow and import-road take no options of their own and get an
        // empty list; main reads an empty list as "a leading option is unknown".
        if (command == QLatin1String("fill"))
            return {address, address2, zip, notFound, replace, keep, wide, system, roadAddress};
        if (command == QLatin1String("darang")) return {out, zip, name, address, address2};
        if (command == QLatin1String("import")) return {append};
        return {};
    }
};

// The first option given that `command` does not take, as it was typed; empty when none.
QString foreignOption(const QCommandLineParser& p, const Options& o, const QString& command,
                      const QStringList& args) {
    // The allowed names are the canonical long forms that ConsoleTool::OptionName gives, so a
    // typed alias or abbreviation is compared by the option it stands for.
    QStringList allowed{QStringLiteral("--db"), QStringLiteral("--help")};
    for (const QCommandLineOption& option : o.of(command))
        allowed << ConsoleTool::OptionName({option}, option.names().first());
    for (const QString& a : args) {
        // Everything after "--" is positional and is never checked as an option.
        if (a == QLatin1String("--")) break;
        // Plain words and a lone "-" are not options.
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2) continue;
        const QString name = ConsoleTool::OptionName(o.all(), a);
        // The option must also be set in the parser, which confirms it was taken as an option. The
        // text before '=' is returned, so "--zip=X" is reported as "--zip".
        if (!name.isEmpty() && !allowed.contains(name) && p.isSet(name.mid(2)))
            return a.section(QLatin1Char('='), 0, 0);
    }
    return {};
}

// The steps run in a fixed order: read options, check the list path, choose the code system, open
// the list and check its fields, then do the whole run inside one transaction. Every outcome
// except success rolls back, so the list file is only changed by a full, uninterrupted run.
int fill(const QString& dbPath, const QCommandLineParser& p, const Options& o,
         const QStringList& files) {
    const QString addr = p.value(o.address), addr2 = p.value(o.address2);
    const QString zipField = p.isSet(o.zip) ? p.value(o.zip) : QStringLiteral("우편번호");
    const QString notFound = p.isSet(o.notFound) ? p.value(o.notFound) : QStringLiteral("000-000");
    const bool replaceAll = p.isSet(o.replace), keep = p.isSet(o.keep), wide = p.isSet(o.wide);
    // Only one list file is taken; extra positional arguments are a usage error rather than being
    // ignored.
    if (files.size() > 1) return usageError(QStringLiteral("fill takes one list file"));
    const QString listPath = files.value(0);
    if (listPath.isEmpty()) return usageError(QStringLiteral("fill needs a list file"));
    if (!QFileInfo(listPath).isFile()) {
        err(QStringLiteral("tavlo-zip: no list file at %1").arg(listPath));
        return 1;
    }

    // The five-digit system is the default once the road-name table holds rows.
    RoadFinder roads;
    const QString system = p.value(o.system);
    if (!system.isEmpty() && system != QLatin1String("road") && system != QLatin1String("six"))
        return usageError(QStringLiteral("--system takes \"road\" or \"six\""));
    const QString roadPath = RoadPostalDatabasePath(dbPath);
    QString roadWhy;
    // Road codes are used when --system road is given, or when no system is given and the road
    // database opens and holds rows. Otherwise the run falls back to six-digit codes without any
    // message.
    const bool road = system == QLatin1String("road") ||
                      (system.isEmpty() && roads.Open(roadPath) && roads.RowCount() > 0);
    // With an explicit "road", the road database is first opened here, and the reason for a
    // failure is collected. When road was chosen by default it is already open.
    if (road && !roads.IsOpen() && !roads.Open(roadPath, &roadWhy)) {
        err(QStringLiteral("tavlo-zip: %1 (load it with tavlo-zip import-road)").arg(roadWhy));
        return kDatabaseError;
    }
    if (!road && p.isSet(o.roadAddress))
        return usageError(QStringLiteral("--road-address needs the road-name system"));

    ConsoleInteraction ui;
    ZipWiz finder(ui);
    // Links the interaction to the finder so that Ctrl-C can stop BatchFind.
    ui.finder = &finder;
    // ZIP.MDB is opened only for the six-digit system; a road run never reads it.
    if (!road && !openFinder(finder, dbPath)) return 1;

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
    QString address = addr;
    // The loop stops at the first match. An explicit --address leaves address non-empty, so the
    // loop does not run.
    for (int i = 0; i < names.size() && address.isEmpty(); ++i)
        if (!isInternal(names[i]) && names[i].contains(QStringLiteral("주소"))) address = names[i];
    if (address.isEmpty())
        return usageError(
            QStringLiteral("the list has no field whose name contains \"주소\"; use --address"));
    const QString roadField = p.value(o.roadAddress);
    // Each field named on the command line, or chosen by default, is checked before anything is
    // written; an empty name means that field was not given.
    for (const QString& f : {address, addr2, zipField, roadField})
        if (!f.isEmpty() && rs->FieldIndex(f) < 0)
            return usageError(QStringLiteral("the list has no field \"%1\" (fields: %2)")
                                  .arg(f, names.join(QStringLiteral(", "))));

    // From here Ctrl-C is observed through ConsoleTool::Interrupted, which is polled by
    // ProcessEvents in the six-digit run and by the callback of the road run.
    ConsoleTool::CatchInterrupts();
    const bool terminal = isatty(fileno(stderr));
    qint64 shown = 0;
    QString last;
    // Every text is kept in last, for the summary printed at the end. Only every 500th call is
    // drawn, and only on a terminal; the leading \r overwrites the line. For example, calls 500
    // and 1000 are drawn.
    auto progress = [&](const QString& text) {
        last = text;
        if (terminal && ++shown % 500 == 0) std::fprintf(stderr, "\r%s", text.toUtf8().constData());
    };
    // All writes happen in one transaction, so a failure or an interrupt can roll back and leave
    // the list as it was.
    if (db::DbError b = list->BeginTrans()) {
        err(QStringLiteral("tavlo-zip: %1").arg(b.description));
        return 1;
    }
    ZipWiz::BatchResult r;
    if (road) {
        RoadFillOptions options;
        options.addressField = address;
        options.address2Field = addr2;
        options.zipField = zipField;
        options.roadField = roadField;
        options.replace = replaceAll;
        // The road system writes "00000" by default, its five-digit form of "not found". An
        // explicit --not-found value applies to both systems.
        options.notFound = p.isSet(o.notFound) ? notFound : QStringLiteral("00000");
        options.keep = keep;
        options.wide = wide;
        const RoadFillResult f =
            RoadBatchFill(roads, *rs, options, [&](qint64) { return !ConsoleTool::Interrupted(); });
        r.ran = f.ran;
        r.found = int(f.found);
        r.failed = int(f.failed);
        r.stopped = f.stopped;
        r.error = f.error;
        // The same summary sentence BatchFind reports through progress, so out(last) prints one
        // form for both systems.
        last = QStringLiteral("일괄 입력 끝 : %1개의 우편번호를 찾고, %2개 실패했습니다.")
                   .arg(f.found)
                   .arg(f.failed);
        if (!f.ran) err(QStringLiteral("tavlo-zip: 주어진 데이타베이스에 자료가 없습니다."));
    } else {
        r = finder.BatchFind(*rs, address, addr2, zipField, replaceAll, notFound, keep, progress,
                             wide);
    }
    // Ends the line that \r kept overwriting, but only when something was drawn.
    if (terminal && shown >= 500) std::fputc('\n', stderr);
    // The order of checks sets the exit status. No records gives 1; a database error gives 3, even
    // if the run was also interrupted; an interrupt gives 130; only then is the transaction
    // committed.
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
    // A failed commit is still rolled back and reported as a database error.
    if (db::DbError c = list->CommitTrans()) {
        list->Rollback();
        err(QStringLiteral("tavlo-zip: cannot write %1: %2").arg(listPath, c.description));
        return kDatabaseError;
    }
    // The final progress text is the summary of counts.
    out(last);
    return 0;
}

// Opens the list, reads it in entry order when the wlIndex column exists, picks the four fields,
// and has RegisteredMail write the receipt file. The list is never written.
int darang(const QCommandLineParser& p, const Options& o, const QStringList& files) {
    const QString outPath = p.value(o.out);
    const QString zipField = p.isSet(o.zip) ? p.value(o.zip) : QStringLiteral("우편번호");
    const QString name = p.isSet(o.name) ? p.value(o.name) : QStringLiteral("이름");
    std::optional<QString> addr, addr2;
    if (p.isSet(o.address)) addr = p.value(o.address);
    if (p.isSet(o.address2)) addr2 = p.value(o.address2);
    if (files.size() > 1) return usageError(QStringLiteral("darang takes one list file"));
    const QString listPath = files.value(0);
    if (listPath.isEmpty()) return usageError(QStringLiteral("darang needs a list file"));
    if (outPath.isEmpty())
        return usageError(QStringLiteral("darang needs an output file (-o FILE)"));
    if (!QFileInfo(listPath).isFile()) {
        err(QStringLiteral("tavlo-zip: no list file at %1").arg(listPath));
        return 1;
    }
    db::DbError e;
    auto list = db::Database::Open(listPath, false, true, {}, &e);
    if (!list || !list->HasTable(QStringLiteral("DATA1"))) {
        err(list ? QStringLiteral("tavlo-zip: %1 is not a list file (no table DATA1)").arg(listPath)
                 : QStringLiteral("tavlo-zip: cannot open %1: %2").arg(listPath, e.description));
        return 1;
    }
    const bool entryOrder =
        list->QueryValue(QStringLiteral("SELECT 1 FROM pragma_table_info('DATA1') "
                                        "WHERE name = 'wlIndex'"))
            .isValid();
    auto rs =
        list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]") +
                                (entryOrder ? QStringLiteral(" ORDER BY [wlIndex]") : QString()),
                            db::dbOpenDynaset, 0, &e);
    if (!rs) {
        err(QStringLiteral("tavlo-zip: cannot read %1: %2").arg(listPath, e.description));
        return kDatabaseError;
    }
    // Address fields default as in the window: the first two whose names contain 주소.
    const QStringList names = rs->FieldNames();
    QStringList addressFields;
    for (const QString& n : names)
        if (!isInternal(n) && n.contains(QStringLiteral("주소"))) addressFields << n;
    if (!addr) addr = addressFields.value(0);
    // The second address field defaults to the 주소 field that follows the first one. With fields
    // 주소1 and 주소2 and no options, addr is 주소1 and addr2 is 주소2. When addr is the last such field,
    // value() returns empty, meaning no second field. When addr is not a 주소 field, indexOf gives
    // -1 and the first 주소 field is taken.
    if (!addr2) addr2 = addressFields.value(addressFields.indexOf(*addr) + 1);
    // Empty names are skipped here, so an empty address field is caught by the next check with its
    // own message.
    for (const QString& f : {zipField, name, *addr, *addr2})
        if (!f.isEmpty() && rs->FieldIndex(f) < 0)
            return usageError(QStringLiteral("the list has no field \"%1\" (fields: %2)")
                                  .arg(f, names.join(QStringLiteral(", "))));
    if (addr->isEmpty())
        return usageError(
            QStringLiteral("the list has no field whose name contains \"주소\"; use --address"));

    // One read transaction: the rows are read under one file lock instead of one per row.
    const bool own = list->BeginTrans().ok();
    const RegisteredMail::Result r =
        RegisteredMail::Write(*rs, {zipField, name, *addr, *addr2}, outPath);
    if (own) list->CommitTrans();
    const QString message = RegisteredMail::Message(r);
    if (!r.ok()) {
        err(QStringLiteral("tavlo-zip: ") + message);
        // A failure to read the list exits 3; any other failure exits 1.
        return r.status == RegisteredMail::Result::Status::ReadFailed ? kDatabaseError : 1;
    }
    // A message can come with a successful write. It goes to standard error, while the record
    // count goes to standard output.
    if (!message.isEmpty()) err(QStringLiteral("tavlo-zip: ") + message);
    out(QStringLiteral("%1개의 데이터를 기록했습니다.").arg(r.records));
    return 0;
}

// ImportPostalTable does the work. Without --append the table's rows are replaced; with it they
// are added to.
int import(const QString& dbPath, const QCommandLineParser& p, const Options& o,
           const QStringList& files) {
    const bool append = p.isSet(o.append);
    if (files.size() > 1) return usageError(QStringLiteral("import takes one table file"));
    const QString source = files.value(0);
    if (source.isEmpty()) return usageError(QStringLiteral("import needs a table file"));
    const PostalImportResult r = ImportPostalTable(source, dbPath, append);
    if (!r.ok) {
        err(QStringLiteral("tavlo-zip: ") + r.error);
        return 1;
    }
    out(QStringLiteral("%1 rows loaded into %2").arg(r.rows).arg(dbPath));
    return 0;
}

// Loads the files into ROADZIP.DB beside the postal database. The row count is redrawn in place on
// a terminal. Interruption is checked before other failures, so Ctrl-C exits 130 even when the
// result is also not ok.
int importRoad(const QString& dbPath, const QStringList& files) {
    if (files.isEmpty()) return usageError(QStringLiteral("import-road needs one or more files"));
    const QString target = RoadPostalDatabasePath(dbPath);
    ConsoleTool::CatchInterrupts();
    const bool terminal = isatty(fileno(stderr));
    bool shown = false;
    auto progress = [&](qint64 rows) {
        if (!terminal) return;
        std::fprintf(stderr, "\r%lld rows", static_cast<long long>(rows));
        shown = true;
    };
    const RoadImportResult r =
        ImportRoadTable(files, target, progress, [] { return ConsoleTool::Interrupted(); });
    if (shown) std::fputc('\n', stderr);
    if (r.interrupted) {
        err(QStringLiteral("tavlo-zip: interrupted; %1 was not changed").arg(target));
        return 130;
    }
    if (!r.ok) {
        err(QStringLiteral("tavlo-zip: %1; %2 was not changed").arg(r.error, target));
        return 1;
    }
    out(QStringLiteral("%1 rows loaded into %2").arg(r.rows).arg(target));
    return 0;
}

// The words are joined with spaces into one address. A failed lookup exits 3, no match exits 1,
// and each match prints as one "code TAB road TAB lot" line, in the order the finder returns them.
int findRoad(const QString& dbPath, const QStringList& words) {
    if (words.isEmpty()) return usageError(QStringLiteral("find --road needs an address"));
    RoadFinder finder;
    QString why;
    if (!finder.Open(RoadPostalDatabasePath(dbPath), &why)) {
        err(QStringLiteral("tavlo-zip: %1 (load it with tavlo-zip import-road)").arg(why));
        return kDatabaseError;
    }
    const QString address = words.join(QLatin1Char(' '));
    const RoadFinder::Result r = finder.Find(address);
    if (!r.ok) {
        err(QStringLiteral("tavlo-zip: ") + r.error);
        return kDatabaseError;
    }
    if (r.addresses.empty()) {
        err(QStringLiteral("tavlo-zip: no address matches \"%1\"").arg(address));
        return 1;
    }
    for (const RoadAddress& a : r.addresses)
        out(a.zip + QLatin1Char('\t') + a.road + QLatin1Char('\t') + a.lot);
    return 0;
}

// What a value option left without its value is told.
QString needsValue(const QString& command, const QString& option, const QString& typed) {
    // Checked in this order: --db for any command first. Then darang names the option as typed
    // ("-o" or "--out"). The others name the option with the kind of value it needs.
    if (option == QLatin1String("--db")) return QStringLiteral("--db needs a file");
    if (command == QLatin1String("darang")) return QStringLiteral("%1 needs a value").arg(typed);
    if (option == QLatin1String("--not-found")) return QStringLiteral("--not-found needs a value");
    if (option == QLatin1String("--system")) return QStringLiteral("--system needs road or six");
    return QStringLiteral("%1 needs a field name").arg(option);
}

// Commands whose arguments are free text, taken as typed (an address may start with "-").
bool takesText(const QString& command) {
    // These commands go to textCommand before parse errors are looked at, so an address word such
    // as "-3" is not refused as an option.
    return command == QLatin1String("find") || command == QLatin1String("findall") ||
           command == QLatin1String("wide") || command == QLatin1String("narrow");
}

// The arguments without --db and its value, which may stand anywhere.
QStringList withoutDatabase(QStringList args) {
    // Removes "--db VALUE", or a lone trailing "--db", and "--db=VALUE", wherever they stand. This
    // leaves the command word first. The index only moves on when nothing was removed.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == QLatin1String("--db"))
            args.remove(i, std::min<qsizetype>(2, args.size() - i));
        else if (args[i].startsWith(QLatin1String("--db=")))
            args.remove(i);
        else
            ++i;
    }
    return args;
}

int textCommand(const QString& dbPath, const QString& command, const QStringList& words) {
    // wide and narrow only convert their text and never open the database.
    if (command == QLatin1String("wide") || command == QLatin1String("narrow")) {
        if (words.isEmpty()) return usageError(QStringLiteral("%1 needs a text").arg(command));
        const QString text = words.join(QLatin1Char(' '));
        out(command == QLatin1String("wide") ? ToWideDigits(text) : FromWideDigits(text));
        return 0;
    }
    // "--road" counts only as the first word after find; anywhere else it is part of the address.
    if (command == QLatin1String("find") && words.value(0) == QLatin1String("--road"))
        return findRoad(dbPath, words.mid(1));
    if (words.isEmpty()) return usageError(QStringLiteral("%1 needs an address").arg(command));
    ConsoleInteraction ui;
    ZipWiz finder(ui);
    if (!openFinder(finder, dbPath)) return 1;
    const QString address = words.join(QLatin1Char(' '));
    if (command == QLatin1String("find"))
        finder.Find(address);
    else {
        // findall runs quiet, so it tells nothing itself; any database error is printed below.
        finder.SetQuiet(true);
        finder.FindAll(address);
    }
    // A failed search is kept apart from an empty result: it exits 3 rather than 1.
    if (db::DbError e = finder.LastError()) {
        // Told already by Find; FindAll is quiet.
        if (command != QLatin1String("find")) err(QStringLiteral("tavlo-zip: ") + e.description);
        return kDatabaseError;
    }
    return printList(finder);
}

}  // namespace

// Parses with every option, answers --help first, and reports a missing option value. It then
// picks the database and hands the free-text commands their words as typed. Only after that does
// it refuse unknown or foreign options, and finally it dispatches the remaining commands.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const Options o;
    QCommandLineParser p;
    p.addOptions(o.all());
    // A parse failure is not reported yet, because a free-text command's words may look like
    // options.
    const bool parsed = p.parse(app.arguments());
    if (p.isSet(o.help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const ConsoleTool::UsageProblem why =
        parsed ? ConsoleTool::UsageProblem{} : ConsoleTool::DescribeRefusal(p, o.all(), args);
    const QStringList rest = withoutDatabase(args);
    const QString command = p.positionalArguments().value(0);
    // A missing value can only belong to the last argument, so that argument is passed on as the
    // option as typed.
    if (!why.missingValue.isEmpty())
        return usageError(needsValue(command, why.missingValue, args.last()));
    QString dbPath = p.value(o.db);
    if (!p.isSet(o.db)) {
        // The program's own table; an installed program's user gets a copy to write on first use.
        const ProgramPaths paths = ProgramPaths::ForThisProgram();
        dbPath = paths.ZipMdbPath();
        paths.PrepareUserFile(QFileInfo(dbPath).fileName());
    }

    // The free-text commands take their words as typed.
    if (!rest.isEmpty() && !rest.first().startsWith(QLatin1Char('-')) && takesText(rest.first()))
        return textCommand(dbPath, rest.first(), rest.mid(1));
    // Unknown options are reported only after the free-text commands have been dispatched.
    if (!why.unknownOption.isEmpty())
        return usageError(QStringLiteral("unknown option %1").arg(why.unknownOption));
    if (!parsed) return usageError(p.errorText());
    // A command that takes no options, or none given, refuses a leading dash argument outright.
    if (!rest.isEmpty() && rest.first().startsWith(QLatin1Char('-')) && o.of(command).isEmpty())
        return usageError(QStringLiteral("unknown option %1").arg(rest.first()));
    if (command.isEmpty()) return usageError(QStringLiteral("no command given"));
    // Refuses an option that was parsed but is not one the command takes, for example --append
    // with fill.
    if (const QString foreign = foreignOption(p, o, command, args); !foreign.isEmpty())
        return usageError(QStringLiteral("unknown option %1").arg(foreign));
    // The positional arguments after the command word are the files.
    const QStringList files = p.positionalArguments().mid(1);
    if (command == QLatin1String("fill")) return fill(dbPath, p, o, files);
    if (command == QLatin1String("import")) return import(dbPath, p, o, files);
    if (command == QLatin1String("import-road")) return importRoad(dbPath, files);
    if (command == QLatin1String("darang")) return darang(p, o, files);
    // Any other word, including a misspelled command, is a usage error.
    return usageError(QStringLiteral("unknown command %1").arg(command));
}
