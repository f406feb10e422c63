/*
 * Moves the shared settings and the list of people between global variables and registry values.
 * Loading is split into steps that catch ERegistryException themselves, so a damaged value costs
 * its own group, or for a person just itself. Saving lets a failed write reach the caller and
 * swallows failures only in the clean-up at the end. People are stored one-based under numbered
 * names, so the count has to be loaded before a caller can know which people to read.
 */
#include "StoreIO.h"

#include "Unit6.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Joins stem and number, so "Name" and 3 give "Name3". Loading, saving and clean-up all build
// their value names here, which keeps them in step.
QString Numbered(const char16_t* stem, int n) {
    return QString::fromUtf16(stem) + QString::number(n);
}

} // namespace

void LoadSavePos(TRegistry& reg) {
    try {
        SavePos = reg.ReadBool(QStringLiteral("SavePos"));
    } catch (const ERegistryException&) {
        SavePos = true;
    }
}

TWindowBounds LoadBounds(TRegistry& reg) {
    try {
        // The reads fill a local, so a failure at Height throws away the Left, Width and Top
        // already read, and the default bounds go back as a whole.
        TWindowBounds bounds;
        bounds.Left = reg.ReadInteger(QStringLiteral("Left"));
        bounds.Width = reg.ReadInteger(QStringLiteral("Width"));
        bounds.Top = reg.ReadInteger(QStringLiteral("Top"));
        bounds.Height = reg.ReadInteger(QStringLiteral("Height"));
        Hidden = reg.ReadBool(QStringLiteral("Hidden"));
        return bounds;
    } catch (const ERegistryException&) {
        Hidden = false;
        return TWindowBounds();
    }
}

void LoadSettings(TRegistry& reg) {
    try {
        OnTop = reg.ReadBool(QStringLiteral("OnTop"));
        Tray = reg.ReadBool(QStringLiteral("Tray"));
        PeopleMenu = reg.ReadBool(QStringLiteral("PeopleMenu"));
        // Delay is kept positive; the lowest int has no positive counterpart.
        const int delay = reg.ReadInteger(QStringLiteral("Delay"));
        Delay = delay == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                         : std::abs(delay);
        DelayM = reg.ReadInteger(QStringLiteral("DelayM"));
        DFormat = reg.ReadString(QStringLiteral("DFormat"));
    } catch (const ERegistryException&) {
        // All six are reset, because the reads before the failing one have already changed their
        // variables.
        OnTop = false;
        Tray = false;
        PeopleMenu = true;
        Delay = 1;
        DelayM = 2;
        DFormat = DefaultDFormat;
    }
}

void LoadPeopleCount(TRegistry& reg) {
    try {
        // The clamp keeps loops over People within 1..MaxPeople; a negative count becomes an empty
        // list.
        PeopleCount = std::clamp(reg.ReadInteger(QStringLiteral("TotalPeople")), 0, MaxPeople);
    } catch (const ERegistryException&) {
        PeopleCount = 0;
    }
}

std::optional<QString> LoadPerson(TRegistry& reg, int n) {
    std::optional<QString> failure;
    // Runs one read and turns a registry failure into the fallback, keeping only the first
    // message. The fallback must have the same type as the read, since both returns share one
    // deduced type.
    auto read = [&](auto readValue, auto fallback) {
        try {
            return readValue();
        } catch (const ERegistryException& error) {
            if (!failure)
                failure = error.Message();
            return fallback;
        }
    };
    // This writes straight into the shared list, so the caller must pass an n within 1..MaxPeople.
    TPerson& person = People[n];
    person.Name = read([&] { return reg.ReadString(Numbered(u"Name", n)); }, QString());
    person.Location = read([&] { return reg.ReadString(Numbered(u"Location", n)); }, QString());
    person.DiffH = read([&] { return reg.ReadInteger(Numbered(u"DiffH", n)); }, 0);
    person.DiffM = read([&] { return reg.ReadInteger(Numbered(u"DiffM", n)); }, 0);
    person.Ahead = read([&] { return reg.ReadBool(Numbered(u"Ahead", n)); }, true);
    return failure;
}

void SaveState(TRegistry& reg, const std::optional<TWindowBounds>& bounds) {
    reg.WriteBool(QStringLiteral("SavePos"), SavePos);
    reg.WriteBool(QStringLiteral("OnTop"), OnTop);
    reg.WriteBool(QStringLiteral("Hidden"), Hidden);
    reg.WriteBool(QStringLiteral("Tray"), Tray);
    reg.WriteBool(QStringLiteral("PeopleMenu"), PeopleMenu);
    reg.WriteInteger(QStringLiteral("Delay"), Delay);
    reg.WriteInteger(QStringLiteral("DelayM"), DelayM);
    reg.WriteString(QStringLiteral("DFormat"), DFormat);
    // Without bounds, the four numbers stored earlier stay as they are.
    if (bounds) {
        reg.WriteInteger(QStringLiteral("Left"), bounds->Left);
        reg.WriteInteger(QStringLiteral("Top"), bounds->Top);
        reg.WriteInteger(QStringLiteral("Width"), bounds->Width);
        reg.WriteInteger(QStringLiteral("Height"), bounds->Height);
    }
    reg.WriteInteger(QStringLiteral("TotalPeople"), PeopleCount);
    for (int n = 1; n <= PeopleCount; ++n) {
        const TPerson& person = People[n];
        reg.WriteString(Numbered(u"Name", n), person.Name);
        reg.WriteString(Numbered(u"Location", n), person.Location);
        reg.WriteInteger(Numbered(u"DiffH", n), person.DiffH);
        reg.WriteInteger(Numbered(u"DiffM", n), person.DiffM);
        reg.WriteBool(Numbered(u"Ahead", n), person.Ahead);
    }

    // Values left over from a longer list go, person by person, until a person whose
    // values are not all there; a failure here only ends the clean-up.
    static constexpr const char16_t* Stems[] = {u"Name", u"Location", u"DiffH", u"DiffM", u"Ahead"};
    try {
        // After a cut from 5 people to 3, this deletes persons 4 and 5 and stops at 6, where no
        // Name is left to delete.
        for (int n = PeopleCount + 1;; ++n) {
            bool all = true;
            for (const char16_t* stem : Stems)
                if (!reg.DeleteValue(Numbered(stem, n))) {
                    all = false;
                    break;
                }
            if (!all)
                break;
        }
    } catch (const Exception&) {
    }
}
