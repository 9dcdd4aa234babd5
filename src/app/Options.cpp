/*
 * Turns the command line into an Options value, or into a message that says what is wrong with it.
 * ParseOptions walks the arguments once, looks each one up among the switches and then among the
 * options with a value, and lets the matching row fill its field. CombinationProblem sees the
 * options only after each has passed on its own, so the order they were given in makes no
 * difference to it. The error text is the sign of failure: when it is empty, the options are good
 * to use.
 */
#include "app/Options.h"

#include <charconv>
#include <regex>

#include "localization/Language.h"

namespace purrfall {

namespace {
// Takes digits only: from_chars skips no spaces and accepts no plus sign, nor a minus for an
// unsigned type. Checking that end reached the end of the text refuses "12x", although out already
// holds 12 by then, so callers must not use out after a false. A number too big for 64 bits is
// refused through ec.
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

namespace {

// The options that only switch something on.
struct Flag {
    const char* name;
    // A pointer to member, so that a constant row can name the switch to set in whichever Options
    // is being filled.
    bool Options::*field;
};
const Flag FLAGS[] = {{"--help", &Options::help},
                      {"-h", &Options::help},
                      {"--version", &Options::version},
                      {"--headless", &Options::headless},
                      {"--stats", &Options::stats},
                      {"--render-every-frame", &Options::renderEveryFrame},
                      {"--verify-once", &Options::verifyOnce}};

// The options that take the next argument: each sets its field and says what is wrong with the value ("" for
// nothing).
struct Valued {
    const char* name;
    // A plain function pointer, which a lambda converts to only if it captures nothing; a setter
    // therefore reaches everything through its two parameters.
    std::string (*set)(const std::string& v, Options& o);
};
const Valued VALUED[] = {
    {"--data-dir",
     [](const std::string& v, Options& o) -> std::string {
         o.dataDir = v;
         return v.empty() ? "--data-dir needs a folder" : "";
     }},
    {"--services",
     [](const std::string& v, Options& o) -> std::string {
         // Stored before it is judged, as in several other rows, so a refused value still stands
         // in the options. ParseOptions stops at the error, and its caller has to look at that
         // first.
         o.servicesUrl = v;
         // With position 0, rfind can match only at the start of the text, which makes this a
         // prefix test.
         if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
             return "--services needs an http:// or https:// address, not '" + v + "'";
         return "";
     }},
    {"--record",
     [](const std::string& v, Options& o) -> std::string {
         o.record = v;
         return v.empty() ? "--record needs a file" : "";
     }},
    {"--replay",
     [](const std::string& v, Options& o) -> std::string {
         o.replay = v;
         return v.empty() ? "--replay needs a file" : "";
     }},
    {"--seed",
     [](const std::string& v, Options& o) -> std::string {
         std::uint64_t n;
         if (!ParseUnsigned(v, n)) return "--seed needs a whole number, not '" + v + "'";
         o.seed = n;
         return "";
     }},
    {"--frames",
     [](const std::string& v, Options& o) -> std::string {
         std::uint64_t n;
         if (!ParseUnsigned(v, n)) return "--frames needs a whole number, not '" + v + "'";
         o.frames = n;
         return "";
     }},
    {"--script",
     [](const std::string& v, Options& o) -> std::string {
         o.script = v;
         return "";
     }},
    {"--lang",
     [](const std::string& v, Options& o) -> std::string {
         o.lang = v;
         // The language is kept as the text of its code; the lookup serves only to test it.
         if (!LanguageFromCode(v))
             return "--lang needs one of en, ko, ja, zh-tw, zh-sc, es, pt, not '" + v + "'";
         return "";
     }},
    {"--size",
     [](const std::string& v, Options& o) -> std::string {
         std::smatch m;
         // Each side has two to five digits and no leading zero, so stoi below cannot fail or
         // overflow: 1280x720 passes, 0800x600 and 9x9 do not. Being static, the pattern is built
         // once.
         static const std::regex size(R"(([1-9][0-9]{1,4})x([1-9][0-9]{1,4}))");
         if (!std::regex_match(v, m, size)) return "--size needs WIDTHxHEIGHT, not '" + v + "'";
         o.screenWidth = std::stoi(m[1]);
         o.screenHeight = std::stoi(m[2]);
         return "";
     }},
    // Not in the usage: the crash reporter's tests kill a game with it on purpose.
    {"--crash-test",
     [](const std::string& v, Options& o) -> std::string {
         o.crashTest = v;
         if (v != "segv" && v != "abort" && v != "fpe" && v != "exception")
             return "--crash-test needs segv, abort, fpe or exception, not '" + v + "'";
         return "";
     }},
    {"--verify-replays",
     [](const std::string& v, Options& o) -> std::string {
         o.verifyDatabase = v;
         return v.empty() ? "--verify-replays needs the services' database" : "";
     }},
    {"--boards",
     [](const std::string& v, Options& o) -> std::string {
         o.verifyBoards = v;
         return "";
     }},
    {"--verify-seconds",
     [](const std::string& v, Options& o) -> std::string {
         std::uint64_t n;
         // The parse must come first in this condition, since n has no value until it succeeds.
         if (!ParseUnsigned(v, n) || n < 1 || n > 86400)
             return "--verify-seconds needs 1..86400 seconds, not '" + v + "'";
         o.verifySeconds = double(n);
         return "";
     }},
    {"--watch",
     [](const std::string& v, Options& o) -> std::string {
         o.watch = v;
         return v.empty() ? "--watch needs a replay file" : "";
     }},
    {"--watch-speed",
     [](const std::string& v, Options& o) -> std::string {
         // Compared as text, so that stod below meets only these six spellings; "1.0" is refused.
         if (v != "0.25" && v != "0.5" && v != "1" && v != "2" && v != "4" && v != "8")
             return "--watch-speed is 0.25, 0.5, 1, 2, 4 or 8, not '" + v + "'";
         o.watchSpeed = std::stod(v);
         return "";
     }},
    {"--watch-screenshot",
     [](const std::string& v, Options& o) -> std::string {
         o.watchScreenshot = v;
         return "";
     }},
    {"--clock",
     [](const std::string& v, Options& o) -> std::string {
         static const std::regex clock(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
         if (!std::regex_match(v, clock)) return "--clock needs \"yyyy-MM-dd HH:mm:ss\", not '" + v + "'";
         o.clock = v;
         return "";
     }},
};

// Serves both tables, as all it asks of a row is a name. N is deduced from the array, so a new row
// needs no count kept in step.
template <typename Row, std::size_t N>
const Row* Find(const Row (&rows)[N], const std::string& name) {
    for (const Row& row : rows)
        if (name == row.name) return &row;
    return nullptr;
}

// Options each good on its own that do not go together.
std::string CombinationProblem(const Options& o) {
    if (!o.watch.empty() && (!o.replay.empty() || !o.script.empty() || !o.record.empty()))
        return "--watch plays a recorded game: no --replay, --script or --record with it";
    if (!o.watchScreenshot.empty() && (o.watch.empty() || !o.headless || !o.frames))
        return "--watch-screenshot goes with --headless --watch FILE --frames N";
    // With --watch, a frame count is allowed in a window as well: "--watch FILE --frames 100"
    // passes, while "--frames 100" alone is refused here.
    if (!o.headless && ((o.frames && o.watch.empty()) || !o.script.empty() || o.stats || o.renderEveryFrame ||
                        !o.crashTest.empty() || !o.replay.empty()))
        return "--frames, --script, --stats, --render-every-frame and --replay need --headless";
    if ((!o.verifyBoards.empty() || o.verifyOnce) && o.verifyDatabase.empty())
        return "--boards and --verify-once go with --verify-replays";
    if (!o.verifyDatabase.empty() && (o.headless || !o.record.empty()))
        return "--verify-replays runs on its own: no --headless or --record with it";
    if (!o.replay.empty() && (!o.script.empty() || !o.record.empty()))
        return "--replay plays a recorded game: no --script or --record with it";
    return "";
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (const Flag* flag = Find(FLAGS, a)) {
            r.options.*(flag->field) = true;
            continue;
        }
        const Valued* valued = Find(VALUED, a);
        // The comma operator sets the error first and then gives r as the value to return.
        if (!valued) return r.error = "unknown option '" + a + "'", r;
        if (i + 1 >= args.size()) return r.error = "option " + a + " needs a value", r;
        // Stepping i here consumes the value, whatever it looks like: "--record --stats" records
        // to a file named --stats. An option given twice keeps its later value, so "--seed 1
        // --seed 2" leaves 2.
        r.error = valued->set(args[++i], r.options);
        if (!r.error.empty()) return r;
    }
    r.error = CombinationProblem(r.options);
    return r;
}

}  // namespace purrfall
