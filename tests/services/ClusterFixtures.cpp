/*
 * Runs real servers as child processes for tests: a HAProxy before given server ports, and a
 * PostgreSQL pair whose pg_auto_failover monitor promotes the standby when the primary is killed.
 * Each program lives in a ProcessTree, which forks it, drops root, sends its output to a log in
 * the cluster's folder and ends it on destruction. The cluster constructors poll until everything
 * answers and throw if it does not. The order is monitor, first node, second node, as each joins
 * what already runs. The index primary names the node expected to lead; KillPrimary flips it, and
 * later queries follow it.
 */
#include "ClusterFixtures.h"

#include <fcntl.h>
#include <grp.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "LoopbackPort.h"

namespace services_test {
namespace {

using Clock = std::chrono::steady_clock;

// The entry belongs to the C library and a later passwd lookup may overwrite it, so callers use it
// at once and do not free it.
const passwd* Nobody() {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) throw std::runtime_error("no user nobody to run the cluster as");
    return nobody;
}

// The user the cluster's programs run as: nobody when we are root, else ourselves.
std::string RunningUser() {
    // PostgreSQL refuses to run as root, hence the other user. The name also serves as the
    // database user in the admin connections below.
    if (geteuid() == 0) return Nobody()->pw_name;
    const passwd* self = getpwuid(geteuid());
    return self ? self->pw_name : "";
}

// The folder for a cluster, owned by the user it runs as.
std::unique_ptr<TempDir> ClusterDir() {
    auto dir = std::make_unique<TempDir>(geteuid() == 0 ? "/tmp" : "");
    if (geteuid() == 0 && chown(dir->Path().c_str(), Nobody()->pw_uid, Nobody()->pw_gid) != 0)
        throw std::runtime_error("chown " + dir->Path());
    return dir;
}

// Reads the parent's number from /proc. A process that has gone gives an empty text and 0, which
// is in no tree.
pid_t Parent(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name stands in brackets and may itself hold spaces or brackets, so the fields
    // are counted from the last one. In "12 (a) b) S 7" the text from end + 2 is "S 7", which
    // gives state S and parent 7.
    std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The process and every process under it.
std::set<pid_t> TreeOf(pid_t root) {
    std::set<pid_t> tree = {root};
    // Goes over /proc until a pass adds nothing, because a child can be listed before its parent.
    // If 100 started 200 and 200 started 150, a pass in numeric order meets 150 too early, and the
    // next pass adds it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t pid = std::stoi(name);
            if (!tree.count(pid) && tree.count(Parent(pid))) grew = tree.insert(pid).second || grew;
        }
    }
    return tree;
}

// Asks at least once, even with 0 seconds, then every 50 ms. The time is checked only between
// calls, so a slow condition can run past the deadline.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The first value of a statement's answer on a database, "" when it cannot be had.
std::string QueryValue(const std::string& conninfo, const std::string& sql) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    std::string value;
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* result = PQexec(conn, sql.c_str());
        // A failed connection, a failed statement, no rows and an SQL NULL all end as "". Callers
        // that poll can therefore treat a server that is still starting as not ready yet.
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0)
            value = PQgetvalue(result, 0, 0);
        PQclear(result);
    }
    // libpq hands out a connection object even when connecting fails, and it has to be released in
    // that case too.
    PQfinish(conn);
    return value;
}

// Runs one statement on a connection of its own and throws if it fails, unlike QueryValue. ALTER
// SYSTEM cannot run inside a transaction block, so each setting goes in a separate call.
void Execute(const std::string& conninfo, const std::string& sql) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish.
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot connect: " + message);
    }
    PGresult* result = PQexec(conn, sql.c_str());
    // ALTER SYSTEM answers with COMMAND_OK, while SELECT pg_reload_conf() returns a row and
    // answers with TUPLES_OK.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok) throw std::runtime_error(sql + ": " + message);
}

const std::string PG_BIN = "/usr/lib/postgresql/15/bin";

}  // namespace

