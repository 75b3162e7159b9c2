// tavlo-print: prints a label design with its list to a PDF file or a printer from the command
// line, through the same print engine as the program. See kUsage and the README.

#include "ConsoleTool.h"
#include "DesignFile.h"
#include "Interaction.h"
#include "KoreanFonts.h"
#include "LabelDocument.h"
#include "ListBinding.h"
#include "Messages.h"
#include "PrintPass.h"
#include "PrinterSetup.h"
#include "RecordsToPrint.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void out(const QString& text) {
    ConsoleTool::WriteLine(stdout, text);
}
void err(const QString& text) {
    ConsoleTool::WriteLine(stderr, QStringLiteral("tavlo-print: ") + text);
}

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
is not written).
)";

// Messages of the engine go to stderr; questions are answered from --yes.
class ConsoleInteraction : public Interaction {
public:
    bool assumeYes = false;
    bool declined = false;

    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon) override {
        tell(text, title);
        const bool yes = assumeYes;
        if (!yes) declined = true;
        if (buttons == Buttons::OkCancel) return yes ? Answer::Ok : Answer::Cancel;
        if (buttons == Buttons::Ok) return Answer::Ok;
        return yes ? Answer::Yes : Answer::No;
    }
    void Tell(const QString& text, const QString& title, Icon) override { tell(text, title); }
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

private:
    static void tell(QString text, const QString& title) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const bool showTitle = !title.isEmpty() && title != wlGetText(9000);
        err((showTitle ? title + QStringLiteral(": ") : QString()) + text.trimmed());
    }
};

int usageError(const QString& why) {
    err(why);
    std::fputs("try 'tavlo-print --help'\n", stderr);
    return 2;
}

bool parseCount(const QString& text, int min, int max, int& into) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max) return false;
    into = v;
    return true;
}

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

