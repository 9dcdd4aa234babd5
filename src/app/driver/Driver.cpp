#include "driver/Driver.h"

#include <cxxabi.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "app/App.h"
#include "app/Replay.h"
#include "driver/DataFolderFiles.h"
#include "driver/DriverUi.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "input/Input.h"
#include "services/CrashReporter.h"
#include "services/DeviceClock.h"
#include "services/DriverGameHooks.h"
#include "services/NetworkStatus.h"
#include "services/OpenAddress.h"
#include "services/StateSections.h"
#include "ui/RenderSystem.h"

namespace purrfall {

namespace {

// A command that could not do what the script asked: ends the run with this status.
struct ScriptFailure : std::runtime_error {
    ScriptFailure(int status, const std::string& message) : std::runtime_error(message), status(status) {}
    int status;
};

[[noreturn]] void Fail(const ScriptCommand& command, const std::string& why) {
    throw ScriptFailure(1, "line " + std::to_string(command.line) + ": " + command.text + ": " + why);
}

// The class name of a component as its source spells it, without the namespace.
std::string ClassName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void ForEachObject(Engine& engine, const std::function<void(GameObject&)>& visit) {
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        visit(object);
        for (ObjectHandle child : object.Children())
            if (GameObject* c = engine.Get(child)) walk(*c);
    };
    for (GameObject* root : engine.Roots()) walk(*root);
}

Component* FindComponentOfClass(Engine& engine, const std::string& className) {
    Component* found = nullptr;
    ForEachObject(engine, [&](GameObject& object) {
        for (const auto& c : object.Components())
            if (!found && !object.IsDestroying() && ClassName(*c) == className) found = c.get();
    });
    return found;
}

// The part of the state a path reads: its section and, under "objects", the object's name.
struct PathScope {
    std::string section;
    std::string object;
};
PathScope ScopeOf(const std::string& path) {
    PathScope scope;
    const std::size_t dot = path.find('.');
    scope.section = path.substr(0, dot);
    if (scope.section == "objects" && dot != std::string::npos) {
        const std::size_t next = path.find('.', dot + 1);
        scope.object = path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
        if (next == std::string::npos && scope.object == "length") scope.object.clear();  // how many objects
    }
    return scope;
}

}  // namespace

Driver::Driver(Options o, std::ostream& outStream, std::ostream& errStream, AppStartHook hook)
    : options(std::move(o)),
      out(outStream),
      err(errStream),
      onStart(std::move(hook)),
      started(std::chrono::steady_clock::now()),
      playerRandom(options.seed.value_or(0)) {}

Driver::~Driver() = default;

// ---- the app

void Driver::StartApp() {
    Options appOptions = options;
    if (!dataDir.empty()) appOptions.dataDir = dataDir;  // a restart keeps the first run's folder
    app = std::make_unique<App>(appOptions);
    dataDir = app->DataDir();
    if (onStart) onStart(*app);
}

void Driver::StopApp() {
    if (!app) return;
    app->RequestQuit();  // the quit notification, as closing the window gives it
    app.reset();
}

void Driver::Frame() {
    if (app->QuitRequested()) return;  // a quit app runs no more frames, and no time passes in it
    const auto begin = std::chrono::steady_clock::now();
    // The device clock moves with the frames' real time, as it would while the player watches.
    DeviceClock::Advance(FRAME_SECONDS);
    app->StepFrame(FRAME_SECONDS, options.renderEveryFrame);
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    stats.Add(frameMs, app->GetEngine().LastFrameTimings(),
              RenderSystem::Of(app->GetEngine()).LastFrameFirstSights());
}

void Driver::Frames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) Frame();
}

std::uint64_t Driver::FramesFor(double seconds) const {
    return static_cast<std::uint64_t>(std::llround(seconds / FRAME_SECONDS));
}

// ---- the state

