// purrfall-services --web FOLDER: the browser build's page served beside the services, over real HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServicesFixtures.h"

using services_test::FreshDatabase;
using services_test::ServerProcess;
using services_test::TempDir;

namespace {

// Creates the parent folders first. The stream is a temporary, so the file is flushed and closed
// when the statement ends, before the server can be asked for it.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class WebSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        site = std::filesystem::path(dir.Path()) / "site";
        Write(site / "index.html", "<!doctype html><title>Purrfall</title>");
        Write(site / "purrfall.js", "var Module;");
        // The length is given because the bytes hold zeros: built from the literal alone, the
        // string would end at the first one and be empty.
        Write(site / "purrfall.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(site / "purrfall.data", std::string(4096, 'd'));
        // The compressed copies stand for what build-web makes; the server passes them on as they are.
        Write(site / "purrfall.data.gz", "gzip bytes");
        Write(site / "purrfall.data.br", "brotli bytes");
        Write(site / ".hidden", "not for the page");
        Write(std::filesystem::path(dir.Path()) / "secret.txt", "outside the folder");
        // The link itself lies inside the served folder and only its target is outside, so
        // checking the requested path's text would not be enough to refuse it.
        std::filesystem::create_symlink(std::filesystem::path(dir.Path()) / "secret.txt", site / "link.txt");
        server = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--db", FreshDatabase("sqlite", dir), "--rate-limit", "0", "--web", site.string()});
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        http->set_decompress(false);
    }

    // Members are destroyed in reverse order: the client goes first, then the server is stopped,
    // and only then is the folder with its site and database removed.
    TempDir dir;
    std::filesystem::path site;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<httplib::Client> http;
};

TEST_F(WebSiteTest, ServesThePageWithItsTypesAndCrossOriginIsolation) {
    struct Case {
        const char* path;
        const char* type;
    };
    for (const Case& c :
         {Case{"/", "text/html; charset=utf-8"}, Case{"/index.html", "text/html; charset=utf-8"},
          Case{"/purrfall.js", "text/javascript; charset=utf-8"},
          Case{"/purrfall.wasm", "application/wasm"}}) {
        auto answer = http->Get(c.path);
        // The result is empty when no response came at all, so this must stop the test before the
        // answer is dereferenced.
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, 200) << c.path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.type) << c.path;
        // The page's threads need both, on every file it loads.
        EXPECT_EQ(answer->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << c.path;
        EXPECT_EQ(answer->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp") << c.path;
    }
    EXPECT_EQ(http->Get("/purrfall.wasm")->body, std::string("\0asm\1\0\0\0", 8));
}

TEST_F(WebSiteTest, SendsTheCompressedCopyTheBrowserTakes) {
    // Both copies exist and both encodings are accepted, so this also fixes the preference: brotli
    // before gzip. Vary keeps a cache from handing this body to a client that accepts something
    // else.
    auto brotli = http->Get("/purrfall.data", {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(brotli);
    EXPECT_EQ(brotli->get_header_value("Content-Encoding"), "br");
    EXPECT_EQ(brotli->body, "brotli bytes");
    EXPECT_EQ(brotli->get_header_value("Vary"), "Accept-Encoding");

    // A quality of 0 refuses an encoding. A server that merely looked for "br" in the header would
    // send the wrong copy here.
    auto gzip = http->Get("/purrfall.data", {{"Accept-Encoding", "gzip, br;q=0"}});
    ASSERT_TRUE(gzip);
    EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(gzip->body, "gzip bytes");

    auto plain = http->Get("/purrfall.data", {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(plain->body, std::string(4096, 'd'));
    // Nothing compressed beside it: the file as it is.
    auto wasm = http->Get("/purrfall.wasm", {{"Accept-Encoding", "br"}});
    EXPECT_FALSE(wasm->has_header("Content-Encoding"));
}

TEST_F(WebSiteTest, ServesNothingOutsideTheFolderAndLeavesTheServicesAlone) {
    // Parent steps plain and percent-encoded, a link leading out, a dot file, a missing file, a
    // doubled slash and a file name with a slash after it. Each must answer 404 like any unknown
    // path, so the answer does not tell whether the file exists.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/link.txt", "/.hidden", "/missing.js",
                             "/site/../../secret.txt", "//etc/passwd", "/purrfall.js/"}) {
        auto answer = http->Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
        EXPECT_EQ(answer->body.find("outside the folder"), std::string::npos) << path;
    }
    // Serving files from the root must not swallow the services' own routes.
    auto health = http->Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_NE(health->body.find("storage"), std::string::npos);
}

}  // namespace
