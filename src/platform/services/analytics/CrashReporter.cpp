#include "services/CrashReporter.h"

#include <cxxabi.h>
#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace purrfall {

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr int MAX_FRAMES = 64;
constexpr std::size_t PATH_SIZE = 4096;

struct KeySlot {
    char key[CrashReporter::MAX_KEY_LENGTH + 1];
    char value[CrashReporter::MAX_VALUE_LENGTH + 1];
};

// Everything the handler needs, prepared before any crash.
struct State {
    bool installed = false;
    char path[PATH_SIZE] = {};
    char version[64] = {};
    KeySlot keys[CrashReporter::MAX_KEYS] = {};
    int keyCount = 0;
    std::atomic<bool> reporting{false};
    std::terminate_handler previousTerminate = nullptr;
};
State state;

// Async-signal-safe writing: no stdio, no allocation.
void Put(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= std::size_t(n);
    }
}

void PutNumber(int fd, long long value) {
    char digits[24];
    int at = sizeof(digits) - 1;
    digits[at] = '\0';
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[--at] = char('0' + v % 10);
        v /= 10;
    } while (v > 0 && at > 1);
    if (negative) digits[--at] = '-';
    Put(fd, digits + at);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

// Writes the whole report; cause is written as it is (it may hold an exception's text).
void WriteReport(const char* causeKind, const char* cause) {
    if (!state.installed || state.reporting.exchange(true)) return;
    const int fd = ::open(state.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Put(fd, causeKind);
    Put(fd, cause);
    Put(fd, "\ntime: ");
    PutNumber(fd, static_cast<long long>(std::time(nullptr)));
    Put(fd, "\nversion: ");
    Put(fd, state.version);
    Put(fd, "\npid: ");
    PutNumber(fd, ::getpid());
    Put(fd, "\nkeys:\n");
    for (int i = 0; i < state.keyCount; ++i) {
        Put(fd, "  ");
        Put(fd, state.keys[i].key);
        Put(fd, " = ");
        Put(fd, state.keys[i].value);
        Put(fd, "\n");
    }
    Put(fd, "backtrace:\n");
#ifndef __EMSCRIPTEN__
    void* frames[MAX_FRAMES];
    const int count = ::backtrace(frames, MAX_FRAMES);
    ::backtrace_symbols_fd(frames, count, fd);
#endif
    Put(fd, "end\n");
    ::fsync(fd);
    ::close(fd);
}

void OnFatalSignal(int signal) {
    WriteReport("signal ", SignalName(signal));
    // Die as the signal would have killed us: the default action, raised again on return.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

void OnTerminate() {
    std::string text = "unknown exception";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
        }
    } else {
        text = "terminate without an exception";
    }
    WriteReport("exception: ", text.c_str());
    // abort() raises SIGABRT; the report is already written, so its handler only dies.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void Copy(char* out, std::size_t size, std::string_view text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Turns "binary(_ZN8purrfall3FooEv+0x1c) [0x...]" lines into readable function names.
std::string Demangle(const std::string& text) {
    std::istringstream lines(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(lines, line)) {
        const auto open = line.find('(');
        const auto plus = line.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
            if (status == 0 && name) line = line.substr(0, open + 1) + name + line.substr(plus);
            std::free(name);
        }
        out << line << '\n';
    }
    return out.str();
}

}  // namespace

void CrashReporter::Install(const std::filesystem::path& dataFolder, std::string_view version) {
#ifdef __EMSCRIPTEN__
    // A page gets no signals and has no backtrace(): a crash there is the browser's to report (the page
    // shows that the game stopped). Nothing is installed.
    (void)dataFolder, (void)version;
    return;
#else
    std::error_code error;
    const std::filesystem::path folder = dataFolder / FOLDER;
    std::filesystem::create_directories(folder, error);
    const std::string file =
        (folder / ("crash-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) + ".txt"))
            .string();
    if (error || file.size() >= PATH_SIZE) return;
    Copy(state.path, sizeof(state.path), file);
    Copy(state.version, sizeof(state.version), version);
    // backtrace() loads its unwinder on first use, which allocates: do that now, not in the handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    if (!state.installed) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        for (int signal : FATAL_SIGNALS) sigaction(signal, &action, nullptr);
        state.previousTerminate = std::set_terminate(OnTerminate);
    }
    state.installed = true;
#endif
}

bool CrashReporter::Installed() {
    return state.installed;
}

void CrashReporter::SetKey(std::string_view key, std::string_view value) {
    for (int i = 0; i < state.keyCount; ++i) {
        if (key.substr(0, MAX_KEY_LENGTH) == state.keys[i].key) {
            Copy(state.keys[i].value, sizeof(state.keys[i].value), value);
            return;
        }
    }
    if (state.keyCount >= MAX_KEYS) return;
    KeySlot& slot = state.keys[state.keyCount];
    Copy(slot.key, sizeof(slot.key), key);
    Copy(slot.value, sizeof(slot.value), value);
    // The handler reads keyCount: the slot is whole before it counts.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ++state.keyCount;
}

std::string CrashReporter::Key(std::string_view key) {
    for (int i = 0; i < state.keyCount; ++i)
        if (key.substr(0, MAX_KEY_LENGTH) == state.keys[i].key) return state.keys[i].value;
    return {};
}

std::vector<CrashReporter::Report> CrashReporter::CollectPending(const std::filesystem::path& dataFolder) {
    std::vector<Report> reports;
    std::error_code error;
    const std::filesystem::path folder = dataFolder / FOLDER;
    if (!std::filesystem::is_directory(folder, error)) return reports;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".txt" && entry.path().string() != state.path)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Report report{file, Demangle(text.str()), {}};
        report.cause = report.text.substr(0, report.text.find('\n'));
        std::filesystem::path done = file;
        done.replace_extension(".reported");
        std::filesystem::rename(file, done, error);
        report.file = error ? file : done;
        reports.push_back(std::move(report));
    }
    // Keep the folder from growing without end: the newest 20 collected reports stay for the maker's look.
    std::vector<std::filesystem::path> old;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".reported") old.push_back(entry.path());
    std::sort(old.begin(), old.end());
    for (std::size_t i = 0; i + 20 < old.size(); ++i) std::filesystem::remove(old[i], error);
    return reports;
}

void CrashReporter::CrashForTest(std::string_view how) {
    if (how == "abort") std::abort();
    if (how == "fpe") ::raise(SIGFPE);
    if (how == "exception") {
        // Thrown on a thread of its own, where nothing catches it: std::terminate.
        std::thread([] { throw std::runtime_error("crash test: an exception nobody caught"); }).join();
    }
    // A segmentation fault as the kernel would deliver it, from a frame the backtrace can name.
    ::raise(SIGSEGV);
    std::abort();
}

}  // namespace purrfall