nlohmann::json Driver::State(std::string_view onlySection, std::string_view onlyObject) const {
    nlohmann::json state = nlohmann::json::object();
    if (!app) return state;
    Engine& engine = app->GetEngine();
    auto wanted = [&](std::string_view name) { return onlySection.empty() || onlySection == name; };
    const Time& time = engine.GetTime();
    state["frame"] = time.frameCount;
    state["realTime"] = time.unscaledTime;
    state["gameTime"] = time.time;
    state["timeScale"] = time.timeScale;
    state["deviceClock"] = DeviceClock::NowText();
    state["autoplay"] = {{"drops", autoplayDrops}};
    if (wanted("objects")) state["objects"] = DriverUi::Objects(engine, onlyObject);
    if (wanted("log")) {
        nlohmann::json log = nlohmann::json::array();
        for (const std::string& line : Log::Recent()) log.push_back(line);
        state["log"] = std::move(log);
    }
    const StateSections& sections = engine.Service<StateSections>();
    sections.WriteInto(state, onlySection);
    // What is on disk, unless the game shows these itself.
    const DataFolderFiles files(dataDir);
    if (wanted("savefile") && !sections.Has("savefile")) state["savefile"] = files.SaveFileState();
    if (wanted("settings") && !sections.Has("settings")) state["settings"] = files.SettingsState();
    return state;
}

nlohmann::json Driver::StateFor(const std::string& path) const {
    const PathScope scope = ScopeOf(path);
    return State(scope.section, scope.object);
}

// ---- running

int Driver::Finish(int status) {
    if (options.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        out << stats.Line(wall) << std::endl;
    }
    return status;
}

int Driver::RunFrames() {
    StartApp();
    for (std::uint64_t frame = 0; !app->QuitRequested(); ++frame) {
        if (options.frames && frame >= *options.frames) break;
        Frame();
    }
    StopApp();
    return Finish(0);
}

int Driver::Run(const std::vector<ScriptCommand>& commands) {
    int status = 0;
    try {
        StartApp();
        for (const ScriptCommand& command : commands) Execute(command);
    } catch (const ScriptFailure& failure) {
        err << "purrfall: " << failure.what() << std::endl;
        status = failure.status;
    } catch (const std::exception& e) {
        // The app itself failed (it could not start again, say): reported as it is.
        err << "purrfall: " << e.what() << std::endl;
        status = 1;
    }
    StopApp();  // the game hears the quit as at any end of the process
    return Finish(status);
}

void Driver::Execute(const ScriptCommand& c) {
    if (ExecuteInput(c) || ExecuteWorld(c)) return;
    switch (c.kind) {
        case CommandKind::Frames:
            Frames(c.frames);
            break;
        case CommandKind::Wait:
            Frames(FramesFor(c.seconds));
            break;
        case CommandKind::WaitUntil:
            WaitUntil(c);
            break;
        case CommandKind::Autoplay:
            Autoplay(c);
            break;
        case CommandKind::Screenshot:
            Screenshot(c);
            break;
        case CommandKind::Dump:
            Dump(c);
            break;
        case CommandKind::Expect:
            Expect(c);
            break;
        case CommandKind::Print:
            Print(c);
            break;
        default:
            break;
    }
}

// The player's hands: pointer, keys, pad, buttons.
bool Driver::ExecuteInput(const ScriptCommand& c) {
    switch (c.kind) {
        case CommandKind::Press:
        case CommandKind::Move:
            DriverUi::Pointer(app->GetEngine(), {c.x, c.y}, true);
            return true;
        case CommandKind::Release:
            DriverUi::ReleasePointer(app->GetEngine());
            return true;
        case CommandKind::Wheel:
            // Whole notches are a mouse wheel's; a fraction scrolls as a touchpad does.
            Input::Of(app->GetEngine())
                .InjectWheel({c.x, c.y}, {0.0f, c.wheel}, c.wheel != std::round(c.wheel));
            Frame();
            return true;
        case CommandKind::Tap:
            Tap(c.x, c.y);
            return true;
        case CommandKind::Drop:
            Drop(c.x, c);
            return true;
        case CommandKind::Place:
            Place(c);
            return true;
        case CommandKind::Key:
            DriverUi::KeyState(app->GetEngine(), c.key, true);
            Frame();
            DriverUi::KeyState(app->GetEngine(), c.key, false);
            Frame();
            return true;
        case CommandKind::KeyDown:
            DriverUi::KeyState(app->GetEngine(), c.key, true);
            return true;
        case CommandKind::KeyUp:
            DriverUi::KeyState(app->GetEngine(), c.key, false);
            return true;
        case CommandKind::Pad:
            DriverUi::PadButtonState(app->GetEngine(), c.pad, true);
            Frame();
            DriverUi::PadButtonState(app->GetEngine(), c.pad, false);
            Frame();
            return true;
        case CommandKind::Hover:
            Input::Of(app->GetEngine()).InjectMouseMotion({c.x, c.y});
            Frame();
            return true;
        case CommandKind::PadAxis:
            // The stick stays where it is put, as a thumb holding it would.
            Input::Of(app->GetEngine()).InjectPadStick(c.x, c.y);
            Frame();
            return true;
        case CommandKind::Click:
            Click(c);
            return true;
        case CommandKind::Call:
            Call(c);
            return true;
        case CommandKind::ClickFor:
            ClickFor(c);
            return true;
        default:
            return false;
    }
}

