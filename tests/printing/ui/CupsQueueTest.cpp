// Printing through a real CUPS queue: a private scheduler (its own configuration, spool and socket
// in a temporary folder, so the machine's own printing is left alone) with a CUPS-PDF printer.
// The print dialog and `tavlo-print -p` print a template design on it, and the PDF the queue
// writes is checked against tavlo-print's plan: its pages, and labels in the planned cells.

#include "DialogFixtures.h"
#include "RenderFixtures.h"
#include "TestPaths.h"
#include "document/DesignFile.h"
#include "lists/ListManager.h"
#include "printing/ui/PrinterSetup.h"
#include "printing/ui/frmPrint.h"
#include "printing/ui/frmPrintSheet.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {

// The queue's name, used for the scheduler's printer and also as the prefix `lpstat` puts before
// each job id, which `CompletedJobs` matches.
const QString kQueue = QStringLiteral("TavloPDF");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");

// Output is merged from stdout and stderr. Returns -1 without touching `output` when the program
// does not finish within 30 s or fails to start; otherwise it returns the exit code.
int Run(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000)) return -1;
    if (output) *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

// The private scheduler, started once for the test program and stopped at its end.
class PrivateCups : public testing::Environment {
public:
    // Static, so every test's `REQUIRE_CUPS` can read what `SetUp` found. A non-empty `skipReason`
    // skips the test, a non-empty `failure` fails it, and both empty means the queue is ready.
    static inline QString skipReason;
    static inline QString failure;

    void SetUp() override {
        if (geteuid() != 0) {
            // CUPS-PDF writes its files only when the scheduler runs as root.
            skipReason = QStringLiteral("the CUPS-PDF backend needs a scheduler run as root");
            return;
        }
        // A missing program, PPD or backend is a failure rather than a skip, because the message
        // names the setup step that installs them.
        for (const QString& f : {kCupsd, kPpd, QStringLiteral("/usr/lib/cups/backend/cups-pdf")})
            if (!QFileInfo::exists(f)) {
                failure = f + QStringLiteral(
                                  " is missing: scripts/setup installs cups and "
                                  "printer-driver-cups-pdf");
                return;
            }
        // The temporary folder lives as long as the environment object and is removed when `mDir`
        // is destroyed, after the scheduler has stopped in `TearDown`.
        mDir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tavlo-cups-XXXXXX"));
        const QDir d(mDir->path());
        // These subfolders are the ones the files below name. `mkpath` results are not checked: a
        // missing folder shows up as a scheduler that fails to start or answer.
        for (const char* sub : {"spool", "cache", "state", "log"}) d.mkpath(QLatin1String(sub));
        const QString socket = d.filePath(QStringLiteral("cups.sock"));
        // The scheduler listens on a Unix socket in the folder, not on a network port. Allowing
        // all at `/` and `/admin` lets `lpadmin` add the queue without authentication.
        writeFile(
            d.filePath(QStringLiteral("cupsd.conf")),
            QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                .arg(socket));
        // Every path the scheduler writes to lies under the temporary folder. `ServerBin` and
        // `DataDir` point at the installed CUPS, so its backends and filters, CUPS-PDF among them,
        // are found.
        writeFile(d.filePath(QStringLiteral("cups-files.conf")),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                                 "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                 "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                      .arg(d.path()));
        // The CUPS client library reads `CUPS_SERVER`. Setting it before anything prints sends
        // `lpstat`, `lpadmin`, `tavlo-print` (which inherit this environment) and this process's
        // own printer lists to the private scheduler.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        mScheduler.setProcessChannelMode(QProcess::MergedChannels);
        // `-f` keeps cupsd in the foreground, so `mScheduler` owns the real process and `TearDown`
        // can stop it. `-c` and `-s` name the two files written above.
        mScheduler.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                                  d.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                                  d.filePath(QStringLiteral("cups-files.conf"))});
        if (!mScheduler.waitForStarted(10000)) {
            failure = QStringLiteral("cupsd did not start: ") + mScheduler.errorString();
            return;
        }
        // Polls `lpstat -r` every 100 ms for up to 15 s. Because `Run` leaves `out` untouched on a
        // timeout, `out` always holds the last answer received.
        QString out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out);
            if (out.contains(QLatin1String("is running"))) break;
            QThread::msleep(100);
        }
        if (!out.contains(QLatin1String("is running"))) {
            failure = QStringLiteral("the scheduler does not answer: ") + out +
                      QString::fromUtf8(mScheduler.readAll());
            return;
        }
        // `-v cups-pdf:/` sends jobs to the CUPS-PDF backend, and `-E` enables the queue and makes
        // it accept jobs. A non-zero exit leaves `lpadmin`'s own message in `failure`.
        if (Run(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), kQueue, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                 QStringLiteral("-E"), QStringLiteral("-P"), kPpd},
                &out) != 0)
            failure = QStringLiteral("lpadmin: ") + out;
    }

    void TearDown() override {
        // If `SetUp` returned before starting cupsd, the process is `NotRunning` and nothing is
        // done. Otherwise it gets a terminate request, then a kill after 10 s.
        if (mScheduler.state() != QProcess::NotRunning) {
            mScheduler.terminate();
            if (!mScheduler.waitForFinished(10000)) mScheduler.kill();
        }
    }

