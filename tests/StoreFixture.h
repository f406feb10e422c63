#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A store file in a temporary folder, written from .reg text; XDG_CONFIG_HOME points at
// the folder so that the program finds it where it looks.
class StoreFixture {
public:
    StoreFixture() { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }

    QString Path() const { return dir_.path() + QStringLiteral("/Pelliton/Orbilo2.reg"); }

    // For the built program started on this store: offscreen, finding the store here.
    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        return env;
    }

    // Writes the program key with the given value lines.
    void WriteProgramKey(const QString& values) {
        WriteFile(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n") +
                  values);
    }

    void WriteFile(const QString& text) {
        QDir(dir_.path()).mkpath(QStringLiteral("Pelliton"));
        QFile file(Path());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    QString ReadFile() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
};