// The app's life and the world around it: background, quit, restarts, the clock, the network, the save
// file on disk, the window.
bool Driver::ExecuteWorld(const ScriptCommand& c) {
    switch (c.kind) {
        case CommandKind::AppBackground:
            app->GoToBackground();
            return true;
        case CommandKind::AppForeground:
            app->ComeToForeground();
            return true;
        case CommandKind::AppQuit:
            app->RequestQuit();
            return true;
        case CommandKind::Restart:
            StopApp();
            StartApp();
            return true;
        case CommandKind::Stop:
            StopApp();
            return true;
        case CommandKind::Start:
            StartApp();
            return true;
        case CommandKind::Clock:
            DeviceClock::Set(*DeviceClock::Parse(c.name));
            return true;
        case CommandKind::Network:
            NetworkStatus::SetOverride(c.on);
            return true;
        case CommandKind::SaveFileSet:
        case CommandKind::SaveFileDelete:
        case CommandKind::SaveFileGarbage:
            EditSaveFile(c);
            return true;
        case CommandKind::Resize:
            Resize(c);
            return true;
        default:
            return false;
    }
}

void Driver::WaitUntil(const ScriptCommand& c) {
    const std::uint64_t limit = FramesFor(c.seconds);
    for (std::uint64_t frame = 0;; ++frame) {
        const nlohmann::json state = StateFor(c.condition.path);
        if (c.condition.Holds(state)) return;
        if (frame >= limit)
            Fail(c, fmt::format("still not {} after {:g} s: actual {}", c.condition.Describe(), c.seconds,
                                c.condition.DescribeActual(state)));
        Frame();
    }
}

void Driver::Expect(const ScriptCommand& c) const {
    const nlohmann::json state = StateFor(c.condition.path);
    if (!c.condition.Holds(state))
        Fail(c, "expected " + c.condition.Describe() + ", actual " + c.condition.DescribeActual(state));
}

void Driver::Print(const ScriptCommand& c) const {
    const nlohmann::json state = StateFor(c.condition.path);
    const auto value = Condition::Find(state, c.condition.path);
    if (!value)
        err << "purrfall: line " << c.line << ": " << c.condition.path << " has no value" << std::endl;
    out << (value ? value->dump() : "null") << std::endl;
}

void Driver::Dump(const ScriptCommand& c) const {
    const std::string text = State().dump(2);
    if (c.name == "-") {
        out << text << std::endl;
        return;
    }
    std::ofstream file(c.name, std::ios::binary | std::ios::trunc);
    file << text << '\n';
    file.close();
    if (!file) Fail(c, "cannot write " + c.name);
}

void Driver::Screenshot(const ScriptCommand& c) {
    std::string error;
    if (!DriverUi::Screenshot(app->GetEngine(), c.name, error)) Fail(c, error);
}

void Driver::Tap(float x, float y) {
    Engine& engine = app->GetEngine();
    DriverUi::Pointer(engine, {x, y}, true);
    Frame();
    DriverUi::Pointer(engine, {x, y}, false);
    Frame();
}

void Driver::Click(const ScriptCommand& c) {
    std::string why;
    const std::optional<Vec2> point = DriverUi::ClickPoint(app->GetEngine(), c.name, why);
    if (!point) Fail(c, why);
    Tap(point->x, point->y);
}

