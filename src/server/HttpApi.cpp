#include "HttpApi.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "gameservices/ServiceJson.h"

namespace purrfall_server {
namespace {

using gameservices::Fail;
using gameservices::Result;
using gameservices::Status;
using nlohmann::json;

const std::size_t SMALL_BODY = 16 * 1024;
// A 1 MiB payload in Base64 plus its JSON frame.
const std::size_t SLOT_BODY = gameservices::MAX_SLOT_BYTES / 3 * 4 + 8 + 16 * 1024;

void SendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(gameservices::DumpJson(body), "application/json");
}

void SendError(httplib::Response& res, Status status, const std::string& field, const std::string& message) {
    SendJson(res, gameservices::HttpStatusOf(status), gameservices::ErrorJson(status, field, message));
}

template <class T, class Convert>
void Send(httplib::Response& res, const Result<T>& result, Convert convert, int okStatus = 200) {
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

std::string BearerToken(const httplib::Request& req) {
    std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

// A parsed body, or the reason it was refused (already answered).
struct Body {
    json value;
    bool ok = false;
};

Body ParseBody(const httplib::Request& req, httplib::Response& res, std::size_t limit) {
    Body body;
    if (req.body.size() > limit) {
        SendError(res, Status::TooLarge, "body", "the body is over " + std::to_string(limit / 1024) + " KiB");
        return body;
    }
    body.value = json::parse(req.body, nullptr, false);
    if (body.value.is_discarded()) {
        SendError(res, Status::BadRequest, "body", "not valid JSON");
    } else if (!body.value.is_object()) {
        SendError(res, Status::BadRequest, "body", "expected a JSON object");
    } else {
        body.ok = true;
    }
    return body;
}

// Field readers: each answers the request itself when the field is missing or of the wrong type.
bool ReadString(const json& object, const std::string& name, std::string& out, httplib::Response& res,
                bool required = true, std::size_t maxBytes = 4096) {
    auto it = object.find(name);
    if (it == object.end()) {
        if (!required) return true;
        SendError(res, Status::BadRequest, name, "missing");
        return false;
    }
    if (!it->is_string()) {
        SendError(res, Status::BadRequest, name, "expected a string");
        return false;
    }
    if (it->get_ref<const std::string&>().size() > maxBytes) {
        SendError(res, Status::BadRequest, name, "too long");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const json& object, const std::string& name, std::int64_t& out, httplib::Response& res,
             bool required = true) {
    auto it = object.find(name);
    if (it == object.end()) {
        if (!required) return true;
        SendError(res, Status::BadRequest, name, "missing");
        return false;
    }
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)) {
        SendError(res, Status::BadRequest, name, "expected a whole number");
        return false;
    }
    out = it->get<std::int64_t>();
    return true;
}

bool ReadCount(const httplib::Request& req, httplib::Response& res, std::int64_t& count) {
    count = 10;
    if (!req.has_param("count")) return true;
    std::string text = req.get_param_value("count");
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        SendError(res, Status::BadRequest, "count", "expected 1..100");
        return false;
    }
    count = std::stoll(text);
    return true;
}

}  // namespace

HttpApi::HttpApi(gameservices::GameServices& services, HttpApiOptions options)
    : services(services), options(options) {}

bool HttpApi::TakeCreateToken(const std::string& address) {
    if (options.createsPerMinutePerAddress <= 0) return true;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(createMutex);
    if (createBuckets.size() > 100000) createBuckets.clear();
    auto [it, inserted] = createBuckets.try_emplace(address, Bucket{options.createsPerMinutePerAddress, now});
    if (!inserted) {
        double minutes = std::chrono::duration<double>(now - it->second.at).count() / 60;
        it->second.tokens = std::min(options.createsPerMinutePerAddress,
                                     it->second.tokens + minutes * options.createsPerMinutePerAddress);
        it->second.at = now;
    }
    if (it->second.tokens < 1) return false;
    it->second.tokens -= 1;
    return true;
}