private:
    // A file that cannot be opened is silently not written; the scheduler then fails to start or
    // answer, which `SetUp` reports.
    static void writeFile(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    std::unique_ptr<QTemporaryDir> mDir;
    QProcess mScheduler;
};

// Registration happens during static initialisation, before the test runner starts. gtest takes
// ownership of the environment and calls its `SetUp` once before the first test and `TearDown`
// after the last.
[[maybe_unused]] testing::Environment* const kCups =
    testing::AddGlobalTestEnvironment(new PrivateCups);

// The skip is checked before the assertion, so a run without root skips rather than fails.
// `do`/`while (false)` makes the macro a single statement.
#define REQUIRE_CUPS()                                                                     \
    do {                                                                                   \
        if (!PrivateCups::skipReason.isEmpty())                                            \
            GTEST_SKIP() << PrivateCups::skipReason.toStdString();                         \
        ASSERT_TRUE(PrivateCups::failure.isEmpty()) << PrivateCups::failure.toStdString(); \
    } while (false)

// The ids of the queue's completed jobs.
QSet<int> CompletedJobs() {
    QString out;
    Run(QStringLiteral("lpstat"),
        {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), kQueue}, &out);
    QSet<int> ids;
    // Multiline mode lets `^` match at each line start. A line such as `TavloPDF-7 root 1024 …`
    // adds 7. If `lpstat` fails or prints nothing, the set is empty.
    static const QRegularExpression job(QStringLiteral("^%1-(\\d+)\\s").arg(kQueue),
                                        QRegularExpression::MultilineOption);
    for (auto it = job.globalMatch(out); it.hasNext();) ids.insert(it.next().captured(1).toInt());
    return ids;
}

