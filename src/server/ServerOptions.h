// ServerOptions are purrfall-services' settings: from a configuration file (--config FILE, lines of
// "name = value" with the option names below, "#" starts a comment) and from flags, which win over the
// file. Every value is checked when it is read; a bad one is one line naming the option or the file's
// line and what is wrong with it.
#pragma once

#include <string>

namespace purrfall_server {

struct ServerOptions {
    std::string db = "sqlite:/var/lib/purrfall-services/services.db";
    std::string listen = "127.0.0.1";
    int port = 8787;
    std::string cert, key, boardsFile, adminTokenFile;
    double rateLimit = 20, rateBurst = 40, newPlayersPerMinute = 30;
    int threads = 128;
    int dbConnections = 16;
    int connectionsPerAddress = 0;  // 0: an eighth of the threads
    double requestTimeLimit = 10;   // seconds for a request's head and body
    double keepAlive = 5;           // seconds a connection may idle between requests
    // Load balancers in front, comma-separated: no connection share for them, and the client's
    // address is the last one they add to X-Forwarded-For.
    std::string trustedProxies = "127.0.0.1,::1";
    bool logRequests = false;
    bool trustScores = false;  // --trust-scores: rank a score without its replay
    std::string configFile;
    std::string backupFile;  // --backup: copy the SQLite database there and exit
    std::string webFolder;   // --web: the browser build's page, served beside the services
    bool help = false, version = false;
};

// The --help text.
const char* ServerHelp();

// Reads the configuration file the arguments name (if any), then the arguments. Answers "" or the
// one line saying what is wrong.
std::string ParseServerOptions(int argc, char** argv, ServerOptions& options);

}  // namespace purrfall_server
