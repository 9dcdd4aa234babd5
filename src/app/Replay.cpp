/*
 * Records a run as its starting state, the input of its frames and its outcome, and turns that
 * into bytes and back. ReplayRecorder collects frames in BeforeFrame and outcomes and checks in
 * AfterFrame; Finish and Snapshot then add the result and call Encode. Encode and Decode mirror
 * each other field by field, so a change to the order or form of one has to be made in the other
 * too. Frames are stored as differences from the frame before, which both sides track in a frame
 * called last. Compress is a separate wrapping that Decode removes by itself.
 */
#include "app/Replay.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>

#include "engine/Engine.h"
#include "services/StateSections.h"

#ifdef PURRFALL_HAS_ZLIB
#include <zlib.h>
#endif

namespace purrfall {

namespace {

// The first four bytes tell Decode what it was given: MAGIC opens a plain replay, DEFLATED a
// compressed one that has the plain form inside.
constexpr char MAGIC[4] = {'P', 'F', 'R', 'P'};
constexpr char DEFLATED[4] = {'P', 'F', 'R', 'Z'};

// Records of the frame stream.
enum Tag : std::uint64_t { END = 0, SAME = 1, FRAME = 2, CHECK = 3 };
// What a FRAME record carries, changed since the frame before.
enum Change : std::uint64_t {
    // One bit for each part, added up: a frame with a new pointer and new keys says 2 + 8 = 10.
    // The parts follow in the order of these bits. The values are stored in replays, so
    // renumbering them changes the format.
    STEP = 1,
    POINTER = 2,
    BITS = 4,
    KEYS = 8,
    WHEEL = 16,
    NOTES = 32,
    SCREEN = 64
};

// Appends values with no mark of their type, so a Reader has to ask for the same kinds in the same
// order.
class Writer {
public:
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Small numbers take one byte and the largest take ten.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(char((v & 0x7F) | 0x80));
            v >>= 7;
        }
        bytes.push_back(char(v));
    }
    // Copies the bytes of the value as they lie in memory, so a floating-point number comes back
    // bit for bit. T has to be a type that memcpy may copy.
    template <typename T>
    void Raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.append(b, sizeof(T));  // little-endian on every build the game has
    }
    // The length goes first, so the text may hold any bytes, zeros included.
    void Text(const std::string& s) {
        Varint(s.size());
        bytes += s;
    }
    std::string bytes;
};

