// purrfall-services: the game services over HTTP/JSON, on SQLite or PostgreSQL.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "GuardedServer.h"
#include "HttpApi.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "WebSite.h"
#include "gameservices/GameServices.h"

namespace {

using purrfall_server::ServerOptions;

// A start-up failure: one line naming what is wrong, and the exit code.
struct Failure {
    std::string message;
    // 2 is given for bad settings, as main does for a bad argument; 1 stays for what fails while
    // starting, such as a port in use.
    int code = 1;
};

// Takes the bytes as they are, line ends included, so callers trim what they need. False means the
// file could not be opened.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

gameservices::ServicesConfig ServicesConfigOf(const ServerOptions& options) {
    gameservices::ServicesConfig config;
    // These stand only when no boards file is named; a file replaces the whole set and is not
    // merged with it.
    config.boards = gameservices::DefaultBoards();
    config.rateLimitPerSecond = options.rateLimit;
    config.rateLimitBurst = options.rateBurst;
    config.trustScores = options.trustScores;
    std::string text;
    if (!options.boardsFile.empty()) {
        if (!ReadFile(options.boardsFile, text))
            throw Failure{"cannot read the boards file " + options.boardsFile, 2};
        try {
            config.boards = gameservices::ParseBoards(text);
        } catch (const std::exception& error) {
            throw Failure{"the boards file " + options.boardsFile + ": " + error.what(), 2};
        }
    }
    std::string admin;
    // A named file wins: the environment is read only when no file is given, and an empty file
    // does not fall back to it.
    if (!options.adminTokenFile.empty()) {
        if (!ReadFile(options.adminTokenFile, admin))
            throw Failure{"cannot read the admin token file " + options.adminTokenFile, 2};
    } else if (const char* env = std::getenv("PURRFALL_ADMIN_TOKEN")) {
        admin = env;
    }
    // A token file usually ends in a newline, which would otherwise become part of the hash and
    // make the real token fail to match.
    while (!admin.empty() && (admin.back() == '\n' || admin.back() == '\r' || admin.back() == ' '))
        admin.pop_back();
    if (!admin.empty()) {
        // Measured after trimming, so 15 characters and a newline are still too short. Only the
        // hash goes into the configuration; Serve hands the same hash to the HTTP API.
        if (admin.size() < 16) throw Failure{"the admin token needs 16 characters or more", 2};
        config.adminTokenSha256 = gameservices::Sha256Hex(admin);
    }
    return config;
}

// One server at a time serves a SQLite file, so its rate limits (kept in the process) hold for the
// file: a second server on it stops at once, naming the file.
void LockSqliteFile(const std::string& db) {
    // Any other database, such as PostgreSQL, may be shared by several servers and is not locked.
    if (db.rfind("sqlite:", 0) != 0) return;
    // The prefix is 7 characters long: "sqlite:/data/a.db" locks "/data/a.db".
    const std::string path = db.substr(7);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // kept open (and locked) until the process ends
    // LOCK_NB makes a held lock fail at once instead of waiting for the other server to end.
    // Closing fd would give the lock up, which is why it is not stored or closed anywhere.
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw Failure{"another purrfall-services already serves " + path + " (use PostgreSQL for several)"};
}

std::unique_ptr<gameservices::GameServices> OpenServices(const ServerOptions& options,
                                                         gameservices::ServicesConfig config) {
    try {
        auto services = std::make_unique<gameservices::GameServices>(
            gameservices::OpenStorage(options.db, static_cast<std::size_t>(options.dbConnections)), config);
        // Locked after the storage is opened, because the lock's open() does not create a file. A
        // Failure thrown here is no std::exception, so it passes both handlers below with its own
        // message and code.
        LockSqliteFile(options.db);
        return services;
    } catch (const std::invalid_argument& error) {
        throw Failure{error.what(), 2};
    } catch (const std::exception& error) {
        throw Failure{std::string("cannot open the database: ") + error.what()};
    }
}

// Both the connection limits and the HTTP API take their list from here, so they agree on which
// peers are proxies.
std::vector<std::string> TrustedProxies(const ServerOptions& options) {
    std::vector<std::string> list;
    std::stringstream text(options.trustedProxies);
    for (std::string item; std::getline(text, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) list.push_back(item);
    }
    return list;
}

std::unique_ptr<purrfall_server::GuardedServer> MakeServer(const ServerOptions& options) {
    purrfall_server::ConnectionLimits limits;
    // 128 threads give 16 connections per address; 4 threads would give 0, which max raises to 1
    // so that a client can connect at all.
    limits.perAddress =
        options.connectionsPerAddress > 0 ? options.connectionsPerAddress : std::max(1, options.threads / 8);
    // Multiplied before the cast, so fractions of a second count: 2.5 becomes 2500 ms.
    limits.requestTime = std::chrono::milliseconds(static_cast<long>(options.requestTimeLimit * 1000));
    limits.keepAlive = std::chrono::milliseconds(static_cast<long>(options.keepAlive * 1000));
    limits.trustedProxies = TrustedProxies(options);
    auto server = std::make_unique<purrfall_server::GuardedServer>(limits);
    std::string error;
    // Without a certificate the server stays on plain HTTP, and Serve then prints an http address.
    if (!options.cert.empty() && !server->UseTls(options.cert, options.key, error)) throw Failure{error, 2};
    server->SetThreads(options.threads);
    // Headers and body go out in separate writes: without TCP_NODELAY, Nagle and delayed ACKs add 40 ms.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(100000);
    return server;
}

// Binds the address; answers the port. The library listens with a backlog of 5, which drops
// connections when many clients connect at once: the socket listens again, longer.
int Bind(purrfall_server::GuardedServer& server, const ServerOptions& options) {
    int listenFd = -1;
    // The library calls this while it binds, which is the one chance here to learn the socket it
    // keeps to itself.
    server.set_socket_options([&listenFd](socket_t fd) {
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenFd = fd;
    });
    int port = options.port;
    // Port 0 lets the system choose, and the call answers the port it chose. The other call only
    // answers whether it worked, so its result is turned into the port or -1.
    int bound = port == 0 ? server.bind_to_any_port(options.listen)
                          : (server.bind_to_port(options.listen, port) ? port : -1);
    if (bound < 0)
        throw Failure{"cannot listen on " + options.listen + ":" + std::to_string(port) +
                      " (in use, not an address of this machine, or a port below 1024 without the right)"};
    // On a socket that is listening already, a second listen only changes the length of its queue.
    if (listenFd >= 0) ::listen(listenFd, SOMAXCONN);
    return bound;
}

// SIGINT/SIGTERM are taken by a thread of their own, so the request threads never see them.
void StopOnSignal(purrfall_server::GuardedServer& server) {
    // Static because the detached thread still reads it after this function has returned.
    static sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask of the thread that starts them, so this must run before the
    // server starts its request threads. sigwait also needs the signals blocked, or their default
    // action would end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    std::thread([&server] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        purrfall_server::ServerLog::Write("info", "stopping",
                                          {{"signal", signal == SIGTERM ? "SIGTERM" : "SIGINT"}});
        // This lets listen_after_bind return in Serve. If Serve gets to the end of main within the
        // two seconds, the process ends that way; otherwise the exit below ends it.
        server.stop();
        // Idle kept-alive connections would hold the request threads for their whole time-out; every
        // answered write is already on disk, so after a short grace the process just ends.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        purrfall_server::ServerLog::Write("info", "stopped");
        // Ends without destructors or exit handlers, so it does not wait for request threads that
        // are still busy.
        std::_Exit(0);
    }).detach();
}

