// The main window's refresh and the store, driven in-process, offscreen, with 100 people.
// Also writes the store file the whole-process measurements start from:
//   bench_program --write-store <config folder> <date format> [zoned]
// (zoned: everyone follows a time zone and has working hours of their own)
#include "Application.h"
#include "BenchSupport.h"
#include "Clock.h"
#include "FormatDateTime.h"
#include "MeetingWindow.h"
#include "MessageDlg.h"
#include "Registry.h"
#include "ShownTexts.h"
#include "StoreIO.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Zones with summer time on either hemisphere, odd offsets and the date line.
const char* const Zones[] = {"Europe/Oslo",       "America/New_York",    "Asia/Kolkata",
                             "Asia/Kathmandu",    "Australia/Lord_Howe", "Pacific/Apia",
                             "America/Sao_Paulo", "Asia/Tokyo"};

// A store of 100 people, shown at a refresh every second; zoned, each follows a zone and
// has working hours.
QString StoreText(const QString& dateFormat, bool zoned) {
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"
                                  "\"FirstRun\"=\"1/01/2024 09:00:00\"\n"
                                  "\"SavePos\"=dword:00000000\n\"OnTop\"=dword:00000000\n"
                                  "\"Tray\"=dword:00000001\n\"PeopleMenu\"=dword:00000001\n"
                                  "\"Delay\"=dword:00000001\n\"DelayM\"=dword:00000001\n");
    text += QStringLiteral("\"DFormat\"=\"%1\"\n").arg(dateFormat);
    text += QStringLiteral("\"TotalPeople\"=dword:%1\n").arg(MaxPeople, 8, 16, QLatin1Char('0'));
    for (int n = 1; n <= MaxPeople; ++n) {
        const auto dword = [](int value) {
            return QStringLiteral("dword:%1").arg(value, 8, 16, QLatin1Char('0'));
        };
        text += QStringLiteral("\"Name%1\"=\"Person %1\"\n\"Location%1\"=\"City %1\"\n"
                               "\"DiffH%1\"=%2\n\"DiffM%1\"=%3\n\"Ahead%1\"=%4\n")
                    .arg(n)
                    .arg(dword(n % 13), dword(n % 4 * 15), dword(n % 2));
        if (zoned)
            text += QStringLiteral("\"Zone%1\"=\"%2\"\n\"ZoneFor%1\"=\"Person %1\"\n"
                                   "\"WorkFrom%1\"=%3\n\"WorkTo%1\"=%4\n\"WorkDays%1\"=%5\n"
                                   "\"WorkFor%1\"=\"Person %1\"\n")
                        .arg(n)
                        .arg(QLatin1String(Zones[n % std::size(Zones)]))
                        .arg(dword(9 * 60 + n % 4 * 30), dword(17 * 60 + n % 3 * 30), dword(0x1f));
    }
    return text;
}

