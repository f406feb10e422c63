#pragma once

#include "Unit6.h"

#include <QString>
#include <vector>

// What the main list's lines were last made from. While the people, the format and the list
// stay as they were and the clock stays inside the same minute, a refresh would write the very
// same lines, so it can leave the list alone without reading any of them: that is most of a
// day's once-a-second refreshes under a format without seconds. Guards the bench row
// "refresh 100 people, shown, no text changes (CPU)" and the idle CPU rows.
class TShownLines {
public:
    // Remembers that a refresh made every line at now under format, if the lines can last:
    // a format that shows seconds changes its text within a minute, so it is not remembered.
    void Record(const TClockReading& clock, const QString& format, bool showsSeconds);
    // Whether the remembered lines are still what a refresh at now would make.
    bool StillStand(TDateTime now, const QString& format) const;
    // The list's lines or the regional settings changed under the remembered lines.
    void Forget();

private:
    bool recorded_ = false;
    qint64 minute_ = 0;
    QString format_;
    // The people the lines were made from, sharing their texts with People.
    std::vector<TPerson> people_;
};

// Whether a text kept from an earlier refresh is the one a person has now, by where it is
// kept (nowhere for a null text), reading none of it: a kept copy shares its text, which then
// can neither change in place nor be freed for another text to take its place. The idle
// refresh compares every person's texts so; constData() would test each for null first.
inline bool SameKeptText(const QString& kept, const QString& now) {
    return kept.data_ptr().data() == now.data_ptr().data() && kept.size() == now.size();
}
