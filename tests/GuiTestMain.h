#pragma once

#include "Application.h"

#include <QTest>

template <typename Suite> int RunSuite(int argc, char* argv[]) {
    Suite suite;
    return QTest::qExec(&suite, argc, argv);
}

// Runs each suite in turn, each made just before it runs and gone before the next.
template <typename... Suites> int RunSuites(int argc, char* argv[]) {
    int status = 0;
    ((status |= RunSuite<Suites>(argc, argv)), ...);
    return status;
}

// main() for a suite of the windows: under the program's own application object, which shows
// an exception escaping a handler in its error box and carries the title and the minimise
// reports the windows rely on; offscreen, so no test depends on a display (with the options
// the run gives it, such as its screens).
#define ORBILO_GUI_TEST_MAIN(...)                                                                  \
    int main(int argc, char* argv[]) {                                                             \
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(u"offscreen:"))                    \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        TApplication app(argc, argv);                                                              \
        return RunSuites<__VA_ARGS__>(argc, argv);                                                 \
    }