bool WriteStore(const QString& configDir, const QString& dateFormat, bool zoned = false) {
    if (!QDir(configDir).mkpath(QStringLiteral("Pelliton")))
        return false;
    QFile file(configDir + QStringLiteral("/Pelliton/Orbilo2.reg"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(StoreText(dateFormat, zoned).toUtf8()) > 0;
}

// The main window as the program makes it, over a freshly written store.
std::unique_ptr<TForm1> StartForm(const QString& dateFormat, bool zoned = false) {
    ResetSharedState();
    Check(WriteStore(qEnvironmentVariable("XDG_CONFIG_HOME"), dateFormat, zoned), "store written");
    auto form = std::make_unique<TForm1>();
    Check(PeopleCount == MaxPeople, "100 people loaded");
    Check(!zoned || PersonZone(People[MaxPeople]), "people follow their zones");
    QCoreApplication::processEvents();
    return form;
}

QListWidget* List(const TForm1& form) {
    return form.findChild<QListWidget*>(QStringLiteral("ListBox1"));
}

QString ExpectedLine(int n) {
    const TPerson& person = People[n];
    return PersonCaption(person.Name, person.Location) + QStringLiteral(" = ") +
           PersonTimeText(person);
}

// Shown, on the running clock, with a format whose text stays the same within a minute.
// Zoned (argument 1), everyone follows a time zone.
void RefreshUnchanged(benchmark::State& state) {
    PinNow(std::nullopt);
    auto form = StartForm(QStringLiteral("h:mm"), state.range(0) != 0);
    form->Timer2Timer(nullptr);
    Check(List(*form)->item(MaxPeople - 1)->text() == ExpectedLine(MaxPeople), "refreshed line");
    for (auto _ : state)
        form->Timer2Timer(nullptr);
}

// Shown, with seconds in the format and the clock held still: no text changes, but every
// line is read and compared, as a list must be whenever its lines could have changed.
void RefreshUnchangedReadingLines(benchmark::State& state) {
    PinNow(EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 9, 0));
    auto form = StartForm(QStringLiteral("hh:mm:ss d/m/y"));
    form->Timer2Timer(nullptr);
    Check(List(*form)->item(MaxPeople - 1)->text() == ExpectedLine(MaxPeople), "refreshed line");
    for (auto _ : state)
        form->Timer2Timer(nullptr);
    PinNow(std::nullopt);
}

// Shown, with seconds in the format and the clock a second further at every refresh.
// Zoned (argument 1), everyone follows a time zone.
void RefreshEveryLine(benchmark::State& state) {
    TDateTime now = EncodeDate(2024, 3, 5) + EncodeTime(14, 5, 9, 0);
    const TDateTime second = EncodeTime(0, 0, 1, 0);
    PinNow(now);
    auto form = StartForm(QStringLiteral("hh:mm:ss d/m/y"), state.range(0) != 0);
    const QString before = List(*form)->item(0)->text();
    PinNow(now += second);
    form->Timer2Timer(nullptr);
    Check(List(*form)->item(0)->text() != before && List(*form)->item(0)->text() == ExpectedLine(1),
          "every line changes");
    for (auto _ : state) {
        PinNow(now += second);
        form->Timer2Timer(nullptr);
    }
    PinNow(std::nullopt);
}

// Minimised, with the People submenu on: the rotating title and tip, and every menu item.
void RefreshMinimised(benchmark::State& state) {
    PinNow(std::nullopt);
    auto form = StartForm(QStringLiteral("h:mm"));
    form->show();
    QCoreApplication::processEvents();
    Application->Minimize();
    QCoreApplication::processEvents();
    Check(Hidden && PeopleMenu, "minimised with the People submenu");
    form->Timer2Timer(nullptr);
    const QList<QAction*> items = form->PeopleSubmenu->actions();
    Check(items.size() == MaxPeople &&
              items.last()->text() == ExpectedLine(MaxPeople).replace(u'&', QStringLiteral("&&")),
          "People submenu item");
    for (auto _ : state)
        form->Timer2Timer(nullptr);
}

// The start-up's reading of the store: the file, the settings and 100 people.
void StoreLoad(benchmark::State& state) {
    ResetSharedState();
    Check(WriteStore(qEnvironmentVariable("XDG_CONFIG_HOME"), QStringLiteral("h:mm")),
          "store written");
    for (auto _ : state) {
        TRegistry reg;
        reg.OpenKey(ProgramKey, false);
        LoadSavePos(reg);
        LoadSettings(reg);
        LoadPeopleCount(reg);
        for (int n = 1; n <= PeopleCount; ++n)
            LoadPerson(reg, n);
    }
    Check(PeopleCount == MaxPeople && People[MaxPeople].Name == QStringLiteral("Person 100"),
          "100 people loaded");
}

// A save of the whole state, through the save-to-a-new-file-and-rename path.
void StoreSave(benchmark::State& state) {
    auto form = StartForm(QStringLiteral("h:mm"));
    const QString path =
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Pelliton/Orbilo2.reg");
    QFile::remove(path);
    form->SaveStuff();
    QFile saved(path);
    Check(saved.open(QIODevice::ReadOnly) && saved.readAll().contains("\"Name100\"=\"Person 100\""),
          "saved store");
    for (auto _ : state)
        form->SaveStuff();
}

// Find a meeting time with everybody, all following zones: the window worked out and painted
// as it opens, for the 100 people by 48 half-hours.
void MeetingOpen(benchmark::State& state) {
    auto form = StartForm(QStringLiteral("h:mm"), true);
    TMeetingWindow meeting(form.get());
    for (auto _ : state) {
        meeting.show();
        meeting.Grid()->viewport()->repaint();
        meeting.hide();
    }
    Check(meeting.GridModel()->rowCount() == MaxPeople && meeting.GridModel()->columnCount() >= 46,
          "meeting grid of 100 people");
}

// One step of scrolling down the meeting grid and its repaint: the target is a frame.
void MeetingScrollStep(benchmark::State& state) {
    auto form = StartForm(QStringLiteral("h:mm"), true);
    TMeetingWindow meeting(form.get());
    meeting.resize(860, 520);
    meeting.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = meeting.Grid()->verticalScrollBar();
    Check(bar->maximum() > 0, "the grid scrolls");
    int step = 0;
    for (auto _ : state) {
        bar->setValue(bar->singleStep() * (step++ % 40));
        meeting.Grid()->viewport()->repaint();
    }
}

} // namespace

BENCHMARK(MeetingOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(MeetingScrollStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshUnchangedReadingLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshEveryLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshMinimised)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(StoreSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char* argv[]) {
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write-store") == 0)
        return WriteStore(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          argc == 5 && std::strcmp(argv[4], "zoned") == 0)
                   ? 0
                   : 1;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TApplication app(argc, argv);
    FormatSettings = EnglishFormatSettings();
    // A box would wait for a click that never comes: fail instead.
    SetMessageDlgHook([](const QString& text, TMsgDlgType, TMsgDlgButtons) {
        Check(false, qPrintable(text));
        return int(mrOk);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
