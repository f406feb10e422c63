#pragma once

#include "Application.h"

#include <QTest>

template <typename Suite> int RunSuite(int argc, char* argv[]) {
    Suite suite;
    // A suite's own init() or cleanup() slot would hide its fixture's, whose set-up then
    // never runs: a suite adds its steps through the fixture's hooks instead.
    for (const char* slot : {"init()", "cleanup()"}) {
        const int index = suite.metaObject()->indexOfMethod(slot);
        for (const QMetaObject* base = suite.metaObject()->superClass(); base;
             base = base->superClass())
            if (const int hidden = base->indexOfMethod(slot); hidden >= 0 && hidden != index)
                qFatal("%s declares %s again, which hides the one of %s",
                       suite.metaObject()->className(), slot, base->className());
    }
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
// reports the windows rely on; offscreen, so no test depends on a display (with the screens
// the run configures, "offscreen:configfile=...", if it does).
#define ORBILO_GUI_TEST_MAIN(...)                                                                  \
    int main(int argc, char* argv[]) {                                                             \
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(u"offscreen:"))                    \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        TApplication app(argc, argv);                                                              \
        return RunSuites<__VA_ARGS__>(argc, argv);                                                 \
    }