// Keeps a reference, so the string has to outlive the reader. The position never passes the end,
// which is why bytes.size() - at cannot wrap. A read that fails may already have moved the
// position, so callers give up at the first false.
class Reader {
public:
    explicit Reader(const std::string& b) : bytes(b) {}
    bool Varint(std::uint64_t& v) {
        v = 0;
        // Shifts of 0, 7 and so on up to 63 make ten bytes at most; a number that still claims to
        // go on after those is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) return false;
            const auto c = static_cast<unsigned char>(bytes[at++]);
            v |= std::uint64_t(c & 0x7F) << shift;
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    template <typename T>
    bool Raw(T& v) {
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Text(std::string& s) {
        std::uint64_t n = 0;
        // The length is held against the bytes left before anything is copied, so a false length
        // cannot ask for a huge string.
        if (!Varint(n) || n > bytes.size() - at) return false;
        s.assign(bytes, at, n);
        at += n;
        return true;
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

// The 64-bit FNV-1a hash: xor first, then multiply. Reading the text as unsigned char keeps bytes
// above 127 from being sign-extended. Checks store these hashes, so a change here makes recorded
// checks disagree.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// A frame the same as the one before in everything it carries.
bool Same(const ReplayFrame& a, const ReplayFrame& b) {
    // Only b's notes count, because notes belong to a single frame: a frame without notes may join
    // a run even when the frame before it had some.
    return a.seconds == b.seconds && a.input == b.input && b.notes == 0 && a.screenWidth == b.screenWidth &&
           a.screenHeight == b.screenHeight;
}

}  // namespace

std::string Replay::Encode() const {
    Writer w;
    w.bytes.append(MAGIC, 4);
    w.Varint(FORMAT);
    w.Text(gameVersion);
    // Whether there is a seed is written apart from its value, so that a seed of 0 differs from no
    // seed.
    w.Varint(seed ? 1 : 0);
    w.Varint(seed.value_or(0));
    w.Varint(std::uint64_t(screenWidth));
    w.Varint(std::uint64_t(screenHeight));
    w.Text(lang);
    w.Text(clock);
    w.Varint(files.size());
    for (const auto& [name, content] : files) {
        w.Text(name);
        w.Text(content);
    }
    w.Text(result.dump());
    w.Varint(outcomes.size());
    for (const ReplayOutcome& o : outcomes) {
        w.Varint(o.frame);
        w.Text(o.kind);
        // The sign moves to the lowest bit: 3 becomes 6, and -3 becomes -6 xor -1, which is 5.
        // Without this, a small negative value would take ten bytes.
        w.Varint(std::uint64_t(o.value) << 1 ^ std::uint64_t(o.value >> 63));  // zigzag: small either way
    }
    // The frames: a run of frames like the one before is one SAME record; another frame says only what
    // changed; the checks fall between them.
    ReplayFrame last;
    // DecodeFrames starts from the same frame, so a first frame of the header's size needs no
    // SCREEN part.
    last.screenWidth = screenWidth, last.screenHeight = screenHeight;
    std::size_t check = 0;
    std::uint64_t run = 0;
    // A pending run has to be written before any other record, or its frames would land after that
    // record when read back.
    auto flush = [&] {
        if (run == 0) return;
        w.Varint(SAME);
        w.Varint(run);
        run = 0;
    };
    // Goes one step past the last frame, so that checks made after it are written too: with 3
    // frames, a check of frame 3 goes out at i = 3. The checks have to be in rising order of
    // frame, since the inner loop never goes back.
    for (std::size_t i = 0; i <= frames.size(); ++i) {
        for (; check < checks.size() && checks[check].frame <= i; ++check) {
            flush();
            w.Varint(CHECK);
            w.Varint(checks[check].frame);
            w.Raw(checks[check].gameTime);
            w.Raw(checks[check].hash);
        }
        if (i == frames.size()) break;
        const ReplayFrame& f = frames[i];
        // The first frame always gets a FRAME record with its step, as the decoder refuses a run
        // that has no frame before it.
        if (i > 0 && Same(last, f)) {
            ++run;
            continue;
        }
        flush();
        std::uint64_t changed = 0;
        if (i == 0 || f.seconds != last.seconds) changed |= STEP;
        if (f.input.pointer.x != last.input.pointer.x || f.input.pointer.y != last.input.pointer.y)
            changed |= POINTER;
        if (f.input.bits != last.input.bits) changed |= BITS;
        if (f.input.keysHeld != last.input.keysHeld || f.input.keysDown != last.input.keysDown ||
            f.input.keysUp != last.input.keysUp)
            changed |= KEYS;
        if (f.input.wheel.x != last.input.wheel.x || f.input.wheel.y != last.input.wheel.y) changed |= WHEEL;
        if (f.notes) changed |= NOTES;
        if (f.screenWidth != last.screenWidth || f.screenHeight != last.screenHeight) changed |= SCREEN;
        w.Varint(FRAME);
        w.Varint(changed);
        // The parts must stay in the order in which DecodeFrame reads them.
        if (changed & STEP) w.Raw(f.seconds);
        if (changed & POINTER) w.Raw(f.input.pointer.x), w.Raw(f.input.pointer.y);
        if (changed & BITS) w.Varint(f.input.bits);
        if (changed & KEYS) w.Varint(f.input.keysHeld), w.Varint(f.input.keysDown), w.Varint(f.input.keysUp);
        if (changed & WHEEL) w.Raw(f.input.wheel.x), w.Raw(f.input.wheel.y);
        if (changed & NOTES) w.Varint(f.notes);
        if (changed & SCREEN) w.Varint(std::uint64_t(f.screenWidth)), w.Varint(std::uint64_t(f.screenHeight));
        last = f;
    }
    flush();
    w.Varint(END);
    return w.bytes;
}

// The result is the DEFLATED mark, the plain size and the zlib stream. Without zlib, or when it
// fails, the plain bytes come back unchanged, and Decode takes either form.
std::string Replay::Compress(const std::string& encoded) {
#ifdef PURRFALL_HAS_ZLIB
    // The bound is room for the worst case; compress2 puts the true length into size, and the
    // string is cut to that below.
    uLongf size = compressBound(uLong(encoded.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                  reinterpret_cast<const Bytef*>(encoded.data()), uLong(encoded.size()), 9) != Z_OK)
        return encoded;
    deflated.resize(size);
    Writer w;
    w.bytes.append(DEFLATED, 4);
    w.Varint(encoded.size());
    return w.bytes + deflated;
#else
    return encoded;
#endif
}

namespace {

// Gives false back, so that a decoder can set the error and leave in one statement.
bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// A compressed replay's bytes inflated into inflated; the bytes as they are (inflated left empty) for one
// that is not compressed.
bool Inflate(const std::string& given, std::string& inflated, std::string& error) {
    if (given.size() < 4 || std::memcmp(given.data(), DEFLATED, 4) != 0) return true;
#ifdef PURRFALL_HAS_ZLIB
    const std::string rest = given.substr(4);
    Reader r(rest);
    std::uint64_t size = 0;
    // The claimed size is checked before memory is taken for it. The lower limit leaves room for
    // the mark of the plain replay inside.
    if (!r.Varint(size) || size < 4 || size > Replay::MOST_BYTES)
        return Fail(error, "a compressed replay of no size");
    // Writes the size again only to learn how many bytes it took in front of the zlib stream: a
    // size of 300 took two, so the stream starts at offset 2 of rest.
    Writer sizeBytes;
    sizeBytes.Varint(size);
    const std::size_t header = sizeBytes.bytes.size();
    inflated.assign(size, '\0');
    // Goes in as the room available and comes out as the length made, which must equal the claimed
    // size.
    uLongf made = uLongf(size);
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &made,
                   reinterpret_cast<const Bytef*>(rest.data() + header),
                   uLong(rest.size() - header)) != Z_OK ||
        made != size)
        return Fail(error, "a compressed replay that does not inflate");
    return true;
#else
    (void)inflated;
    return Fail(error, "a compressed replay, and this game has no zlib");
#endif
}

// What the run started from: the version, seed, screen, language, clock and the data folder's files.
bool DecodeStart(Reader& r, Replay& out, std::string& error) {
    std::uint64_t format = 0, hasSeed = 0, seed = 0, width = 0, height = 0, fileCount = 0;
    if (!r.Varint(format)) return Fail(error, "cut short");
    if (format != Replay::FORMAT)
        return Fail(error,
                    fmt::format("a replay of format {}; this game plays format {}", format, Replay::FORMAT));
    if (!r.Text(out.gameVersion) || !r.Varint(hasSeed) || !r.Varint(seed) || !r.Varint(width) ||
        !r.Varint(height) || !r.Text(out.lang) || !r.Text(out.clock) || !r.Varint(fileCount))
        return Fail(error, "the header is cut short");
    // Checked while still unsigned and 64 bits wide, so the casts to int below lose nothing.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return Fail(error, "no screen size");
    if (hasSeed) out.seed = seed;
    out.screenWidth = int(width), out.screenHeight = int(height);
    // A count that is too high needs no check of its own, since the loop ends at the first read
    // that fails.
    for (std::uint64_t i = 0; i < fileCount; ++i) {
        std::string name, content;
        if (!r.Text(name) || !r.Text(content)) return Fail(error, "a file of the data folder is cut short");
        // Only plain names: the files go into the replay's own folder and nowhere else.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
            return Fail(error, "a file name that is not a plain name: " + name);
        out.files.emplace_back(std::move(name), std::move(content));
    }
    return true;
}

// The claimed result and the outcomes from outside play.
bool DecodeResult(Reader& r, Replay& out, std::string& error) {
    std::string result;
    if (!r.Text(result)) return Fail(error, "the result is cut short");
    // With exceptions switched off by the last argument, bad text gives a discarded value instead
    // of a throw.
    out.result = nlohmann::json::parse(result, nullptr, false);
    if (out.result.is_discarded()) return Fail(error, "the result is not JSON");
    std::uint64_t outcomeCount = 0;
    if (!r.Varint(outcomeCount)) return Fail(error, "the outcomes are cut short");
    for (std::uint64_t i = 0; i < outcomeCount; ++i) {
        ReplayOutcome o;
        std::uint64_t zigzag = 0;
        if (!r.Varint(o.frame) || !r.Text(o.kind) || !r.Varint(zigzag))
            return Fail(error, "an outcome is cut short");
        // Undoes the zigzag of Encode: 5 gives 2 xor -1, which is -3, and 6 gives 3 xor 0, which
        // is 3.
        o.value = std::int64_t(zigzag >> 1) ^ -std::int64_t(zigzag & 1);
        out.outcomes.push_back(std::move(o));
    }
    return true;
}

// One FRAME record: the frame before with what it says changed.
bool DecodeFrame(Reader& r, ReplayFrame& f) {
    std::uint64_t changed = 0, bits = 0, held = 0, down = 0, up = 0, notes = 0, w = 0, h = 0;
    // Once ok is false, no later part is read. Parts that the record does not name keep the values
    // f came in with, those of the frame before.
    bool ok = r.Varint(changed);
    if (ok && (changed & STEP)) ok = r.Raw(f.seconds) && f.seconds >= 0.0 && f.seconds <= 1.0;
    if (ok && (changed & POINTER)) ok = r.Raw(f.input.pointer.x) && r.Raw(f.input.pointer.y);
    if (ok && (changed & BITS)) ok = r.Varint(bits), f.input.bits = std::uint32_t(bits);
    if (ok && (changed & KEYS)) {
        ok = r.Varint(held) && r.Varint(down) && r.Varint(up);
        f.input.keysHeld = std::uint32_t(held), f.input.keysDown = std::uint32_t(down),
        f.input.keysUp = std::uint32_t(up);
    }
    if (ok && (changed & WHEEL)) ok = r.Raw(f.input.wheel.x) && r.Raw(f.input.wheel.y);
    if (ok && (changed & NOTES)) ok = r.Varint(notes), f.notes = std::uint32_t(notes);
    if (ok && (changed & SCREEN)) {
        ok = r.Varint(w) && r.Varint(h) && w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
        f.screenWidth = int(w), f.screenHeight = int(h);
    }
    // A NaN is the one value unequal to itself, so this refuses a step that is not a number.
    return ok && f.seconds == f.seconds;
}

// The frame stream, with the checks between the frames, up to its END record.
bool DecodeFrames(Reader& r, Replay& out, std::string& error) {
    ReplayFrame last;
    last.screenWidth = out.screenWidth, last.screenHeight = out.screenHeight;
    constexpr std::uint64_t MOST_FRAMES = 60ull * 60 * 60 * 24;  // a day of frames
    for (;;) {
        std::uint64_t tag = 0;
        if (!r.Varint(tag)) return Fail(error, "the frames are cut short");
        if (tag == END) return true;
        if (tag == SAME) {
            std::uint64_t n = 0;
            // The number of frames never exceeds MOST_FRAMES, so the subtraction cannot wrap, and
            // the run is limited before memory is taken for it.
            if (!r.Varint(n) || n > MOST_FRAMES - out.frames.size() || out.frames.empty())
                return Fail(error, "a run of frames that is not one");
            // The frame before a run may carry notes, but the run's own frames have none, so they
            // are cleared before it is copied.
            ReplayFrame same = last;
            same.notes = 0;
            out.frames.insert(out.frames.end(), n, same);
            last = same;
        } else if (tag == FRAME) {
            if (out.frames.size() >= MOST_FRAMES) return Fail(error, "more than a day of frames");
            ReplayFrame f = last;
            f.notes = 0;
            if (!DecodeFrame(r, f)) return Fail(error, "a frame that is cut short or out of range");
            out.frames.push_back(f);
            last = f;
        } else if (tag == CHECK) {
            ReplayCheck c;
            if (!r.Varint(c.frame) || !r.Raw(c.gameTime) || !r.Raw(c.hash))
                return Fail(error, "a check is cut short");
            out.checks.push_back(c);
        } else {
            return Fail(error, fmt::format("an unknown record {}", tag));
        }
    }
}

}  // namespace

// Clears out first and fills it while reading, so after a failure it may hold part of a replay;
// use it only when this returns true.
bool Replay::Decode(const std::string& given, Replay& out, std::string& error) {
    out = Replay{};
    std::string inflated;
    if (!Inflate(given, inflated, error)) return false;
    // An inflated replay has at least four bytes, so an empty string here can only mean that the
    // given bytes were not compressed.
    const std::string& bytes = inflated.empty() ? given : inflated;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), MAGIC, 4) != 0) return Fail(error, "not a replay");
    const std::string body = bytes.substr(4);
    Reader r(body);
    if (!DecodeStart(r, out, error) || !DecodeResult(r, out, error) || !DecodeFrames(r, out, error))
        return false;
    if (!r.AtEnd()) return Fail(error, "bytes after the end");
    return true;
}

