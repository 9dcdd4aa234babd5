/*
 * Fills a ServerOptions from the command line and an optional configuration file, and holds the
 * help text. ParseServerOptions finds --config first and lets ReadConfig apply that file, then
 * walks the arguments, so a flag's value overwrites what the file set. Both routes end in Apply,
 * which looks the name up in Table, checks the value and stores it. Errors travel back as text,
 * with an empty string for success, and the first one ends the parsing; settings applied before it
 * stay in the options.
 */
#include "ServerOptions.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

namespace purrfall_server {
namespace {

// The option names and ranges here are written by hand and repeat what Table enforces, so a change
// to one needs the other. The text starts right after the opening parenthesis to avoid a blank
// first line.
const char* HELP = R"(Usage: purrfall-services [options]

Serves Purrfall's game services (players, leaderboards, saved-game slots, analytics events and crash
reports) over HTTP/JSON under /v1. The server keeps no state of its own: several may run side by side on
one PostgreSQL database behind any HTTP load balancer.

Options (each may also be a line "name = value" of the --config file; flags win over the file):
  --config FILE         read settings from FILE first
  --db URL              where the data lives (default: sqlite:/var/lib/purrfall-services/services.db)
                          sqlite:PATH            a SQLite file (WAL, synchronous FULL), created if missing;
                                                 one server at a time uses it
                          postgresql://USER@HOST:PORT/DB?...   a PostgreSQL 15 database (libpq URI; several
                                                 hosts with target_session_attrs=read-write follow a primary)
  --listen ADDRESS      address to listen on (default: 127.0.0.1; 0.0.0.0 for every interface)
  --port N              port, 0..65535 (default: 8787; 0 picks a free one, printed at start-up)
  --cert FILE           serve HTTPS with this PEM certificate chain (needs --key)
  --key FILE            the certificate's PEM private key
  --boards FILE         the leaderboards, a JSON array of {"id", "order": "higher"|"lower", "min", "max"}
                          (default: purrfall.normal, purrfall.speed, purrfall.min (points, higher is
                          better) and purrfall.score (milliseconds, lower is better))
  --admin-token-file F  a file holding the maker's admin token, which alone may read
                          /v1/admin/event-counts and /v1/metrics (or set PURRFALL_ADMIN_TOKEN)
  --rate-limit N        requests per second one player token may make, across every server on the
                          database (default: 20; 0 = unlimited)
  --rate-burst N        requests a token may make at once (default: 40)
  --new-players-per-minute N   players one address may create (default: 30; 0 = unlimited)
  --threads N           request threads: connections served at once (default: 128)
  --connections-per-address N  connections one address may hold (default: an eighth of --threads)
  --request-time-limit S       seconds a request's line, headers and body may take to arrive (default: 10)
  --keep-alive S        seconds an idle connection stays open between requests (default: 5)
  --trusted-proxies LIST       load balancers in front, comma-separated (default: 127.0.0.1,::1): they
                          hold any number of connections, and a client's address is the last one
                          they add to X-Forwarded-For
  --db-connections N    database connections (default: 16)
  --trust-scores        rank every score as it arrives, with its replay or without, unchecked (imports,
                          benchmarks; never for players: their scores wait for a verifier to replay
                          the game, see docs/operating.md)
  --log-requests        log every request (one JSON line: time, method, route, path, status, duration)
  --web FOLDER          also serve the browser build's page from FOLDER (scripts/build-web makes it),
                          cross-origin isolated as its threads need: the game and its services on one
                          origin
  --backup FILE         copy the SQLite database of --db to FILE (a new file) while servers go on using
                          it, and exit; back up PostgreSQL with pg_dump
  --version             print the version
  --help                this text

Logs are JSON lines on standard error; no token and no payload is ever logged. Start-up prints
"purrfall-services listening on http(s)://ADDRESS:PORT" on standard output once it accepts requests.
SIGINT or SIGTERM stops it; a write answered 2xx is already on disk. See purrfall-services(8).
)";

