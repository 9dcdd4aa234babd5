// Several servers and a database that fails over, from Debian's packages, for the cluster tests: HAProxy in
// front of a few purrfall-services, and PostgreSQL with a synchronous standby under pg_auto_failover. Each
// runs in a temporary folder as the user "nobody" when the tests run as root (PostgreSQL refuses root,
// and neither needs it), on loopback only, and is stopped with its folder at the end.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesFixtures.h"

namespace services_test {

// A process tree started from a program (as nobody when we are root); SIGKILL to every process of it,
// children and their children included, when it ends.
class ProcessTree {
public:
    ProcessTree(const std::string& program, const std::vector<std::string>& args, const std::string& logFile,
                const std::vector<std::string>& environment = {});
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;
    // Stops every process of the tree at once, then kills them all: what a machine that loses its power
    // leaves behind (nothing gets to clean up or restart anything).
    void KillAll();
    // Waits for the program to end by itself; its exit code, or -1 when it had not ended in time (it is
    // then killed).
    int Wait(int seconds);

private:
    pid_t pid = -1;
};

// HAProxy on a free loopback port, balancing over servers (ports on 127.0.0.1) that it checks at
// GET /v1/ready every 200 ms; a connection a server refuses is tried again on another.
class HaproxyProcess {
public:
    explicit HaproxyProcess(const std::vector<int>& serverPorts);
    int Port() const { return port; }

private:
    std::unique_ptr<TempDir> dir;
    int port = 0;
    std::unique_ptr<ProcessTree> process;
};

// A pg_auto_failover monitor and two PostgreSQL nodes, the first primary and the second its synchronous
// standby, with a database "purrfall" owned by the user "purrfall". The monitor's timings are shortened
// (health checks every second, a node unhealthy after 2 s, the lost primary given up after 3 s) so a
// failover takes seconds rather than a minute.
class AutoFailoverPair {
public:
    AutoFailoverPair();
    ~AutoFailoverPair();
    // The libpq URI a server follows the primary with: both nodes, read-write sessions only.
    std::string Url() const;
    // Kills the current primary's node outright (its keeper and its PostgreSQL).
    void KillPrimary();
    // Waits until the standby has been promoted and takes writes; false after the deadline.
    bool WaitForPromotion(int seconds);
    // The monitor's view, "node1:primary/primary node2:secondary/secondary" (reported/goal state).
    std::string States() const;
    // The primary's synchronous_standby_names: whom a commit waits for before it is answered.
    std::string SynchronousStandbys() const;
    int PrimaryPort() const { return nodePorts[primary]; }

private:
    std::string MonitorQuery(const std::string& sql) const;
    void StartNode(int index);

    std::unique_ptr<TempDir> dir;
    std::vector<std::string> environment;
    int monitorPort = 0;
    int nodePorts[2] = {0, 0};
    int primary = 0;
    std::unique_ptr<ProcessTree> monitor;
    std::unique_ptr<ProcessTree> nodes[2];
};

}  // namespace services_test
