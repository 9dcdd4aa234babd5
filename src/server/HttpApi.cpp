/*
 * Serves the game services as JSON over HTTP. A handler takes the bearer token, path groups and
 * body from the request, calls a service and turns its Result into an answer through Send. Body
 * checks stop at the first fault, which is answered at once, so a handler must return as soon as
 * ParseBody, Refuse, ReadList or ReadCount reports one. Around the handlers, the pre-routing hook,
 * Route, Count and Finish share two thread-local values, the route's name and the start time; this
 * works because a request is handled on one thread from its headers to its log line.
 */
#include "HttpApi.h"

#include <openssl/crypto.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "ServerLog.h"
#include "gameservices/ServiceJson.h"

namespace purrfall_server {
namespace {

using gameservices::Result;
using gameservices::Status;
using nlohmann::json;
using Req = const httplib::Request&;
using Res = httplib::Response&;

// The limit for routes that take a few short fields. The server-wide payload limit is SLOT_BODY,
// so these routes must test the smaller one themselves.
const std::size_t SMALL_BODY = 16 * 1024;
// A 1 MiB payload in Base64 plus its JSON frame.
const std::size_t SLOT_BODY = gameservices::MAX_SLOT_BYTES / 3 * 4 + 8 + 16 * 1024;

// The route being served on this thread and when its headers were read, for the log and the metrics.
thread_local const char* currentRoute = "unmatched";
// Read twice, by Count before the answer is written and by Finish after it, so the logged time is
// the longer of the two.
thread_local std::chrono::steady_clock::time_point requestStart;

void SendJson(Res res, int status, const json& body) {
    res.status = status;
    res.set_content(gameservices::DumpJson(body), "application/json");
}

// Handlers name a service status and leave its HTTP number to HttpStatusOf, so one kind of failure
// has the same code on every route that reports it here.
void SendError(Res res, Status status, const std::string& field, const std::string& message) {
    SendJson(res, gameservices::HttpStatusOf(status), gameservices::ErrorJson(status, field, message));
}

// ToJson is called with several types, and a set of overloads cannot be passed as an argument;
// this generic lambda can, and picks the overload when Send calls it.
const auto AS_JSON = [](const auto& value) { return gameservices::ToJson(value); };

// Turns a service result into an answer. okStatus applies to success alone; convert must also
// accept the value that comes with a conflict, since it is run on that too.
template <class T, class Convert>
void Send(Res res, const Result<T>& result, Convert convert, int okStatus = 200) {
    if (result.IsOk()) {
        SendJson(res, okStatus, convert(result.value));
    } else if (result.status == Status::Conflict) {
        // The losing write learns the winning version.
        json body = gameservices::ErrorJson(result.status, result.field, result.message);
        body["current"] = convert(result.value);
        SendJson(res, 409, body);
    } else {
        SendError(res, result.status, result.field, result.message);
    }
}

// The prefix must stand at the very start: "Bearer abc" gives "abc". A missing header or another
// scheme gives an empty string, which handlers pass on to the service like any other token.
std::string BearerToken(Req req) {
    std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

// A parsed body, or the reason it was refused (already answered).
struct Body {
    json value;
    bool ok = false;
};

// Either ok is true and value is a JSON object, or ok is false and the refusal is already in res.
// In the second case the caller must not answer again.
Body ParseBody(Req req, Res res, std::size_t limit) {
    Body body;
    if (req.body.size() > limit) {
        SendError(res, Status::TooLarge, "body", "the body is over " + std::to_string(limit / 1024) + " KiB");
        return body;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value. A throw would instead
    // reach the exception handler and be answered as an outage, not as the client's mistake.
    body.value = json::parse(req.body, nullptr, false);
    if (body.value.is_discarded()) {
        SendError(res, Status::BadRequest, "body", "not valid JSON");
    } else if (!body.value.is_object()) {
        // The field readers look names up with find, which needs an object; an array or a bare
        // number is valid JSON but stops here.
        SendError(res, Status::BadRequest, "body", "expected a JSON object");
    } else {
        body.ok = true;
    }
    return body;
}

// A field's fault: the field and what is wrong; empty when none.
struct Fault {
    std::string field, message;
    // The field alone decides, so a fault with a message but no field would count as none.
    explicit operator bool() const { return !field.empty(); }
};

// Leaves out untouched when an optional field is absent, so the caller's default stands. A field
// that is present must be a string even when optional: null is refused. maxBytes counts UTF-8
// bytes, not characters.
Fault ReadString(const json& object, const std::string& name, std::string& out, bool required = true,
                 std::size_t maxBytes = 4096) {
    auto it = object.find(name);
    if (it == object.end()) return required ? Fault{name, "missing"} : Fault{};
    if (!it->is_string()) return {name, "expected a string"};
    // The length is read through a reference, so an overlong string is refused before it is
    // copied.
    if (it->get_ref<const std::string&>().size() > maxBytes) return {name, "too long"};
    out = it->get<std::string>();
    return {};
}

// Follows ReadString's rule for absent optional fields: out keeps what the caller put there.
Fault ReadInt(const json& object, const std::string& name, std::int64_t& out, bool required = true) {
    auto it = object.find(name);
    if (it == object.end()) return required ? Fault{name, "missing"} : Fault{};
    // The parser holds non-negative whole numbers as unsigned, so 9223372036854775808 is an
    // integer to it but would turn negative as int64; the second test refuses it. 1.0 is held as a
    // floating-point number and fails the first test.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX))
        return {name, "expected a whole number"};
    out = it->get<std::int64_t>();
    return {};
}

// True means the refusal has been sent. Chained with ||, the calls stop at the first fault, so one
// answer is made and later fields are not read. The prefix places a fault inside a list, as in
// "events[2].name".
bool Refuse(Res res, const Fault& fault, const std::string& prefix = "") {
    if (fault) SendError(res, Status::BadRequest, prefix + fault.field, fault.message);
    return static_cast<bool>(fault);
}

// Returns false when the refusal is already sent. The default is set first because callers pass an
// uninitialised count.
bool ReadCount(Req req, Res res, std::int64_t& count) {
    count = 10;
    if (!req.has_param("count")) return true;
    std::string text = req.get_param_value("count");
    // At most four characters, all digits: signs, spaces and numbers too large for stoll never
    // reach it, so it cannot throw.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        SendError(res, Status::BadRequest, "count", "expected 1..100");
        return false;
    }
    count = std::stoll(text);
    return true;
}

// The items of the body's array field, each checked by read; false when refused (already answered).
template <class Item, class ReadItem>
bool ReadList(const json& body, const char* name, Res res, std::vector<Item>& out, ReadItem read) {
    // The array must be present, but it may be empty: the loop then does nothing and out stays
    // empty.
    auto list = body.find(name);
    if (list == body.end() || !list->is_array()) {
        SendError(res, Status::BadRequest, name, "expected an array");
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        // The comma operator sends the refusal and then makes the function return false, whatever
        // Refuse returned.
        if (!item.is_object()) return Refuse(res, {at, "expected an object"}), false;
        Item value;
        // The first bad item ends the reading. Items before it are already in out, so the caller
        // must drop the list on false.
        if (Refuse(res, read(item, value), at + ".")) return false;
        out.push_back(std::move(value));
    }
    return true;
}

// The value is required, the time is not: without time_ms the event keeps the time it was created
// with.
Fault ReadEvent(const json& item, gameservices::AnalyticsEvent& event) {
    if (Fault fault = ReadString(item, "name", event.name, true, 256)) return fault;
    if (Fault fault = ReadInt(item, "value", event.value)) return fault;
    return ReadInt(item, "time_ms", event.timeMs, false);
}

// Only the message is required. The two texts may each hold 1 << 20 bytes, that is 1,048,576, in
// place of the usual 4096.
Fault ReadCrashReport(const json& item, gameservices::CrashReport& report) {
    if (Fault fault = ReadString(item, "message", report.message, true, 1 << 20)) return fault;
    if (Fault fault = ReadString(item, "stack", report.stack, false, 1 << 20)) return fault;
    if (Fault fault = ReadInt(item, "time_ms", report.timeMs, false)) return fault;
    auto fatal = item.find("fatal");
    if (fatal != item.end()) {
        if (!fatal->is_boolean()) return {"fatal", "expected true or false"};
        report.fatal = fatal->get<bool>();
    }
    auto keys = item.find("keys");
    if (keys != item.end()) {
        if (!keys->is_object()) return {"keys", "expected an object"};
        // One value that is not a string refuses the whole report; numbers are not converted to
        // text.
        for (const auto& [key, value] : keys->items()) {
            if (!value.is_string()) return {"keys", "values are strings"};
            report.keys[key] = value.get<std::string>();
        }
    }
    return {};
}

// Registers a handler under its route's name, which the log and the metrics use.
template <class Handler>
void Route(GuardedServer& server, const char* method, const char* pattern, const char* route,
           Handler handler) {
    // The lambda is kept by the server and holds the route name as a bare pointer, so the name
    // must live as long as the server does. String literals do.
    auto named = [route, handler](Req req, Res res) {
        // Set before the handler runs, so a request whose handler throws is still counted and
        // logged under its route.
        currentRoute = route;
        handler(req, res);
    };
    const std::string verb = method;
    // Anything but GET or POST is registered as PUT, so another verb needs its own branch here.
    if (verb == "GET")
        server.Get(pattern, named);
    else if (verb == "POST")
        server.Post(pattern, named);
    else
        server.Put(pattern, named);
}

}  // namespace

HttpApi::HttpApi(gameservices::GameServices& services, HttpApiOptions options)
    : services(services), options(std::move(options)) {}

void HttpApi::Mount(GuardedServer& server) {
    // The metrics route dereferences this pointer, so it is set before the routes are mounted. The
    // counts live inside the server and go with it.
    connections = &server.Counts();
    InstallHandlers(server);
    MountOperations(server);
    MountPlayers(server);
    MountBoards(server);
    MountSlots(server);
    MountAnalytics(server);
}

// Only the SHA-256 of the admin token is configured, and the presented token is hashed to compare.
// With no hash configured nobody is admin, whatever token they send.
bool HttpApi::IsAdmin(Req req) const {
    std::string token = BearerToken(req);
    if (token.empty() || options.adminTokenSha256.empty()) return false;
    std::string presented = gameservices::Sha256Hex(token);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much matched. It reads the same length from both sides, hence the size test first. The
    // comparison is exact, so the configured hash needs the letter case that Sha256Hex writes.
    return presented.size() == options.adminTokenSha256.size() &&
           CRYPTO_memcmp(presented.data(), options.adminTokenSha256.data(), presented.size()) == 0;
}

// The address that player creation is limited by and that the log shows. X-Forwarded-For is
// believed only when the connection comes from a listed proxy, since any client can send the
// header.
std::string HttpApi::ClientAddress(Req req) const {
    bool trusted = false;
    for (const std::string& proxy : options.trustedProxies) trusted = trusted || proxy == req.remote_addr;
    std::string forwarded = req.get_header_value("X-Forwarded-For");
    if (!trusted || forwarded.empty()) return req.remote_addr;
    // A proxy appends the address it saw, so the last entry is the listed proxy's own and earlier
    // ones may be the client's invention: "a, b" gives " b", trimmed below to "b".
    std::string last =
        forwarded.substr(forwarded.rfind(',') == std::string::npos ? 0 : forwarded.rfind(',') + 1);
    // An entry of spaces only becomes empty: find_first_not_of gives npos, which erases
    // everything. The next line then computes npos + 1, which is 0, and erases nothing more.
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() || last.size() > 64 ? req.remote_addr : last;
}

void HttpApi::InstallHandlers(GuardedServer& server) {
    // One limit holds for the whole server, so it has to fit the largest body a route takes.
    server.set_payload_max_length(SLOT_BODY);
    server.set_pre_routing_handler([](Req, Res) {
        // Threads serve many requests, so the name left by the previous one must be cleared, or a
        // path that matches no route would be counted under it.
        currentRoute = "unmatched";
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse([](Req, Res res) {
        // A body means a handler has already explained its refusal; only the library's own bare
        // errors, such as an unknown path, get one made here.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Status status = gameservices::StatusOfHttp(res.status);
        std::string message = res.status == 404   ? "no such route"
                              : res.status == 413 ? "the body is too large"
                                                  : "refused";
        res.set_content(
            gameservices::DumpJson(gameservices::ErrorJson(status, res.status == 413 ? "body" : "", message)),
            "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    // A handler that throws (it should not) still answers as an outage, not a 500.
    server.set_exception_handler([](Req, Res res, std::exception_ptr) {
        SendError(res, Status::Unavailable, "", "internal failure; nothing was changed");
    });
    // The counts are taken once the answer is made and before it is written, so a client that has its
    // answer already finds it counted; the log lines follow the write.
    server.set_post_routing_handler([this](Req req, Res res) { Count(req, res); });
    server.set_logger([this](Req req, const httplib::Response& res) { Finish(req, res); });
}

// Before each answer is written: the request and refusal counts.
void HttpApi::Count(Req req, const httplib::Response& res) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - requestStart).count();
    // The route's pattern, not the path, labels the metrics: ids and slot names would otherwise
    // make a new series for each player.
    const std::string route = currentRoute;
    metrics.CountRequest(route, req.method, res.status, seconds);
    // Connections refused over their address's share do not pass here: GuardedServer answers those
    // 429s before any request is read and counts them itself.
    if (res.status == 429) metrics.CountRefusal(route == "/v1/players" ? "new_player" : "token");
}

// After each answer is written: the database outage line, the request line.
void HttpApi::Finish(Req req, const httplib::Response& res) {
    // Logged in milliseconds to two decimals: 0.0123456 s times 1e5 is 1234.56, rounded to 1235,
    // and divided by 100 gives 12.35.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - requestStart).count();
    const std::string route = currentRoute;
    // Liveness asks nothing of the database, so a 503 there would say nothing about it.
    if (res.status == 503 && route != "/v1/live") {
        std::string cause = gameservices::GameServices::LastStorageFailure();
        ServerLog::DatabaseFailure(route, cause.empty() ? "storage unavailable" : cause);
    }
    if (options.logRequests)
        // Method, route, path, status and time only: paths carry player ids and slot names, never
        // tokens or payloads.
        ServerLog::Write("info", "request",
                         {{"method", req.method},
                          {"route", route},
                          {"path", req.path},
                          {"status", res.status},
                          {"ms", std::round(seconds * 1e5) / 100},
                          {"remote", ClientAddress(req)}});
}

void HttpApi::MountOperations(GuardedServer& server) {
    auto& svc = services;
    Route(server, "GET", "/v1/health", "/v1/health", [&svc](Req, Res res) {
        auto result = svc.Health();
        if (result.IsOk()) {
            SendJson(res, 200, gameservices::ToJson(result.value));
        } else {
            // The body stays general; the cause goes to the server's log through Finish.
            SendJson(res, 503, {{"status", "unavailable"}});
        }
    });
    // Liveness: the process answers (restart it when not). Readiness: it can serve, the database
    // answering (send it players when so).
    Route(server, "GET", "/v1/live", "/v1/live", [](Req, Res res) {
        SendJson(res, 200, {{"status", "live"}});
    });
    Route(server, "GET", "/v1/ready", "/v1/ready", [&svc](Req, Res res) {
        bool ready = svc.Health().IsOk();
        SendJson(res, ready ? 200 : 503, {{"status", ready ? "ready" : "unavailable"}});
    });
    Route(server, "GET", "/v1/metrics", "/v1/metrics", [this](Req req, Res res) {
        // No token and a wrong token are told apart: the first is unauthorized, the second
        // forbidden.
        if (BearerToken(req).empty())
            return SendError(res, Status::Unauthorized, "token", "the admin token is needed");
        if (!IsAdmin(req)) return SendError(res, Status::Forbidden, "token", "not the admin token");
        res.status = 200;
        res.set_content(metrics.Render(services.DatabasePoolUse(), *connections),
                        "text/plain; version=0.0.4");
    });
}

void HttpApi::MountPlayers(GuardedServer& server) {
    auto& svc = services;
    Route(server, "POST", "/v1/players", "/v1/players", [this, &svc](Req req, Res res) {
        // The body is not parsed, only kept small.
        if (req.body.size() > SMALL_BODY)
            return SendError(res, Status::TooLarge, "body", "the body is too large");
        const double perMinute = options.createsPerMinutePerAddress;
        // The per-minute setting is passed as a rate per second and again whole: 30 gives 0.5 and
        // 30. The "create:" prefix keeps these keys apart from others in the same store.
        Result<bool> allowed = svc.TakeRequest("create:" + ClientAddress(req), perMinute / 60, perMinute);
        // A failed check is not a yes: when the limiter itself cannot answer, no player is
        // created.
        if (!allowed.IsOk()) return SendError(res, allowed.status, allowed.field, allowed.message);
        if (!allowed.value)
            return SendError(res, Status::RateLimited, "", "too many new players from this address");
        // The caller has no token yet, so none is read here, unlike on the other player routes.
        Send(res, svc.CreatePlayer(), AS_JSON, 201);
    });
    // The group stops at a slash and the whole path must match, so longer paths such as the name
    // route are not caught here.
    Route(server, "GET", R"(/v1/players/([^/]+))", "/v1/players/{id}",
          [&svc](Req req, Res res) { Send(res, svc.GetPlayer(BearerToken(req), req.matches[1]), AS_JSON); });
    Route(server, "PUT", R"(/v1/players/([^/]+)/name)", "/v1/players/{id}/name", [&svc](Req req, Res res) {
        Body body = ParseBody(req, res, SMALL_BODY);
        std::string name;
        if (!body.ok || Refuse(res, ReadString(body.value, "display_name", name, true, 1024))) return;
        Send(res, svc.SetDisplayName(BearerToken(req), req.matches[1], name), AS_JSON);
    });
}

void HttpApi::MountBoards(GuardedServer& server) {
    auto& svc = services;
    Route(server, "GET", "/v1/boards", "/v1/boards", [&svc](Req, Res res) {
        // Starts as an explicit array, so an empty list is sent as [] and not as null.
        json list = json::array();
        for (const auto& board : svc.Boards()) list.push_back(gameservices::ToJson(board));
        SendJson(res, 200, {{"boards", list}});
    });
    Route(server, "POST", R"(/v1/boards/([^/]+)/players/([^/]+)/score)",
          "/v1/boards/{board}/players/{id}/score", [this, &svc](Req req, Res res) {
              if (!options.trustScores)
                  return SendError(
                      res, Status::Forbidden, "replay",
                      "a score is ranked only with its game: POST it with its replay to .../games");
              Body body = ParseBody(req, res, SMALL_BODY);
              std::int64_t score = 0;
              if (!body.ok || Refuse(res, ReadInt(body.value, "score", score))) return;
              // Group 1 of the path is the board and group 2 the player, while the service takes
              // the player first; swapping them would still compile.
              Send(res, svc.ReportScore(BearerToken(req), req.matches[2], req.matches[1], score), AS_JSON);
          });
    // A game's score with its replay: pending until a verifier reproduces it.
    Route(server, "POST", R"(/v1/boards/([^/]+)/players/([^/]+)/games)",
          "/v1/boards/{board}/players/{id}/games", [&svc](Req req, Res res) {
              Body body = ParseBody(req, res, SLOT_BODY);
              if (!body.ok) return;
              gameservices::ScoreSubmission game;
              game.board = req.matches[1];
              // Read into 64 bits because ReadInt needs that type, and narrowed to int only after
              // the range test, so a huge number cannot wrap into 1 to 3.
              std::int64_t cause = 0;
              std::string replay;
              if (Refuse(res, ReadInt(body.value, "score", game.score)) ||
                  Refuse(res, ReadInt(body.value, "end_cause", cause)) ||
                  Refuse(res, ReadString(body.value, "game_version", game.gameVersion, true, 64)) ||
                  Refuse(res, ReadString(body.value, "replay", replay, true, SLOT_BODY)))
                  return;
              if (cause < 1 || cause > 3) return SendError(res, Status::BadRequest, "end_cause", "1, 2 or 3");
              game.endCause = int(cause);
              std::optional<std::string> bytes = gameservices::DecodeBase64(replay);
              if (!bytes) return SendError(res, Status::BadRequest, "replay", "expected standard Base64");
              game.replay = std::move(*bytes);
              // Answered 202, not 200: the game is taken in, but its score still waits for
              // verification.
              Send(res, svc.SubmitScore(BearerToken(req), req.matches[2], game), AS_JSON, 202);
          });
    Route(server, "GET", R"(/v1/boards/([^/]+)/players/([^/]+)/games)",
          "/v1/boards/{board}/players/{id}/games", [&svc](Req req, Res res) {
              // The parameter must be given: without it the value is empty and is refused too.
              if (req.get_param_value("state") != "pending")
                  return SendError(res, Status::BadRequest, "state", "only state=pending is listed");
              Send(res, svc.PendingSubmissions(BearerToken(req), req.matches[2], req.matches[1]),
                   [](const std::vector<gameservices::Submission>& list) {
                       json array = json::array();
                       for (const auto& game : list) array.push_back(gameservices::ToJson(game));
                       return json{{"games", array}};
                   });
          });
    // Eighteen digits at most always fit in 64 bits, so stoll cannot overflow. A longer number
    // matches no route and gets a 404.
    Route(server, "GET", R"(/v1/players/([^/]+)/games/([0-9]{1,18}))", "/v1/players/{id}/games/{game}",
          [&svc](Req req, Res res) {
              Send(res, svc.GetSubmission(BearerToken(req), req.matches[1], std::stoll(req.matches[2])),
                   AS_JSON);
          });
    Route(server, "GET", R"(/v1/boards/([^/]+)/players/([^/]+)/replay)",
          "/v1/boards/{board}/players/{id}/replay", [&svc](Req req, Res res) {
              Send(res, svc.RankedReplay(BearerToken(req), req.matches[1], req.matches[2]),
                   [](const std::string& replay) {
                       // A replay is raw bytes, and JSON strings must be UTF-8, so it travels as
                       // Base64 both ways.
                       return json{{"replay", gameservices::EncodeBase64(replay)}};
                   });
          });
    Route(server, "GET", R"(/v1/boards/([^/]+)/players/([^/]+)/rank)", "/v1/boards/{board}/players/{id}/rank",
          [&svc](Req req, Res res) {
              Send(res, svc.GetRank(BearerToken(req), req.matches[2], req.matches[1]), AS_JSON);
          });
    // Shared by the two listings below, which capture it by copy because their handlers outlive
    // this function.
    auto entries = [](const std::vector<gameservices::BoardEntry>& list) {
        json array = json::array();
        for (const auto& entry : list) array.push_back(gameservices::ToJson(entry));
        return json{{"entries", array}};
    };
    Route(server, "GET", R"(/v1/boards/([^/]+)/top)", "/v1/boards/{board}/top",
          [&svc, entries](Req req, Res res) {
              std::int64_t count;
              if (ReadCount(req, res, count))
                  Send(res, svc.GetTop(BearerToken(req), req.matches[1], count), entries);
          });
    Route(server, "GET", R"(/v1/boards/([^/]+)/players/([^/]+)/around)",
          "/v1/boards/{board}/players/{id}/around", [&svc, entries](Req req, Res res) {
              std::int64_t count;
              if (ReadCount(req, res, count))
                  Send(res, svc.GetAround(BearerToken(req), req.matches[2], req.matches[1], count), entries);
          });
}

void HttpApi::MountSlots(GuardedServer& server) {
    auto& svc = services;
    Route(server, "GET", R"(/v1/players/([^/]+)/slots/([^/]+))", "/v1/players/{id}/slots/{name}",
          [&svc](Req req, Res res) {
              Send(res, svc.OpenSlot(BearerToken(req), req.matches[1], req.matches[2]), AS_JSON);
          });
    Route(server, "GET", R"(/v1/players/([^/]+)/slots/([^/]+)/data)", "/v1/players/{id}/slots/{name}/data",
          [&svc](Req req, Res res) {
              Send(res, svc.ReadSlot(BearerToken(req), req.matches[1], req.matches[2]), AS_JSON);
          });
    Route(server, "PUT", R"(/v1/players/([^/]+)/slots/([^/]+))", "/v1/players/{id}/slots/{name}",
          [&svc](Req req, Res res) {
              // A 1 MiB slot takes 1,398,104 characters of Base64. SLOT_BODY allows 1,414,492
              // bytes, which leaves 16,388 for the other fields and the JSON around them.
              Body body = ParseBody(req, res, SLOT_BODY);
              if (!body.ok) return;
              gameservices::SlotWrite write;
              // The slot's name comes from the path; a name in the body is ignored.
              write.name = req.matches[2];
              std::string data;
              // base_version is required because it says which version the write builds on. When
              // the service reports a conflict, Send returns the current slot with the 409, so the
              // client can merge and try again.
              if (Refuse(res, ReadInt(body.value, "base_version", write.baseVersion)) ||
                  Refuse(res, ReadString(body.value, "description", write.description, false, 4096)) ||
                  Refuse(res, ReadInt(body.value, "played_time_ms", write.playedTimeMs, false)) ||
                  Refuse(res, ReadString(body.value, "data", data, true, SLOT_BODY)))
                  return;
              std::optional<std::string> bytes = gameservices::DecodeBase64(data);
              if (!bytes) return SendError(res, Status::BadRequest, "data", "expected standard Base64");
              write.data = std::move(*bytes);
              Send(res, svc.WriteSlot(BearerToken(req), req.matches[1], write), AS_JSON);
          });
}

void HttpApi::MountAnalytics(GuardedServer& server) {
    auto& svc = services;
    auto accepted = [](std::int64_t count) { return json{{"accepted", count}}; };
    Route(server, "POST", "/v1/events", "/v1/events", [&svc, accepted](Req req, Res res) {
        Body body = ParseBody(req, res, gameservices::MAX_EVENT_BATCH_BYTES);
        std::vector<gameservices::AnalyticsEvent> events;
        // Items are all read before the service is called, so one bad event refuses the whole
        // batch and none of it is posted.
        if (body.ok && ReadList(body.value, "events", res, events, ReadEvent))
            Send(res, svc.PostEvents(BearerToken(req), events), accepted);
    });
    Route(server, "POST", "/v1/crashes", "/v1/crashes", [&svc, accepted](Req req, Res res) {
        Body body = ParseBody(req, res, gameservices::MAX_EVENT_BATCH_BYTES);
        std::vector<gameservices::CrashReport> reports;
        if (body.ok && ReadList(body.value, "reports", res, reports, ReadCrashReport))
            Send(res, svc.PostCrashReports(BearerToken(req), reports), accepted);
    });
    Route(server, "GET", "/v1/admin/event-counts", "/v1/admin/event-counts", [&svc](Req req, Res res) {
        // The two bounds go to the service as the text received, with an absent one as an empty
        // string.
        auto counts =
            svc.CountEvents(BearerToken(req), req.get_param_value("from"), req.get_param_value("to"));
        Send(res, counts, [](const std::vector<gameservices::EventCount>& list) {
            json array = json::array();
            for (const auto& count : list) array.push_back(gameservices::ToJson(count));
            return json{{"counts", array}};
        });
    });
}

}  // namespace purrfall_server
