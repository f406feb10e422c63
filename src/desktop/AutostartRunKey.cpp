// Start at log-in on Windows: a value in the current user's Run key.

#include "Autostart.h"
#include "Exceptions.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// QSettings cannot be copied: the returned temporary is built directly in the caller's object.
QSettings RunKey() {
    return QSettings(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
        QSettings::NativeFormat);
}

const QString RunValue = QStringLiteral("Orbilo2");

} // namespace

bool AutostartEnabled() {
    return RunKey().contains(RunValue);
}

void SetAutostart(bool enabled) {
    QSettings run = RunKey();
    if (enabled)
        run.setValue(RunValue, RunKeyCommand(QCoreApplication::applicationFilePath()));
    else
        run.remove(RunValue);
    // Changes may wait in memory until here, so status() speaks for the registry only after this
    // call.
    run.sync();
    // Comparing with the wanted state also accepts switching off a start that was never set.
    if (run.status() != QSettings::NoError || run.contains(RunValue) != enabled)
        throw Exception(QStringLiteral("Could not change the start at log-in: the registry "
                                       "refused to change %1.")
                            .arg(run.fileName() + u'\\' + RunValue));
}
