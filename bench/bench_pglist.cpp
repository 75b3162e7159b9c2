// The server-list benchmark. Starts a private PostgreSQL server (as the tests do), fills a list
// table of ROWS records on it with one INSERT ... SELECT, and measures opening it in the paged grid
// model (count, columns, the first screen) and jumping to its last record. Then copies the print
// benchmark's list (DIR/list.adb) up to the server, binds a copy of DIR/design.ald to it, and
// prints both designs with tavlo-print side by side, three times each in turn: print_ratio is the
// fastest server run's wall time over the fastest list-file run's.

#include "PostgresServer.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "lists/ListTable.h"
#include "lists/PagedListModel.h"
#include "lists/ServerDatabase.h"
#include "lists/ServerListCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Wall time of one tavlo-print run (and its CPU seconds, user + system); negative when it failed.
double printWall(const QString& tool, const QString& design, const QString& pdf, double* cpu) {
    QFile::remove(pdf);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
        const QByteArray t = tool.toLocal8Bit(), d = design.toLocal8Bit(), o = pdf.toLocal8Bit();
        execl(t.constData(), t.constData(), "--quiet", "--output", o.constData(), d.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    *cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
    return seconds(start);
}

int fail(const char* what, const db::DbError& e) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(e.description));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_pglist TAVLO_PRINT PRINT_DIR ROWS\n");
        return 2;
    }
    const QString tool = args[1];
    const QDir printDir(args[2]);
    const qint64 rows = args[3].toLongLong();
    if (rows < 1 || rows > 100000000) {
        std::fprintf(stderr, "ROWS must be 1 to 100000000\n");
        return 2;
    }

    PostgresServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "cannot start PostgreSQL: %s\n", qPrintable(server.Error()));
        return 1;
    }
    const QString database = server.CreateDatabase();
    ServerAddress address;
    address.host = server.SocketDir();
    address.database = database;
    address.user = QString::fromLatin1(PostgresServer::kSuperuser);
    db::DbError e;
    auto setup = ServerDatabase::Open(address, &e);
    if (!setup) return fail("connect", e);
    const QString table = QStringLiteral("big");
    using db::FieldType;
    if ((e = setup->CreateListTable(table, {{QStringLiteral("이름"), FieldType::Text},
                                            {QStringLiteral("주소"), FieldType::Text},
                                            {QStringLiteral("우편번호"), FieldType::Text}})))
        return fail("create", e);
    const auto fillStart = Clock::now();
    if ((e = setup->Run(QStringLiteral("INSERT INTO big (\"이름\", \"주소\", \"우편번호\") "
                                       "SELECT '이름' || g, '서울시 강남구 ' || g || '번지', "
                                       "lpad((g % 100000)::text, 5, '0') "
                                       "FROM generate_series(1, $1::bigint) g"),
                        {rows})))
        return fail("fill", e);
    setup->Run(QStringLiteral("VACUUM ANALYZE big"), {});
    std::fprintf(stderr, "filled %lld rows in %.1f s\n", static_cast<long long>(rows),
                 seconds(fillStart));

    // Open: connect, read the columns, count, and read the first screen.
    const auto openStart = Clock::now();
    auto s = ServerDatabase::Open(address, &e);
    if (!s) return fail("connect", e);
    ListTable list(*s, table);
    if ((e = list.Load())) return fail("load", e);
    PagedListModel model(list);
    if ((e = model.Reload())) return fail("count", e);
    for (int r = 0; r < 40; ++r) model.data(model.index(r, 3), Qt::DisplayRole);
    const double openS = seconds(openStart);
    const auto jumpStart = Clock::now();
    const QVariant last = model.data(model.index(model.rowCount() - 1, 3), Qt::DisplayRole);
    const double jumpMs = seconds(jumpStart) * 1000;
    if (last.toString() != QStringLiteral("이름%1").arg(rows)) {
        std::fprintf(stderr, "wrong last record: %s\n", qPrintable(last.toString()));
        return 1;
    }

    // Printing: the same list and design, from the file and from the server.
    const QString fileDesign = printDir.filePath(QStringLiteral("design.ald"));
    const QString serverDesign = printDir.filePath(QStringLiteral("design-server.ald"));
    if ((e = ServerListCopy::FileToServer(printDir.filePath(QStringLiteral("list.adb")), *s,
                                          QStringLiteral("print"))))
        return fail("copy up", e);
    LabelDocument doc;
    if ((e = DesignFile::Read(fileDesign, false, doc))) return fail("read design", e);
    doc.DBType = kListServer;
    doc.DataDBPath = address.ToStored();
    doc.DataTblName = QStringLiteral("print");
    if ((e = DesignFile::Write(doc, serverDesign))) return fail("write design", e);
    const QString pdf = printDir.filePath(QStringLiteral("out-pglist.pdf"));
    // Alternating runs, the fastest of each: other work on the machine only ever adds time.
    double fileS = 0, serverS = 0, fileCpu = 0, serverCpu = 0;
    for (int round = 0; round < 3; ++round) {
        double fc = 0, gc = 0;
        const double f = printWall(tool, fileDesign, pdf, &fc);
        const double g = printWall(tool, serverDesign, pdf, &gc);
        if (f <= 0 || g <= 0) {
            std::fprintf(stderr, "tavlo-print failed\n");
            return 1;
        }
        fileS = round == 0 ? f : std::min(fileS, f);
        serverS = round == 0 ? g : std::min(serverS, g);
        fileCpu = round == 0 ? fc : std::min(fileCpu, fc);
        serverCpu = round == 0 ? gc : std::min(serverCpu, gc);
    }
    // The client's CPU alone (the server's own work is not in it): steadier under load.
    std::printf(
        "print_file_s=%.2f print_server_s=%.2f print_file_cpu_s=%.2f "
        "print_server_cpu_s=%.2f cpu_ratio=%.2f\n",
        fileS, serverS, fileCpu, serverCpu, serverCpu / fileCpu);
    std::printf("rows=%lld open_s=%.3f jump_end_ms=%.1f print_ratio=%.2f\n",
                static_cast<long long>(rows), openS, jumpMs, serverS / fileS);
    return 0;
}
