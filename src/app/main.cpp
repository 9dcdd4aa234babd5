// purrfall: the game. See the README for the options.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "driver/Driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const purrfall::ParseResult parsed = purrfall::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "purrfall: %s\n%s", parsed.error.c_str(), purrfall::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("Purrfall: drop cats, merge them, keep the box from overflowing.\n%s",
                    purrfall::Usage().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("purrfall %s\n", PURRFALL_VERSION);
        return 0;
    }
    if (parsed.options.headless) return purrfall::RunHeadless(parsed.options, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
    try {
        purrfall::App::RunInPage(std::make_unique<purrfall::App>(parsed.options));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "purrfall: %s\n", e.what());
        return 1;
    }
#endif
    try {
        purrfall::App app(parsed.options);
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "purrfall: %s\n", e.what());
        return 1;
    }
}
