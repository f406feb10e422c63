#include "CommandLine.h"
#include "WindowsProgram.h"

#ifdef ORBILO2_WINDOWS_MODULE
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The folder of the running executable, from the kernel: neither the working folder nor
// argv[0] can be trusted to find it.
std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || length >= static_cast<ssize_t>(path.size()))
        return {};
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

// The windows live in a module beside the program in the build, and in the library folder
// once installed; both are found from the executable's own place.
int RunWindowsModule(int argc, char* argv[]) {
    const std::string folder = ProgramFolder();
    std::string problem = "cannot find the program's own folder";
    for (const char* place : {ORBILO2_WINDOWS_MODULE, ORBILO2_INSTALLED_WINDOWS_MODULE}) {
        if (folder.empty())
            break;
        const std::string path = folder + place;
        if (access(path.c_str(), F_OK) != 0) {
            problem = path + " is missing";
            continue;
        }
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            problem = dlerror();
            break;
        }
        if (auto* run =
                reinterpret_cast<decltype(&Orbilo2RunWindows)>(dlsym(module, "Orbilo2RunWindows")))
            return run(argc, argv);
        problem = path + " has no windows to show";
        break;
    }
    std::fprintf(stderr, "Orbilo2 cannot load its windows: %s\n", problem.c_str());
    return 1;
}

} // namespace
#endif

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = RunCommandLine(argc, argv))
        return *answered;
#ifdef ORBILO2_WINDOWS_MODULE
    return RunWindowsModule(argc, argv);
#else
    return Orbilo2RunWindows(argc, argv);
#endif
}
