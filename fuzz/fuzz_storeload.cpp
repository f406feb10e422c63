// The start-up load over any store file: it never crashes, PeopleCount stays within
// 0..MaxPeople, and saving what was loaded writes a file that loads back to the same values:
// the settings, the planning hours and each person's values, zone and hours included.
#include "Exceptions.h"
#include "FormatDateTime.h"
#include "Registry.h"
#include "StoreIO.h"
#include "Unit6.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// A person's values as the load left them.
struct LoadedPerson {
    QString Name, Location;
    int DiffH, DiffM;
    bool Ahead;
    QString Zone, ZoneFor;
    std::optional<int> WorkFrom, WorkTo, WorkDays;
    QString WorkFor;

    explicit LoadedPerson(const TPerson& p)
        : Name(p.Name), Location(p.Location), DiffH(p.DiffH), DiffM(p.DiffM), Ahead(p.Ahead),
          Zone(p.Zone), ZoneFor(p.ZoneFor), WorkFrom(p.WorkFrom), WorkTo(p.WorkTo),
          WorkDays(p.WorkDays), WorkFor(p.WorkFor) {}
    bool operator==(const LoadedPerson&) const = default;
};

// Everything the load puts in the shared state.
struct Loaded {
    bool SavePos, OnTop, Hidden, Tray, PeopleMenu;
    int Delay, DelayM, PeopleCount;
    QString DFormat;
    TWorkHours Planning;
    std::optional<TWorkHours> PlanningKept;
    std::optional<TWindowBounds> Bounds;
    std::vector<LoadedPerson> People;

    // The people as they are now: a save writes a zoned person's present difference.
    void TakePeople() {
        People.clear();
        for (int n = 1; n <= PeopleCount; ++n)
            People.emplace_back(::People[n]);
    }

    bool operator==(const Loaded& other) const {
        const auto boundsTuple = [](const std::optional<TWindowBounds>& b) {
            return b ? std::optional(std::tuple(b->Left, b->Top, b->Width, b->Height))
                     : std::nullopt;
        };
        return std::tie(SavePos, OnTop, Hidden, Tray, PeopleMenu, Delay, DelayM, PeopleCount,
                        DFormat, Planning, PlanningKept, People) ==
                   std::tie(other.SavePos, other.OnTop, other.Hidden, other.Tray, other.PeopleMenu,
                            other.Delay, other.DelayM, other.PeopleCount, other.DFormat,
                            other.Planning, other.PlanningKept, other.People) &&
               boundsTuple(Bounds) == boundsTuple(other.Bounds);
    }
};

// The groups in the order the main window reads them.
Loaded Load(TRegistry& reg) {
    ResetSharedState();
    reg.OpenKey(ProgramKey, true);
    Loaded loaded{};
    LoadSavePos(reg);
    if (SavePos)
        loaded.Bounds = LoadBounds(reg);
    LoadSettings(reg);
    LoadPeopleCount(reg);
    if (PeopleCount < 0 || PeopleCount > MaxPeople)
        std::abort();
    for (int n = 1; n <= PeopleCount; ++n) {
        LoadPerson(reg, n);
        const TPerson& person = People[n];
        // What the windows ask of every person: the zone's offsets and the hours.
        if (const TZoneOffsets* zone = PersonZone(person))
            zone->OffsetAt(1'780'000'000'000);
        OwnWorkHours(person);
        // What the first refresh shows for this person.
        try {
            FormatDateTime(DFormat.isEmpty() ? QString(Stored::DFormat.Default) : DFormat,
                           45356.5 + PersonOffset(person));
        } catch (const EConvertError&) {
        }
    }
    loaded.SavePos = SavePos;
    loaded.OnTop = OnTop;
    loaded.Hidden = Hidden;
    loaded.Tray = Tray;
    loaded.PeopleMenu = PeopleMenu;
    loaded.Delay = Delay;
    loaded.DelayM = DelayM;
    loaded.PeopleCount = PeopleCount;
    loaded.DFormat = DFormat;
    loaded.Planning = DefaultWorkHours;
    loaded.PlanningKept = PlanningFallback;
    loaded.TakePeople();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Orbilo2.reg"));
    FormatSettings = EnglishFormatSettings();

    // A fresh folder each time: a file set aside as unreadable must not pile up.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    Loaded first;
    {
        TRegistry reg(path);
        first = Load(reg);
        // An unreadable file was set aside, so the store is writable again.
        SaveState(reg, first.Bounds);
        reg.CloseKey();
        first.TakePeople();
    }
    TRegistry reg(path);
    const Loaded again = Load(reg);
    if (!reg.Problem().isEmpty() || !(again == first))
        std::abort();
    return 0;
}
