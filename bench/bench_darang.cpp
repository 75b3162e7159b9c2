// bench_darang build FILE [RECORDS] — a list file of RECORDS address records (default 100,000;
//                                      Korean names and addresses, full-width postal codes)
// bench_darang measure FILE         — writes the bulk registered-mail file of every record. One
//                                      file holds at most 9,999 records (the running number has
//                                      four columns), so the list is written as consecutive record
//                                      selections of 9,999, as a user splits a large mailing.
//
// Measuring runs in a process of its own so the peak memory is that of the writing alone.

#include "BenchSupport.h"
#include "app/db/Database.h"
#include "postal/RegisteredMailFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace db;

namespace {

// The pool of Hangul syllables that word draws from for names and place parts.
const QString kSyllables = QStringLiteral(
    "가강건경고관광구금기나남내노다대덕도동두마명목문미민반방백보봉부사상석선성세소송수신아안양연영"
    "오"
    "용우원유은을의이인일장전정제조종주중지진창천청초충태평하한해현형호홍화효훈희");

// Builds a word by picking `syllables` characters uniformly, with repeats allowed; word(g, 3)
// gives three syllables.
QString word(QRandomGenerator& g, int syllables) {
    QString w;
    for (int i = 0; i < syllables; ++i) w += kSyllables.at(int(g.bounded(kSyllables.size())));
    return w;
}

int build(const QString& path, int records) {
    // Removes any old file so Create always starts from an empty list.
    QFile::remove(path);
    DbError e;
    auto list = Database::Create(path, kLangGeneral, 0, &e);
    if (!list) return 1;
    TableDef t(QStringLiteral("DATA1"));
    // wlIndex auto-increments from a fresh file and has a unique index. measure relies on it
    // numbering the records 1..N without gaps to cut its selections.
    t.CreateField(QStringLiteral("wlIndex"), FieldType::Long).attributes = dbAutoIncrField;
    t.CreateField(QStringLiteral("wlPrnSel"), FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    t.CreateField(QStringLiteral("wlPrnCount"), FieldType::Integer);
    for (const char* f : {"이름", "주소", "상세주소", "우편번호"})
        t.CreateField(QString::fromUtf8(f), FieldType::Text, 255);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    if (list->AppendTableDef(t)) return 1;
    // The fixed seed gives the same list on every build.
    QRandomGenerator g(20261213);
    const QStringList provinces = {QStringLiteral("서울특별시"), QStringLiteral("경기도"),
                                   QStringLiteral("부산광역시"), QStringLiteral("강원도")};
    // All inserts run in one transaction. A failing insert returns 1 before CommitTrans is
    // reached.
    list->BeginTrans();
    for (int i = 0; i < records; ++i) {
        // Gives a three-digit part from 100 to 799 and a zero-padded part from 000 to 999, for
        // example "123-045".
        const QString zip = QStringLiteral("%1-%2")
                                .arg(g.bounded(100, 800))
                                .arg(g.bounded(0, 1000), 3, 10, QLatin1Char('0'));
        QString wide;
        // Turns each digit into its full-width form (0xFF10 plus the digit, so '1' becomes U+FF11)
        // and the hyphen into U+FF0D.
        for (QChar c : zip) wide += c == u'-' ? QChar(0xFF0D) : QChar(0xFF10 + c.digitValue());
        const QString address = provinces.at(int(g.bounded(4))) + QLatin1Char(' ') + word(g, 2) +
                                QStringLiteral("구 ") + word(g, 2) + QStringLiteral("동");
        const QString detail = QString::number(g.bounded(1, 999)) + QLatin1Char('-') +
                               QString::number(g.bounded(1, 99)) + QLatin1Char(' ') + word(g, 3) +
                               QStringLiteral("아파트 ") + QString::number(g.bounded(101, 120)) +
                               QStringLiteral("동 ") + QString::number(g.bounded(101, 2010)) +
                               QStringLiteral("호");
        // Execute returns an error value that tests true on failure.
        if (DbError x = list->Execute(
                QStringLiteral("INSERT INTO DATA1 ([이름], [주소], [상세주소], [우편번호]) VALUES "
                               "(?, ?, ?, ?)"),
                {word(g, 3), address, detail, wide}))
            return 1;
    }
    list->CommitTrans();
    std::printf("built %d records in %s\n", records, qPrintable(path));
    return 0;
}

int measure(const QString& path) {
    auto list = Database::Open(path, false, true);
    if (!list) return 1;
    const qint64 records =
        list->QueryValue(QStringLiteral("SELECT COUNT(*) FROM DATA1")).toLongLong();
    const RegisteredMail::Fields fields{QStringLiteral("우편번호"), QStringLiteral("이름"),
                                        QStringLiteral("주소"), QStringLiteral("상세주소")};
    QTemporaryDir out;
    // The whole list in one file is refused before anything is written.
    auto all = list->OpenRecordset(QStringLiteral("SELECT * FROM DATA1 ORDER BY wlIndex"));
    // Writing the whole list as one file is expected to be refused with TooManyRecords.
    const RegisteredMail::Result whole =
        RegisteredMail::Write(*all, fields, out.filePath(QStringLiteral("all.sam")));
    // Drops the first recordset before the timed part starts, so it is not held during the run.
    all.reset();
    // Counts as refused either when the list is small enough that no refusal is due, or when the
    // status is TooManyRecords. With 100,000 records, only the status can make it true.
    const bool refused = records <= RegisteredMail::kMaxRecords ||
                         whole.status == RegisteredMail::Result::Status::TooManyRecords;

    // The clock starts after the refused attempt, so only the sliced writing is timed.
    QElapsedTimer timer;
    timer.start();
    // One read transaction, as the window and tavlo-zip hold: one file lock for the whole run.
    list->BeginTrans();
    qint64 written = 0, bytes = 0;
    int files = 0;
    // Each slice covers wlIndex from+1 to from+9,999. For 100,000 records that makes 11 files: ten
    // of 9,999 and a last one of 10 (100,000 − 99,990).
    for (qint64 from = 0; from < records; from += RegisteredMail::kMaxRecords) {
        auto rs = list->OpenRecordset(
            QStringLiteral("SELECT * FROM DATA1 WHERE wlIndex > ? AND wlIndex <= ? ORDER BY "
                           "wlIndex"),
            dbOpenDynaset, 0, nullptr, {from, from + RegisteredMail::kMaxRecords});
        // Files are numbered from 1: darang1.sam, darang2.sam, and so on.
        const QString file = out.filePath(QStringLiteral("darang%1.sam").arg(++files));
        const RegisteredMail::Result r = RegisteredMail::Write(*rs, fields, file);
        // A failed write returns at once, before CommitTrans, and prints the writer's own message.
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(RegisteredMail::Message(r)));
            return 1;
        }
        written += r.records;
        // The byte total is the size on disk of each finished file.
        bytes += QFileInfo(file).size();
    }
    list->CommitTrans();
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    std::printf("files=%d bytes=%lld whole_list_refused=%d\n", files, bytes, refused ? 1 : 0);
    std::printf("records=%lld wall_s=%.2f records_per_s=%.0f peak_mb=%.1f\n", written, wall,
                double(written) / wall, PeakMb());
    return 0;
}

}  // namespace

// Dispatches on the first argument. build defaults to 100,000 records, and anything else prints
// the usage and returns 2.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("build"))
        return build(args[2], args.size() > 3 ? args[3].toInt() : 100000);
    if (args.size() >= 3 && args[1] == QLatin1String("measure")) return measure(args[2]);
    std::fprintf(stderr, "usage: bench_darang build FILE [RECORDS] | measure FILE\n");
    return 2;
}