void Driver::Call(const ScriptCommand& c) {
    const std::string className = c.className.empty() ? "MainController" : c.className;
    Component* target = FindComponentOfClass(app->GetEngine(), className);
    if (!target) Fail(c, "there is no " + className + " in the scene");
    // The game's controller object answers a call from whichever of its components (one per concern)
    // defines the method, as it does for the scene's buttons.
    if (!target->HasMethod(c.name) && className == "MainController")
        for (const auto& other : target->Object().Components())
            if (other->HasMethod(c.name)) {
                target = other.get();
                break;
            }
    if (!target->HasMethod(c.name)) Fail(c, className + " has no method " + c.name);
    if (!target->CallMethod(c.name, c.arg))
        Fail(c, className + "." + c.name + " does not take the argument " + DescribeMethodArg(c.arg));
}

// A panel that comes up over the box while the finger is down (the new cat, half a second after its merge)
// takes the release, and the ball stays: autoplay taps the panel away and drops again, as a player would
// (false: no drop); a script's own `drop` fails, naming what covers the box.
bool Driver::Drop(float worldX, const ScriptCommand& c, bool giveWayToPanels) {
    DriverGameHooks* game = DriverGameHooks::Find(app->GetEngine());
    if (!game) Fail(c, "no game is running in this scene (drop needs a ball to drop)");
    const std::uint64_t limit = FramesFor(DROP_WAIT_SECONDS);
    for (std::uint64_t frame = 0; !game->BallWaiting(); ++frame) {
        if (frame >= limit) Fail(c, "no ball was waiting to be dropped within 5 s");
        Frame();
        if (!(game = DriverGameHooks::Find(app->GetEngine()))) Fail(c, "the game went away");
    }
    // As a player: finger down in the box below the ball, over there, then lift it.
    Engine& engine = app->GetEngine();
    const ObjectHandle ball = game->WaitingBall();
    const Vec2 point = game->AimPoint(worldX);
    DriverUi::Pointer(engine, point, true);
    Frame();
    DriverUi::Pointer(engine, point, true);
    Frame();
    DriverUi::Pointer(engine, point, false);
    Frame();
    return ExpectDropped(ball, point, c, giveWayToPanels);
}

bool Driver::ExpectDropped(ObjectHandle ball, Vec2 point, const ScriptCommand& c, bool giveWayToPanels) {
    // The ball moves over to where it was aimed before it lets go: give it the same wait as a ball to come.
    const std::uint64_t limit = FramesFor(DROP_WAIT_SECONDS);
    for (std::uint64_t frame = 0;; ++frame) {
        DriverGameHooks* game = DriverGameHooks::Find(app->GetEngine());
        if (!game) Fail(c, "the game went away");
        // A game that ends meanwhile (the goal reached, the box overflowing) keeps its ball: not a lost drop.
        if (ball.IsNull() || game->HasDropped(ball) || game->GameEnded()) return true;
        if (frame >= limit || app->QuitRequested()) {
            if (giveWayToPanels && game->TutorialTapPoint() && !app->QuitRequested()) return false;
            const GameObject* hit = DriverUi::TopElementAt(app->GetEngine(), point);
            Fail(c, fmt::format("no ball was dropped within {:g} s of the release at ({:g}, {:g}){}",
                                DROP_WAIT_SECONDS, point.x, point.y,
                                hit ? ": " + (hit->Name().empty() ? std::string("an element") : hit->Name()) +
                                          " covers the box there"
                                    : ""));
        }
        Frame();
    }
}

void Driver::Place(const ScriptCommand& c) {
    DriverGameHooks* game = DriverGameHooks::Find(app->GetEngine());
    if (!game) Fail(c, "no game is running in this scene (place needs a box)");
    if (!game->PlaceBall(int(c.frames), {c.x, c.y})) Fail(c, "no ball could be placed: no game is running");
    Frame();
}

