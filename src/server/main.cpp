// purrfall-services: the game services over HTTP/JSON, on SQLite or PostgreSQL.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "HttpApi.h"
#include "WebSite.h"
#include "gameservices/GameServices.h"

namespace {

const char* HELP = R"(Usage: purrfall-services [options]

Serves Purrfall's game services (players, leaderboards, saved-game slots, analytics events and crash
reports) over HTTP/JSON under /v1. The server keeps no state of its own: several may run side by side on
one PostgreSQL database behind any HTTP load balancer.

Options:
  --db URL              where the data lives (default: sqlite:purrfall-services.db)
                          sqlite:PATH            a SQLite file (WAL, synchronous FULL), created if missing
                          postgresql://USER@HOST:PORT/DB?...   a PostgreSQL 15 database (libpq URI)
  --listen ADDRESS      address to listen on (default: 127.0.0.1; 0.0.0.0 for every interface)
  --port N              port (default: 8787; 0 picks a free one, printed at start-up)
  --cert FILE           serve HTTPS with this PEM certificate (needs --key)
  --key FILE            the certificate's PEM private key
  --boards FILE         the leaderboards, a JSON array of {"id", "order": "higher"|"lower", "min", "max"}
                          (default: purrfall.normal, purrfall.speed, purrfall.min (points, higher is
                          better) and purrfall.score (milliseconds, lower is better))
  --admin-token-file F  a file holding the maker's admin token, which alone may read
                          /v1/admin/event-counts (or set PURRFALL_ADMIN_TOKEN); without one nobody may
  --rate-limit N        requests per second one player token may make (default: 20; 0 = unlimited)
  --rate-burst N        requests a token may make at once (default: 40)
  --threads N           request threads (default: 128; a kept-alive connection holds one)
  --db-connections N    database connections (default: 16)
  --log-requests        log method, path and status of each request (never tokens or payloads)
  --web FOLDER          also serve the browser build's page from FOLDER (scripts/build-web makes it),
                          with the cross-origin isolation headers it needs: the game and its services
                          on one origin
  --help                this text

