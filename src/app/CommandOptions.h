#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// Reading the command line, apart from running it: a plain function of the arguments, which
// touches neither the store nor the terminal.

// What the command line asks for.
enum class TCommandMode { Window, List, Json, Meet, Import, Export };

// The options once read and checked.
struct TOptions {
    TCommandMode Mode = TCommandMode::Window;
    // --meet's values as given: each is one person's name, or names split by commas.
    QStringList MeetNames;
    QDate MeetDate; // invalid: today
    int MeetLength = 60;
    std::optional<QString> Format;
    std::optional<qint64> AtUtcMSecs;
    // --import's and --export's file; --export's names a format by its extension.
    QString TeamFile;
};

// The command line answered without the store: what to print and the exit status.
struct TAnswer {
    int Status = 0;
    QString Out;
    QString Err;
};

// The exit status of a mistake on the command line.
constexpr int UsageStatus = 2;

// A mistake as the program tells it on standard error, one style for all:
// "orbilo2: <message>" and a line with "Try 'orbilo2 --help'.".
QString MistakeText(const QString& message);

// arguments[0] is the program. The options when the store is to be read (or the windows
// started), or the answer to --help, --version or a mistake.
std::variant<TOptions, TAnswer> ReadOptions(const QStringList& arguments);
