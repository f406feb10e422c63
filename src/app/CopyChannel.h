#pragma once

#include "SingleInstance.h"
#include "TeamFiles.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// What two copies of the program say to each other over the channel TSingleInstance keeps:
//   "show"                        -> "shown" | "not shown"
//   "ask <n>" and n bytes         -> "answer <n>" and n bytes
// The one thing asked that way today is an import: "import <csv|vcf|json>\n" and the file's
// bytes, answered "<status>\n<text>".

// The largest answer to an "ask"; a longer one is cut there.
constexpr qsizetype MaxAnswerBytes = 1024 * 1024;

// The asking side, a later start or a command.

// Asks the running copy to show its window: true when it is shown now, false when the copy
// that answers shows none, nothing when no copy answered within waitMs.
std::optional<bool> AskToShow(const TSingleInstance& instance, int waitMs);
// Hands a request to the running copy and returns its answer; nothing when no copy answered
// within waitMs, or the request is larger than TSingleInstance::MaxRequestBytes.
std::optional<QByteArray> AskRunningCopy(const TSingleInstance& instance, const QByteArray& request,
                                         int waitMs);

// The answering side: one handler for each request, registered on the instance while this
// lives. A listening instance without it answers nothing, not even "not shown".
class TCopyAnswers {
public:
    explicit TCopyAnswers(TSingleInstance& instance);
    ~TCopyAnswers();
    TCopyAnswers(const TCopyAnswers&) = delete;
    TCopyAnswers& operator=(const TCopyAnswers&) = delete;

    // Brings the window forward and tells whether it is shown now; unset: "not shown".
    std::function<bool()> OnShow;
    // The answer to an "ask"; unset, the request is refused (no answer at all).
    std::function<QByteArray(const QByteArray& request)> OnRequest;

private:
    std::optional<TLocalMessage> Answer(const TLocalMessage& request) const;

    TSingleInstance& instance_;
};

// The outcome of an import: the status the command ends with and what it prints (on
// standard output for status 0, else on standard error).
struct TImportOutcome {
    int Status = 0;
    QString Text;
};
// The status of a running copy that cannot take the import yet (it is still loading its
// list): the command asks again until its wait is over.
constexpr int ImportNotYetStatus = 75;

// An import asked of a running copy: the format and the file's bytes, read by the command so
// that the running copy never opens a path it is sent.
QByteArray ImportRequest(TTeamFormat format, const QByteArray& bytes);
struct TImportRequest {
    TTeamFormat Format = TTeamFormat::Csv;
    QByteArray Bytes;
};
// Nothing for a request that is no import of a known format.
std::optional<TImportRequest> ReadImportRequest(const QByteArray& request);
QByteArray ImportAnswer(const TImportOutcome& outcome);
// Nothing for an answer without its status line, or with a status outside 0..255.
std::optional<TImportOutcome> ReadImportAnswer(const QByteArray& answer);