// Decides how Apply reads a value: Text is stored as given but may not be empty, Int and Number
// are parsed and checked against a range, and Flag can only be switched on.
enum class Kind { Text, Int, Number, Flag };

struct Option {
    const char* name;
    Kind kind;
    // Inclusive bounds, used for Int and Number only; the Text and Flag rows carry 0, 0.
    double min, max;
    // Gets both the text and the parsed number and uses the one its kind needs; Apply passes 0 as
    // the number for Text and Flag.
    std::function<void(ServerOptions&, const std::string&, double)> set;
};

// Each helper turns a pointer to a ServerOptions member into a setter. The pointer is captured by
// value because the setter outlives the helper's call. A new flag also has to be named in
// ParseServerOptions.
std::vector<Option> Table() {
    auto text = [](std::string ServerOptions::*field) {
        return [field](ServerOptions& o, const std::string& v, double) { o.*field = v; };
    };
    // The cast cannot overflow or drop a fraction: Apply has already checked that the value is
    // whole and within the row's bounds.
    auto integer = [](int ServerOptions::*field) {
        return [field](ServerOptions& o, const std::string&, double v) { o.*field = static_cast<int>(v); };
    };
    auto number = [](double ServerOptions::*field) {
        return [field](ServerOptions& o, const std::string&, double v) { o.*field = v; };
    };
    auto flag = [](bool ServerOptions::*field) {
        return [field](ServerOptions& o, const std::string&, double) { o.*field = true; };
    };
    return {
        {"db", Kind::Text, 0, 0, text(&ServerOptions::db)},
        {"listen", Kind::Text, 0, 0, text(&ServerOptions::listen)},
        {"port", Kind::Int, 0, 65535, integer(&ServerOptions::port)},
        {"cert", Kind::Text, 0, 0, text(&ServerOptions::cert)},
        {"key", Kind::Text, 0, 0, text(&ServerOptions::key)},
        {"boards", Kind::Text, 0, 0, text(&ServerOptions::boardsFile)},
        {"admin-token-file", Kind::Text, 0, 0, text(&ServerOptions::adminTokenFile)},
        {"rate-limit", Kind::Number, 0, 1e6, number(&ServerOptions::rateLimit)},
        {"rate-burst", Kind::Number, 1, 1e6, number(&ServerOptions::rateBurst)},
        {"new-players-per-minute", Kind::Number, 0, 1e6, number(&ServerOptions::newPlayersPerMinute)},
        {"threads", Kind::Int, 1, 10000, integer(&ServerOptions::threads)},
        {"connections-per-address", Kind::Int, 1, 10000, integer(&ServerOptions::connectionsPerAddress)},
        {"request-time-limit", Kind::Number, 0.1, 3600, number(&ServerOptions::requestTimeLimit)},
        {"keep-alive", Kind::Number, 0.1, 3600, number(&ServerOptions::keepAlive)},
        {"trusted-proxies", Kind::Text, 0, 0, text(&ServerOptions::trustedProxies)},
        {"db-connections", Kind::Int, 1, 1000, integer(&ServerOptions::dbConnections)},
        {"backup", Kind::Text, 0, 0, text(&ServerOptions::backupFile)},
        {"web", Kind::Text, 0, 0, text(&ServerOptions::webFolder)},
        {"log-requests", Kind::Flag, 0, 0, flag(&ServerOptions::logRequests)},
        {"trust-scores", Kind::Flag, 0, 0, flag(&ServerOptions::trustScores)},
        {"version", Kind::Flag, 0, 0, flag(&ServerOptions::version)},
        {"help", Kind::Flag, 0, 0, flag(&ServerOptions::help)},
    };
}

// Text that is all blanks gives ""; the carriage return is trimmed so that files with CRLF line
// ends read the same.
std::string Trim(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\r"), end = text.find_last_not_of(" \t\r");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// Ten significant digits keep the largest bound readable: 1e6 prints as 1000000, where plain %g
// would give 1e+06.
std::string Range(const Option& option) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g..%.10g", option.min, option.max);
    return text;
}

