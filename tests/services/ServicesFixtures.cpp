/*
 * Starts real processes for the services tests and cleans up after them: PostgreSQL through shell
 * commands, purrfall-services through fork and execv. A cluster keeps its data, logs and Unix
 * socket in one temporary folder, and the URIs handed out name that folder as the host. A server
 * child prints its port on its first output line, which the constructor reads before it returns,
 * so a constructed server is already listening. Destructors stop the processes, and a cluster's
 * folder goes only after its server has been told to stop.
 */
#include "ServicesFixtures.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace services_test {
namespace {

const std::string PG_BIN = "/usr/lib/postgresql/15/bin/";

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace

TempDir::TempDir(const std::string& base) {
    std::filesystem::path folder =
        base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
    std::string pattern = (folder / "purrfall-services-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it gets the string's own buffer, and path is taken
    // only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // program from a destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

PostgresCluster& PostgresCluster::Get() {
    static PostgresCluster cluster(
        "-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300");
    return cluster;
}

// As root the cluster lives under /tmp, which nobody can reach whatever TMPDIR says.
PostgresCluster::PostgresCluster(const std::string& serverOptions)
    : dir(std::make_unique<TempDir>(geteuid() == 0 ? "/tmp" : "")) {
    socketDir = dir->Path();
    std::string asUser;
    if (geteuid() == 0) {
        // PostgreSQL refuses to run as root: the cluster belongs to nobody.
        passwd* nobody = getpwnam("nobody");
        if (!nobody) throw std::runtime_error("no user nobody to run PostgreSQL as");
        // mkdtemp opens the folder to its owner alone, so initdb running as nobody could not write
        // there without this.
        if (chown(socketDir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("chown");
        asUser = "runuser -u nobody -- ";
    }
    std::string data = socketDir + "/data";
    Run("cd " + socketDir + " && " + asUser + PG_BIN + "initdb -D " + data +
        " -U purrfall -A trust -E UTF8 --no-sync > " + socketDir + "/initdb.log 2>&1");
    // -w waits until the server accepts connections, so NewDatabase can connect straight away.
    // With no listen address there is only the Unix socket in this folder, and clusters side by
    // side do not compete for a TCP port.
    Run("cd " + socketDir + " && " + asUser + PG_BIN + "pg_ctl -D " + data + " -l " + socketDir +
        "/server.log -w -o \"-c listen_addresses='' -k " + socketDir + " " + serverOptions +
        "\" start > /dev/null");
}

PostgresCluster::~PostgresCluster() {
    std::string asUser = geteuid() == 0 ? "runuser -u nobody -- " : "";
    // An immediate stop skips the shutdown checkpoint, which is wasted on data about to be
    // deleted. It runs in the destructor's body, before the member dir removes the folder.
    std::system(("cd " + socketDir + " && " + asUser + PG_BIN + "pg_ctl -D " + socketDir +
                 "/data -m immediate stop > /dev/null 2>&1")
                    .c_str());
}

std::string PostgresCluster::NewDatabase() {
    std::string name = "t" + std::to_string(++databases);
    std::string admin = "host=" + socketDir + " user=purrfall dbname=postgres";
    PGconn* conn = PQconnectdb(admin.c_str());
    if (PQstatus(conn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn));
    PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("CREATE DATABASE failed");
    return "postgresql://purrfall@/" + name + "?host=" + socketDir;
}

pid_t PostgresCluster::ServerPid() const {
    // The file's first line is the process id; when it cannot be read the result stays 0.
    std::ifstream in(socketDir + "/data/postmaster.pid");
    pid_t pid = 0;
    in >> pid;
    return pid;
}

bool PostgresCluster::RunClient(const std::string& program, const std::string& arguments) const {
    return std::system(
               (PG_BIN + program + " " + arguments + " > " + socketDir + "/client.log 2>&1").c_str()) == 0;
}

// Any kind but "sqlite" gets a PostgreSQL database, and dir is then unused.
std::string FreshDatabase(const std::string& kind, const TempDir& dir) {
    static int files = 0;
    if (kind == "sqlite") return "sqlite:" + dir.Path() + "/services" + std::to_string(++files) + ".db";
    return PostgresCluster::Get().NewDatabase();
}

ExitedRun RunToExit(const std::vector<std::string>& args) {
    int errorPipe[2], outputPipe[2];
    if (pipe(errorPipe) != 0 || pipe(outputPipe) != 0) throw std::runtime_error("pipe");
    pid_t child = fork();
    if (child == 0) {
        dup2(errorPipe[1], 2);
        dup2(outputPipe[1], 1);
        for (int fd : {errorPipe[0], errorPipe[1], outputPipe[0], outputPipe[1]}) close(fd);
        // The alarm outlives execv. Its signal, 14, ends the child by default, and the caller then
        // sees exit code 128 + 14 = 142.
        alarm(30);  // a server that started after all does not hang the test
        std::vector<std::string> list = args;
        std::string binary = PURRFALL_SERVICES_BINARY;
        std::vector<char*> argv{binary.data()};
        for (auto& arg : list) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers inherited from the test
        // process, which would otherwise stop the shared cluster from the child.
        _exit(127);
    }
    // The reads below end only when every write end is closed, the parent's copies included.
    close(errorPipe[1]);
    close(outputPipe[1]);
    ExitedRun run;
    char buffer[4096];
    // Both are short: standard error first, then whatever standard output holds.
    for (ssize_t n; (n = read(errorPipe[0], buffer, sizeof buffer)) > 0;) run.errors.append(buffer, n);
    for (ssize_t n; (n = read(outputPipe[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
    close(errorPipe[0]);
    close(outputPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ServerProcess::ServerProcess(std::vector<std::string> args, const std::string& errorLog) {
    for (const auto& arg : args)
        if (arg == "--cert") tls = true;
    // The tests of the boards report scores as they stand; a server that checks games is asked for.
    const auto checks = std::find(args.begin(), args.end(), CHECKS_GAMES);
    // CHECKS_GAMES is a marker for this fixture and no option of the server, so it is taken out
    // before the arguments are passed on.
    if (checks == args.end())
        args.push_back("--trust-scores");
    else
        args.erase(checks);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    pid = fork();
    if (pid == 0) {
        if (!errorLog.empty()) {
            int log = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(log, 2);
        }
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        const char* other = std::getenv("PURRFALL_SERVICES_BINARY");
        std::string binary = other && *other ? other : PURRFALL_SERVICES_BINARY;
        argv.push_back(binary.data());
        args.insert(args.end(), {"--listen", "127.0.0.1"});
        if (std::find(args.begin(), args.end(), "--port") == args.end())
            args.insert(args.end(), {"--port", "0"});
        // Pointers are taken after the last insertion, because growing args may move its strings.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    // The first line says where it listens: "... listening on http://127.0.0.1:PORT ...".
    std::string line;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipeFds[0]);
    std::size_t colon = line.rfind(':', line.find(" (storage"));
    if (line.find("listening") == std::string::npos || colon == std::string::npos) {
        // The destructor does not run when a constructor throws, so the child is ended and reaped
        // here.
        Kill9();
        throw std::runtime_error("purrfall-services did not start: " + line);
    }
    port = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
}

std::string ServerProcess::Url() const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
}

void ServerProcess::Kill9() {
    // After a first call pid is -1, and kill with -1 would signal every process the user may
    // signal.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace services_test
