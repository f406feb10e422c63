#include "CommandLine.h"
#include "WindowsProgram.h"

#ifdef ORBILO2_WINDOWS_MODULE
#include "ProgramModules.h"

#include <cstdio>
#endif

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = RunCommandLine(argc, argv))
        return *answered;
#ifdef ORBILO2_WINDOWS_MODULE
    std::string problem;
    if (auto* run = reinterpret_cast<decltype(&Orbilo2RunWindows)>(
            ProgramModuleSymbol(ORBILO2_WINDOWS_MODULE, "Orbilo2RunWindows", &problem)))
        return run(argc, argv);
    std::fprintf(stderr, "Orbilo2 cannot load its windows: %s\n", problem.c_str());
    return 1;
#else
    return Orbilo2RunWindows(argc, argv);
#endif
}
