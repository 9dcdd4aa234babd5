// WebSite serves the browser build's folder of static files (scripts/build-web makes it) beside the
// services, so that one server hosts the game's page and its services on one origin. Every answer carries
// the cross-origin isolation headers the page's threads need (COOP same-origin, COEP require-corp); files
// go out with their types, and compressed (Brotli or gzip) when the folder holds a compressed copy
// (FILE.br, FILE.gz) and the browser takes it. Only files inside the folder are served: a path with "..",
// a dot-file or anything that resolves outside it is not found.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace purrfall_server {

class WebSite {
public:
    // folder: the built site (index.html at its top).
    explicit WebSite(std::filesystem::path folder);

    // Answers GET and HEAD for every path outside /v1/ (the services' own).
    void Mount(httplib::Server& server) const;

    // The content type of a file name, by its extension.
    static std::string ContentType(const std::string& name);
    // The file a request path names inside folder, or nothing when it names none (or one outside).
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder,
                                                        const std::string& requestPath);

private:
    void Answer(const httplib::Request& request, httplib::Response& response) const;

    std::filesystem::path folder;
};

}  // namespace purrfall_server
