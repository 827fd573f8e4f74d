/*
 * Finds the shared library that holds the HTTP transport, opens it and asks its entry function for
 * a transport object. The candidate paths are tried in order, and only a path with no file behind
 * it lets the search go on.
 */
#include "online/http_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace online {

namespace {

using Entry = Transport* (*)(const char* server);

std::vector<std::filesystem::path> places() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A bare name without a slash makes `dlopen` use the loader's own search path.
    if (ec) return {kHttpModuleName};
    const std::filesystem::path dir = exe.parent_path();
    // For /opt/g/bin/upmerge these are /opt/g/bin/ and /opt/g/lib/upmerge/.
    return {dir / kHttpModuleName, dir.parent_path() / "lib" / "upmerge" / kHttpModuleName};
}

}  // namespace

std::unique_ptr<Transport> openHttpTransport(const std::string& server, std::string& error) {
    std::string tried;
    for (const std::filesystem::path& path : places()) {
        // Kept open for the rest of the process: its worker thread runs the module's code.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // A file that exists but will not load ends the search with the loader's reason.
            if (const char* why = dlerror(); why && std::filesystem::exists(path)) {
                error = std::string("cannot open the network module: ") + why;
                return nullptr;
            }
            tried += (tried.empty() ? "" : ", ") + path.string();
            continue;
        }
        auto entry = reinterpret_cast<Entry>(dlsym(module, kHttpModuleEntry));
        if (!entry) {
            error = path.string() + " is not the game's network module";
            return nullptr;
        }
        return std::unique_ptr<Transport>(entry(server.c_str()));
    }
    error = "no network module (looked for " + tried + ")";
    return nullptr;
}

}  // namespace online
