// tavlo-print: prints a label design with its list to a PDF file or a printer from the command
// line, through the same print engine as the program. See kUsage and the README.

#include "app/ConsoleTool.h"
#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/ListBinding.h"
#include "printing/PdfOutput.h"
#include "printing/PrintPass.h"
#include "printing/RecordsToPrint.h"
#include "printing/ui/PrinterSetup.h"
#include "render/KoreanFonts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Results go to stdout: the plan lines, the printer names and the summary line, so a script can
// read them apart from the diagnostics that err sends to stderr.
void out(const QString& text) {
    ConsoleTool::WriteLine(stdout, text);
}
// Every diagnostic carries the "tavlo-print: " prefix, so messages passed on from the engine
// through ConsoleInteraction read like the tool's own.
void err(const QString& text) {
    ConsoleTool::WriteLine(stderr, QStringLiteral("tavlo-print: ") + text);
}

// parse prints this text to stdout with status 0 before it looks at anything else, so --help wins
// even when other options on the same line are wrong.
const char* kUsage = R"(usage: tavlo-print [OPTIONS] DESIGN.ald

Prints a label design over label sheets: once per record of its list that is marked for printing
(as many times per record as the copy options say), from the start cell, sheet after sheet.

output (one of):
  -o, --output FILE.pdf     write a PDF file (an existing file is replaced only when the run
                            succeeds)
  -p, --printer NAME        send the labels to the installed printer NAME
      --plan                print nothing; list one line per label instead: page, column, row
                            (from 1), record position in the list (from 1; empty without a list)
                            and serial counter, separated by tabs
      --printers            list the installed printers and exit

list:
  -l, --list FILE.adb       print with this list file instead of the design's own list
      --no-list             print without a list

copies and order:
  -c, --copies N            with a list: copies of each record (default 1); without a list:
                            labels (default one full sheet); whole-page designs: pages (default 1)
      --sheets N            without a list: N full sheets of labels
      --by-run              with a list: repeat the whole run N times ("123, 123") instead of
                            printing each record's copies together ("111, 222")
      --record-copies       each record's copies from its wlPrnCount column (own list files)
      --new-page-per-repeat every record (with --by-run: every repetition) starts a new sheet
  -r, --range FROM-TO       print only the FROM-th to the TO-th record marked for printing

placement:
  -s, --start CELL          first cell on the first sheet, 1 to columns x rows (default 1)
      --fill-down           fill each column top to bottom before the next column
      --cut-lines           print the label outlines
      --auto-margin         place by the printer's own offsets, no scale correction
      --margins T,L,B,R     place by a calibration (mm): from the paper's top and left edges to
                            the printer's first printable line and column, from its bottom and
                            right edges to the calibration sheet's lower and right marks
                            (0: no scale correction)
                            default for both: the program's settings (section "print")
      --printer-settings    set orientation and colour in the print job's own settings instead
                            of on the printer object ("프린터 정보 변경 안함" off)

other:
  -y, --yes                 answer yes to the questions before printing (a field the list lacks,
                            fields without a list); otherwise the run stops there
  -q, --quiet               no progress on the terminal (the summary line stays)
  -h, --help                show this help

exit status: 0 printed, 1 failed (the reason on stderr), 2 wrong usage, 130 interrupted (a PDF
is not written). Labels printed with a barcode that could not be drawn (data the symbology
refuses, such as a wrong GS1 check digit, or a frame too small for readable modules) are counted
on stderr with the first reason; the run still exits 0.
)";

// Messages of the engine go to stderr; questions are answered from --yes.
class ConsoleInteraction : public Interaction {
public:
    // run sets this from --yes before the job is built; Ask reads it for every question.
    bool assumeYes = false;
    // Set by Ask each time a question is put while --yes is missing, whatever its buttons,
    // including an Ok-only one whose answer is still Ok.
    bool declined = false;

