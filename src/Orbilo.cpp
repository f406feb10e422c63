#include "AppIcon.h"
#include "Unit1.h"
#include "platform/Application.h"
#include "platform/QuitSignals.h"
#include "timefmt/FormatSettings.h"

#include <QSessionManager>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelliton"));
    QApplication::setApplicationName(QStringLiteral("Orbilo2"));
    QApplication::setWindowIcon(AppIcon());
    FormatSettings = FormatSettingsFromLocale(QLocale::system());
    Application->SetTitle(QStringLiteral("Orbilo2"));

    TForm1 form1;

    // A polite request to end, from the system or the session, closes the main window
    // as its close box does: the close query saves, then the program ends.
    WatchQuitSignals(&form1, [&form1] { form1.CloseAndEnd(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form1,
                     [&form1](QSessionManager&) { form1.CloseAndEnd(); });

    if (!form1.isVisible())
        form1.show();
    return app.exec();
}