// The PDF CUPS-PDF writes for the one job completed since `before`: in the submitting user's
// ~/PDF, named after the job's title and id. Empty after 60 s without it.
QString WaitForQueuedPdf(const QSet<int>& before) {
    // Falls back to `/root` when the user has no passwd entry; `SetUp` already requires the
    // scheduler to be run as root.
    const passwd* pw = getpwuid(geteuid());
    const QDir out(QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + QStringLiteral("/PDF"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        // Only jobs completed since `before` count. If two or more new jobs appear, no file is
        // looked for, and the loop ends empty after 60 s.
        const QSet<int> now = CompletedJobs() - before;
        if (now.size() == 1) {
            // For job 7 the pattern is `*-job_7.pdf`. A file whose page count is not yet positive,
            // for example one still being written, is tried again 200 ms later.
            const QString suffix = QStringLiteral("-job_%1.pdf").arg(*now.begin());
            for (const QFileInfo& f :
                 out.entryInfoList({QStringLiteral("*") + suffix}, QDir::Files))
                if (PdfPageCount(f.filePath()) > 0) return f.filePath();
        }
        QThread::msleep(200);
    }
    return {};
}

// The design of the tests: a shipped address template and its list, in a folder of the test.
struct Template {
    // Both files are copied into one folder, so the design finds its list beside it. Failed copies
    // are not checked here and show up when the design or list is read.
    QTemporaryDir dir;
    QString design;
    Template() {
        for (const char* f : {"주소용-기본.ald", "주소록.adb"})
            QFile::copy(QStringLiteral(TAVLO_DIST_DIR "/Template/") + QString::fromUtf8(f),
                        dir.filePath(QString::fromUtf8(f)));
        design = dir.filePath(U("주소용-기본.ald"));
    }
};

// The plan is asked for with the same options as the print plus `--auto-margin`, and the sheet's
// geometry comes from the design file itself. An `ASSERT` failure here returns only from this
// helper, not from the calling test.
void ExpectPlannedLabels(const QString& pdf, const QString& design, const QStringList& options) {
    const auto plan =
        RunTavloPrint(QStringList{QStringLiteral("--plan"), QStringLiteral("--auto-margin")} +
                      options + QStringList{design});
    ASSERT_TRUE(plan);
    const std::vector<PlannedLabel> labels = ParsePlan(*plan);
    LabelDocument doc;
    // A false result from `DesignFile::Read` is taken as success here, as everywhere in these
    // tests.
    ASSERT_FALSE(DesignFile::Read(design, false, doc));
    const SheetSettings& s = doc.SheetSettings;
    const int pages = PlannedPages(labels);
    ASSERT_EQ(PdfPageCount(pdf), pages);
    for (int page = 1; page <= pages; ++page) {
        const QImage image = RenderPdfPage(pdf, page, 50);
        ASSERT_FALSE(image.isNull());
        KeepPng(image, QStringLiteral("cups_page%1").arg(page));
        EXPECT_EQ(CellsWithInk(image, s, 50), PlannedCells(labels, page, s)) << "page " << page;
    }
}

TEST(CupsQueue, ThePrintDialogPrintsOnTheQueue) {
    REQUIRE_CUPS();
    Template t;
    DialogBench b;
    ASSERT_FALSE(DesignFile::Read(t.design, false, b.doc));
    b.doc.FileName = t.design;  // the list is found beside the design
    ASSERT_FALSE(b.binding.Reopen());
    ASSERT_TRUE(b.doc.DataUsed);
    frmPrint d(b.session);
    ASSERT_GE(d.cboPrinter->findText(kQueue), 0) << "the queue is not in the printer list";
    d.cboPrinter->setCurrentText(kQueue);
    ASSERT_NE(d.Printer(), nullptr);
    EXPECT_EQ(d.Printer()->printerName(), kQueue);
    // These are the values the plan below is asked for with: `--start 5` and `--copies 2`.
    d.UpDown1->setValue(5);
    d.Text1[2]->setText(QStringLiteral("2"));
    // Taken just before printing, so `WaitForQueuedPdf` waits for this print's job alone.
    const QSet<int> before = CompletedJobs();
    EXPECT_TRUE(d.PrintLabels());
    EXPECT_TRUE(b.ui.dialogs.empty());  // a printer asks for no file
    const QString pdf = WaitForQueuedPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF";
    ExpectPlannedLabels(pdf, t.design,
                        {QStringLiteral("--start"), QStringLiteral("5"), QStringLiteral("--copies"),
                         QStringLiteral("2")});
    QFile::remove(pdf);
}

TEST(CupsQueue, TavloPrintPrintsOnTheQueue) {
    REQUIRE_CUPS();
    Template t;
    // The same options go both to the print and to the plan, so the two describe one job.
    const QStringList options{QStringLiteral("--start"), QStringLiteral("3"),
                              QStringLiteral("--fill-down"), QStringLiteral("--copies"),
                              QStringLiteral("3")};
    const QSet<int> before = CompletedJobs();
    ASSERT_TRUE(
        RunTavloPrint(QStringList{QStringLiteral("-p"), kQueue, QStringLiteral("--auto-margin")} +
                      options + QStringList{t.design}));
    const QString pdf = WaitForQueuedPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF";
    ExpectPlannedLabels(pdf, t.design, options);
    QFile::remove(pdf);
}

TEST(CupsQueue, TheListPrintingWindowPrintsOnTheQueue) {
    REQUIRE_CUPS();
    Template t;
    DialogBench b;
    TempProgramFolder folder;
    const ProgramEnvironment env = folder.environment();
    ASSERT_TRUE(b.binding.Connect(t.dir.filePath(U("주소록.adb")), 0).ok());
    ListManager manager(b.binding, b.settings, b.ui, env);
    ASSERT_TRUE(manager.Open());
    // All fields share 170 mm equally. With five fields, each column gets 34 mm's worth of twips,
    // truncated to an int.
    auto grid = [&manager] {
        frmPrintSheet::Grid g;
        // Every field, together 170 mm wide: the table fits between the margins.
        const QStringList fields = manager.UserFieldNames();
        for (const QString& f : fields)
            g.columns.push_back({f, f, int(170 * kTwipsPerMm / fields.size())});
        g.font = QFont(QStringLiteral("NanumGothic"), 10);
        g.rowHeightTwips = 400;
        return g;
    };
    frmPrintSheet sheet(manager, b.settings, grid);
    const int index = sheet.cboPrinter->findText(kQueue);
    ASSERT_GE(index, 0) << "the queue is not in the printer list";
    sheet.cboPrinter->setCurrentIndex(index);
    // `setCurrentIndex` does not emit `activated`, which Qt sends only for a user's choice, so it
    // is emitted here to run the window's handling of a chosen printer.
    Q_EMIT sheet.cboPrinter->activated(index);
    ASSERT_NE(sheet.Printer(), nullptr);
    EXPECT_EQ(sheet.Printer()->printerName(), kQueue);
    const QSet<int> before = CompletedJobs();
    EXPECT_TRUE(sheet.PrintList());
    EXPECT_TRUE(b.ui.dialogs.empty());                                 // a printer asks for no file
    EXPECT_TRUE(b.ui.shown.empty()) << b.ui.lastText().toStdString();  // nor anything else
    const QString pdf = WaitForQueuedPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF";
    EXPECT_EQ(PdfPageCount(pdf), sheet.PageCount());
    // The queue gives text back as drawings: the grey header row and the inked records below it
    // stand where the margins put them, 15 mm from the paper's top and left edges.
    constexpr int dpi = 50;
    const QImage page = RenderPdfPage(pdf, 1, dpi).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    KeepPng(page, QStringLiteral("cups_listsheet"));
    // `px` is pixels per millimetre at 50 dpi, about 1.97, and `rowMm` is the 400-twip row height
    // in millimetres.
    const double px = dpi / 25.4;
    const double rowMm = 400 / kTwipsPerMm;
    // Keeps inside the header row, away from its borders: 1 mm in from the left margin, from 0.2
    // to 0.8 of the row's height below the 15 mm top margin, and at least one pixel high.
    const QRect header(int(16 * px), int((15 + 0.2 * rowMm) * px), int(40 * px),
                       std::max(1, int(0.6 * rowMm * px)));
    const int grey = CountPixels(
        page, [](QRgb c) { return qAbs(qGray(c) - 220) < 16; }, header);
    EXPECT_GT(grey, header.width() * header.height() / 3);
    // The three rows below the header, 100 mm wide. More than 20 dark pixels shows records were
    // printed there.
    const QRect records(int(15 * px), int((15 + rowMm) * px), int(100 * px), int(3 * rowMm * px));
    EXPECT_GT(CountPixels(page, IsDark, records), 20);
    QFile::remove(pdf);
}

TEST(CupsQueue, PrinterPropertiesWorkOnTheDialogsOwnPrinter) {
    REQUIRE_CUPS();
    DialogBench b;
    frmPrint d(b.session);
    d.cboPrinter->setCurrentText(kQueue);
    ASSERT_TRUE(d.cmdPrint[1]->isEnabled());
    QPrinter* printer = d.Printer();
    ASSERT_NE(printer, nullptr);
    // Set before the properties window opens; afterwards they show whether the same `QPrinter`
    // kept them.
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setCopyCount(3);
    bool shown = false;
    // `click` below blocks in the modal window's event loop, and this zero-delay timer runs inside
    // that loop once the window is active.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        shown = w && w->objectName() == QStringLiteral("dlgPrinterProperties");
        // The user turns the page to landscape in the printer's page setup.
        if (auto* landscape =
                w ? w->findChild<QRadioButton*>(QStringLiteral("landscape")) : nullptr)
            landscape->click();
        else
            ADD_FAILURE() << "no landscape choice in the page setup";
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->accept();
    });
    d.cmdPrint[1]->click();
    EXPECT_TRUE(shown);
    // The same printer with what was set on it: nothing chose the printer again.
    EXPECT_EQ(d.Printer(), printer);
    EXPECT_EQ(printer->printerName(), kQueue);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->copyCount(), 3);
}

TEST(CupsQueue, JobSettingsOnAnInstalledPrinter) {
    REQUIRE_CUPS();
    // "프린터 정보 변경 안함" off: orientation and colour go into the job's own settings.
    ASSERT_TRUE(InstalledPrinterNames().contains(kQueue));
    auto printer = OpenNamedPrinter(kQueue, QStringLiteral("Tavlo"));
    ASSERT_NE(printer, nullptr);
    // Grayscale is set first, so the `Color` check below shows that `SetPrinterOrientation`
    // changed the colour mode itself.
    printer->setColorMode(QPrinter::GrayScale);
    ScriptedInteraction ui;
    EXPECT_TRUE(SetPrinterOrientation(kQueue, *printer, 2, ui));
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->colorMode(), QPrinter::Color);
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
