// The command line's reading: any arguments either give options that keep their promises
// (one mode, a meeting length the planner takes, --meet's names only with --meet, a team
// file in a known format only with --import and --export) or an answer in one of the two
// forms the program prints, never a crash.
#include "CommandOptions.h"
#include "FuzzText.h"
#include "Meeting.h"
#include "TeamFiles.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool kept) {
    if (!kept)
        std::abort();
}

void CheckAnswer(const TAnswer& answer) {
    if (answer.Status == UsageStatus) {
        Check(answer.Out.isEmpty());
        Check(answer.Err.startsWith(QStringLiteral("orbilo2: ")));
        Check(answer.Err.endsWith(QStringLiteral("\nTry 'orbilo2 --help'.\n")));
        return;
    }
    Check(answer.Status == 0);
    Check(answer.Err.isEmpty() && !answer.Out.isEmpty());
}

void CheckOptions(const TOptions& options) {
    Check(options.MeetLength >= ShortestMeeting && options.MeetLength <= LongestMeeting &&
          options.MeetLength % 15 == 0);
    Check(!options.Format || !options.Format->isEmpty());
    if (options.Mode == TCommandMode::Window) {
        Check(!options.Format && !options.AtUtcMSecs && options.MeetNames.isEmpty());
        return;
    }
    Check((options.Mode == TCommandMode::Meet) == !options.MeetNames.isEmpty());
    const bool teamFile =
        options.Mode == TCommandMode::Import || options.Mode == TCommandMode::Export;
    Check(teamFile == !options.TeamFile.isEmpty());
    if (teamFile)
        Check(TeamFormatOf(options.TeamFile) && !options.Format && !options.AtUtcMSecs);
}

} // namespace

// The arguments after the program's name, separated by NUL characters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList arguments{QStringLiteral("orbilo2")};
    const QString text = FuzzText(QByteArrayView(data, qsizetype(size)));
    if (!text.isEmpty())
        arguments << text.split(QChar(0));
    const auto read = ReadOptions(arguments);
    if (const TAnswer* answer = std::get_if<TAnswer>(&read))
        CheckAnswer(*answer);
    else
        CheckOptions(std::get<TOptions>(read));
    return 0;
}