    // The question goes to stderr, then the answer comes from assumeYes. OkCancel gives Ok or
    // Cancel, Yes/No buttons give Yes or No, and a bare Ok always gives Ok because there is
    // nothing to refuse. Example: without --yes, a question about a field the list lacks gets
    // Cancel or No.
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon) override {
        tell(text, title);
        const bool yes = assumeYes;
        if (!yes) declined = true;
        if (buttons == Buttons::OkCancel) return yes ? Answer::Ok : Answer::Cancel;
        if (buttons == Buttons::Ok) return Answer::Ok;
        return yes ? Answer::Yes : Answer::No;
    }
    void Tell(const QString& text, const QString& title, Icon) override { tell(text, title); }
    // A console has no file dialogs or text prompts: these return no value, so any step that would
    // need a picked file or typed text gets none.
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

private:
    // Line breaks are flattened so each message stays on one stderr line. "\r\n" is replaced
    // before '\n' so a two-character break becomes one space, not two. The title is shown unless
    // it is empty or equals wlGetText(9000), the same text openSurface writes as the PDF title and
    // creator.
    static void tell(QString text, const QString& title) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const bool showTitle = !title.isEmpty() && title != wlGetText(9000);
        err((showTitle ? title + QStringLiteral(": ") : QString()) + text.trimmed());
    }
};

// Status 2 is the exit status the usage text gives for wrong usage; the hint line follows the
// reason.
int usageError(const QString& why) {
    err(why);
    std::fputs("try 'tavlo-print --help'\n", stderr);
    return 2;
}

// Accepts a whole number in [min, max], both ends included. `into` is written only on success.
// Example: "0" with min 1, or "32768" with max 32767, returns false and leaves `into` as it was.
bool parseCount(const QString& text, int min, int max, int& into) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max) return false;
    into = v;
    return true;
}

// The command line as given, before it is checked against the design. The optional fields tell
// "not given" apart from a given value, which setOptions needs to choose the default copy count.
struct Arguments {
    QString design;
    QString output;
    QString printer;
    bool plan = false;
    bool listPrinters = false;
    QString list;
    bool noList = false;
    std::optional<int> copies;
    std::optional<int> sheets;
    bool byRun = false;
    bool recordCopies = false;
    bool newPagePerRepeat = false;
    std::optional<std::pair<int, int>> range;
    int startCell = 1;
    bool fillDown = false;
    bool cutLines = false;
    bool autoMargin = false;
    std::optional<QList<double>> margins;
    bool printerSettings = false;
    bool yes = false;
    bool quiet = false;
};

// The command line's options; those taking a value carry what a missing or wrong value is told.
struct Options {
    // Each option lists its short and long names. A third constructor argument names a value and
    // makes the option take one. Descriptions are left empty because kUsage, not Qt's generated
    // help, is what --help prints.
    QCommandLineOption help{{"h", "help"}};
    QCommandLineOption output{{"o", "output"}, {}, "FILE.pdf"};
    QCommandLineOption printer{{"p", "printer"}, {}, "NAME"};
    QCommandLineOption plan{"plan"};
    QCommandLineOption printers{"printers"};
    QCommandLineOption list{{"l", "list"}, {}, "FILE.adb"};
    QCommandLineOption noList{"no-list"};
    QCommandLineOption copies{{"c", "copies"}, {}, "N"};
    QCommandLineOption sheets{"sheets", {}, "N"};
    QCommandLineOption byRun{"by-run"};
    QCommandLineOption recordCopies{"record-copies"};
    QCommandLineOption newPagePerRepeat{"new-page-per-repeat"};
    QCommandLineOption range{{"r", "range"}, {}, "FROM-TO"};
    QCommandLineOption start{{"s", "start"}, {}, "CELL"};
    QCommandLineOption fillDown{"fill-down"};
    QCommandLineOption cutLines{"cut-lines"};
    QCommandLineOption autoMargin{"auto-margin"};
    QCommandLineOption margins{"margins", {}, "T,L,B,R"};
    QCommandLineOption printerSettings{"printer-settings"};
    QCommandLineOption yes{{"y", "yes"}};
    QCommandLineOption quiet{{"q", "quiet"}};

