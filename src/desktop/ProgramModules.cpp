/*
 * Finds a module file beside the running executable or in the installed modules folder under it,
 * loads it and hands back one symbol's address.
 */
#include "ProgramModules.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The folder of the running executable, from the kernel: neither the working folder nor
// argv[0] can be trusted to find it.
std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without an error, so a result that fills all 4096 bytes counts as
    // a failure.
    if (length <= 0 || length >= static_cast<ssize_t>(path.size()))
        return {};
    path.resize(static_cast<size_t>(length));
    // The slash stays: "/opt/x/prog" gives "/opt/x/", ready for a name to be appended.
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

void* ProgramModuleSymbol(const char* moduleFile, const char* symbol, std::string* problem) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        *problem = "cannot find the program's own folder";
        return nullptr;
    }
    for (const std::string& place : {std::string(), std::string(ORBILO2_INSTALLED_MODULES "/")}) {
        const std::string path = folder + place + moduleFile;
        // Only a missing file leads on to the next place; one that is there but fails to load ends
        // the search with its own reason.
        if (access(path.c_str(), F_OK) != 0) {
            *problem = path + " is missing";
            continue;
        }
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            *problem = dlerror();
            return nullptr;
        }
        if (void* found = dlsym(module, symbol))
            return found;
        *problem = path + " lacks " + symbol;
        return nullptr;
    }
    return nullptr;
}
