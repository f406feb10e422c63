#include "GuiProgram.h"
#include "AppIcon.h"
#include "Application.h"
#include "CopyChannel.h"
#include "FormatSettings.h"
#include "ImportRequests.h"
#include "ProgramInfo.h"
#include "QuitSignals.h"
#include "Registry.h"
#include "SingleInstance.h"
#include "TeamFollowing.h"
#include "Unit1.h"

#include <QSessionManager>
#include <cstdio>
#include <memory>
#include <string>

#ifdef ORBILO2_TEAM_READER_MODULE
#include "ProgramModules.h"
#else
#include "FollowerReader.h"
#endif

// How long a second start waits for the running copy to answer.
constexpr int AnswerWaitMs = 5000;

namespace {

// The reader of a followed team list. On Linux it is a module of its own, loaded only when a
// list is followed: it needs Qt Network, which would cost every start (bench: start-up to
// first refreshed list).
std::unique_ptr<TTeamReader> NewTeamReader() {
#ifdef ORBILO2_TEAM_READER_MODULE
    std::string problem;
    if (auto* make = reinterpret_cast<TTeamReader* (*)()>(
            ProgramModuleSymbol(ORBILO2_TEAM_READER_MODULE, "Orbilo2NewTeamReader", &problem)))
        return std::unique_ptr<TTeamReader>(make());
    std::fprintf(stderr, "Orbilo2 cannot read team lists: %s\n", problem.c_str());
    return nullptr;
#else
    return std::make_unique<TFollowerReader>();
#endif
}

} // namespace

int Orbilo2RunGui(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The tray and the rotating titles rest on being told that the window was minimised,
    // which Wayland does not tell a program: run through XWayland when it is there, unless
    // the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    TApplication app(argc, argv);
    // A second start on the same store brings the running copy forward and leaves the
    // store to it.
    TSingleInstance instance(TRegistry::DefaultStorePath());
    // A command that changed the store may have held the lock for a moment without
    // listening: once nobody answers, the lock may be free again.
    if (!instance.BecomeFirst()) {
        // Any answer ends this start, "not shown" too: a copy that answers has the store.
        if (AskToShow(instance, AnswerWaitMs))
            return 0;
        if (!instance.BecomeFirst()) {
            std::fputs("Orbilo2 is already running on this store but does not answer.\n", stderr);
            return 1;
        }
    }
    // A copy that later starts cannot find would let them wait and fail; say why instead.
    if (!instance.ListenProblem().isEmpty()) {
        std::fprintf(stderr, "Orbilo2 cannot make sure only one copy runs: %s\n",
                     qUtf8Printable(instance.ListenProblem()));
        return 1;
    }
    TCopyAnswers answers(instance);
    answers.OnShow = [] {
        Application->Restore();
        Application->BringToFront();
        return Application->MainWindowVisible() && !Application->Minimized();
    };
    answers.OnRequest = AnswerImportRequest;
    // Watched from the start: a request to end may come while a start-up box is up.
    WatchQuitSignals(&app, [] {
        if (Form1)
            Form1->RequestEnd();
        else
            Application->Terminate();
    });
    QApplication::setOrganizationName(QStringLiteral("Pelliton"));
    QApplication::setApplicationName(ProgramName);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.pelliton.Orbilo2"));
    QApplication::setWindowIcon(AppIcon());
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    Application->SetTitle(ProgramName);

    TTeamFollowing::SetReaderMaker(NewTeamReader);
    // The other windows are made when first opened.
    TForm1 form1;

    // A checkpoint or a log-out that may yet be cancelled only saves; when the session
    // really ends, Qt closes the main window, whose close query saves and ends.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form1,
                     [&form1](QSessionManager&) { form1.CommitSessionData(); });

    // A request that came in during the start-up ends the program now that the list is
    // whole; ending the event loop before it runs would be lost.
    if (form1.EndRequested()) {
        form1.CloseAndEnd();
        return 0;
    }
    if (!form1.isVisible())
        form1.show();
    return app.exec();
}