// Parses the arguments; returns an exit status when the run ends here (help, wrong usage).
std::optional<int> parse(const QStringList& args, Arguments& a) {
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString inlineValue;
        bool hasInline = false;
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            inlineValue = arg.mid(arg.indexOf(QLatin1Char('=')) + 1);
            arg = arg.left(arg.indexOf(QLatin1Char('=')));
            hasInline = true;
        }
        auto value = [&](QString& into) {
            if (hasInline) {
                into = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        auto is = [&](const char* s, const char* l) {
            return (s && arg == QLatin1String(s)) || arg == QLatin1String(l);
        };
        QString v;
        if (is("-h", "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (is("-o", "--output")) {
            if (!value(a.output) || a.output.isEmpty()) return usageError("--output needs a file");
        } else if (is("-p", "--printer")) {
            if (!value(a.printer) || a.printer.isEmpty())
                return usageError("--printer needs a printer name");
        } else if (is(nullptr, "--plan")) {
            a.plan = true;
        } else if (is(nullptr, "--printers")) {
            a.listPrinters = true;
        } else if (is("-l", "--list")) {
            if (!value(a.list) || a.list.isEmpty()) return usageError("--list needs a list file");
        } else if (is(nullptr, "--no-list")) {
            a.noList = true;
        } else if (is("-c", "--copies")) {
            int n = 0;
            if (!value(v) || !parseCount(v, 1, 32767, n))
                return usageError("--copies needs a number from 1 to 32767");
            a.copies = n;
        } else if (is(nullptr, "--sheets")) {
            int n = 0;
            if (!value(v) || !parseCount(v, 1, 32767, n))
                return usageError("--sheets needs a number from 1 to 32767");
            a.sheets = n;
        } else if (is(nullptr, "--by-run")) {
            a.byRun = true;
        } else if (is(nullptr, "--record-copies")) {
            a.recordCopies = true;
        } else if (is(nullptr, "--new-page-per-repeat")) {
            a.newPagePerRepeat = true;
        } else if (is("-r", "--range")) {
            const QString bad = QStringLiteral("--range needs FROM-TO with 1 <= FROM <= TO");
            if (!value(v)) return usageError(bad);
            const QStringList parts = v.split(QLatin1Char('-'));
            int from = 0, to = 0;
            if (parts.size() != 2 || !parseCount(parts[0], 1, INT32_MAX, from) ||
                !parseCount(parts[1], 1, INT32_MAX, to) || to < from)
                return usageError(bad);
            a.range = std::make_pair(from, to);
        } else if (is("-s", "--start")) {
            if (!value(v) || !parseCount(v, 1, 32767, a.startCell))
                return usageError("--start needs a cell number from 1");
        } else if (is(nullptr, "--fill-down")) {
            a.fillDown = true;
        } else if (is(nullptr, "--cut-lines")) {
            a.cutLines = true;
        } else if (is(nullptr, "--auto-margin")) {
            a.autoMargin = true;
        } else if (is(nullptr, "--margins")) {
            const QString bad = QStringLiteral("--margins needs four millimetre values T,L,B,R");
            if (!value(v)) return usageError(bad);
            const QStringList parts = v.split(QLatin1Char(','));
            QList<double> mm;
            for (const QString& p : parts) {
                bool ok = false;
                const double d = p.trimmed().toDouble(&ok);
                if (!ok || d < 0 || d > 100) return usageError(bad);
                mm << d;
            }
            if (mm.size() != 4) return usageError(bad);
            a.margins = mm;
        } else if (is(nullptr, "--printer-settings")) {
            a.printerSettings = true;
        } else if (is("-y", "--yes")) {
            a.yes = true;
        } else if (is("-q", "--quiet")) {
            a.quiet = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        } else if (a.design.isEmpty()) {
            a.design = arg;
        } else {
            return usageError("one design file at a time");
        }
    }
    if (a.listPrinters) return std::nullopt;
    if (a.design.isEmpty()) return usageError("no design file given");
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
    const double w = sheet.방향 ? sheet.PageHeight : sheet.PageWidth;
    const double h = sheet.방향 ? sheet.PageWidth : sheet.PageHeight;
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

int run(const Arguments& a) {
    if (a.listPrinters) {
        for (const QString& name : InstalledPrinterNames()) out(name);
        return 0;
    }

    // The design.
    if (!QFileInfo(a.design).isFile()) {
        err(QStringLiteral("no design file at %1").arg(a.design));
        return 1;
    }
    LabelDocument doc;
    if (db::DbError e = DesignFile::Read(a.design, false, doc)) {
        err(QStringLiteral("%1 is not a design file or is damaged (%2)")
                .arg(a.design, e.description));
        return 1;
    }
    doc.FileName = QFileInfo(a.design).absoluteFilePath();
    doc.FileTitle = QFileInfo(a.design).fileName();
    SheetSettings& sheet = doc.SheetSettings;
    if (const QString problem = sheet.PrintProblem(); !problem.isEmpty()) {
        err(QStringLiteral("%1 has no usable label sheet (%2 is out of range)")
                .arg(a.design, problem));
        return 1;
    }

    // Its list.
    ListBinding binding(doc);
    if (a.noList) {
        doc.ClearBinding();
    } else if (!a.list.isEmpty()) {
        if (!QFileInfo(a.list).isFile()) {
            err(QStringLiteral("no list file at %1").arg(a.list));
            return 1;
        }
        if (db::DbError e = binding.Connect(QFileInfo(a.list).absoluteFilePath(), 0)) {
            err(QStringLiteral("%1 is not a list file or cannot be read (%2)")
                    .arg(a.list, e.description));
            return 1;
        }
    } else if (doc.DataUsed) {
        if (db::DbError e = binding.Reopen()) {
            err(QStringLiteral("the design's list %1 cannot be opened (%2); give one with --list "
                               "or print with --no-list")
                    .arg(doc.DataDBPath, e.description));
            return 1;
        }
    }
    const bool listBound = doc.DataUsed;

    // The options.
    const int cells = sheet.CellCount();
    if (a.startCell > cells)
        return usageError(QStringLiteral("--start must be 1 to %1 on this sheet (%2 x %3)")
                              .arg(cells)
                              .arg(sheet.Cols)
                              .arg(sheet.Rows));
    if (a.sheets && (listBound || sheet.IsWholeSheet()))
        return usageError(sheet.IsWholeSheet()
                              ? "--sheets is for label sheets; use --copies for whole-page designs"
                              : "--sheets is for printing without a list; use --copies");
    if ((a.recordCopies || a.byRun || a.range) && !listBound)
        return usageError("--record-copies, --by-run and --range need a list");
    if (a.recordCopies && doc.DBType != 0)
        return usageError("--record-copies needs one of the program's own list files");
    sheet.StartCell = qint16(a.startCell);

    PrintOptions o;
    if (a.copies)
        o.Copies = qint16(*a.copies);
    else if (a.sheets)
        o.Copies = qint16(std::min(*a.sheets * cells, 32767));
    else
        o.Copies = qint16(listBound || sheet.IsWholeSheet() ? 1 : std::min(cells, 32767));
    o.CollateByRecord = listBound && !a.byRun;
    o.UseRecordCopies = a.recordCopies;
    o.FillDown = a.fillDown;
    if (a.range) {
        o.RangeOn = true;
        o.RangeStart = a.range->first;
        o.RangeEnd = a.range->second;
    }
    o.NewPagePerRepeat = a.newPagePerRepeat;
    o.KeepPrinterSettings = !a.printerSettings;
    o.CutLines = a.cutLines;

    SettingsStore settings;
    Settings::Calibration calibration = Settings::Calibration::Load(settings);
    if (a.autoMargin) calibration.autoMargin = true;
    if (a.margins) {
        calibration.autoMargin = false;
        calibration.topMm = (*a.margins)[0];
        calibration.leftMm = (*a.margins)[1];
        calibration.bottomMm = (*a.margins)[2];
        calibration.rightMm = (*a.margins)[3];
    }

    // What the run will print, for the progress line.
    const qint64 records = CountRecordsToPrint(doc, &binding, o);
    qint64 expected = o.Copies;
    if (listBound) {
        const bool perRecordCopies = sheet.IsWholeSheet() ? o.CollateByRecord : true;
        expected = o.UseRecordCopies ? records : records * (perRecordCopies ? o.Copies : 1);
    }

    ConsoleInteraction ui;
    ui.assumeYes = a.yes;
    PrintJob job{doc, &binding, o, ui, calibration};

    ConsoleTool::CatchInterrupts();
    const bool progress = !a.quiet && !a.plan && isatty(fileno(stderr));
    bool progressShown = false;
    qint64 step = std::max<qint64>(expected / 200, 50);
    job.labelPlaced = [&](const PlacedLabel& l) {
        if (a.plan) {
            const QString record =
                l.recordPosition >= 0 ? QString::number(l.recordPosition + 1) : QString();
            out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                    .arg(l.page)
                    .arg(l.column + 1)
                    .arg(l.row + 1)
                    .arg(record)
                    .arg(l.serial));
        } else if (progress && l.labelsSoFar % step == 0) {
            std::fprintf(stderr, "\r%lld/%lld labels, page %d",
                         static_cast<long long>(l.labelsSoFar), static_cast<long long>(expected),
                         l.page);
            progressShown = true;
        }
        return !ConsoleTool::Interrupted();
    };

    PrintSurface surface;
    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    const QString productName = wlGetText(9000);
    if (!a.output.isEmpty()) {
        file = std::make_unique<QSaveFile>(a.output);
        if (!file->open(QIODevice::WriteOnly)) {
            err(QStringLiteral("cannot write %1: %2").arg(a.output, file->errorString()));
            return 1;
        }
        pdf = std::make_unique<QPdfWriter>(file.get());
        pdf->setTitle(productName);
        pdf->setCreator(productName);
        pdf->setPageSize(pageSizeOf(sheet));
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        surface.paper = pdf.get();
    } else if (!a.printer.isEmpty()) {
        printer = OpenNamedPrinter(a.printer, productName);
        if (!printer) {
            const QStringList names = InstalledPrinterNames();
            err(QStringLiteral("no printer named %1 (installed: %2)")
                    .arg(a.printer, names.isEmpty() ? QStringLiteral("none")
                                                    : names.join(QStringLiteral(", "))));
            return 1;
        }
        printer->setPageSize(pageSizeOf(sheet));
        const QString name = a.printer;
        job.setPrinterOrientation = [&printer, &ui, name](int orientation) {
            return SetPrinterOrientation(name, *printer, orientation, ui);
        };
        surface.paper = printer.get();
    }

    const PassResult r = RunPrintPass(job, surface, true);
    if (progressShown) std::fputc('\n', stderr);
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
            if (file) file->cancelWriting();
            err(file ? QStringLiteral("interrupted; %1 was not written").arg(a.output)
                     : QStringLiteral("interrupted after %1 labels").arg(r.labels));
            return 130;
    }
    if (r.labels == 0) {
        if (file) file->cancelWriting();
        err("nothing to print: every record to print has 0 copies");
        return 1;
    }
    if (file && !file->commit()) {
        err(QStringLiteral("cannot write %1: %2").arg(a.output, file->errorString()));
        return 1;
    }
    if (!a.plan) {
        const QString where = file ? QDir::toNativeSeparators(a.output) : a.printer;
        out(QStringLiteral("%1 %2 on %3 %4 to %5")
                .arg(r.labels)
                .arg(r.labels == 1 ? QStringLiteral("label") : QStringLiteral("labels"))
                .arg(r.pages)
                .arg(r.pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                .arg(where));
    }
    return 0;
}

// Qt's own notes (the missing runtime folder of a session without a desktop, fonts it falls back
// from) are not for the person running the tool; TAVLO_PRINT_DEBUG shows them.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg || type == QtCriticalMsg ||
        qEnvironmentVariableIsSet("TAVLO_PRINT_DEBUG"))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietQtMessages);
    // The tool shows no window: paint and lay out text without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    Arguments a;
    if (const auto status = parse(args, a)) return *status;
    InstallKoreanFontSubstitutes();
    return run(a);
}
