// The format engine beside strftime (from a broken-down time) and QDateTime::toString,
// with the nearest equivalent patterns, at one fixed instant.
#include "BenchSupport.h"
#include "FormatDateTime.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <ctime>

namespace {

struct FormatCase {
    const char16_t* ours;
    const char* expected; // what the format rules give at the instant below
    const char* strftimePattern;
    const char16_t* qtPattern;
};

// The seven date format presets and "c", at Tuesday 2024-03-05 14:05:09.
const std::array<FormatCase, 8> Cases = {{
    {u"ddd d/m/yy h:mm.sa/p", "Tue 5/3/24 2:05.9p", "%a %-d/%-m/%y %-I:%M.%-S%P",
     u"ddd d/M/yy h:mm.sa"},
    {u"d/m/y h:mm:ssa/p", "5/3/24 2:05:09p", "%-d/%-m/%y %-I:%M:%S%P", u"d/M/yy h:mm:ssa"},
    {u"d/m/y hh:mm:ss", "5/3/24 14:05:09", "%-d/%-m/%y %H:%M:%S", u"d/M/yy HH:mm:ss"},
    {u"h:mm:ssam/pm (d/m/y)", "2:05:09pm (5/3/24)", "%-I:%M:%S%P (%-d/%-m/%y)",
     u"h:mm:ssap (d/M/yy)"},
    {u"hh:mm:ss d/m/y", "14:05:09 5/3/24", "%H:%M:%S %-d/%-m/%y", u"HH:mm:ss d/M/yy"},
    {u"h:mm", "14:05", "%-H:%M", u"H:mm"},
    {u"d/m/y h:mm", "5/3/24 14:05", "%-d/%-m/%y %-H:%M", u"d/M/yy H:mm"},
    {u"c", "5/03/2024 14:05:09", "%-d/%m/%Y %H:%M:%S", u"d/MM/yyyy HH:mm:ss"},
}};

const TFormatSettings Settings = EnglishFormatSettings();

TDateTime Instant() {
    return EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 9, 0);
}

void Engine(benchmark::State& state, const FormatCase& c) {
    const QString format = QString::fromUtf16(c.ours);
    TDateTime value = Instant();
    Check(FormatDateTime(format, value, Settings) == QLatin1String(c.expected), c.expected);
    state.SetLabel(format.toStdString());
    for (auto _ : state) {
        Opaque(value);
        QString text = FormatDateTime(format, value, Settings);
        Opaque(text);
    }
}

// As the list refresh uses the engine: the format read once for a refresh of 100 lines, each
// written into a buffer. Reported per line.
constexpr int LinesPerRefresh = 100;

void EngineInRefresh(benchmark::State& state, const FormatCase& c) {
    const QString format = QString::fromUtf16(c.ours);
    TDateTime value = Instant();
    TFormattedText text;
    Check(TDateTimeFormat(format, Settings).Format(value, text) == QLatin1String(c.expected),
          c.expected);
    for (auto _ : state) {
        const TDateTimeFormat compiled(format, Settings);
        for (int line = 0; line < LinesPerRefresh; ++line) {
            Opaque(value);
            compiled.Format(value, text);
            Opaque(text);
        }
    }
}

void Strftime(benchmark::State& state, const FormatCase& c) {
    std::tm broken{};
    broken.tm_year = 2024 - 1900;
    broken.tm_mon = 2;
    broken.tm_mday = 5;
    broken.tm_hour = 14;
    broken.tm_min = 5;
    broken.tm_sec = 9;
    broken.tm_wday = 2;
    broken.tm_yday = 64;
    std::array<char, 64> out{};
    std::strftime(out.data(), out.size(), c.strftimePattern, &broken);
    Check(out[0] != 0, c.strftimePattern);
    for (auto _ : state) {
        Opaque(broken);
        std::strftime(out.data(), out.size(), c.strftimePattern, &broken);
        Opaque(out);
    }
}

void QtToString(benchmark::State& state, const FormatCase& c) {
    const QString pattern = QString::fromUtf16(c.qtPattern);
    QDateTime value(QDate(2024, 3, 5), QTime(14, 5, 9));
    Check(!value.toString(pattern).isEmpty(), "QDateTime::toString");
    for (auto _ : state) {
        Opaque(value);
        QString text = value.toString(pattern);
        Opaque(text);
    }
}

// Reading a stored format of 400,000 '/', as the window and --list do at start: read in
// proportion to its length and cut at MaxCompiledFormatLength, it stays far below a frame.
void CompileLong(benchmark::State& state) {
    const QString format(400'000, u'/');
    Check(TDateTimeFormat(format, Settings).Format(0.0) == QString(MaxFormattedLength, u'/'),
          "a format of 400,000 '/'");
    for (auto _ : state) {
        TDateTimeFormat compiled(format, Settings);
        Opaque(compiled);
    }
}

// Registered side by side per format, so that each ratio compares neighbours in time.
const bool Registered = [] {
    for (size_t i = 0; i < Cases.size(); ++i) {
        const std::string name = "Format/" + std::to_string(i + 1) + "/";
        benchmark::RegisterBenchmark((name + "engine").c_str(), Engine, Cases[i]);
        benchmark::RegisterBenchmark((name + "engine-refresh").c_str(), EngineInRefresh, Cases[i]);
        benchmark::RegisterBenchmark((name + "strftime").c_str(), Strftime, Cases[i]);
        benchmark::RegisterBenchmark((name + "qt").c_str(), QtToString, Cases[i]);
    }
    benchmark::RegisterBenchmark("CompileLong", CompileLong);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
