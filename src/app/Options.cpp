#include "app/Options.h"

#include <charconv>
#include <regex>

#include "localization/Language.h"

namespace purrfall {

namespace {
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string Usage() {
    return "usage: purrfall [--help] [--version] [--data-dir DIR] [--services URL] [--seed N] [--lang CODE]\n"
           "                [--headless [--frames N] [--script FILE] [--size WxH] [--clock \"yyyy-MM-dd "
           "HH:mm:ss\"]\n"
           "                 [--stats] [--render-every-frame] [--replay FILE]] [--record FILE]\n"
           "       purrfall --watch FILE [--watch-speed S] [--headless --frames N --watch-screenshot PNG]\n"
           "       purrfall --verify-replays DATABASE [--boards FILE] [--verify-seconds S] [--verify-once]\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--render-every-frame") {
            o.renderEveryFrame = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            if (o.dataDir.empty()) return r.error = "--data-dir needs a folder", r;
        } else if (a == "--services") {
            if (!value(o.servicesUrl)) return r;
            if (o.servicesUrl.rfind("http://", 0) != 0 && o.servicesUrl.rfind("https://", 0) != 0)
                return r.error =
                           "--services needs an http:// or https:// address, not '" + o.servicesUrl + "'",
                       r;
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? o.record : o.replay;
            if (!value(file)) return r;
            if (file.empty()) return r.error = a + " needs a file", r;
        } else if (a == "--seed") {
            std::uint64_t n;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, n)) return r.error = "--seed needs a whole number, not '" + v + "'", r;
            o.seed = n;
        } else if (a == "--frames") {
            std::uint64_t n;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, n)) return r.error = "--frames needs a whole number, not '" + v + "'", r;
            o.frames = n;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--lang") {
            if (!value(o.lang)) return r;
            if (!LanguageFromCode(o.lang))
                return r.error = "--lang needs one of en, ko, ja, zh-tw, zh-sc, es, pt, not '" + o.lang + "'",
                       r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            std::smatch m;
            static const std::regex size(R"(([1-9][0-9]{1,4})x([1-9][0-9]{1,4}))");
            if (!std::regex_match(v, m, size))
                return r.error = "--size needs WIDTHxHEIGHT, not '" + v + "'", r;
            o.screenWidth = std::stoi(m[1]);
            o.screenHeight = std::stoi(m[2]);
        } else if (a == "--crash-test") {
            // Not in the usage: the crash reporter's tests kill a game with it on purpose.
            if (!value(o.crashTest)) return r;
            if (o.crashTest != "segv" && o.crashTest != "abort" && o.crashTest != "fpe" &&
                o.crashTest != "exception")
                return r.error =
                           "--crash-test needs segv, abort, fpe or exception, not '" + o.crashTest + "'",
                       r;
        } else if (a == "--verify-replays") {
            if (!value(o.verifyDatabase)) return r;
            if (o.verifyDatabase.empty()) return r.error = "--verify-replays needs the services' database", r;
        } else if (a == "--boards") {
            if (!value(o.verifyBoards)) return r;
        } else if (a == "--verify-seconds") {
            if (!value(v)) return r;
            std::uint64_t n;
            if (!ParseUnsigned(v, n) || n < 1 || n > 86400)
                return r.error = "--verify-seconds needs 1..86400 seconds, not '" + v + "'", r;
            o.verifySeconds = double(n);
        } else if (a == "--watch") {
            if (!value(o.watch)) return r;
            if (o.watch.empty()) return r.error = "--watch needs a replay file", r;
        } else if (a == "--watch-speed") {
            if (!value(v)) return r;
            if (v != "0.25" && v != "0.5" && v != "1" && v != "2" && v != "4" && v != "8")
                return r.error = "--watch-speed is 0.25, 0.5, 1, 2, 4 or 8, not '" + v + "'", r;
            o.watchSpeed = std::stod(v);
        } else if (a == "--watch-screenshot") {
            if (!value(o.watchScreenshot)) return r;
        } else if (a == "--verify-once") {
            o.verifyOnce = true;
        } else if (a == "--clock") {
            if (!value(v)) return r;
            static const std::regex clock(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
            if (!std::regex_match(v, clock))
                return r.error = "--clock needs \"yyyy-MM-dd HH:mm:ss\", not '" + v + "'", r;
            o.clock = v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (!o.watch.empty() && (!o.replay.empty() || !o.script.empty() || !o.record.empty()))
        r.error = "--watch plays a recorded game: no --replay, --script or --record with it";
    else if (!o.watchScreenshot.empty() && (o.watch.empty() || !o.headless || !o.frames))
        r.error = "--watch-screenshot goes with --headless --watch FILE --frames N";
    else if (!o.headless && ((o.frames && o.watch.empty()) || !o.script.empty() || o.stats ||
                             o.renderEveryFrame || !o.crashTest.empty() || !o.replay.empty()))
        r.error = "--frames, --script, --stats, --render-every-frame and --replay need --headless";
    else if ((!o.verifyBoards.empty() || o.verifyOnce) && o.verifyDatabase.empty())
        r.error = "--boards and --verify-once go with --verify-replays";
    else if (!o.verifyDatabase.empty() && (o.headless || !o.record.empty()))
        r.error = "--verify-replays runs on its own: no --headless or --record with it";
    else if (!o.replay.empty() && (!o.script.empty() || !o.record.empty()))
        r.error = "--replay plays a recorded game: no --script or --record with it";
    return r;
}

}  // namespace purrfall
