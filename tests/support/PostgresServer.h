#pragma once
// A private PostgreSQL server for tests: initdb into a temporary folder and pg_ctl on a Unix socket
// in that folder (no TCP). The server refuses to run as root, so under root the folder is given to
// an unprivileged system user and the server tools run as that user. Connections use the
// superuser "tavlo" without a password; the role "tavlo_pw" needs the password kPasswordUserSecret.

#include <QString>

#include <memory>

class QTemporaryDir;

class PostgresServer {
public:
    static constexpr const char* kSuperuser = "tavlo";
    static constexpr const char* kPasswordUser = "tavlo_pw";
    static constexpr const char* kPasswordUserSecret = "s3cret-비밀";

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Creates the cluster and starts it. False with Error() set; MissingBinaries() is true when
    // the server programs are not installed (the only reason a test may skip).
    bool Start();
    // Stops the server (fast shutdown: open connections are ended); Start() runs it again.
    bool Stop();
    bool Running() const { return mRunning; }
    bool MissingBinaries() const { return mMissing; }
    QString Error() const { return mError; }

    // The socket folder, given to libpq as "host".
    QString SocketDir() const;
    // A new, empty database; its name.
    QString CreateDatabase();
    // Connection keywords for `database` as the superuser ("host=... user=... dbname=...").
    QString ConnInfo(const QString& database) const;

    // The server shared by the tests of one program: started on first use, stopped at exit.
    static PostgresServer& Shared();

private:
    bool runTool(const QStringList& args, QString* output = nullptr);
    bool sql(const QString& database, const QString& statement);

    std::unique_ptr<QTemporaryDir> mDir;
    QString mBinDir;
    QString mRunAs;  // empty when not root
    bool mInitialised = false;
    bool mRunning = false;
    bool mMissing = false;
    QString mError;
    int mDatabases = 0;
};

// Skips the current test when the server programs are missing and fails it when the server could
// not be started for another reason.
#define TAVLO_REQUIRE_POSTGRES()                                                 \
    do {                                                                         \
        PostgresServer& pg_ = PostgresServer::Shared();                          \
        if (pg_.MissingBinaries()) GTEST_SKIP() << pg_.Error().toStdString();    \
        if (!pg_.Running() && !pg_.Start()) FAIL() << pg_.Error().toStdString(); \
    } while (0)
