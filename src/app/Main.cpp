/*
 * Lets the command line answer first and ends with its status if it gives one; otherwise starts
 * the windows, from a module loaded at run time where the build names one.
 */
#include "CommandLine.h"
#include "GuiProgram.h"

#ifdef ORBILO2_GUI_MODULE
#include "ProgramModules.h"

#include <cstdio>
#endif

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = RunCommandLine(argc, argv))
        return *answered;
#ifdef ORBILO2_GUI_MODULE
    std::string problem;
    if (auto* run = reinterpret_cast<decltype(&Orbilo2RunGui)>(
            ProgramModuleSymbol(ORBILO2_GUI_MODULE, "Orbilo2RunGui", &problem)))
        return run(argc, argv);
    std::fprintf(stderr, "Orbilo2 cannot load its windows: %s\n", problem.c_str());
    return 1;
#else
    return Orbilo2RunGui(argc, argv);
#endif
}
