// bench_import import DIR [ROWS]  — writes DIR/list_ROWS.csv (8 columns, UTF-8, fixed seed) and
//                                   the same records as DIR/list_ROWS.xlsx when missing, and
//                                   times binding each as the design's list
// bench_import export DIR [ROWS]  — writes DIR/list_ROWS.adb when missing and times exporting its
//                                   records to CP949 text, a program list and an .xlsx workbook
//
// Each runs in a process of its own so the peak memory is that of the one operation.

#include "BenchSupport.h"
#include "app/db/Database.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListExport.h"
#include "lists/ListFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

using namespace db;

namespace {

// The column names, in the order used by the CSV header, by the values record returns, and by the
// list file's field definitions.
const QStringList kFields = {"이름", "주소1", "주소2", "우편번호", "전화", "회사", "부서", "메모"};

// One generated record: Korean names and addresses, zip codes with leading zeros, a value with a
// comma now and then (quoted in the text file).
QStringList record(QRandomGenerator& rng, int i) {
    static const QStringList surnames = {"김", "이", "박", "최", "정", "강", "조", "윤"};
    static const QStringList cities = {"서울특별시 강남구", "부산광역시 해운대구",
                                       "대구광역시 수성구", "인천광역시 남동구",
                                       "경기도 성남시 분당구"};
    // The values follow kFields in order. The zip code is drawn from 1000..63643 and padded to
    // five digits, so 1234 becomes "01234". About one record in ten gets a department with a comma
    // in it.
    return {
        surnames[rng.bounded(surnames.size())] + QStringLiteral("민준") + QString::number(i % 97),
        cities[rng.bounded(cities.size())] + QStringLiteral(" 테헤란로 ") +
            QString::number(rng.bounded(1, 999)),
        QString::number(rng.bounded(1, 30)) + QStringLiteral("층"),
        QStringLiteral("%1").arg(rng.bounded(1000, 63644), 5, 10, QLatin1Char('0')),
        QStringLiteral("010-%1-%2").arg(rng.bounded(1000, 9999)).arg(rng.bounded(1000, 9999)),
        QStringLiteral("주식회사 ") + QString::number(rng.bounded(100)),
        rng.bounded(10) == 0 ? QStringLiteral("영업, 마케팅") : QStringLiteral("총무"),
        QStringLiteral("비고 ") + QString::number(i)};
}

// Quotes a value only if it holds a comma or a double quote, doubling any inner quotes: a"b
// becomes "a""b".
QString csvField(const QString& v) {
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"'))) return v;
    return QLatin1Char('"') + QString(v).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

int importBench(const QString& dir, int rows) {
    const QString csv = QDir(dir).filePath(QStringLiteral("list_%1.csv").arg(rows));
    // Generated files are named by row count and kept when they already exist, so a later run
    // reuses them. Generating them is never timed.
    if (!QFile::exists(csv)) {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QRandomGenerator rng(20261213);
        // Header row first. Lines end in CRLF, and the text is UTF-8.
        f.write(kFields.join(QLatin1Char(',')).toUtf8() + "\r\n");
        for (int i = 0; i < rows; ++i) {
            QStringList r = record(rng, i);
            for (QString& v : r) v = csvField(v);
            f.write(r.join(QLatin1Char(',')).toUtf8() + "\r\n");
        }
    }
    const QString xlsx = QDir(dir).filePath(QStringLiteral("list_%1.xlsx").arg(rows));
    if (!QFile::exists(xlsx)) {
        // Written in a process of its own, so its memory is not counted here.
        QProcess writer;
        // Runs this same program in its internal make-xlsx mode and waits with no time limit. Any
        // failure to finish, or a nonzero exit, ends the import run with 1.
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("make-xlsx"), dir, QString::number(rows)});
        if (!writer.waitForFinished(-1) || writer.exitCode() != 0) return 1;
    }
    LabelDocument doc;
    ListBinding binding(doc);
    QElapsedTimer t;
    t.start();
    // Binds the CSV as list type 17, using a connect string that declares comma delimiters and a
    // header row.
    DbError e =
        binding.Connect(csv, 17, QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True"));
    const double openS = t.nsecsElapsed() / 1e9;
    if (e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    const qint64 count = binding.ListRecordset()->RecordCount();
    // Closes the CSV list before binding the workbook, so the second timing starts from an unbound
    // list.
    binding.Close();
    t.restart();
    // The workbook is bound through its DATA1 table, the name makeXlsx gave it when writing.
    e = binding.Connect(xlsx, kListExcel97, {}, QStringLiteral("DATA1"));
    const double xlsxS = t.nsecsElapsed() / 1e9;
    if (e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    const qint64 xlsxCount = binding.ListRecordset()->RecordCount();
    std::printf("rows=%lld csv_open_s=%.3f xlsx_open_s=%.3f peak_mb=%.0f\n",
                static_cast<long long>(count), openS, xlsxS, PeakMb());
    // Succeeds only when both sources hold exactly `rows` records, which means the header row was
    // not counted as data.
    return count == rows && xlsxCount == rows ? 0 : 1;
}

// The generated records as a workbook, through the export's own .xlsx writer.
int makeXlsx(const QString& dir, int rows) {
    // Reads the CSV that importBench writes before it starts this mode, so make-xlsx needs that
    // file to exist already.
    const QString csv = QDir(dir).filePath(QStringLiteral("list_%1.csv").arg(rows));
    LabelDocument doc;
    ListBinding binding(doc);
    if (binding.Connect(csv, 17, QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True")))
        return 1;
    // Writes from the bound list's query through the same Workbook target that exportBench times,
    // with DATA1 as the table.
    const auto out = ListExport::Write(
        *binding.ListDatabase(), binding.ListQuery(false), 17, ListExport::Target::Workbook,
        QDir(dir).filePath(QStringLiteral("list_%1.xlsx").arg(rows)), QStringLiteral("DATA1"));
    return out.error ? 1 : 0;
}

int exportBench(const QString& dir, int rows) {
    const QString list = QDir(dir).filePath(QStringLiteral("list_%1.adb").arg(rows));
    if (!QFile::exists(list)) {
        // A new list file gets the eight columns, all as text. Its records come from the same seed
        // and generator as the CSV, so the contents match.
        std::vector<ListFile::FieldDefinition> definitions;
        for (const QString& f : kFields) definitions.push_back({f, FieldType::Text});
        if (ListFile::Create(list, definitions)) return 1;
        auto db = Database::Open(list);
        // Builds "wlPrnSel, [이름], …" and nine question marks, one per value in each insert below.
        QString cols = QStringLiteral("wlPrnSel");
        QString marks = QStringLiteral("?");
        for (const QString& f : kFields) {
            cols += QStringLiteral(", [") + f + QLatin1Char(']');
            marks += QStringLiteral(", ?");
        }
        QRandomGenerator rng(20261213);
        db->BeginTrans();
        for (int i = 0; i < rows; ++i) {
            // Every record is marked selected (wlPrnSel true), followed by its eight generated
            // values.
            QVariantList values{true};
            for (const QString& v : record(rng, i)) values << v;
            db->Execute(QStringLiteral("INSERT INTO DATA1 (%1) VALUES (%2)").arg(cols, marks),
                        values);
        }
        db->CommitTrans();
    }
    auto db = Database::Open(list, false, true);
    if (!db) return 1;
    const QString query = QStringLiteral("SELECT * FROM [DATA1]");
    struct Run {
        const char* key;
        ListExport::Target target;
        QString file;
        QString table;
    };
    // The three export targets are timed one after another on the same open database, each writing
    // its own file into DIR.
    const Run runs[] = {
        {"csv_s", ListExport::Target::Text, QStringLiteral("out.csv"), {}},
        {"adb_s", ListExport::Target::ProgramList, QStringLiteral("out.adb"), {}},
        {"xlsx_s", ListExport::Target::Workbook, QStringLiteral("out.xlsx"),
         QStringLiteral("DATA1")},
    };
    QString figures = QStringLiteral("records=%1").arg(rows);
    for (const Run& r : runs) {
        QElapsedTimer t;
        t.start();
        const auto out =
            ListExport::Write(*db, query, 0, r.target, QDir(dir).filePath(r.file), r.table);
        const double s = t.nsecsElapsed() / 1e9;
        // Any error, or a record count different from `rows`, stops the run with 1.
        if (out.error || out.records != rows) {
            std::fprintf(stderr, "%s: %s\n", r.key, qPrintable(out.error.description));
            return 1;
        }
        // The peak memory only grows, so each later figure also includes the earlier exports.
        std::printf("%s: %.3f s, peak %.0f MB\n", r.key, s, PeakMb());
        figures += QStringLiteral(" %1=%2").arg(QString::fromLatin1(r.key)).arg(s, 0, 'f', 3);
    }
    std::printf("%s peak_mb=%.0f\n", qPrintable(figures), PeakMb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_import import|export DIR [ROWS]\n");
        return 2;
    }
    // Creates DIR when it is missing, for all three modes.
    QDir().mkpath(args[2]);
    // A ROWS argument that is not a number becomes 0.
    const int rows = args.size() > 3 ? args[3].toInt() : 100000;
    if (args[1] == QLatin1String("import")) return importBench(args[2], rows);
    if (args[1] == QLatin1String("export")) return exportBench(args[2], rows);
    // make-xlsx is the internal mode launched by importBench; it is left out of the usage text.
    if (args[1] == QLatin1String("make-xlsx")) return makeXlsx(args[2], rows);
    return 2;
}
