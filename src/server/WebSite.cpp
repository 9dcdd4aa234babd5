/*
 * Answers page requests from a folder on disk. Mount registers one handler with the HTTP server;
 * for each request it has Resolve turn the path into a file inside the folder, then reads a
 * compressed copy the browser accepts or else the file itself, and sends it with the type of the
 * uncompressed name. Nothing is cached in memory, so a changed file shows at the next request. The
 * only state is the folder's path, set once and then just read, so request threads can share the
 * object without a lock.
 */
#include "WebSite.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace purrfall_server {

namespace {
// False only when the file cannot be opened, and out is then left as it was; an empty file gives
// an empty string and true.
bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether an Accept-Encoding header takes coding ("br;q=0" refuses it).
bool Accepts(const std::string& acceptEncoding, const std::string& coding) {
    std::stringstream items(acceptEncoding);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t semicolon = item.find(';');
        // Without a semicolon the length is npos, which takes the whole item. For "gzip;q=0.5,
        // br", asking for "br" passes over the first item and matches the second once its space is
        // trimmed.
        if (Trimmed(item.substr(0, semicolon)) != coding) continue;
        if (semicolon == std::string::npos) return true;
        const std::string parameter = Trimmed(item.substr(semicolon + 1));
        if (parameter.rfind("q=", 0) != 0) return true;
        return std::strtod(parameter.c_str() + 2, nullptr) > 0.0;
    }
    return false;
}
}  // namespace

// Made canonical here because Resolve compares it, part by part, with a canonical file path; a
// relative or linked folder would otherwise never match.
WebSite::WebSite(std::filesystem::path f) : folder(std::filesystem::weakly_canonical(std::move(f))) {}

std::string WebSite::ContentType(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".js") return "text/javascript; charset=utf-8";
    if (extension == ".wasm") return "application/wasm";
    if (extension == ".json") return "application/json";
    if (extension == ".css") return "text/css; charset=utf-8";
    if (extension == ".png") return "image/png";
    if (extension == ".svg") return "image/svg+xml";
    if (extension == ".ico") return "image/x-icon";
    if (extension == ".otf") return "font/otf";
    if (extension == ".txt" || extension == ".md") return "text/plain; charset=utf-8";
    return "application/octet-stream";  // the data package (.data) and anything else
}

std::optional<std::filesystem::path> WebSite::Resolve(const std::filesystem::path& folder,
                                                      const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    std::string relative = requestPath.substr(1);
    // "/" becomes "index.html" and "/docs/" becomes "docs/index.html"; "/docs" stays as it is and
    // is refused below if it is a folder.
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // Only plain names: no empty, dot or dot-dot parts, no back-slashes or NULs, nothing hidden.
    std::size_t start = 0;
    while (start <= relative.size()) {
        // For "a/b" end is 1 and then 3, the size, so start becomes 4 and the loop ends. "a//b"
        // gives an empty part and is refused.
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string part = relative.substr(start, end - start);
        if (part.empty() || part.front() == '.' || part.find('\\') != std::string::npos ||
            part.find('\0') != std::string::npos)
            return std::nullopt;
        start = end + 1;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(folder / relative, error);
    if (error) return std::nullopt;
    // Still inside the folder once links are followed.
    const auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // All of the folder's parts must have matched. Comparing parts and not characters keeps
    // "/srv/website" from counting as inside "/srv/web".
    if (folderEnd != folder.end()) return std::nullopt;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

void WebSite::Mount(httplib::Server& server) const {
    auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    };
    // The lookahead leaves "/v1/..." to the services, while "/v1" and "/v10/x" still come here.
    // The handler holds this object's address, so the WebSite must live as long as the server
    // answers.
    server.Get(R"(/(?!v1/).*)", answer);
}

void WebSite::Answer(const httplib::Request& request, httplib::Response& response) const {
    // The page's threads (SharedArrayBuffer) need cross-origin isolation.
    response.set_header("Cross-Origin-Opener-Policy", "same-origin");
    response.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    response.set_header("Cross-Origin-Resource-Policy", "same-origin");
    response.set_header("X-Content-Type-Options", "nosniff");
    const std::optional<std::filesystem::path> file = Resolve(folder, request.path);
    if (!file) {
        response.status = 404;
        response.set_content("not found\n", "text/plain; charset=utf-8");
        return;
    }
    const std::string name = file->filename().string();
    const std::string accept = request.get_header_value("Accept-Encoding");
    std::string body;
    std::string coding;
    // Brotli is tried first whatever the q values say; if its copy is missing, gzip gets its turn,
    // and then the plain file.
    for (const char* candidate : {"br", "gzip"}) {
        if (!Accepts(accept, candidate)) continue;
        std::filesystem::path compressed = *file;
        // The suffix is added to the full name: "game.wasm" is looked for as "game.wasm.br" or
        // "game.wasm.gz".
        compressed += std::string(".") + (std::string(candidate) == "br" ? "br" : "gz");
        if (ReadWhole(compressed, body)) {
            coding = candidate;
            break;
        }
    }
    // Resolve found the file a moment ago, but it may be gone or unreadable by now.
    if (coding.empty() && !ReadWhole(*file, body)) {
        response.status = 404;
        response.set_content("not found\n", "text/plain; charset=utf-8");
        return;
    }
    if (!coding.empty()) response.set_header("Content-Encoding", coding);
    // Sent with the plain file too, so that a shared cache does not hand one browser's encoding to
    // another that cannot read it.
    response.set_header("Vary", "Accept-Encoding");
    // The page itself is always asked for again; the rest is named by the build and checked each time.
    response.set_header("Cache-Control",
                        name == "index.html" ? "no-cache" : "public, max-age=0, must-revalidate");
    // The type comes from the original name: "index.html.br" still goes out as HTML, with the
    // coding in its own header.
    response.set_content(std::move(body), ContentType(name).c_str());
}

}  // namespace purrfall_server
