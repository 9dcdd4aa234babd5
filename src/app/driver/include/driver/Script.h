// A headless script: one command a line, checked whole before anything runs, so a typo on line 40 fails
// before line 1 has played (exit 2, naming the line).
//
// Syntax: words separated by spaces; "double quotes" make one word (\" and \\ inside); `#` outside quotes
// starts a comment; blank lines are ignored. Between `stop` and `start` only `savefile`, `clock` and
// `network` may run: the app is not there.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/Condition.h"
#include "engine/Method.h"

namespace purrfall {

enum class CommandKind {
    Frames,
    Wait,
    WaitUntil,
    Press,
    Move,
    Release,
    Tap,
    Wheel,
    Drop,
    Place,
    Key,
    KeyDown,
    KeyUp,
    Click,
    Call,
    AppBackground,
    AppForeground,
    AppQuit,
    Restart,
    Stop,
    Start,
    Clock,
    Network,
    SaveFileSet,
    SaveFileDelete,
    SaveFileGarbage,
    Autoplay,
    Screenshot,
    Dump,
    Expect,
    Print,
    Pad,
    PadAxis,
    Hover,
    // Reaching operations and the screen as a player does
    ClickFor,
    Resize,
};

// The keys a script can press.
enum class ScriptKey { Space, Left, Right, Back, Up, Down, Tab, Enter };

// The game-controller buttons a script can press (`pad a`).
enum class ScriptPad { A, B, Start, Left, Right, Up, Down };

// One command with its arguments checked and converted; only the fields of its kind are used.
struct ScriptCommand {
    CommandKind kind = CommandKind::Frames;
    int line = 0;              // 1-based line in the script
    std::string text;          // the command as written, without its comment
    std::uint64_t frames = 0;  // frames; place: the level
    double seconds = 0.0;      // wait, autoplay, the timeout of waituntil
    float x = 0.0f;            // press, move, tap: screen pixels; drop, place: world x
    float y = 0.0f;
    float wheel = 0.0f;  // wheel: the scroll, in notches (a fraction scrolls as a touchpad does)
    ScriptKey key = ScriptKey::Space;
    ScriptPad pad = ScriptPad::A;  // pad; pad axis uses x and y
    std::string
        name;  // click: object; call, clickfor: method; screenshot, dump: file; savefile: key; clock: time
    std::string className;  // call Class.METHOD; empty for MainController
    MethodArg arg;          // call, clickfor
    int width = 0;          // resize: the drawable in pixels
    int height = 0;
    bool on = false;        // network on/off
    nlohmann::json value;   // savefile set: the value, of the kind written
    std::string valueKind;  // savefile set: "int", "bool", "float" or "string"
    Condition condition;    // expect, waituntil; print uses condition.path
};

class Script {
public:
    static constexpr double DEFAULT_WAITUNTIL_TIMEOUT = 30.0;

    // The commands of text; on a malformed line, error says "line N: what is wrong" and nothing is returned.
    static std::vector<ScriptCommand> Parse(std::string_view text, std::string& error);
};

}  // namespace purrfall
