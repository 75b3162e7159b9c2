/*
 * Runs a private PostgreSQL cluster for tests, reached only through a Unix socket in a temporary
 * folder. The first Start() finds the newest installed server programs and makes the folder. Under
 * root it hands the folder to an unprivileged user and runs the tools as that user. It then runs
 * initdb, writes the authentication rules, marks the cluster initialised and calls itself to
 * launch pg_ctl. Finally it creates the password role over libpq. Later Start() calls only launch
 * pg_ctl. Every server tool goes through runTool, which forks, waits and captures output into a
 * log file.
 */
#include "PostgresServer.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Returns an empty string when no version folder has both initdb and pg_ctl.
QString FindBinDir() {
    // Debian keeps each major version in its own folder; the newest one wins.
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Folder names are compared as numbers, so "16" sorts ahead of "9". Names that are not numbers
    // count as 0 and come last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        QString bin = lib.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) &&
            QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

}  // namespace

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer() {
    // The shared instance is destroyed at program exit, which stops its server here.
    if (mRunning) Stop();
}

PostgresServer& PostgresServer::Shared() {
    // Built on first use and never copied. The destructor runs at exit.
    static PostgresServer server;
    return server;
}

QString PostgresServer::SocketDir() const {
    // Empty until the first Start() has created the folder.
    return mDir ? mDir->path() : QString();
}

// Requires mDir, which only exists after Start() has begun. Returns true only when the program
// exits normally with status 0. Otherwise mError names the tool and includes its log.
bool PostgresServer::runTool(const QStringList& args, QString* output) {
    const QString logPath = mDir->path() + QStringLiteral("/tool.log");
    std::vector<std::string> argv;
    // Under root, runuser switches to mRunAs before running the tool.
    if (!mRunAs.isEmpty()) {
        argv = {"/usr/sbin/runuser", "-u", mRunAs.toStdString(), "--"};
    }
    for (const QString& a : args) argv.push_back(a.toStdString());
    std::vector<char*> raw;
    // The pointers refer into argv's strings, which stay alive until execv. Building them before
    // fork means the child does not allocate.
    for (std::string& s : argv) raw.push_back(s.data());
    raw.push_back(nullptr);
    const std::string dir = mDir->path().toStdString();
    const std::string log = logPath.toStdString();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Codes 126 and 127 are non-zero, so a failed chdir or exec reaches the parent as a
        // failure.
        if (chdir(dir.c_str()) != 0) _exit(126);
        // The log is truncated, so the output read back belongs to this run only.
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // execv does not search PATH, so the first argument is always a full path: runuser or a
        // path under mBinDir.
        execv(raw[0], raw.data());
        _exit(127);
    }
    int status = 0;
    // Retries when a signal interrupts the wait, so the status is never read early.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    QFile f(logPath);
    QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    if (output) *output = text;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) mError = args.value(0) + QStringLiteral(" failed: ") + text;
    return ok;
}