    // The same list goes to addOptions and to DescribeRefusal, so both see the same options. A new
    // option must be added here, or parsing refuses it as unknown.
    QList<QCommandLineOption> all() const {
        return {help,     output,   printer,    plan,         printers,         list,  noList,
                copies,   sheets,   byRun,      recordCopies, newPagePerRepeat, range, start,
                fillDown, cutLines, autoMargin, margins,      printerSettings,  yes,   quiet};
    }
    // Maps a long option name to its complaint. A name without an entry, such as an empty one,
    // yields an empty string; parse then falls back to Qt's own error text.
    static QString needs(const QString& option) {
        static const QHash<QString, QString> kNeeds{
            {"--output", "--output needs a file"},
            {"--printer", "--printer needs a printer name"},
            {"--list", "--list needs a list file"},
            {"--copies", "--copies needs a number from 1 to 32767"},
            {"--sheets", "--sheets needs a number from 1 to 32767"},
            {"--range", "--range needs FROM-TO with 1 <= FROM <= TO"},
            {"--start", "--start needs a cell number from 1"},
            {"--margins", "--margins needs four millimetre values T,L,B,R"},
        };
        return kNeeds.value(option);
    }
};

// Reads the values of the options that carry one; returns an exit status when one is wrong.
std::optional<int> readValues(const QCommandLineParser& p, const Options& o, Arguments& a) {
    // Prints the option's complaint and yields status 2 through usageError, ending readValues at
    // the first bad value.
    auto refuse = [](const char* option) { return usageError(Options::needs(option)); };
    a.output = p.value(o.output);
    // An option given with an empty value, such as "--output=", is refused here.
    // QCommandLineParser itself only refuses a value that is missing altogether.
    if (p.isSet(o.output) && a.output.isEmpty()) return refuse("--output");
    a.printer = p.value(o.printer);
    if (p.isSet(o.printer) && a.printer.isEmpty()) return refuse("--printer");
    a.list = p.value(o.list);
    if (p.isSet(o.list) && a.list.isEmpty()) return refuse("--list");
    // n serves both --copies and --sheets; each field is set only after its own value parses.
    int n = 0;
    if (p.isSet(o.copies)) {
        // The top of 32767 lets setOptions store the count in a qint16.
        if (!parseCount(p.value(o.copies), 1, 32767, n)) return refuse("--copies");
        a.copies = n;
    }
    if (p.isSet(o.sheets)) {
        if (!parseCount(p.value(o.sheets), 1, 32767, n)) return refuse("--sheets");
        a.sheets = n;
    }
    if (p.isSet(o.range)) {
        // The value is split at '-': "3-10" gives (3, 10). "5-2" is refused because TO < FROM.
        // "-3-5" yields three parts and "3-" leaves an empty part that does not parse, so both are
        // refused too.
        const QStringList parts = p.value(o.range).split(QLatin1Char('-'));
        int from = 0, to = 0;
        if (parts.size() != 2 || !parseCount(parts[0], 1, INT32_MAX, from) ||
            !parseCount(parts[1], 1, INT32_MAX, to) || to < from)
            return refuse("--range");
        a.range = std::make_pair(from, to);
    }
    // The cell is parsed straight into startCell. It is checked against the sheet's cell count
    // later, in setOptions, once the design is loaded.
    if (p.isSet(o.start) && !parseCount(p.value(o.start), 1, 32767, a.startCell))
        return refuse("--start");
    // After trimming, each part must be a number from 0 to 100 mm. The count of four is checked
    // only after every part passes, so "1,2,x" and "1,2,3" get the same message.
    if (p.isSet(o.margins)) {
        const QStringList parts = p.value(o.margins).split(QLatin1Char(','));
        QList<double> mm;
        for (const QString& part : parts) {
            bool ok = false;
            const double d = part.trimmed().toDouble(&ok);
            if (!ok || d < 0 || d > 100) return refuse("--margins");
            mm << d;
        }
        if (mm.size() != 4) return refuse("--margins");
        a.margins = mm;
    }
    return std::nullopt;
}