// Hashes the state as JSON text. nlohmann::json sorts the keys of an object, so the order of
// insertion does not matter, but a renamed or added key changes the hash and makes recorded checks
// disagree.
std::uint64_t Replay::StateHash(Engine& engine) {
    nlohmann::json state = nlohmann::json::object();
    engine.Service<StateSections>().WriteInto(state, "balls");
    const Time& time = engine.GetTime();
    state["frame"] = time.frameCount;
    state["gameTime"] = time.time;
    state["result"] = Result(engine);
    return Fnv1a(state.dump());
}

// A field that the controller section lacks becomes null instead of failing. Both StateHash and
// the recorder use this, so what it returns is part of the checks as well.
nlohmann::json Replay::Result(Engine& engine) {
    nlohmann::json state = nlohmann::json::object();
    engine.Service<StateSections>().WriteInto(state, "controller");
    // One arm is a temporary, so the expression yields a new object either way, and the const
    // reference keeps that alive to the end of the function.
    const nlohmann::json& c = state.contains("controller") ? state["controller"] : nlohmann::json::object();
    auto field = [&c](const std::string& name) { return c.contains(name) ? c[name] : nlohmann::json(); };
    nlohmann::json items = nlohmann::json::array();
    // Items are numbered from 1 without gaps: the loop stops at the first missing number, so
    // item1Number and item2Number alone give two items.
    for (int item = 1; c.contains("item" + std::to_string(item) + "Number"); ++item)
        items.push_back(field("item" + std::to_string(item) + "Number"));
    return {{"score", field("scoreNumber")},        {"mode", field("gameModeNumber")},
            {"endCause", field("gameoverCause")},   {"ended", field("gameoverStartCheck")},
            {"coins", field("coinNumber")},         {"items", items},
            {"frames", engine.GetTime().frameCount}};
}

