// bench_dynaset build PATH [ROWS]  — writes a list file with ROWS records (fixed seed)
// bench_dynaset measure PATH       — opens a dynaset over it and times the moves
// bench_dynaset binding PATH       — opens it as the design's list through the list binding
//
// Measuring runs in a process of its own so the peak memory is that of the dynaset alone.

#include "BenchSupport.h"
#include "app/db/Database.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace db;

namespace {

int build(const QString& path, int rows) {
    QFile::remove(path);
    DbError e;
    auto db = Database::Create(path, kLangGeneral, 0, &e);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("wlIndex"), FieldType::Long).attributes = dbAutoIncrField;
    t.CreateField(QStringLiteral("wlPrnSel"), FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    t.CreateField(QStringLiteral("wlPrnCount"), FieldType::Integer);
    for (const char* f : {"이름", "주소1", "주소2", "우편번호", "전화"})
        t.CreateField(QString::fromUtf8(f), FieldType::Text, 255);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    if (DbError a = db->AppendTableDef(t)) {
        std::fprintf(stderr, "%s\n", qPrintable(a.description));
        return 1;
    }
    QRandomGenerator rng(20261212);
    const QStringList surnames = {QStringLiteral("김"), QStringLiteral("이"), QStringLiteral("박"),
                                  QStringLiteral("최"), QStringLiteral("정"), QStringLiteral("강"),
                                  QStringLiteral("조"), QStringLiteral("윤")};
    const QStringList cities = {
        QStringLiteral("서울특별시 강남구 테헤란로"), QStringLiteral("부산광역시 해운대구 우동"),
        QStringLiteral("경기도 수원시 장안구 정자동"), QStringLiteral("대구광역시 중구 동인동")};
    db->BeginTrans();
    for (int i = 0; i < rows; ++i) {
        db->Execute(
            QStringLiteral("INSERT INTO DATA1 (wlPrnSel, wlPrnCount, 이름, 주소1, 주소2, 우편번호, "
                           "전화) VALUES (?,?,?,?,?,?,?)"),
            {QVariant(rng.bounded(10) != 0), QVariant(1 + rng.bounded(3)),
             QVariant(surnames[rng.bounded(surnames.size())] + QStringLiteral("민수%1").arg(i)),
             QVariant(cities[rng.bounded(cities.size())] +
                      QStringLiteral(" %1번지").arg(rng.bounded(900) + 1)),
             QVariant(QStringLiteral("%1동 %2호")
                          .arg(rng.bounded(20) + 101)
                          .arg(rng.bounded(1500) + 101)),
             QVariant(
                 QStringLiteral("%1-%2").arg(rng.bounded(900) + 100).arg(rng.bounded(900) + 100)),
             QVariant(QStringLiteral("010-%1-%2")
                          .arg(rng.bounded(9000) + 1000)
                          .arg(i % 10000, 4, 10, QLatin1Char('0')))});
    }
    db->CommitTrans();
    return 0;
}

int measure(const QString& path) {
    DbError e;
    QElapsedTimer t;
    t.start();
    auto db = Database::Open(path, false, false, {}, &e);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"), dbOpenDynaset, 0, &e);
    if (!rs) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    const qint64 rows = rs->RecordCount();
    const double openCount = t.nsecsElapsed() / 1e9;

    t.restart();
    rs->MoveLast();
    const QString last = rs->Value(QStringLiteral("이름")).toString();
    const double lastS = t.nsecsElapsed() / 1e9;

    t.restart();
    rs->SetAbsolutePosition(rows / 2);
    const QString middle = rs->Value(QStringLiteral("이름")).toString();
    const double posS = t.nsecsElapsed() / 1e9;

    // An unindexed condition that matches near the end.
    t.restart();
    rs->FindFirst(QStringLiteral("[이름] LIKE ?"), {QStringLiteral("%민수%1").arg(rows - 7)});
    const bool found = !rs->NoMatch();
    const double findS = t.nsecsElapsed() / 1e9;

    std::printf("last=%s middle=%s found=%d\n", qPrintable(last), qPrintable(middle),
                found ? 1 : 0);
    std::printf("rows=%lld open_count_s=%.3f last_s=%.4f pos_s=%.4f find_s=%.3f peak_mb=%.1f\n",
                rows, openCount, lastS, posS, findS, PeakMb());
    return found ? 0 : 1;
}

// The list as the design window opens it: the binding opens the file and the list dynaset and
// positions on the first selected record; then the re-open of a design whose record condition
// selects one city (the condition is checked before it runs).
int binding(const QString& path) {
    LabelDocument doc;
    ListBinding list(doc);
    QElapsedTimer t;
    t.start();
    if (DbError e = list.Connect(path, 0)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    const double openS = t.nsecsElapsed() / 1e9;
    const qint64 rows = list.ListRecordset()->RecordCount();
    const QString first = list.FieldValue(QStringLiteral("이름")).value_or(QVariant()).toString();

    t.restart();
    list.PositionCurrentRecord();
    const double firstSelS = t.nsecsElapsed() / 1e9;

    // The far case: only the last record selected (changed inside a transaction that is rolled
    // back, so the data file stays as generated).
    Database& database = *list.ListDatabase();
    database.BeginTrans();
    database.Execute(
        QStringLiteral("UPDATE DATA1 SET wlPrnSel = (wlIndex = (SELECT max(wlIndex) FROM DATA1))"));
    t.restart();
    list.PositionCurrentRecord();
    const double lastSelS = t.nsecsElapsed() / 1e9;
    const bool onLast = list.ListRecordset()->AbsolutePosition() == rows - 1;
    database.Rollback();

    doc.FileName = path;
    doc.DataFilter = QStringLiteral("[주소1] LIKE '부산%'");
    t.restart();
    if (DbError e = list.Reopen()) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 1;
    }
    const double reopenS = t.nsecsElapsed() / 1e9;
    const qint64 filtered = list.ListRecordset()->RecordCount();

    std::printf("first_selected=%s\n", qPrintable(first));
    std::printf(
        "bind_rows=%lld bind_open_s=%.3f bind_first_sel_s=%.4f bind_last_sel_s=%.3f "
        "reopen_filter_s=%.3f filter_rows=%lld "
        "bind_peak_mb=%.1f\n",
        rows, openS, firstSelS, lastSelS, reopenS, filtered, PeakMb());
    return first.isEmpty() || !onLast ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("build"))
        return build(args[2], args.size() > 3 ? args[3].toInt() : 1000000);
    if (args.size() >= 3 && args[1] == QLatin1String("measure")) return measure(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("binding")) return binding(args[2]);
    std::fprintf(stderr, "usage: bench_dynaset build PATH [ROWS] | measure PATH | binding PATH\n");
    return 2;
}
