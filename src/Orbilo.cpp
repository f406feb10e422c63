#include "AppIcon.h"
#include "Application.h"
#include "FormatSettings.h"
#include "ProgramInfo.h"
#include "QuitSignals.h"
#include "Unit1.h"
#include "Unit10.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include <QSessionManager>
#include <QTimer>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelliton"));
    QApplication::setApplicationName(ProgramName);
    QApplication::setWindowIcon(AppIcon());
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    Application->SetTitle(ProgramName);

    TForm1 form1;
    TForm2 form2(&form1);
    TForm4 form4(&form1);
    TAboutBox aboutBox(&form1);
    TOKRightDlg1 okRightDlg1(&form1);
    TForm8 form8(&form1);
    TForm9 form9(&form1);
    TForm10 form10(&form1);

    // A polite request to end, from the system or the session, closes the main window
    // as its close box does: the close query saves, then the program ends.
    WatchQuitSignals(&form1, [&form1] { form1.CloseAndEnd(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form1,
                     [&form1](QSessionManager&) { form1.CloseAndEnd(); });

    if (!form1.isVisible())
        form1.show();
#ifdef ORBILO2_END_AFTER_FIRST_TURN
    // Only in the start-up benchmark's build: the list has had its first refresh by now.
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
#endif
    return app.exec();
}
