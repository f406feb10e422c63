/*
 * Builds the texts shown about people from a few shared pieces. LineParts fixes the order of a
 * list line once, both for PersonLine, which joins the parts, and for IsPersonLine, which compares
 * them in place. Menu entries pass their caption through MenuText, and the titles that tell a
 * state or a time share one suffix.
 */
#include "ShownTexts.h"

#include "ProgramInfo.h"

#include <algorithm>
#include <array>

namespace {

constexpr QStringView CaptionJoin = u" in ";
constexpr QStringView TimeJoin = u" = ";
constexpr QStringView TitleSuffix = u" - Orbilo";

// A list line, piece by piece: name, join, location, join, time.
std::array<QStringView, 5> LineParts(const TPerson& person, QStringView time) {
    // These are views into the person's texts and the caller's time, so the array must not outlive
    // either.
    return {person.Name, CaptionJoin, person.Location, TimeJoin, time};
}

QString Joined(std::initializer_list<QStringView> parts) {
    // Adding up the lengths first lets a single allocation hold the whole text.
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (const QStringView part : parts)
        text.append(part);
    return text;
}

// Menu texts treat "&" as a mnemonic marker.
QString MenuText(QString text) {
    // "R&D" becomes "R&&D", which a menu shows as "R&D" again.
    return text.replace(u'&', QStringLiteral("&&"));
}

QString Title(QStringView state) {
    return Joined({state, TitleSuffix});
}

} // namespace

QString PersonCaption(const QString& name, const QString& location) {
    return Joined({name, CaptionJoin, location});
}

QString DistinctName(const TPerson& person, const std::vector<const TPerson*>& among) {
    const bool shared = std::any_of(among.begin(), among.end(), [&](const TPerson* other) {
        // The person is passed over by address, so it must be one of those pointed to, not a copy;
        // another entry with an equal name counts as a namesake.
        return other != &person && other->Name == person.Name;
    });
    return shared ? PersonCaption(person.Name, person.Location) : person.Name;
}

QStringList EverybodyByDistinctName() {
    std::vector<const TPerson*> everybody;
    for (int n = 1; n <= PeopleCount; ++n)
        everybody.push_back(&People[n]);
    QStringList names;
    // Naming waits for the finished list, since a namesake further down counts as well.
    for (const TPerson* person : everybody)
        names << DistinctName(*person, everybody);
    return names;
}

QString PersonLine(const TPerson& person, QStringView time) {
    const auto parts = LineParts(person, time);
    return Joined({parts[0], parts[1], parts[2], parts[3], parts[4]});
}

bool IsPersonLine(QStringView text, const TPerson& person, QStringView time) {
    for (const QStringView part : LineParts(person, time)) {
        // An equal-length compare is a plain memory compare; startsWith compares by character.
        if (text.size() < part.size() || text.first(part.size()) != part)
            return false;
        // Each matched part is cut off the front: after the name, "Anna in Oslo = 14:05" leaves "
        // in Oslo = 14:05" for the next one.
        text = text.sliced(part.size());
    }
    // Anything left over means a longer line, such as 14:05:10 where 14:05 was asked about.
    return text.isEmpty();
}

QString ErrorLine() {
    return QStringLiteral("<Error>");
}

QString StartupLine(const TPerson& person) {
    return PersonCaption(person.Name, person.Location) + QStringLiteral(" (") +
           QString::number(person.DiffH) + QStringLiteral(" hours, ") +
           QString::number(person.DiffM) + QStringLiteral(" mins ") +
           (person.Ahead ? QStringLiteral("ahead") : QStringLiteral("behind")) + u')';
}

QString WaitingLine(const TPerson& person) {
    return person.Name + QStringLiteral(": <Wait>");
}

QString PeopleMenuEntry(const TPerson& person, QStringView time) {
    // Only the caption is escaped; the time goes in as given. The temporary text lives until
    // Joined has copied it.
    return Joined({MenuText(PersonCaption(person.Name, person.Location)), TimeJoin, time});
}

QString WaitingMenuEntry(const TPerson& person) {
    return MenuText(PersonCaption(person.Name, person.Location)) + QStringLiteral("... <Wait>");
}

QString ShownTitle() {
    return QStringLiteral("Orbilo");
}

QString MinimisedTitle(const TPerson& person, QStringView time) {
    return Joined({PersonCaption(person.Name, person.Location), u": ", time, TitleSuffix});
}

QString MinimisingTitle() {
    return Title(u"Please wait");
}

QString RestoredTitle() {
    return Title(u"Welcome back");
}

QString CalculationErrorTitle() {
    return Title(u"Error in calculation");
}

QString NobodyTitle() {
    return ProgramName;
}

QString EmptyListHint() {
    return QStringLiteral("No people yet. Click List Management to add someone.");
}
