#include "DriverFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Options.h"

namespace purrfall::test {

namespace {
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Points a standard descriptor at a file for the life of the object.
class Redirect {
public:
    Redirect(int fd, const std::filesystem::path& path) : fd(fd), saved(dup(fd)) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, fd);
        close(file);
    }
    ~Redirect() {
        dup2(saved, fd);
        close(saved);
    }

private:
    int fd;
    int saved;
};
}  // namespace

DriverFixture::DriverFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder =
        std::filesystem::temp_directory_path() / ("purrfall-test-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

DriverFixture::~DriverFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string DriverFixture::TempPath(const std::string& name) const {
    return (folder / name).string();
}

ScriptRun DriverFixture::RunScript(const std::string& text, const std::vector<std::string>& options,
                                   AppStartHook onStart) {
    const std::string script = TempPath("script.txt");
    std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
    std::vector<std::string> args{"--headless", "--script", script};
    args.insert(args.end(), options.begin(), options.end());
    return RunCommandLine(std::move(args), std::move(onStart));
}

ScriptRun DriverFixture::RunCommandLine(std::vector<std::string> args, AppStartHook onStart) {
    auto given = std::find(args.begin(), args.end(), "--data-dir");
    if (given == args.end()) {
        args.push_back("--data-dir");
        args.push_back(DataDir());
        given = args.end() - 2;
    }
    // The first-run advert consent question would cover the start panel of every scenario; a test of it
    // writes its own configuration, which stays.
    if (given + 1 != args.end()) {
        const std::filesystem::path config = std::filesystem::path(*(given + 1)) / "config.json";
        std::error_code ignored;
        if (!std::filesystem::exists(config, ignored)) {
            std::filesystem::create_directories(config.parent_path(), ignored);
            std::ofstream(config) << R"({"adverts": {"askConsent": false}})";
        }
    }
    ScriptRun run;
    const std::filesystem::path outPath = folder / "stdout.txt";
    const std::filesystem::path errPath = folder / "stderr.txt";
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    {
        Redirect out(STDOUT_FILENO, outPath);
        Redirect err(STDERR_FILENO, errPath);
        const ParseResult parsed = ParseOptions(args);
        if (!parsed.error.empty()) {
            std::cerr << "purrfall: " << parsed.error << std::endl;  // as main reports it
            run.exitCode = 2;
        } else {
            run.exitCode = RunHeadless(parsed.options, std::cout, std::cerr, std::move(onStart));
        }
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}

}  // namespace purrfall::test