// ---- recording

void ReplayRecorder::BeforeFrame(Engine& engine, double seconds, int width, int height) {
    if (finished || outgrown) return;
    if (replay.frames.size() >= MOST_FRAMES) {
        // Too long a recording is given up for good: its frames are dropped, later frames are
        // ignored, Finish writes no file and Snapshot returns an empty string.
        outgrown = true;
        replay.frames.clear();
        replay.frames.shrink_to_fit();
        return;
    }
    ReplayFrame f;
    f.seconds = seconds;
    f.input = Input::Of(engine).NextFrame();
    f.notes = notes;
    f.screenWidth = width, f.screenHeight = height;
    // Notes go with one frame only, so they are cleared as soon as that frame has them.
    notes = 0;
    replay.frames.push_back(f);
}

void ReplayRecorder::AfterFrame(Engine& engine) {
    if (finished || outgrown) return;
    for (ReplayOutcome& o : ReplayOutcomes::Of(engine).Take()) replay.outcomes.push_back(std::move(o));
    const Time& time = engine.GetTime();
    if (time.frameCount % Replay::CHECK_FRAMES == 0)
        replay.checks.push_back({time.frameCount, time.time, Replay::StateHash(engine)});
}

// Only the first call does the work; later ones return true at once. True therefore also covers a
// recording with no path or one that was outgrown, where no file is written.
bool ReplayRecorder::Finish(Engine& engine, std::string& error) {
    if (finished) return true;
    finished = true;
    // Picks up outcomes that came in after the last AfterFrame.
    for (ReplayOutcome& o : ReplayOutcomes::Of(engine).Take()) replay.outcomes.push_back(std::move(o));
    replay.result = Replay::Result(engine);
    // The last frame's state too, so that a game cut between two checks is still checked to its end.
    const Time& time = engine.GetTime();
    if (replay.checks.empty() || replay.checks.back().frame != time.frameCount)
        replay.checks.push_back({time.frameCount, time.time, Replay::StateHash(engine)});
    if (path.empty() || outgrown) return true;
    const std::string bytes = replay.Encode();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the stream is tested only afterwards; a full disk
    // may not show before that.
    file.close();
    if (!file) error = "cannot write the replay " + path;
    return bool(file);
}

// Adds the result and last check to a copy, so the recording goes on undisturbed. Outcomes not yet
// taken by AfterFrame stay where they are and are missing from the snapshot.
std::string ReplayRecorder::Snapshot(Engine& engine) const {
    if (outgrown || finished) return "";
    Replay copy = replay;
    copy.result = Replay::Result(engine);
    const Time& time = engine.GetTime();
    if (copy.checks.empty() || copy.checks.back().frame != time.frameCount)
        copy.checks.push_back({time.frameCount, time.time, Replay::StateHash(engine)});
    return copy.Encode();
}

}  // namespace purrfall
