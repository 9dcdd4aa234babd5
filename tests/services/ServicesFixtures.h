// Real things for the services tests: a PostgreSQL cluster started from the installed binaries in a
// temporary folder (as the user "nobody" when the tests run as root), fresh databases on it and on SQLite,
// and purrfall-services run as a child process on a free loopback port.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace services_test {

// A temporary folder, removed with its contents at the end.
class TempDir {
public:
    // In the system's temporary folder, or in base.
    explicit TempDir(const std::string& base = "");
    ~TempDir();
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// The one PostgreSQL cluster of this test binary, started on first use and stopped at exit.
class PostgresCluster {
public:
    static PostgresCluster& Get();
    // A cluster of its own with these server options (the tests' shared one trades durability for speed).
    explicit PostgresCluster(const std::string& serverOptions);
    ~PostgresCluster();
    // A new, empty database; its libpq URI.
    std::string NewDatabase();
    // The postmaster's process id (its children are the backends).
    pid_t ServerPid() const;
    // Runs one of PostgreSQL's client programs (psql, pg_dump, pg_restore) with these arguments, which
    // are passed through a shell; true when it succeeded.
    bool RunClient(const std::string& program, const std::string& arguments) const;

private:
    std::unique_ptr<TempDir> dir;
    std::string socketDir;
    int databases = 0;
};

// A database URL of the kind ("sqlite" or "postgresql"), fresh for the caller; sqlite files go in dir.
std::string FreshDatabase(const std::string& kind, const TempDir& dir);

// What a run of purrfall-services that ends by itself printed on its standard error, and its exit code.
struct ExitedRun {
    int exitCode = -1;
    std::string errors;
    std::string output;  // standard output
};
// Runs purrfall-services with these arguments until it exits (killed after 30 s).
ExitedRun RunToExit(const std::vector<std::string>& args);

// purrfall-services as a child process (the build's, or the one PURRFALL_SERVICES_BINARY names).
class ServerProcess {
public:
    // errorLog: a file its standard error (the JSON log) goes to; by default the test's own.
    // It ranks scores as they are reported (--trust-scores) unless args hold CHECKS_GAMES: then a score
    // waits for its replay's check, as players' scores do.
    explicit ServerProcess(std::vector<std::string> args, const std::string& errorLog = "");
    static constexpr const char* CHECKS_GAMES = "(checks games)";
    ~ServerProcess();  // SIGTERM, then wait
    int Port() const { return port; }
    std::string Url() const;
    void Kill9();  // kill -9 and reap
    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int port = 0;
    bool tls = false;
};

}  // namespace services_test