// Returns as soon as the child is forked, without knowing whether the program started. A failed
// start shows only later, as exit code 127, or 126 when root could not be dropped.
ProcessTree::ProcessTree(const std::string& program, const std::vector<std::string>& args,
                         const std::string& logFile, const std::vector<std::string>& environment) {
    // Looked up before the fork because it may throw: in the child, the exception would unwind a
    // second copy of the test program.
    const passwd* nobody = geteuid() == 0 ? Nobody() : nullptr;
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        // Opened while the child still has its parent's rights. Appending lets several steps write
        // to one log, as the monitor's steps do.
        int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        // A session of its own keeps signals from the test's terminal, such as Ctrl+C, from
        // reaching the program directly.
        setsid();
        // The user changes last, since without root the groups can no longer be changed. _exit
        // leaves without running the exit handlers or flushing the buffers copied from the parent.
        if (nobody &&
            (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            _exit(126);
        // putenv keeps the pointer, not a copy, so the strings have to live until the exec. The
        // variables are set before execvp because it searches the PATH in force then, which is how
        // "pg_autoctl" is found in PG_BIN.
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        std::string name = program;
        argv.push_back(name.data());
        // exec takes pointers to writable characters, so the arguments are copied; the vector must
        // not grow once the pointers are taken.
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
}

ProcessTree::~ProcessTree() {
    // Nothing is left to stop after Wait has seen the program end, or after KillAll.
    if (pid <= 0) return;
    // A clean stop first (pg_autoctl stops its PostgreSQL, which then leaves no shared memory behind),
    // then whatever is left is killed.
    std::set<pid_t> tree = TreeOf(pid);
    // The tree was listed before this signal: once a process exits, its children get another
    // parent and can no longer be traced to it.
    kill(pid, SIGTERM);
    int status;
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // The root is left out because it has been reaped above, and its number may already belong to
    // another process.
    for (pid_t member : tree)
        if (member != pid) kill(member, SIGKILL);
}

// Gives the exit code, or -1 if the program was ended by a signal or outlasted the time, in which
// case its whole tree is killed. Setting pid to -1 keeps the destructor from signalling a number
// that is no longer ours.
int ProcessTree::Wait(int seconds) {
    int status = 0;
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds)) {
        KillAll();
        return -1;
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A sudden death, with no chance to shut down. The processes are stopped first, so none can start
// another while the list is made; the second listing picks up those forked between the first
// listing and the stop.
void ProcessTree::KillAll() {
    if (pid <= 0) return;
    std::set<pid_t> tree = TreeOf(pid);
    for (pid_t member : tree) kill(member, SIGSTOP);
    tree = TreeOf(pid);  // nothing forks once stopped
    for (pid_t member : tree) kill(member, SIGKILL);
    int status;
    // Only the root is our child, so it is the only one that can be waited for.
    waitpid(pid, &status, 0);
    pid = -1;
}

HaproxyProcess::HaproxyProcess(const std::vector<int>& serverPorts) : dir(ClusterDir()) {
    port = purrfall::test::UnusedLoopbackPort();
    std::ostringstream config;
    // Server-side connections close after each answer, so a request never goes to a server over a
    // connection it may have lost; a refused connection is tried again on another server.
    config << "global\n  maxconn 512\n"
           << "defaults\n  mode http\n  timeout connect 1s\n  timeout client 30s\n  timeout server 30s\n"
           << "  option http-server-close\n  retries 3\n  option redispatch\n"
           << "frontend services\n  bind 127.0.0.1:" << port << "\n  default_backend servers\n"
           << "backend servers\n  balance roundrobin\n  option httpchk GET /v1/ready\n"
           << "  http-check expect status 200\n";
    // One failed check, 200 ms apart from the next, takes a server out, and one good check brings
    // it back.
    for (std::size_t i = 0; i < serverPorts.size(); ++i)
        config << "  server s" << i + 1 << " 127.0.0.1:" << serverPorts[i]
               << " check inter 200ms fall 1 rise 1\n";
    const std::string file = dir->Path() + "/haproxy.cfg";
    std::ofstream(file) << config.str();
    // -db keeps HAProxy in the foreground, so the forked process is the server itself and not a
    // launcher that exits.
    process = std::make_unique<ProcessTree>("/usr/sbin/haproxy", std::vector<std::string>{"-f", file, "-db"},
                                            dir->Path() + "/haproxy.log");
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(1);
    // The question goes through the proxy to a server behind it, so at least one of the given
    // ports has to be serving by then. Otherwise the constructor throws after 30 seconds, with the
    // log in the message.
    if (!WaitFor(
            [&] {
                auto answer = http.Get("/v1/health");
                return answer && answer->status == 200;
            },
            30)) {
        std::ifstream log(dir->Path() + "/haproxy.log");
        throw std::runtime_error(
            "HAProxy did not start: " +
            std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>()));
    }
}

AutoFailoverPair::AutoFailoverPair() : dir(ClusterDir()) {
    const std::string& at = dir->Path();
    // pg_autoctl keeps its settings and state under XDG folders, reaches PostgreSQL by the socket folder
    // PG_REGRESS_SOCK_DIR names, and finds pg_ctl on the PATH.
    environment = {"XDG_CONFIG_HOME=" + at + "/config",
                   "XDG_DATA_HOME=" + at + "/data",
                   "HOME=" + at,
                   "PG_REGRESS_SOCK_DIR=" + at,
                   "PGHOST=" + at,
                   "PATH=" + PG_BIN + ":/usr/bin:/bin"};
    monitorPort = purrfall::test::UnusedLoopbackPort();
    const std::string monitorData = at + "/monitor";
    // Runs one pg_autoctl command to its end, for up to 120 seconds. The error names args[0] and
    // args[1], so a command needs at least two words.
    const auto run = [&](std::vector<std::string> args, const std::string& log) {
        ProcessTree step("pg_autoctl", args, at + "/" + log, environment);
        if (step.Wait(120) != 0)
            throw std::runtime_error("pg_autoctl " + args[0] + " " + args[1] + " failed (see " + log + ")");
    };
    run({"create", "monitor", "--pgdata", monitorData, "--pgport", std::to_string(monitorPort), "--hostname",
         "127.0.0.1", "--auth", "trust", "--no-ssl"},
        "monitor.log");
    // The monitor's PostgreSQL would listen on every address; loopback is enough here.
    run({"config", "set", "--pgdata", monitorData, "postgresql.listen_addresses", "127.0.0.1"},
        "monitor.log");
    monitor =
        std::make_unique<ProcessTree>("pg_autoctl", std::vector<std::string>{"run", "--pgdata", monitorData},
                                      at + "/monitor.log", environment);
    // A host that begins with a slash is a folder of Unix sockets to libpq, so the admin
    // connections do not go over TCP.
    const std::string monitorAdmin = "host=" + at + " port=" + std::to_string(monitorPort) +
                                     " user=" + RunningUser() + " dbname=pg_auto_failover";
    if (!WaitFor([&] { return PQping(monitorAdmin.c_str()) == PQPING_OK; }, 60))
        throw std::runtime_error("the pg_auto_failover monitor did not start");
    // Health checks every second; a node that misses them for 2 s is unhealthy; a primary that cannot be
    // reached to demote it is given up after 3 s (the default waits 30 s for it to demote itself).
    for (const char* setting : {"health_check_period = 1000", "health_check_timeout = 1000",
                                "health_check_max_retries = 1", "health_check_retry_delay = 500",
                                "node_considered_unhealthy_timeout = 2000", "primary_demote_timeout = 3000"})
        Execute(monitorAdmin, std::string("ALTER SYSTEM SET pgautofailover.") + setting);
    // ALTER SYSTEM only writes the settings to a file; the running server takes them up on this
    // reload.
    Execute(monitorAdmin, "SELECT pg_reload_conf()");

    StartNode(0);
    // Each state is written as reported/goal, and the two are equal once a node has arrived where
    // the monitor wants it. The second node starts only after the first has settled as single.
    if (!WaitFor([&] { return States() == "node1:single/single"; }, 120))
        throw std::runtime_error("the first node did not start: " + States());
    // The standby's base backup waits for a checkpoint, which would otherwise be spread over minutes.
    const std::string firstAdmin = "host=" + at + " port=" + std::to_string(nodePorts[0]) +
                                   " user=" + RunningUser() + " dbname=purrfall";
    Execute(firstAdmin, "ALTER SYSTEM SET checkpoint_completion_target = 0");
    Execute(firstAdmin, "SELECT pg_reload_conf()");
    StartNode(1);
    if (!WaitFor([&] { return States() == "node1:primary/primary node2:secondary/secondary"; }, 180))
        throw std::runtime_error("the standby did not catch up: " + States());
}

// Index 0 is node1 and 1 is node2. The monitor has to be running, as the node registers with it.
// With --run the command that creates the node stays on as its keeper, so one ProcessTree covers
// both the setup and the server.
void AutoFailoverPair::StartNode(int index) {
    const std::string& at = dir->Path();
    const std::string name = "node" + std::to_string(index + 1);
    nodePorts[index] = purrfall::test::UnusedLoopbackPort();
    const std::string monitorUrl = "postgres://autoctl_node@127.0.0.1:" + std::to_string(monitorPort) +
                                   "/pg_auto_failover?sslmode=disable";
    nodes[index] = std::make_unique<ProcessTree>(
        "pg_autoctl",
        std::vector<std::string>{"create",   "postgres",  "--pgdata",   at + "/" + name,
                                 "--pghost", at,          "--pgport",   std::to_string(nodePorts[index]),
                                 "--listen", "127.0.0.1", "--hostname", "127.0.0.1",
                                 "--name",   name,        "--username", "purrfall",
                                 "--dbname", "purrfall",  "--monitor",  monitorUrl,
                                 "--auth",   "trust",     "--no-ssl",   "--run"},
        at + "/" + name + ".log", environment);
}

AutoFailoverPair::~AutoFailoverPair() {
    // The nodes before the monitor, so their keepers are not left asking it.
    nodes[0].reset();
    nodes[1].reset();
    monitor.reset();
}

// Names both nodes, and libpq tries them in turn until one accepts writes. The same address
// therefore finds the new primary after a failover. The 2 seconds apply to each host.
std::string AutoFailoverPair::Url() const {
    return "postgresql://purrfall@127.0.0.1:" + std::to_string(nodePorts[0]) +
           ",127.0.0.1:" + std::to_string(nodePorts[1]) +
           "/purrfall?target_session_attrs=read-write&connect_timeout=2";
}

std::string AutoFailoverPair::MonitorQuery(const std::string& sql) const {
    return QueryValue("host=" + dir->Path() + " port=" + std::to_string(monitorPort) +
                          " user=" + RunningUser() + " dbname=pg_auto_failover",
                      sql);
}

// For example "node1:primary/primary node2:secondary/secondary". Ordering by name keeps the text
// the same however the monitor stores its rows, so it can be compared whole. It is "" while the
// monitor cannot answer.
std::string AutoFailoverPair::States() const {
    return MonitorQuery(
        "SELECT string_agg(nodename || ':' || reportedstate || '/' || goalstate, ' ' ORDER BY nodename) "
        "FROM pgautofailover.node");
}

// Asks the node that primary names, so after KillPrimary it asks the former standby.
std::string AutoFailoverPair::SynchronousStandbys() const {
    return QueryValue("host=" + dir->Path() + " port=" + std::to_string(nodePorts[primary]) +
                          " user=" + RunningUser() + " dbname=purrfall",
                      "SHOW synchronous_standby_names");
}

// The index moves at once, before the monitor has promoted the other node, so WaitForPromotion has
// to come next. The killed node is not started again, and a second call would kill the remaining
// one.
void AutoFailoverPair::KillPrimary() {
    nodes[primary]->KillAll();
    primary = 1 - primary;
}

bool AutoFailoverPair::WaitForPromotion(int seconds) {
    // After node1 is killed primary is 1, so this is "node2:". The other node's entry cannot
    // match, because its name comes before its own state.
    const std::string promoted = "node" + std::to_string(primary + 1) + ":";
    return WaitFor(
        [&] {
            const std::string states = States();
            // wait_primary is a primary without a standby, the state to expect while the killed
            // node stays down. Reported and goal state both have to show it, so a promotion still
            // under way does not count.
            return states.find(promoted + "wait_primary/wait_primary") != std::string::npos ||
                   states.find(promoted + "primary/primary") != std::string::npos;
        },
        seconds);
}

}  // namespace services_test