void HttpApi::Mount(httplib::Server& server) {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    auto& svc = services;

    server.set_payload_max_length(SLOT_BODY);
    server.set_error_handler(httplib::Server::HandlerWithResponse([](Req, Res res) {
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
    if (options.logRequests) {
        // Method, path and status only: paths carry player ids and slot names, never tokens or payloads.
        server.set_logger([](Req req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }

    server.Get("/v1/health", [&svc](Req, Res res) {
        auto result = svc.Health();
        if (result.IsOk()) {
            SendJson(res, 200, gameservices::ToJson(result.value));
        } else {
            SendJson(res, 503, {{"status", "unavailable"}});
        }
    });

    server.Post("/v1/players", [this, &svc](Req req, Res res) {
        if (req.body.size() > SMALL_BODY)
            return SendError(res, Status::TooLarge, "body", "the body is too large");
        if (!TakeCreateToken(req.remote_addr))
            return SendError(res, Status::RateLimited, "", "too many new players from this address");
        Send(
            res, svc.CreatePlayer(), [](const auto& v) { return gameservices::ToJson(v); }, 201);
    });

    server.Get(R"(/v1/players/([^/]+))", [&svc](Req req, Res res) {
        Send(res, svc.GetPlayer(BearerToken(req), req.matches[1]),
             [](const auto& v) { return gameservices::ToJson(v); });
    });

    server.Put(R"(/v1/players/([^/]+)/name)", [&svc](Req req, Res res) {
        Body body = ParseBody(req, res, SMALL_BODY);
        std::string name;
        if (!body.ok || !ReadString(body.value, "display_name", name, res, true, 1024)) return;
        Send(res, svc.SetDisplayName(BearerToken(req), req.matches[1], name),
             [](const auto& v) { return gameservices::ToJson(v); });
    });

    server.Get("/v1/boards", [&svc](Req, Res res) {
        json list = json::array();
        for (const auto& board : svc.Boards()) list.push_back(gameservices::ToJson(board));
        SendJson(res, 200, {{"boards", list}});
    });

    server.Post(R"(/v1/boards/([^/]+)/players/([^/]+)/score)", [&svc](Req req, Res res) {
        Body body = ParseBody(req, res, SMALL_BODY);
        std::int64_t score = 0;
        if (!body.ok || !ReadInt(body.value, "score", score, res)) return;
        Send(res, svc.ReportScore(BearerToken(req), req.matches[2], req.matches[1], score),
             [](const auto& v) { return gameservices::ToJson(v); });
    });

    server.Get(R"(/v1/boards/([^/]+)/players/([^/]+)/rank)", [&svc](Req req, Res res) {
        Send(res, svc.GetRank(BearerToken(req), req.matches[2], req.matches[1]),
             [](const auto& v) { return gameservices::ToJson(v); });
    });

    auto entries = [](const std::vector<gameservices::BoardEntry>& list) {
        json array = json::array();
        for (const auto& entry : list) array.push_back(gameservices::ToJson(entry));
        return json{{"entries", array}};
    };
    server.Get(R"(/v1/boards/([^/]+)/top)", [&svc, entries](Req req, Res res) {
        std::int64_t count;
        if (!ReadCount(req, res, count)) return;
        Send(res, svc.GetTop(BearerToken(req), req.matches[1], count), entries);
    });
    server.Get(R"(/v1/boards/([^/]+)/players/([^/]+)/around)", [&svc, entries](Req req, Res res) {
        std::int64_t count;
        if (!ReadCount(req, res, count)) return;
        Send(res, svc.GetAround(BearerToken(req), req.matches[2], req.matches[1], count), entries);
    });

    server.Get(R"(/v1/players/([^/]+)/slots/([^/]+))", [&svc](Req req, Res res) {
        Send(res, svc.OpenSlot(BearerToken(req), req.matches[1], req.matches[2]),
             [](const auto& v) { return gameservices::ToJson(v); });
    });
    server.Get(R"(/v1/players/([^/]+)/slots/([^/]+)/data)", [&svc](Req req, Res res) {
        Send(res, svc.ReadSlot(BearerToken(req), req.matches[1], req.matches[2]),
             [](const auto& v) { return gameservices::ToJson(v); });
    });
    server.Put(R"(/v1/players/([^/]+)/slots/([^/]+))", [&svc](Req req, Res res) {
        Body body = ParseBody(req, res, SLOT_BODY);
        if (!body.ok) return;
        gameservices::SlotWrite write;
        write.name = req.matches[2];
        std::string data;
        if (!ReadInt(body.value, "base_version", write.baseVersion, res) ||
            !ReadString(body.value, "description", write.description, res, false, 4096) ||
            !ReadInt(body.value, "played_time_ms", write.playedTimeMs, res, false) ||
            !ReadString(body.value, "data", data, res, true, SLOT_BODY))
            return;
        std::optional<std::string> bytes = gameservices::DecodeBase64(data);
        if (!bytes) return SendError(res, Status::BadRequest, "data", "expected standard Base64");
        write.data = std::move(*bytes);
        Send(res, svc.WriteSlot(BearerToken(req), req.matches[1], write),
             [](const auto& v) { return gameservices::ToJson(v); });
    });

    server.Post("/v1/events", [&svc](Req req, Res res) {
        Body body = ParseBody(req, res, gameservices::MAX_EVENT_BATCH_BYTES);
        if (!body.ok) return;
        auto list = body.value.find("events");
        if (list == body.value.end() || !list->is_array())
            return SendError(res, Status::BadRequest, "events", "expected an array");
        std::vector<gameservices::AnalyticsEvent> events;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            std::string at = "events[" + std::to_string(i) + "]";
            if (!item.is_object()) return SendError(res, Status::BadRequest, at, "expected an object");
            gameservices::AnalyticsEvent event;
            if (!ReadString(item, "name", event.name, res, true, 256) ||
                !ReadInt(item, "value", event.value, res) ||
                !ReadInt(item, "time_ms", event.timeMs, res, false)) {
                // Name the element, not only its field.
                json error = json::parse(res.body);
                error["field"] = at + "." + error.value("field", "");
                return SendJson(res, 400, error);
            }
            events.push_back(std::move(event));
        }
        Send(res, svc.PostEvents(BearerToken(req), events), [](std::int64_t accepted) {
            return json{{"accepted", accepted}};
        });
    });

    server.Post("/v1/crashes", [&svc](Req req, Res res) {
        Body body = ParseBody(req, res, gameservices::MAX_EVENT_BATCH_BYTES);
        if (!body.ok) return;
        auto list = body.value.find("reports");
        if (list == body.value.end() || !list->is_array())
            return SendError(res, Status::BadRequest, "reports", "expected an array");
        std::vector<gameservices::CrashReport> reports;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            std::string at = "reports[" + std::to_string(i) + "]";
            if (!item.is_object()) return SendError(res, Status::BadRequest, at, "expected an object");
            gameservices::CrashReport report;
            auto fatal = item.find("fatal");
            auto keys = item.find("keys");
            if (!ReadString(item, "message", report.message, res, true, 1 << 20) ||
                !ReadString(item, "stack", report.stack, res, false, 1 << 20) ||
                !ReadInt(item, "time_ms", report.timeMs, res, false)) {
                json error = json::parse(res.body);
                error["field"] = at + "." + error.value("field", "");
                return SendJson(res, 400, error);
            }
            if (fatal != item.end()) {
                if (!fatal->is_boolean())
                    return SendError(res, Status::BadRequest, at + ".fatal", "expected true or false");
                report.fatal = fatal->get<bool>();
            }
            if (keys != item.end()) {
                if (!keys->is_object())
                    return SendError(res, Status::BadRequest, at + ".keys", "expected an object");
                for (const auto& [key, value] : keys->items()) {
                    if (!value.is_string())
                        return SendError(res, Status::BadRequest, at + ".keys", "values are strings");
                    report.keys[key] = value.get<std::string>();
                }
            }
            reports.push_back(std::move(report));
        }
        Send(res, svc.PostCrashReports(BearerToken(req), reports), [](std::int64_t accepted) {
            return json{{"accepted", accepted}};
        });
    });

    server.Get("/v1/admin/event-counts", [&svc](Req req, Res res) {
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
