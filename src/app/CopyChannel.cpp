/*
 * Builds and checks the messages that two copies exchange. The asking side sends a line, with a
 * body for an "ask", and takes an answer when its line is the one expected. The answering side
 * sits in the instance's OnMessage and tests requests the same way. Import requests and answers
 * are a second layer, packed into the bodies of "ask" and "answer".
 */
#include "CopyChannel.h"

using namespace Qt::StringLiterals;

namespace {

const TLocalMessage ShowRequest{"show"_ba, {}};
const TLocalMessage ShownAnswer{"shown"_ba, {}};
const TLocalMessage NotShownAnswer{"not shown"_ba, {}};
const QByteArray AskWord = "ask "_ba;
const QByteArray AnswerWord = "answer "_ba;
const QByteArray ImportWord = "import "_ba;

// The first line of an "ask" or an "answer" with its body: the word and the body's size.
QByteArray SizedLine(const QByteArray& word, const QByteArray& body) {
    // A body of 12 bytes after "ask " gives the line "ask 12".
    return word + QByteArray::number(body.size());
}

// The name a format travels under in an import.
QByteArray FormatWord(TTeamFormat format) {
    switch (format) {
    case TTeamFormat::Csv:
        return "csv"_ba;
    case TTeamFormat::VCard:
        return "vcf"_ba;
    case TTeamFormat::Json:
        return "json"_ba;
    }
    return {};
}

} // namespace

std::optional<bool> AskToShow(const TSingleInstance& instance, int waitMs) {
    const std::optional<TLocalMessage> answer = instance.Ask(ShowRequest, 0, waitMs);
    if (answer == ShownAnswer)
        return true;
    if (answer == NotShownAnswer)
        return false;
    return std::nullopt;
}

std::optional<QByteArray> AskRunningCopy(const TSingleInstance& instance, const QByteArray& request,
                                         int waitMs) {
    if (request.size() > TSingleInstance::MaxRequestBytes)
        return std::nullopt;
    const std::optional<TLocalMessage> answer =
        instance.Ask({SizedLine(AskWord, request), request}, MaxAnswerBytes, waitMs);
    // The line is built again from the body that arrived, so a body cut short is refused: "answer
    // 10" with 7 bytes does not match "answer 7".
    if (!answer || answer->Line != SizedLine(AnswerWord, answer->Body))
        return std::nullopt;
    return answer->Body;
}

TCopyAnswers::TCopyAnswers(TSingleInstance& instance) : instance_(instance) {
    // The handler holds this object's address, so the destructor has to take it off the instance
    // again.
    instance_.OnMessage = [this](const TLocalMessage& request) { return Answer(request); };
}

TCopyAnswers::~TCopyAnswers() {
    instance_.OnMessage = nullptr;
}

std::optional<TLocalMessage> TCopyAnswers::Answer(const TLocalMessage& request) const {
    if (request == ShowRequest)
        return OnShow && OnShow() ? ShownAnswer : NotShownAnswer;
    if (request.Line != SizedLine(AskWord, request.Body) || !OnRequest)
        return std::nullopt;
    // Cut before the line is built, so that the size it states is that of the bytes sent.
    const QByteArray answer = OnRequest(request.Body).left(MaxAnswerBytes);
    return TLocalMessage{SizedLine(AnswerWord, answer), answer};
}

QByteArray ImportRequest(TTeamFormat format, const QByteArray& bytes) {
    return ImportWord + FormatWord(format) + '\n' + bytes;
}

std::optional<TImportRequest> ReadImportRequest(const QByteArray& request) {
    const qsizetype end = request.indexOf('\n');
    if (end < 0 || !request.startsWith(ImportWord))
        return std::nullopt;
    // For "import csv\nabc" the break is at 10 and the word is the 3 bytes from 7. The prefix
    // holds no break, so the length cannot be negative.
    const QByteArray word = request.mid(ImportWord.size(), end - ImportWord.size());
    for (const TTeamFormat format : {TTeamFormat::Csv, TTeamFormat::VCard, TTeamFormat::Json})
        if (word == FormatWord(format))
            return TImportRequest{format, request.mid(end + 1)};
    return std::nullopt;
}

QByteArray ImportAnswer(const TImportOutcome& outcome) {
    return QByteArray::number(outcome.Status) + '\n' + outcome.Text.toUtf8();
}

std::optional<TImportOutcome> ReadImportAnswer(const QByteArray& answer) {
    const qsizetype end = answer.indexOf('\n');
    bool number = false;
    // An empty first line leaves number false and is refused like a missing one.
    const int status = end > 0 ? answer.left(end).toInt(&number) : 0;
    if (!number || status < 0 || status > 255)
        return std::nullopt;
    return TImportOutcome{status, QString::fromUtf8(answer.mid(end + 1))};
}