// Parses the arguments; returns an exit status when the run ends here (help, wrong usage).
std::optional<int> parse(const QStringList& args, Arguments& a) {
    const Options o;
    QCommandLineParser p;
    p.addOptions(o.all());
    // QCommandLineParser::parse takes the first entry as the program name and skips it. main
    // removed the real one, so a name is put back in front.
    const bool parsed = p.parse(QStringList{QStringLiteral("tavlo-print")} + args);
    // Help is checked before the parse result, so "--help --bogus" still prints the usage and
    // exits 0.
    if (p.isSet(o.help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parsed) {
        // DescribeRefusal works out which option was unknown or lacked its value, so the message
        // can be the tool's own. When neither applies, Qt's error text is used.
        const ConsoleTool::UsageProblem why = ConsoleTool::DescribeRefusal(p, o.all(), args);
        if (!why.unknownOption.isEmpty())
            return usageError(QStringLiteral("unknown option %1").arg(why.unknownOption));
        if (const QString needs = Options::needs(why.missingValue); !needs.isEmpty())
            return usageError(needs);
        return usageError(p.errorText());
    }
    // The values are checked before the flags and the design; the first wrong value ends the parse
    // with its status.
    if (const auto status = readValues(p, o, a)) return status;
    a.plan = p.isSet(o.plan);
    a.listPrinters = p.isSet(o.printers);
    a.noList = p.isSet(o.noList);
    a.byRun = p.isSet(o.byRun);
    a.recordCopies = p.isSet(o.recordCopies);
    a.newPagePerRepeat = p.isSet(o.newPagePerRepeat);
    a.fillDown = p.isSet(o.fillDown);
    a.cutLines = p.isSet(o.cutLines);
    a.autoMargin = p.isSet(o.autoMargin);
    a.printerSettings = p.isSet(o.printerSettings);
    a.yes = p.isSet(o.yes);
    a.quiet = p.isSet(o.quiet);
    // The design is the only positional argument; value(0) gives an empty string when none is
    // given, which the check below refuses.
    const QStringList designs = p.positionalArguments();
    if (designs.size() > 1) return usageError("one design file at a time");
    a.design = designs.value(0);

    // --printers needs no design and no output, so the remaining checks are skipped for it.
    if (a.listPrinters) return std::nullopt;
    if (a.design.isEmpty()) return usageError("no design file given");
    // Exactly one destination: "-o a.pdf --plan" counts 2 and is refused, and so is a line that
    // names none.
    const int outputs = int(!a.output.isEmpty()) + int(!a.printer.isEmpty()) + int(a.plan);
    if (outputs != 1) return usageError("give one of --output, --printer and --plan");
    if (!a.list.isEmpty() && a.noList) return usageError("--list and --no-list exclude each other");
    if (a.copies && a.sheets) return usageError("--copies and --sheets exclude each other");
    if (a.autoMargin && a.margins)
        return usageError("--auto-margin and --margins exclude each other");
    return std::nullopt;
}

// The paper's size in portrait terms; landscape sheets are turned by the engine.
QPageSize pageSizeOf(const SheetSettings& sheet) {
    // When 방향 is set, the stored width and height swap places before the size is built. FuzzyMatch
    // lets Qt take a standard named size when the millimetre size falls within its tolerance.
    const double w = sheet.방향 ? sheet.PageHeight : sheet.PageWidth;
    const double h = sheet.방향 ? sheet.PageWidth : sheet.PageHeight;
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// Each step of a run returns an exit status when the run ends there.
using Exit = std::optional<int>;

// The design file, with a sheet the engine can print.
Exit loadDesign(const Arguments& a, LabelDocument& doc) {
    // isFile refuses both a missing path and a folder before DesignFile::Read is tried.
    if (!QFileInfo(a.design).isFile()) {
        err(QStringLiteral("no design file at %1").arg(a.design));
        return 1;
    }
    if (db::DbError e = DesignFile::Read(a.design, false, doc)) {
        err(QStringLiteral("%1 is not a design file or is damaged (%2)")
                .arg(a.design, e.description));
        return 1;
    }
    // The design keeps its absolute path and its bare file name once it has been read.
    doc.FileName = QFileInfo(a.design).absoluteFilePath();
    doc.FileTitle = QFileInfo(a.design).fileName();
    // PrintProblem gives the name of an out-of-range sheet setting, or an empty string when the
    // sheet can be printed; the message shows that name.
    if (const QString problem = doc.SheetSettings.PrintProblem(); !problem.isEmpty()) {
        err(QStringLiteral("%1 has no usable label sheet (%2 is out of range)")
                .arg(a.design, problem));
        return 1;
    }
    return std::nullopt;
}

// The list the labels are printed with: the one given, none, or the design's own.
Exit bindList(const Arguments& a, LabelDocument& doc, ListBinding& binding) {
    // With --no-list the design's binding is cleared and no list is opened.
    if (a.noList) {
        doc.ClearBinding();
    } else if (!a.list.isEmpty()) {
        if (!QFileInfo(a.list).isFile()) {
            err(QStringLiteral("no list file at %1").arg(a.list));
            return 1;
        }
        // A list given on the command line is connected by its absolute path, so a relative name
        // does not depend on any later change of folder.
        if (db::DbError e = binding.Connect(QFileInfo(a.list).absoluteFilePath(), 0)) {
            err(QStringLiteral("%1 is not a list file or cannot be read (%2)")
                    .arg(a.list, e.description));
            return 1;
        }
    } else if (doc.DataUsed) {
        // The design's own list is reopened only when the design uses one. With neither list
        // option and no list in the design, the run prints without a list and nothing here fails.
        if (db::DbError e = binding.Reopen()) {
            // A single-file list (text, dBASE, a sheet) is a file in the stored folder.
            const QString list = ExternalSource::IsSingleFile(doc.DBType)
                                     ? QDir(doc.DataDBPath).filePath(doc.DataTblName)
                                     : doc.DataDBPath;
            err(QStringLiteral("the design's list %1 cannot be opened (%2); give one with --list "
                               "or print with --no-list")
                    .arg(list, e.description));
            return 1;
        }
    }
    return std::nullopt;
}

// The print options and calibration of the run, checked against the sheet and the list.
Exit setOptions(const Arguments& a, LabelDocument& doc, PrintOptions& o,
                Settings::Calibration& calibration) {
    SheetSettings& sheet = doc.SheetSettings;
    const bool listBound = doc.DataUsed;
    // The cell count bounds --start and also turns --sheets into a label count.
    const int cells = sheet.CellCount();
    // Example: a sheet with 3 columns and 8 rows has 24 cells, so "--start 25" is refused with "1
    // to 24 on this sheet (3 x 8)".
    if (a.startCell > cells)
        return usageError(QStringLiteral("--start must be 1 to %1 on this sheet (%2 x %3)")
                              .arg(cells)
                              .arg(sheet.Cols)
                              .arg(sheet.Rows));
    // --sheets counts labels only for a label sheet without a list. The message depends on which
    // condition applies, and whole-page designs are checked first.
    if (a.sheets && (listBound || sheet.IsWholeSheet()))
        return usageError(sheet.IsWholeSheet()
                              ? "--sheets is for label sheets; use --copies for whole-page designs"
                              : "--sheets is for printing without a list; use --copies");
    // These options work on list records, so each is refused when no list is bound.
    if ((a.recordCopies || a.byRun || a.range) && !listBound)
        return usageError("--record-copies, --by-run and --range need a list");
    if (a.recordCopies && !IsProgramList(doc.ListSourceKind()))
        return usageError("--record-copies needs one of the program's own list files");
    // readValues limits startCell to 32767, so it fits the qint16 field.
    sheet.StartCell = qint16(a.startCell);

    // --copies is used as given. --sheets becomes sheets × cells, capped at 32767: 3 sheets of 24
    // cells give 72. Otherwise the count is 1 with a list or a whole-page design, and one full
    // sheet of cells without a list.
    if (a.copies)
        o.Copies = qint16(*a.copies);
    else if (a.sheets)
        o.Copies = qint16(std::min(*a.sheets * cells, 32767));
    else
        o.Copies = qint16(listBound || sheet.IsWholeSheet() ? 1 : std::min(cells, 32767));
    // With a list, each record's copies print together unless --by-run is given. Without a list
    // the flag is always off.
    o.CollateByRecord = listBound && !a.byRun;
    o.UseRecordCopies = a.recordCopies;
    o.FillDown = a.fillDown;
    if (a.range) {
        o.RangeOn = true;
        o.RangeStart = a.range->first;
        o.RangeEnd = a.range->second;
    }
    o.NewPagePerRepeat = a.newPagePerRepeat;
    // The program's option is stored negated: giving --printer-settings clears
    // KeepPrinterSettings.
    o.KeepPrinterSettings = !a.printerSettings;
    o.CutLines = a.cutLines;

    SettingsStore settings;
    // The calibration starts from the stored settings. --auto-margin only sets autoMargin and
    // keeps the stored margins; --margins replaces all four and turns autoMargin off. parse
    // refuses the two together.
    calibration = Settings::Calibration::Load(settings);
    if (a.autoMargin) calibration.autoMargin = true;
    if (a.margins) {
        calibration.autoMargin = false;
        calibration.topMm = (*a.margins)[0];
        calibration.leftMm = (*a.margins)[1];
        calibration.bottomMm = (*a.margins)[2];
        calibration.rightMm = (*a.margins)[3];
    }
    return std::nullopt;
}

// What the run will print, for the progress line.
qint64 expectedLabels(const LabelDocument& doc, ListBinding& binding, PrintOptions& o) {
    // Without a list, Copies already counts the labels, as setOptions set it.
    if (!doc.DataUsed) return o.Copies;
    // Besides counting, this writes o.RecordsToPrint and clears o.UseRecordCopies when the list is
    // not one of the program's own.
    const qint64 records = CountRecordsToPrint(doc, &binding, o);
    // On a label sheet each record always takes Copies labels; a whole-page design multiplies only
    // when it collates by record. Example: 10 records with Copies 3 give 30. With record copies
    // the count is already the sum of the copies.
    const bool perRecordCopies = doc.SheetSettings.IsWholeSheet() ? o.CollateByRecord : true;
    return o.UseRecordCopies ? records : records * (perRecordCopies ? o.Copies : 1);
}

// Each placed label: a line of the plan, or now and then the progress on the terminal.
void reportLabels(const Arguments& a, PrintJob& job, qint64 expected, bool& progressShown) {
    // Progress is shown only when stderr is a terminal and neither --quiet nor --plan is given, so
    // a redirected stderr gets no carriage-return lines.
    const bool progress = !a.quiet && !a.plan && isatty(fileno(stderr));
    // One update per half percent of the expected labels, but no more often than every 50: 100000
    // expected gives a step of 500, while 2000 gives 10, raised to 50.
    const qint64 step = std::max<qint64>(expected / 200, 50);
    // The callback holds `a` and `progressShown` by reference. Both live in run's frame, which
    // lasts until the pass returns.
    job.labelPlaced = [&a, progress, step, expected, &progressShown](const PlacedLabel& l) {
        if (a.plan) {
            // A negative record position means no list; the plan shows the position counted from
            // 1, or leaves the column empty.
            const QString record =
                l.recordPosition >= 0 ? QString::number(l.recordPosition + 1) : QString();
            out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                    .arg(l.page)
                    .arg(l.column + 1)
                    .arg(l.row + 1)
                    .arg(record)
                    .arg(l.serial));
        } else if (progress && l.labelsSoFar % step == 0) {
            // "\r" rewrites the same terminal line each time; run ends it with a newline after the
            // pass when anything was shown.
            std::fprintf(stderr, "\r%lld/%lld labels, page %d",
                         static_cast<long long>(l.labelsSoFar), static_cast<long long>(expected),
                         l.page);
            progressShown = true;
        }
        // The callback's result tells the pass whether to go on; it turns false once
        // ConsoleTool::Interrupted reports an interrupt.
        return !ConsoleTool::Interrupted();
    };
}

// Where the labels go: a PDF written beside its name and renamed on success, or a printer.
struct Output {
    // surface.paper points at whichever of pdf or printer was made, and the unique_ptrs own them.
    // Members are destroyed in reverse order, so the PDF writer goes before the QSaveFile it
    // writes into.
    PrintSurface surface;
    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
};

Exit openSurface(const Arguments& a, const SheetSettings& sheet, PrintJob& job, Output& to) {
    const QString productName = wlGetText(9000);
    if (!a.output.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so an
        // interrupted or failed run leaves any existing file untouched.
        to.file = std::make_unique<QSaveFile>(a.output);
        if (!to.file->open(QIODevice::WriteOnly)) {
            err(QStringLiteral("cannot write %1: %2").arg(a.output, to.file->errorString()));
            return 1;
        }
        to.pdf = std::make_unique<QPdfWriter>(to.file.get());
        to.pdf->setTitle(productName);
        to.pdf->setCreator(productName);
        to.pdf->setPageSize(pageSizeOf(sheet));
        SetUpLabelPdf(*to.pdf);
        to.surface.paper = to.pdf.get();
    } else if (!a.printer.isEmpty()) {
        // A null result means no installed printer has that name; the message then lists the
        // installed names, or "none".
        to.printer = OpenNamedPrinter(a.printer, productName);
        if (!to.printer) {
            const QStringList names = InstalledPrinterNames();
            err(QStringLiteral("no printer named %1 (installed: %2)")
                    .arg(a.printer, names.isEmpty() ? QStringLiteral("none")
                                                    : names.join(QStringLiteral(", "))));
            return 1;
        }
        to.printer->setPageSize(pageSizeOf(sheet));
        QPrinter* printer = to.printer.get();
        Interaction* ui = &job.ui;
        // The orientation hook keeps raw pointers to the printer and the job's Interaction; both
        // stay alive in run's frame while the pass runs.
        job.setPrinterOrientation = [printer, ui, name = a.printer](int orientation) {
            return SetPrinterOrientation(name, *printer, orientation, *ui);
        };
        to.surface.paper = printer;
    }
    return std::nullopt;
}

// The run's outcome told on the terminal; its exit status.
int report(const Arguments& a, const PassResult& r, Output& to) {
    // Every outcome other than Done ends the run here with its status; only Done goes on to the
    // label count and the commit.
    switch (r.outcome) {
        case PassOutcome::Done:
            break;
        case PassOutcome::Declined:
            err("nothing printed (answer the question with --yes to print anyway)");
            return 1;
        case PassOutcome::NoCopies:
            err("nothing to print: no copies");
            return 1;
        case PassOutcome::NothingToPrint:
        case PassOutcome::Failed:
            return 1;  // the engine has told why
        case PassOutcome::Stopped:
            // cancelWriting drops the temporary file, so an existing PDF stays as it was; for a
            // printer the message tells how many labels went out.
            if (to.file) to.file->cancelWriting();
            err(to.file ? QStringLiteral("interrupted; %1 was not written").arg(a.output)
                        : QStringLiteral("interrupted after %1 labels").arg(r.labels));
            return 130;
    }
    // Done with no labels means every record to print had 0 copies; the PDF is dropped rather than
    // committed empty.
    if (r.labels == 0) {
        if (to.file) to.file->cancelWriting();
        err("nothing to print: every record to print has 0 copies");
        return 1;
    }
    // commit replaces the target with the finished file; if that fails, the run fails with status
    // 1 although every label was drawn.
    if (to.file && !to.file->commit()) {
        err(QStringLiteral("cannot write %1: %2").arg(a.output, to.file->errorString()));
        return 1;
    }
    // With --plan, stdout holds only the tab-separated label lines, so the summary is left out.
    if (!a.plan) {
        const QString where = to.file ? QDir::toNativeSeparators(a.output) : a.printer;
        out(QStringLiteral("%1 %2 on %3 %4 to %5")
                .arg(r.labels)
                .arg(r.labels == 1 ? QStringLiteral("label") : QStringLiteral("labels"))
                .arg(r.pages)
                .arg(r.pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                .arg(where));
    }
    // The labels are printed; those that lack a barcode are told, as the program tells a
    // refused barcode, and the run still counts as printed.
    if (r.labelsWithoutBarcode > 0)
        err(QStringLiteral("%1 of %2 %3 drew no barcode (first: %4)")
                .arg(r.labelsWithoutBarcode)
                .arg(r.labels)
                .arg(r.labels == 1 ? QStringLiteral("label") : QStringLiteral("labels"))
                .arg(r.barcodeReason));
    // Labels without a barcode still count as printed, so the status is 0.
    return 0;
}

int run(const Arguments& a) {
    // --printers is answered before any design is read.
    if (a.listPrinters) {
        for (const QString& name : InstalledPrinterNames()) out(name);
        return 0;
    }
    LabelDocument doc;
    if (const Exit e = loadDesign(a, doc)) return *e;
    ListBinding binding(doc);
    if (const Exit e = bindList(a, doc, binding)) return *e;
    PrintOptions o;
    Settings::Calibration calibration;
    // setOptions must follow bindList: it reads doc.DataUsed and the list's source kind as the
    // binding left them.
    if (const Exit e = setOptions(a, doc, o, calibration)) return *e;

    ConsoleInteraction ui;
    ui.assumeYes = a.yes;
    PrintJob job{doc, &binding, o, ui, calibration};
    bool progressShown = false;
    // The expected count is worked out before the output opens, so a count error never leaves a
    // half-opened surface.
    reportLabels(a, job, expectedLabels(doc, binding, o), progressShown);
    Output to;
    if (const Exit e = openSurface(a, doc.SheetSettings, job, to)) return *e;

    // Interrupts are caught just before the pass, so the labelPlaced callback can see them and
    // stop it.
    ConsoleTool::CatchInterrupts();
    const PassResult r = RunPrintPass(job, to.surface, true);
    // Ends the progress line so the summary and any later message start on a line of their own.
    if (progressShown) std::fputc('\n', stderr);
    return report(a, r, to);
}

// Qt's own notes (the missing runtime folder of a session without a desktop, fonts it falls back
// from) are not for the person running the tool; TAVLO_PRINT_DEBUG shows them.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only fatal and critical Qt messages reach stderr; with TAVLO_PRINT_DEBUG set, all of them
    // do.
    if (type == QtFatalMsg || type == QtCriticalMsg ||
        qEnvironmentVariableIsSet("TAVLO_PRINT_DEBUG"))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A PDF page's content grows to some hundred kilobytes and is freed when the page ends. By
    // default glibc gives that memory back to the kernel at once and faults it in again for the
    // next page, which cost a fifth of a long run; keeping it costs no more than the largest page.
    mallopt(M_MMAP_THRESHOLD, 128 << 20);
    // 128 << 20 bytes is 128 MiB: allocations below that come from the heap, not from mmap. The
    // trim threshold of 256 MiB keeps freed heap from going back to the kernel, and the 16 MiB top
    // pad grows the heap in larger steps.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    // Installed before QGuiApplication is built, so notes Qt writes during start-up are filtered
    // as well.
    qInstallMessageHandler(quietQtMessages);
    // The tool shows no window: paint and lay out text without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen when QGuiApplication is constructed, so QT_QPA_PLATFORM must
    // be set before this line.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program name; parse adds its own in front for QCommandLineParser.
    args.removeFirst();
    Arguments a;
    // Help and usage errors end the process here, before font substitutes are installed.
    if (const auto status = parse(args, a)) return *status;
    InstallKoreanFontSubstitutes();
    return run(a);
}