void Driver::Autoplay(const ScriptCommand& c) {
    if (!DriverGameHooks::Find(app->GetEngine()))
        Fail(c, "no game is running in this scene (autoplay needs one)");
    autoplayDrops = 0;
    const std::uint64_t begin = app->GetEngine().GetTime().frameCount;
    const std::uint64_t end = begin + FramesFor(c.seconds);
    auto report = [&] {
        const double seconds = double(app->GetEngine().GetTime().frameCount - begin) * FRAME_SECONDS;
        err << fmt::format("purrfall: line {}: autoplay made {} drops in {:.1f} s", c.line, autoplayDrops,
                           seconds)
            << std::endl;
    };
    while (app->GetEngine().GetTime().frameCount < end && !app->QuitRequested()) {
        DriverGameHooks* game = DriverGameHooks::Find(app->GetEngine());
        if (!game || game->GameEnded()) break;
        if (const auto page = game->TutorialTapPoint()) {
            Tap(page->x, page->y);
        } else if (game->BallWaiting()) {
            const auto [low, high] = game->AimRange();
            if (Drop(Random::BetweenFromBits(low, high, playerRandom()), c, true)) ++autoplayDrops;
        } else {
            Frame();
        }
    }
    report();
}

// ---- reaching operations and the screen as a player does

void Driver::ClickFor(const ScriptCommand& c) {
    Engine& engine = app->GetEngine();
    const std::optional<MethodArg> arg =
        std::holds_alternative<std::monostate>(c.arg) ? std::nullopt : std::optional<MethodArg>(c.arg);
    const std::vector<const GameObject*> buttons = DriverUi::ButtonsCalling(engine, c.name, arg);
    const std::string what = c.name + (arg ? " with " + DescribeMethodArg(*arg) : "");
    if (buttons.empty()) Fail(c, "no button in the scene calls " + what);
    std::string reasons;
    for (const GameObject* button : buttons) {
        std::string why;
        if (const std::optional<Vec2> point = DriverUi::ClickPointOf(engine, *button, why)) {
            Tap(point->x, point->y);
            return;
        }
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    Fail(c, "no button on the screen takes a tap for " + what + " (" + reasons + ")");
}

void Driver::Resize(const ScriptCommand& c) {
    if (!app->ResizeScreen(c.width, c.height))
        Fail(c, fmt::format("the screen cannot be {}x{}: {}", c.width, c.height, SDL_GetError()));
}

void Driver::EditSaveFile(const ScriptCommand& c) const {
    const DataFolderFiles files(dataDir);
    std::string error;
    bool done = false;
    switch (c.kind) {
        case CommandKind::SaveFileSet:
            done = files.SetSaveKey(c.name, c.valueKind, c.value, error);
            break;
        case CommandKind::SaveFileDelete:
            done = files.DeleteSaveKey(c.name, error);
            break;
        default:
            done = files.SpoilSaveFile(error);
            break;
    }
    if (!done) Fail(c, error);
}

// ---- the entry point

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, AppStartHook onStart) {
    // The device belongs to this run: a set clock or network, or the log of an earlier run in this process,
    // is gone, as it would be for a process of its own.
    DeviceClock::UseSystemClock();
    NetworkStatus::SetOverride(std::nullopt);
    Log::ClearRecent();
    OpenAddress::ClearOpened();
    if (!options.clock.empty()) {
        const auto clock = DeviceClock::Parse(options.clock);
        if (!clock) {
            err << "purrfall: --clock " << options.clock << " is not a real date and time" << std::endl;
            return 2;
        }
        DeviceClock::Set(*clock);
    }
    try {
        Driver driver(options, out, err, std::move(onStart));
        // The crash reporter's tests: the run ends in the crash asked for, with its report written.
        auto finish = [&options](int status) {
            if (!options.crashTest.empty()) CrashReporter::CrashForTest(options.crashTest);
            return status;
        };
        if (!options.replay.empty()) return PlayReplay(options, out, err);
        if (options.script.empty()) return finish(driver.RunFrames());
        // A folder opens as a file would and reads as nothing at all: it is no script.
        std::error_code ec;
        const bool folder = std::filesystem::is_directory(options.script, ec);
        std::ifstream file(options.script, std::ios::binary);
        std::stringstream text;
        if (file && !folder) text << file.rdbuf();
        if (!file || folder) {
            err << "purrfall: cannot read the script " << options.script << std::endl;
            return 2;
        }
        std::string error;
        const std::vector<ScriptCommand> commands = Script::Parse(text.str(), error);
        if (!error.empty()) {
            err << "purrfall: " << options.script << ": " << error << std::endl;
            return 2;
        }
        return finish(driver.Run(commands));
    } catch (const std::exception& e) {
        err << "purrfall: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace purrfall