Start-up prints "purrfall-services listening on http(s)://ADDRESS:PORT" once it accepts requests.
SIGINT or SIGTERM stops it; a write answered 2xx is already on disk.
)";

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "purrfall-services: %s (see --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string db = "sqlite:purrfall-services.db", listen = "127.0.0.1", cert, key, boardsFile, adminFile,
                webFolder;
    int port = 8787, threads = 128, connections = 16;
    double rateLimit = 20, rateBurst = 40;
    bool logRequests = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        try {
            if (arg == "--help" || arg == "-h") {
                std::fputs(HELP, stdout);
                return 0;
            } else if (arg == "--db") {
                if (!value(db)) return Usage("--db needs a URL");
            } else if (arg == "--listen") {
                if (!value(listen)) return Usage("--listen needs an address");
            } else if (arg == "--port") {
                if (!value(text)) return Usage("--port needs a number");
                port = std::stoi(text);
            } else if (arg == "--cert") {
                if (!value(cert)) return Usage("--cert needs a file");
            } else if (arg == "--key") {
                if (!value(key)) return Usage("--key needs a file");
            } else if (arg == "--boards") {
                if (!value(boardsFile)) return Usage("--boards needs a file");
            } else if (arg == "--admin-token-file") {
                if (!value(adminFile)) return Usage("--admin-token-file needs a file");
            } else if (arg == "--rate-limit") {
                if (!value(text)) return Usage("--rate-limit needs a number");
                rateLimit = std::stod(text);
            } else if (arg == "--rate-burst") {
                if (!value(text)) return Usage("--rate-burst needs a number");
                rateBurst = std::stod(text);
            } else if (arg == "--threads") {
                if (!value(text)) return Usage("--threads needs a number");
                threads = std::stoi(text);
            } else if (arg == "--db-connections") {
                if (!value(text)) return Usage("--db-connections needs a number");
                connections = std::stoi(text);
            } else if (arg == "--web") {
                if (!value(webFolder)) return Usage("--web needs a folder");
            } else if (arg == "--log-requests") {
                logRequests = true;
            } else {
                return Usage("unknown option " + arg);
            }
        } catch (const std::exception&) {
            return Usage("bad number for " + arg);
        }
    }
    if (port < 0 || port > 65535 || threads < 1 || connections < 1) return Usage("a number is out of range");
    if (cert.empty() != key.empty()) return Usage("--cert and --key go together");

    gameservices::ServicesConfig config;
    config.boards = gameservices::DefaultBoards();
    config.rateLimitPerSecond = rateLimit;
    config.rateLimitBurst = rateBurst;
    try {
        std::string text;
        if (!boardsFile.empty()) {
            if (!ReadFile(boardsFile, text)) return Usage("cannot read " + boardsFile);
            config.boards = gameservices::ParseBoards(text);
        }
        std::string admin;
        if (!adminFile.empty()) {
            if (!ReadFile(adminFile, admin)) return Usage("cannot read " + adminFile);
        } else if (const char* env = std::getenv("PURRFALL_ADMIN_TOKEN")) {
            admin = env;
        }
        while (!admin.empty() && (admin.back() == '\n' || admin.back() == '\r' || admin.back() == ' '))
            admin.pop_back();
        if (!admin.empty()) {
            if (admin.size() < 16) return Usage("the admin token needs 16 characters or more");
            config.adminTokenSha256 = gameservices::Sha256Hex(admin);
        }
    } catch (const std::exception& error) {
        return Usage(error.what());
    }

    // SIGINT/SIGTERM are taken by a thread of their own, so the request threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<gameservices::GameServices> services;
    try {
        services =
            std::make_unique<gameservices::GameServices>(gameservices::OpenStorage(db, connections), config);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "purrfall-services: cannot open the database: %s\n", error.what());
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    if (!cert.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        if (!tls->is_valid()) {
            std::fprintf(stderr, "purrfall-services: cannot use the certificate or key\n");
            return 1;
        }
        server = std::move(tls);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Headers and body go out in separate writes: without TCP_NODELAY, Nagle and delayed ACKs add 40 ms.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(100000);
    server->set_keep_alive_timeout(5);
    server->set_read_timeout(10);
    server->set_write_timeout(10);

    purrfall_server::HttpApiOptions apiOptions;
    apiOptions.logRequests = logRequests;
    purrfall_server::HttpApi api(*services, apiOptions);
    api.Mount(*server);
    std::unique_ptr<purrfall_server::WebSite> site;
    if (!webFolder.empty()) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(webFolder) / "index.html"))
            return Usage("no index.html in " + webFolder);
        site = std::make_unique<purrfall_server::WebSite>(webFolder);
        site->Mount(*server);
    }

    // The library listens with a backlog of 5, which drops connections when many clients connect at
    // once (they come back only after a second's SYN retry): keep the socket and listen again, longer.
    int listenFd = -1;
    server->set_socket_options([&listenFd](socket_t fd) {
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenFd = fd;
    });
    int bound =
        port == 0 ? server->bind_to_any_port(listen) : (server->bind_to_port(listen, port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "purrfall-services: cannot listen on %s:%d\n", listen.c_str(), port);
        return 1;
    }
    if (listenFd >= 0) ::listen(listenFd, SOMAXCONN);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server->stop();
        // Idle kept-alive connections would hold the request threads for their whole time-out; every
        // answered write is already on disk, so after a short grace the process just ends.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::fprintf(stderr, "purrfall-services: stopped\n");
        std::_Exit(0);
    });
    stopper.detach();
    std::printf("purrfall-services listening on %s://%s:%d (storage: %s)\n", cert.empty() ? "http" : "https",
                listen.c_str(), bound, services->Health().value.storage.c_str());
    std::fflush(stdout);
    server->listen_after_bind();
    std::fprintf(stderr, "purrfall-services: stopped\n");
    return 0;
}