bool PostgresServer::Start() {
    if (mRunning) return true;
    if (!mInitialised) {
        mBinDir = FindBinDir();
        if (mBinDir.isEmpty()) {
            mMissing = true;
            mError = QStringLiteral(
                "PostgreSQL server programs (initdb, pg_ctl) are not installed under "
                "/usr/lib/postgresql: install the Debian package postgresql (scripts/setup does)");
            return false;
        }
        // A short path: the socket's full name must fit in 107 bytes.
        mDir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tavlo-pg-XXXXXX"));
        if (!mDir->isValid()) {
            mError = QStringLiteral("cannot create a temporary folder");
            return false;
        }
        // Under root, the postgres user is preferred and nobody is the fallback.
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) pw = getpwnam("nobody");
            if (!pw) {
                mError =
                    QStringLiteral("running as root and no unprivileged user to run the server");
                return false;
            }
            mRunAs = QString::fromLocal8Bit(pw->pw_name);
            // The new owner needs the folder to create the data directory and the socket.
            if (chown(mDir->path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
                mError = QStringLiteral("cannot give the temporary folder to ") + mRunAs;
                return false;
            }
        }
        const QString data = mDir->path() + QStringLiteral("/data");
        // Trust authentication, a fixed superuser name, UTF8 and the C locale keep the cluster
        // independent of the host's settings.
        if (!runTool({mBinDir + QStringLiteral("/initdb"), QStringLiteral("-D"), data,
                      QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                      QString::fromLatin1(kSuperuser), QStringLiteral("-E"), QStringLiteral("UTF8"),
                      QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
            return false;
        // The password role goes through SCRAM; everyone else is trusted on the private socket.
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            mError = QStringLiteral("cannot write pg_hba.conf");
            return false;
        }
        // The first matching line wins, so the password user's SCRAM rule must come before the
        // catch-all trust rule.
        hba.write(QByteArray("local all ") + kPasswordUser +
                  " scram-sha-256\nlocal all all trust\n");
        hba.close();
        // This must be set before the recursive call, so that Start() takes the launch branch
        // instead of initialising again.
        mInitialised = true;
        if (!Start()) return false;
        char* literal = nullptr;
        PGconn* c = PQconnectdb(ConnInfo(QStringLiteral("postgres")).toUtf8().constData());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            // The password is escaped as an SQL literal before it goes into CREATE ROLE.
            literal = PQescapeLiteral(c, kPasswordUserSecret, strlen(kPasswordUserSecret));
            ok = literal != nullptr;
        }
        if (ok) {
            PGresult* r = PQexec(c, (std::string("CREATE ROLE ") + kPasswordUser +
                                     " LOGIN SUPERUSER PASSWORD " + literal)
                                        .c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) mError = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        } else {
            mError = QString::fromUtf8(PQerrorMessage(c));
        }
        PQfreemem(literal);
        PQfinish(c);
        return ok;
    }
    const QString data = mDir->path() + QStringLiteral("/data");
    // -k puts the socket in the temporary folder, and an empty listen_addresses turns off TCP. -w
    // makes pg_ctl return only once the server accepts connections.
    if (!runTool({mBinDir + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data,
                  QStringLiteral("-o"),
                  QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off -c max_connections=40")
                      .arg(mDir->path()),
                  QStringLiteral("-l"), mDir->path() + QStringLiteral("/server.log"),
                  QStringLiteral("-w"), QStringLiteral("start")}))
        return false;
    mRunning = true;
    return true;
}

bool PostgresServer::Stop() {
    if (!mRunning) return true;
    const bool ok = runTool({mBinDir + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
                             mDir->path() + QStringLiteral("/data"), QStringLiteral("-m"),
                             QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    // If stopping fails, the server still counts as running, so the destructor will try again.
    if (ok) mRunning = false;
    return ok;
}

QString PostgresServer::ConnInfo(const QString& database) const {
    return QStringLiteral("host=%1 user=%2 dbname=%3")
        .arg(SocketDir(), QString::fromLatin1(kSuperuser), database);
}

// Opens a fresh connection for each statement. Only PGRES_COMMAND_OK counts as success, so a
// statement that returns rows reports failure.
bool PostgresServer::sql(const QString& database, const QString& statement) {
    PGconn* c = PQconnectdb(ConnInfo(database).toUtf8().constData());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, statement.toUtf8().constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) mError = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    } else {
        mError = QString::fromUtf8(PQerrorMessage(c));
    }
    PQfinish(c);
    return ok;
}

QString PostgresServer::CreateDatabase() {
    // Names are "t", the process id, "_" and a counter. For process 4242 the second call gives
    // "t4242_2". On failure the result is empty and mError is set.
    const QString name = QStringLiteral("t%1_%2").arg(getpid()).arg(++mDatabases);
    if (!sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE ") + name)) return {};
    return name;
}