// Checks settings before opening the database, and mounts all handlers before the port is bound,
// so no client meets a half-built server. The API works on the services by reference and the
// handlers use the API and the site, so all of them stay alive in this function until listening
// ends.
int Serve(const ServerOptions& options) {
    gameservices::ServicesConfig config = ServicesConfigOf(options);
    std::unique_ptr<gameservices::GameServices> services = OpenServices(options, config);
    std::unique_ptr<purrfall_server::GuardedServer> server = MakeServer(options);
    purrfall_server::HttpApiOptions apiOptions;
    apiOptions.logRequests = options.logRequests;
    apiOptions.trustScores = options.trustScores;
    apiOptions.createsPerMinutePerAddress = options.newPlayersPerMinute;
    apiOptions.adminTokenSha256 = config.adminTokenSha256;
    apiOptions.trustedProxies = TrustedProxies(options);
    purrfall_server::HttpApi api(*services, apiOptions);
    api.Mount(*server);
    std::unique_ptr<purrfall_server::WebSite> site;
    if (!options.webFolder.empty()) {
        // Checked at start, so a mistyped folder stops the server with a message instead of
        // answering every page with 404.
        if (!std::filesystem::is_regular_file(std::filesystem::path(options.webFolder) / "index.html"))
            throw Failure{"no index.html in --web " + options.webFolder, 2};
        site = std::make_unique<purrfall_server::WebSite>(options.webFolder);
        site->Mount(*server);
    }
    StopOnSignal(*server);
    // The port really bound, which differs from the setting when that is 0; the address printed
    // below uses it.
    const int port = Bind(*server, options);
    const std::string url =
        std::string(server->Tls() ? "https" : "http") + "://" + options.listen + ":" + std::to_string(port);
    const std::string storage = services->Health().value.storage;
    purrfall_server::ServerLog::Write("info", "listening",
                                      {{"url", url}, {"storage", storage}, {"version", PURRFALL_VERSION}});
    std::printf("purrfall-services listening on %s (storage: %s)\n", url.c_str(), storage.c_str());
    // Output to a pipe is held back in a buffer, and the next call blocks, so a program waiting
    // for this line would not get it.
    std::fflush(stdout);
    server->listen_after_bind();
    purrfall_server::ServerLog::Write("info", "stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    std::string error = purrfall_server::ParseServerOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "purrfall-services: %s (see --help)\n", error.c_str());
        return 2;
    }
    // The comma drops the result of fputs and returns 0, the exit code for success.
    if (options.help) return std::fputs(purrfall_server::ServerHelp(), stdout), 0;
    if (options.version) return std::printf("purrfall-services %s\n", PURRFALL_VERSION), 0;
    try {
        // A backup opens no services and binds no port, and it does not go through LockSqliteFile.
        if (!options.backupFile.empty()) {
            gameservices::BackupSqliteDatabase(options.db, options.backupFile);
            return std::printf("purrfall-services: backed up %s to %s\n", options.db.c_str(),
                               options.backupFile.c_str()),
                   0;
        }
        return Serve(options);
    } catch (const gameservices::StorageError& error) {
        std::fprintf(stderr, "purrfall-services: %s\n", error.what());
        return 1;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "purrfall-services: %s\n", failure.message.c_str());
        return failure.code;
    }
}
