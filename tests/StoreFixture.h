#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A store of the test's own, written and read back as .reg text. Elsewhere it is a store file
// in a temporary folder, with XDG_CONFIG_HOME pointing at the folder so that the program finds
// it where it looks. On Windows, where the store is the registry, it is a throw-away key
// HKEY_CURRENT_USER\Software\Pelliton\OrbiloTest\<random> that ORBILO2_STORE_KEY hands to the
// store, and the .reg text is imported into it and exported from it.
// Skips a test of what only the store file has (its bytes on disk, its folder, a damaged file
// kept aside, file permissions) or of another Linux-only place: on Windows the store is the
// registry. why says what the test checks.
#ifdef Q_OS_WIN
#define SKIP_ON_WINDOWS(why) QSKIP("Linux only: " why)
#else
#define SKIP_ON_WINDOWS(why)
#endif

// The system's own words for a file that is not there ("No such file or directory" on Linux,
// "File not found" on Windows), as the program reports it.
inline QString FileNotFoundText() {
    const QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("absent")));
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

class StoreFixture {
public:
#ifdef Q_OS_WIN
    StoreFixture();
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    // Where the program started on this store looks for it, as on Linux; the store library
    // takes no path on Windows, yet the one-copy lock is named after it.
    QString Path() const;
    // For the built program started on this store: offscreen, finding the store here.
    QProcessEnvironment ProgramEnvironment() const;
    // Replaces every key of the store with the keys and values of the .reg text.
    void WriteFile(const QString& text);
    // The store as .reg text, laid out as the store file is written; empty when it has no key.
    QString ReadFile() const;
#else
    StoreFixture() {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }

    QString Path() const {
        return dir_.path() + QStringLiteral("/Pelliton/Orbilo2.reg");
    }

    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        return env;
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
#endif

    // Writes the program key with the given value lines.
    void WriteProgramKey(const QString& values) {
        WriteFile(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n") +
                  values);
    }

private:
#ifdef Q_OS_WIN
    QString key_;         // below HKEY_CURRENT_USER
    QByteArray outerKey_; // the store key of a fixture still alive, given back at the end
    bool hadOuter_ = false;
#else
    QTemporaryDir dir_;
#endif
};