// Sets one option from its text; "" or what is wrong (where = "--port" or "FILE:LINE: port").
std::string Apply(const std::string& name, const std::string& value, bool hasValue, const std::string& where,
                  ServerOptions& options) {
    for (const Option& option : Table()) {
        if (name != option.name) continue;
        if (option.kind == Kind::Flag) {
            // A flag is never switched off, so "false" is refused rather than ignored, and one set
            // in the file stays set whatever the command line says.
            if (hasValue && value != "true" && value != "yes" && value != "1")
                return where + " takes no value (or \"true\")";
            option.set(options, value, 0);
            return "";
        }
        if (!hasValue) return where + " needs a value";
        if (option.kind == Kind::Text) {
            if (value.empty()) return where + " needs a value";
            option.set(options, value, 0);
            return "";
        }
        double number = 0;
        // from_chars ignores the locale and stops at the first character it cannot use, so the end
        // is compared too: "80x" fails. It also accepts "inf" and "nan", which isfinite rejects.
        // For an Int, "1e3" passes as 1000 and "80.5" is refused.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) ||
            (option.kind == Kind::Int && number != std::floor(number)))
            return where + " " + value + " is not " +
                   (option.kind == Kind::Int ? "a whole number" : "a number");
        if (number < option.min || number > option.max)
            return where + " " + value + " is out of range (" + Range(option) + ")";
        option.set(options, value, number);
        return "";
    }
    return "unknown option " + where;
}

std::string ReadConfig(const std::string& path, ServerOptions& options) {
    std::ifstream in(path);
    if (!in) return "cannot read the configuration file " + path;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A # anywhere starts a comment, so a value in the file cannot contain one.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // Only the first = separates name and value, so a database URI ending in
        // target_session_attrs=read-write keeps its own. With no = the whole line is the name,
        // which suits a flag; other options then report that they need a value.
        std::size_t equals = line.find('=');
        std::string name = Trim(line.substr(0, equals));
        std::string value = equals == std::string::npos ? "" : Trim(line.substr(equals + 1));
        std::string where = path + ":" + std::to_string(number) + ": " + name;
        if (name == "config") return where + ": a configuration file cannot name another";
        std::string error = Apply(name, value, equals != std::string::npos, where, options);
        if (!error.empty()) return error;
    }
    return "";
}

}  // namespace

const char* ServerHelp() {
    return HELP;
}

std::string ParseServerOptions(int argc, char** argv, ServerOptions& options) {
    // The file is looked for before anything else is parsed so that it can be applied first,
    // wherever --config stands. If it is given more than once, the last one is read.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--config") options.configFile = argv[i + 1];
    if (!options.configFile.empty()) {
        std::string error = ReadConfig(options.configFile, options);
        if (!error.empty()) return error;
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h") arg = "--help";
        if (arg.rfind("--", 0) != 0) return "unexpected argument " + arg;
        std::string name = arg.substr(2), value;
        std::size_t equals = name.find('=');
        bool hasValue = equals != std::string::npos;
        if (hasValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (name == "config") {
            ++i;  // read above
            if (i >= argc) return "--config needs a file";
            continue;
        }
        // Must list the same names as the Flag rows of Table: a flag left out here would take the
        // next argument as its value, so "--log-requests --port 80" would fail on "--port".
        bool flag = name == "log-requests" || name == "trust-scores" || name == "version" || name == "help";
        // The next argument is taken as it is, even when it starts with a dash, so "--port -1" is
        // reported as out of range. With none left, hasValue stays false and Apply says that a
        // value is needed.
        if (!hasValue && !flag && i + 1 < argc) {
            value = argv[++i];
            hasValue = true;
        }
        std::string error = Apply(name, value, hasValue, "--" + name, options);
        if (!error.empty()) return error;
    }
    // Checked once both sources are in, so the certificate may come from the file and the key from
    // a flag.
    if (options.cert.empty() != options.key.empty()) return "--cert and --key go together";
    return "";
}

}  // namespace purrfall_server
