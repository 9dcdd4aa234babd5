/*
 * Turns the text of a script into a list of commands without running any of them. Script::Parse
 * cuts the text into lines, Tokenize splits a line into words, and ParseCommand offers the words
 * to one verb family after another until one accepts them and fills in the command. A malformed
 * line throws LineError from any depth; Parse catches it, adds the line number and gives back no
 * commands at all. Parse also follows stop and start through the script, so a command in the wrong
 * state is refused here too.
 */
#include "driver/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "services/DeviceClock.h"

namespace purrfall {

namespace {

// One word of a line. The quoted flag is set when any part of the word was in quotes and lets
// later steps keep "5" as text; the span leads back to the word as it was written.
struct Token {
    std::string text;  // unquoted
    bool quoted = false;
    std::size_t begin = 0;  // span in the line, quotes included
    std::size_t end = 0;
};

// A malformed line: the message without its line number.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a line into words; stops at a # outside quotes. `end` is where the command's text ends.
std::vector<Token> Tokenize(std::string_view line, std::size_t& end) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    // Stays 0 when the line holds no words.
    end = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a space, so lines ending in CR LF read the same as those
        // ending in LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # opens a comment just where a word would begin; in a#b it is part of the word.
        if (c == '#') break;
        Token t;
        t.begin = i;
        // Quotes may open and close inside a word and do not end it: a"b c"d is one token with the
        // text ab cd.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                t.quoted = true;
                for (++i;; ++i) {
                    if (i >= line.size()) throw LineError("a quote is not closed");
                    if (line[i] == '"') break;
                    // A backslash escapes a quote or another backslash. Before any other character
                    // it stays in the text, so "a\n" keeps both the backslash and the n.
                    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                        ++i;
                    t.text += line[i];
                }
                ++i;
            } else {
                t.text += line[i++];
            }
        }
        t.end = i;
        end = i;
        // An empty pair of quotes still makes a token, with empty text, so an empty argument can
        // be given.
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// The whole text must be a finite number: 12px is refused because reading stops before its end,
// and 1e999 because it is out of range.
std::optional<double> ToNumber(const std::string& text) {
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts inf and nan, which is why the value is tested for being finite as well.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
#else
    // The browser build's library reads no floating-point numbers with from_chars: strtod in the C locale
    // (the game never sets another), refusing what from_chars would (space, a sign of +, hex, inf, nan).
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.') ||
        text.find_first_of("xXpP") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod gives infinity for a number too large and reads -inf, which passes the check on the
    // first character; both are refused here.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

// Decimal whole numbers that fit 64 bits. 1.5 is refused because reading stops at the point, and
// empty or overflowing text through the error code.
std::optional<long long> ToInteger(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads the words of one line by position and throws LineError when one does not fit. It refers to
// the line and the tokens without owning them, so both must outlive it. Word 0 is the verb and
// arguments start at 1. Word and Raw do not check their index, so the number of arguments has to
// be checked first.
class LineParser {
public:
    LineParser(std::string_view line, const std::vector<Token>& tokens) : line(line), tokens(tokens) {}

    void Count(std::size_t least, std::size_t most, const char* usage) const {
        // The verb is not counted. There must be at least one token or this would wrap around;
        // Parse skips lines without any.
        const std::size_t n = tokens.size() - 1;
        if (n < least || n > most) throw LineError(std::string("usage: ") + usage);
    }
    const std::string& Word(std::size_t i) const { return tokens[i].text; }
    double Number(std::size_t i, const char* what) const {
        auto v = ToNumber(Word(i));
        if (!v) throw LineError(std::string(what) + " must be a number, not '" + Word(i) + "'");
        return *v;
    }
    double Seconds(std::size_t i) const {
        const double s = Number(i, "seconds");
        if (s < 0) throw LineError("seconds must not be negative");
        return s;
    }
    // The rest of the line from token i to token last (inclusive), as written.
    std::string Raw(std::size_t i, std::size_t last) const {
        // Goes back to the line because the tokens have lost their quotes and spacing: for the
        // word "x y" this gives the quotes too, which a JSON value needs.
        return std::string(line.substr(tokens[i].begin, tokens[last].end - tokens[i].begin));
    }

private:
    std::string_view line;
    const std::vector<Token>& tokens;
};

// Names match exactly, in lower case. A new key needs an entry here and in the message below, and
// a case in ToKey of DriverUi.cpp.
ScriptKey ParseKey(const std::string& name) {
    if (name == "space") return ScriptKey::Space;
    if (name == "left") return ScriptKey::Left;
    if (name == "right") return ScriptKey::Right;
    if (name == "back") return ScriptKey::Back;
    if (name == "up") return ScriptKey::Up;
    if (name == "down") return ScriptKey::Down;
    if (name == "tab") return ScriptKey::Tab;
    if (name == "enter") return ScriptKey::Enter;
    throw LineError("unknown key '" + name + "' (keys: space, left, right, back, up, down, tab, enter)");
}

ScriptPad ParsePad(const std::string& name) {
    if (name == "a") return ScriptPad::A;
    if (name == "b") return ScriptPad::B;
    if (name == "start") return ScriptPad::Start;
    if (name == "left") return ScriptPad::Left;
    if (name == "right") return ScriptPad::Right;
    if (name == "up") return ScriptPad::Up;
    if (name == "down") return ScriptPad::Down;
    throw LineError("unknown pad button '" + name + "' (buttons: a, b, start, left, right, up, down)");
}

// A call argument as a scene button gives it: a whole number, a number, true/false, or text.
MethodArg ParseArg(const Token& token) {
    // Quotes settle the type first, so "5" and "true" stay text where the bare words would be a
    // number and a bool.
    if (token.quoted) return token.text;
    // Whole numbers are tried before ToNumber, which would take them as well. 5 becomes an int,
    // 5.0 a float, and 3000000000, too large for an int, falls through to float.
    if (auto i = ToInteger(token.text); i && *i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
    if (auto f = ToNumber(token.text)) return static_cast<float>(*f);
    if (token.text == "true") return true;
    if (token.text == "false") return false;
    return token.text;
}

// The named kind decides the JSON type, and quotes around the value make no difference here: 2 is
// stored as an integer under int, as a floating-point number under float and as text under string.
nlohmann::json ParseSaveValue(const std::string& kind, const Token& token) {
    const std::string& v = token.text;
    if (kind == "int") {
        auto i = ToInteger(v);
        // The range is checked before narrowing, so a value too large for an int is an error and
        // does not wrap.
        if (!i || *i < INT32_MIN || *i > INT32_MAX) throw LineError("'" + v + "' is not an int");
        return static_cast<int>(*i);
    }
    if (kind == "float") {
        auto f = ToNumber(v);
        if (!f) throw LineError("'" + v + "' is not a float");
        return *f;
    }
    if (kind == "bool") {
        if (v != "true" && v != "false") throw LineError("a bool is true or false, not '" + v + "'");
        return v == "true";
    }
    if (kind == "string") return v;
    throw LineError("unknown kind '" + kind + "' (kinds: int, bool, float, string)");
}

// expect/waituntil PATH OP VALUE...: VALUE is the JSON literal written from token 3 to token last.
Condition ParseCondition(const LineParser& p, std::size_t last) {
    Condition c;
    // Words 1 to 3 must exist; ParseTimeVerb makes sure of that before calling.
    c.path = p.Word(1);
    auto op = Condition::ParseOp(p.Word(2));
    if (!op) throw LineError("unknown comparison '" + p.Word(2) + "' (== != < <= > >= contains)");
    c.op = *op;
    // A value may span several words: {"a": 1} is split into two tokens, and Raw joins them again
    // exactly as typed.
    const std::string raw = p.Raw(3, last);
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and can
    // be reported as a LineError, the one type Parse catches. The bare word open fails here;
    // "open" in quotes passes.
    c.value = nlohmann::json::parse(raw, nullptr, false);
    if (c.value.is_discarded()) throw LineError("'" + raw + "' is not a JSON value (text needs \"quotes\")");
    return c;
}

// `clickfor METHOD [ARG]`: the button on screen whose click calls METHOD (with ARG when given).
ScriptCommand ParseClickFor(const LineParser& p, const std::vector<Token>& t) {
    p.Count(1, 2, "clickfor METHOD [ARG]");
    ScriptCommand c;
    c.kind = CommandKind::ClickFor;
    c.name = p.Word(1);
    // Three tokens are the verb, the method and its argument. Without the third, arg stays unset,
    // which ButtonsCalling takes as a match for any argument.
    if (t.size() == 3) c.arg = ParseArg(t[2]);
    return c;
}

// `resize W H`: the drawable's new size in pixels.
ScriptCommand ParseResize(const LineParser& p) {
    p.Count(2, 2, "resize WIDTH HEIGHT");
    ScriptCommand c;
    c.kind = CommandKind::Resize;
    for (int i : {1, 2}) {
        const auto n = ToInteger(p.Word(std::size_t(i)));
        // Both limits are inclusive and are checked before the narrowing to int below.
        if (!n || *n < 1 || *n > 16384)
            throw LineError("resize needs whole numbers of pixels from 1 to 16384, not '" +
                            p.Word(std::size_t(i)) + "'");
        (i == 1 ? c.width : c.height) = int(*n);
    }
    return c;
}

// place LEVEL X Y: a settled ball of a level at a world position.
ScriptCommand ParsePlace(LineParser& p) {
    p.Count(3, 3, "place LEVEL WORLD_X WORLD_Y");
    ScriptCommand c;
    c.kind = CommandKind::Place;
    auto level = ToInteger(p.Word(1));
    if (!level || *level < 1 || *level > 11)
        throw LineError("place needs a level 1..11, not '" + p.Word(1) + "'");
    // The level travels in the frames field, so whoever carries out a Place command must read it
    // from there. The check above keeps it from 1 to 11, so a negative number cannot wrap in the
    // unsigned type.
    c.frames = static_cast<std::uint64_t>(*level);
    c.x = static_cast<float>(p.Number(2, "world x"));
    c.y = static_cast<float>(p.Number(3, "world y"));
    return c;
}

// The verbs, a family at a time: each parser fills c and answers true when the verb is one of its own.
using VerbParser = bool (*)(LineParser& p, const std::vector<Token>& t, const std::string& verb,
                            ScriptCommand& c);

// frames, wait, autoplay, waituntil, expect: time passing and conditions.
bool ParseTimeVerb(LineParser& p, const std::vector<Token>& t, const std::string& verb, ScriptCommand& c) {
    const std::size_t args = t.size() - 1;
    if (verb == "frames") {
        p.Count(1, 1, "frames N");
        auto n = ToInteger(p.Word(1));
        // Zero is allowed. Negative numbers must be refused before the cast to an unsigned type.
        if (!n || *n < 0) throw LineError("frames needs a whole number, not '" + p.Word(1) + "'");
        c.kind = CommandKind::Frames;
        c.frames = static_cast<std::uint64_t>(*n);
    } else if (verb == "wait" || verb == "autoplay") {
        p.Count(1, 1, verb == "wait" ? "wait SECONDS" : "autoplay SECONDS");
        c.kind = verb == "wait" ? CommandKind::Wait : CommandKind::Autoplay;
        c.seconds = p.Seconds(1);
    } else if (verb == "waituntil" || verb == "expect") {
        const char* usage =
            verb == "expect" ? "expect PATH OP VALUE" : "waituntil PATH OP VALUE [timeout SECONDS]";
        // Count does not fit here, since the value can be any number of words long; there must
        // just be at least one.
        if (args < 3) throw LineError(std::string("usage: ") + usage);
        std::size_t last = t.size() - 1;
        c.kind = verb == "expect" ? CommandKind::Expect : CommandKind::WaitUntil;
        // Set for both verbs; a timeout at the end of a waituntil replaces it.
        c.seconds = Script::DEFAULT_WAITUNTIL_TIMEOUT;
        // Five arguments are the fewest that leave room for a value before the timeout. In
        // waituntil a == 3 timeout 5, last is 5 and token 4 is the word timeout, so seconds
        // becomes 5 and last drops to 3, leaving 3 as the value. A quoted "timeout" is taken as
        // part of the value.
        if (c.kind == CommandKind::WaitUntil && args >= 5 && !t[last - 1].quoted &&
            t[last - 1].text == "timeout") {
            c.seconds = p.Seconds(last);
            last -= 2;
        }
        c.condition = ParseCondition(p, last);
    } else {
        return false;
    }
    return true;
}

// press, move, tap, hover, wheel, release, drop, place: the pointer and the balls.
bool ParsePointerVerb(LineParser& p, const std::vector<Token>&, const std::string& verb, ScriptCommand& c) {
    if (verb == "press" || verb == "move" || verb == "tap" || verb == "hover") {
        // The joined text is a temporary that lives until the end of this statement, which is
        // enough because Count copies it into the error.
        p.Count(2, 2, (verb + " X Y").c_str());
        c.kind = verb == "press"  ? CommandKind::Press
                 : verb == "move" ? CommandKind::Move
                 : verb == "tap"  ? CommandKind::Tap
                                  : CommandKind::Hover;
        c.x = static_cast<float>(p.Number(1, "X"));
        c.y = static_cast<float>(p.Number(2, "Y"));
    } else if (verb == "wheel") {
        p.Count(3, 3, "wheel X Y NOTCHES");
        c.kind = CommandKind::Wheel;
        c.x = static_cast<float>(p.Number(1, "X"));
        c.y = static_cast<float>(p.Number(2, "Y"));
        c.wheel = static_cast<float>(p.Number(3, "notches"));
    } else if (verb == "release") {
        p.Count(0, 0, "release");
        c.kind = CommandKind::Release;
    } else if (verb == "drop") {
        p.Count(1, 1, "drop WORLD_X");
        c.kind = CommandKind::Drop;
        c.x = static_cast<float>(p.Number(1, "world x"));
    } else if (verb == "place") {
        // The helper returns a whole new command that replaces c, so nothing set on c beforehand
        // would survive.
        c = ParsePlace(p);
    } else {
        return false;
    }
    return true;
}

// key, keydown, keyup, pad: the keyboard and a game controller.
bool ParseKeyVerb(LineParser& p, const std::vector<Token>& t, const std::string& verb, ScriptCommand& c) {
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        p.Count(1, 1, (verb + " NAME").c_str());
        c.kind = verb == "key"       ? CommandKind::Key
                 : verb == "keydown" ? CommandKind::KeyDown
                                     : CommandKind::KeyUp;
        c.key = ParseKey(p.Word(1));
        return true;
    }
    if (verb != "pad") return false;
    // This loose count covers both forms and makes sure that word 1 exists; each branch then
    // checks its own exact count.
    p.Count(1, 3, "pad BUTTON | pad axis X [Y]");
    if (p.Word(1) == "axis") {
        p.Count(2, 3, "pad axis X [Y]");
        c.kind = CommandKind::PadAxis;
        c.x = static_cast<float>(p.Number(2, "X"));
        // Four tokens mean that Y was given; without it the axis rests at 0.
        c.y = t.size() == 4 ? static_cast<float>(p.Number(3, "Y")) : 0.0f;
        // Both ends are allowed, so 1 and -1 pass and 1.5 does not.
        if (std::fabs(c.x) > 1.0f || std::fabs(c.y) > 1.0f) throw LineError("pad axis values are -1..1");
    } else {
        p.Count(1, 1, "pad BUTTON");
        c.kind = CommandKind::Pad;
        c.pad = ParsePad(p.Word(1));
    }
    return true;
}

// click, clickfor, call: buttons and the methods behind them.
bool ParseCallVerb(LineParser& p, const std::vector<Token>& t, const std::string& verb, ScriptCommand& c) {
    if (verb == "click") {
        p.Count(1, 1, "click NAME");
        c.kind = CommandKind::Click;
        c.name = p.Word(1);
    } else if (verb == "clickfor") {
        c = ParseClickFor(p, t);
    } else if (verb == "call") {
        p.Count(1, 2, "call [Class.]METHOD [ARG]");
        c.kind = CommandKind::Call;
        const std::string& target = p.Word(1);
        // The split is at the first dot: A.B.c gives the class A and the name B.c. Without a dot
        // the class name is empty.
        const std::size_t dot = target.find('.');
        c.className = dot == std::string::npos ? "" : target.substr(0, dot);
        c.name = dot == std::string::npos ? target : target.substr(dot + 1);
        // Refuses .Foo and Foo. alike, so an empty class name means that no class was given.
        if (c.name.empty() || (dot != std::string::npos && c.className.empty()))
            throw LineError("call needs METHOD or Class.METHOD, not '" + target + "'");
        if (t.size() == 3) c.arg = ParseArg(t[2]);
    } else {
        return false;
    }
    return true;
}

// app, restart, stop, start, clock, network: the app and the world around it.
bool ParseAppVerb(LineParser& p, const std::vector<Token>&, const std::string& verb, ScriptCommand& c) {
    if (verb == "app") {
        p.Count(1, 1, "app background|foreground|quit");
        const std::string& what = p.Word(1);
        if (what == "background")
            c.kind = CommandKind::AppBackground;
        else if (what == "foreground")
            c.kind = CommandKind::AppForeground;
        else if (what == "quit")
            c.kind = CommandKind::AppQuit;
        else
            throw LineError("app takes background, foreground or quit, not '" + what + "'");
    } else if (verb == "restart" || verb == "stop" || verb == "start") {
        p.Count(0, 0, verb.c_str());
        c.kind = verb == "restart" ? CommandKind::Restart
                 : verb == "stop"  ? CommandKind::Stop
                                   : CommandKind::Start;
    } else if (verb == "clock") {
        // The date and time hold a space and must be in quotes; without them they count as two
        // arguments and fail here.
        p.Count(1, 1, "clock \"yyyy-MM-dd HH:mm:ss\"");
        if (!DeviceClock::Parse(p.Word(1)))
            throw LineError("clock needs \"yyyy-MM-dd HH:mm:ss\", not '" + p.Word(1) + "'");
        c.kind = CommandKind::Clock;
        // The text is kept as typed, and the parse above serves just to refuse a bad one while the
        // line number is known.
        c.name = p.Word(1);
    } else if (verb == "network") {
        p.Count(1, 1, "network on|off");
        if (p.Word(1) != "on" && p.Word(1) != "off")
            throw LineError("network takes on or off, not '" + p.Word(1) + "'");
        c.kind = CommandKind::Network;
        // Any other word has been refused above, so false here does mean off.
        c.on = p.Word(1) == "on";
    } else {
        return false;
    }
    return true;
}

// savefile set|delete|garbage: the save file on disk while the app is stopped.
bool ParseSaveFileVerb(LineParser& p, const std::vector<Token>& t, const std::string& verb,
                       ScriptCommand& c) {
    if (verb != "savefile") return false;
    // Checked by hand because word 1 is read next, before the form and its count are known.
    if (t.size() < 2)
        throw LineError("usage: savefile set KEY KIND VALUE | savefile delete KEY | savefile garbage");
    const std::string& what = p.Word(1);
    if (what == "set") {
        p.Count(4, 4, "savefile set KEY KIND VALUE");
        c.kind = CommandKind::SaveFileSet;
        c.name = p.Word(2);
        c.valueKind = p.Word(3);
        // The kind is stored beside the value. Token 4 exists because of the count above.
        c.value = ParseSaveValue(c.valueKind, t[4]);
    } else if (what == "delete") {
        p.Count(2, 2, "savefile delete KEY");
        c.kind = CommandKind::SaveFileDelete;
        c.name = p.Word(2);
    } else if (what == "garbage") {
        p.Count(1, 1, "savefile garbage");
        c.kind = CommandKind::SaveFileGarbage;
    } else {
        throw LineError("savefile takes set, delete or garbage, not '" + what + "'");
    }
    return true;
}

// screenshot, dump, print, resize: what the run writes out, and the window.
bool ParseOutputVerb(LineParser& p, const std::vector<Token>&, const std::string& verb, ScriptCommand& c) {
    if (verb == "screenshot" || verb == "dump") {
        p.Count(1, 1, (verb + " FILE").c_str());
        c.kind = verb == "dump" ? CommandKind::Dump : CommandKind::Screenshot;
        c.name = p.Word(1);
    } else if (verb == "print") {
        p.Count(1, 1, "print PATH");
        c.kind = CommandKind::Print;
        // Print borrows the path of the condition; its comparison and value keep their defaults.
        c.condition.path = p.Word(1);
    } else if (verb == "resize") {
        c = ParseResize(p);
    } else {
        return false;
    }
    return true;
}

// Tries the families in turn with the same c, so a parser that answers false must leave c
// untouched. No verb belongs to two families, so their order does not change the result. A new
// verb goes into one of them, or into a new one added to this list.
ScriptCommand ParseCommand(std::string_view line, const std::vector<Token>& t) {
    static constexpr VerbParser FAMILIES[] = {ParseTimeVerb, ParsePointerVerb,  ParseKeyVerb,   ParseCallVerb,
                                              ParseAppVerb,  ParseSaveFileVerb, ParseOutputVerb};
    LineParser p(line, t);
    ScriptCommand c;
    const std::string& verb = t[0].text;
    for (VerbParser parse : FAMILIES)
        if (parse(p, t, verb, c)) return c;
    throw LineError("unknown command '" + verb + "'");
}

// Commands not listed are refused after a stop, including restart and a second stop. A new command
// kind that can do without the running app has to be added here.
bool RunsWhileStopped(CommandKind kind) {
    switch (kind) {
        case CommandKind::Clock:
        case CommandKind::Network:
        case CommandKind::SaveFileSet:
        case CommandKind::SaveFileDelete:
        case CommandKind::SaveFileGarbage:
        case CommandKind::Start:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<ScriptCommand> Script::Parse(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> commands;
    bool stopped = false;
    int number = 0;
    std::size_t at = 0;
    error.clear();
    // Less than or equal lets the last line be read without a newline after it. Text that ends in
    // a newline gives one more empty line, which is skipped; with no newline left, at becomes size
    // + 1 and the loop ends.
    while (at <= text.size()) {
        std::size_t newline = text.find('\n', at);
        if (newline == std::string_view::npos) newline = text.size();
        const std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        // Blank lines and comments are counted too, so the number matches the line in the script,
        // starting from 1.
        ++number;
        try {
            std::size_t end = 0;
            const std::vector<Token> tokens = Tokenize(line, end);
            if (tokens.empty()) continue;
            ScriptCommand command = ParseCommand(line, tokens);
            command.line = number;
            // Runs from the first word to the end of the last, with quotes kept but without
            // indentation or a trailing comment.
            command.text = std::string(line.substr(tokens.front().begin, end - tokens.front().begin));
            // The state follows the order of lines in the script. It is tested before this command
            // changes it below, so a stop is judged by what came before it.
            if (stopped && !RunsWhileStopped(command.kind))
                throw LineError("the app is stopped here: only savefile, clock, network and start may run");
            if (!stopped && command.kind == CommandKind::Start)
                throw LineError("start without a stop before it");
            if (command.kind == CommandKind::Stop) stopped = true;
            if (command.kind == CommandKind::Start) stopped = false;
            commands.push_back(std::move(command));
        } catch (const LineError& e) {
            error = "line " + std::to_string(number) + ": " + e.what();
            // The commands read so far are dropped. An empty script gives an empty list too, so
            // the caller tells the two apart by error, which is cleared at the start.
            return {};
        }
    }
    return commands;
}

}  // namespace purrfall
