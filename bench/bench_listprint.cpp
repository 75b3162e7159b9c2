// The list printing benchmark: a list of N generated address records (Korean name, two address
// lines, postal code, telephone; fixed seed) printed as a table into a PDF at the label PDFs'
// resolution. Reports the records, the pages, the wall and processor time of the print and the
// peak memory.
// Usage: bench_listprint [N] (default 100000); the list is kept in bench/data for later runs.

#include "BenchSupport.h"
#include "app/db/Database.h"
#include "lists/ListFile.h"
#include "printing/ListSheetPrint.h"
#include "printing/PdfOutput.h"
#include "render/KoreanFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

// Turns a UTF-8 literal into a QString, so the Korean field names and sample text reach Qt intact.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// build creates these five text fields in this order, and main prints them as columns in the same
// order.
const QStringList kFields{u("이름"), u("주소1"), u("주소2"), u("우편번호"), u("전화")};

// Deletes any old file and creates the list, then inserts count rows in one transaction; true only
// when Create, Open and CommitTrans all succeed, since Create and CommitTrans report failure as
// true.
bool build(const QString& path, int count) {
    QFile::remove(path);
    std::vector<ListFile::FieldDefinition> definitions;
    for (const QString& f : kFields) definitions.push_back({f, db::FieldType::Text});
    if (ListFile::Create(path, definitions)) return false;
    auto database = db::Database::Open(path);
    if (!database) return false;
    const QStringList family{u("김"), u("이"), u("박"), u("최"), u("정"), u("강"), u("조")};
    const QStringList given{u("민준"), u("서연"), u("도윤"), u("지우"), u("하은"), u("예준")};
    const QStringList city{u("서울특별시 강남구"), u("부산광역시 해운대구"), u("대구광역시 수성구"),
                           u("인천광역시 연수구"), u("경기도 성남시 분당구")};
    // A fixed seed makes a given count always produce the same records, so a cached file matches a
    // rebuilt one.
    std::mt19937 rng(20261213);
    // The index is rng() % size, so the list must not be empty.
    auto pick = [&](const QStringList& l) { return l[int(rng() % unsigned(l.size()))]; };
    database->BeginTrans();
    for (int i = 0; i < count; ++i) {
        QVariantList values;
        // Row values in field order; the postal code is rng() % 63000 + 1000, from 1000 to 63999,
        // padded to five digits, so 1000 becomes "01000".
        values << QString(pick(family) + pick(given)) << pick(city)
               << u("%1번길 %2, %3동 %4호")
                      .arg(rng() % 300 + 1)
                      .arg(rng() % 90 + 1)
                      .arg(rng() % 20 + 101)
                      .arg(rng() % 1500 + 101)
               << QStringLiteral("%1").arg(rng() % 63000 + 1000, 5, 10, QLatin1Char('0'))
               << QStringLiteral("010-%1-%2").arg(rng() % 9000 + 1000).arg(rng() % 9000 + 1000);
        // Every row sets wlPrnSel to TRUE, the column main names as the selection column.
        database->Execute(u("INSERT INTO DATA1 (wlPrnSel, [이름], [주소1], [주소2], [우편번호], "
                            "[전화]) VALUES (TRUE, ?, ?, ?, ?, ?)"),
                          values);
    }
    return !database->CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallKoreanFontSubstitutes();
    // A count below 1, or text atoi reads as 0, becomes 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const QString dataDir = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    QDir().mkpath(dataDir);
    // The file name carries the count, so a cached list is reused only for the same N and built
    // only when missing.
    const QString list = dataDir + QStringLiteral("/listprint_%1.adb").arg(count);
    if (!QFile::exists(list) && !build(list, count)) {
        std::fprintf(stderr, "cannot build %s\n", qPrintable(list));
        return 1;
    }
    auto database = db::Database::Open(list);
    if (!database) return 1;

    ListSheetPrint::Job job;
    job.database = database.get();
    job.query = QStringLiteral("SELECT * FROM [DATA1] ORDER BY [wlIndex]");
    job.selectionColumn = QStringLiteral("wlPrnSel");
    // The grid's default: 120-pixel columns, rows of the font's height and 8 pixels.
    for (const QString& f : kFields)
        job.columns.push_back({f, f, f.startsWith(u("주소")) ? 3600 : 1800});
    job.font = QFont(QStringLiteral("굴림"), 9);
    // 23 × 15 = 345 twips.
    job.rowHeightTwips = 23 * 15;
    job.range = ListSheetPrint::Range::All;
    job.footer = list + QStringLiteral(" | DATA1");
    job.margins = ListSheetPrint::Margins{15, 10, 10, 10};

    const QString pdf = dataDir + QStringLiteral("/listprint.pdf");
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    ListSheetPrint::Result r;
    {
        QPdfWriter writer(pdf);
        // Page size and orientation are set after SetUpLabelPdf, so these two settings are the
        // ones in force.
        SetUpLabelPdf(writer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        r = ListSheetPrint::Print(writer, job);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Any one of the three outcomes counts as a failed print.
    if (r.error || r.deviceFailed || r.refused) {
        std::fprintf(stderr, "print failed: %s\n", qPrintable(r.error.description));
        return 1;
    }
    std::printf("pdf: %s (%.1f MB)\n", qPrintable(pdf), double(QFile(pdf).size()) / 1e6);
    // The processor time is the steadier figure on a shared machine.
    std::printf("records=%lld pages=%lld wall_s=%.2f cpu_s=%.2f peak_mb=%.0f\n",
                static_cast<long long>(r.records), static_cast<long long>(r.pages), wall,
                CpuSeconds() - cpuStart, PeakMb());
    return 0;
}
