#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QStyledItemDelegate>

#include <utility>

class QListWidget;
class QListWidgetItem;

// How the lists of people show who is outside their working hours: a moon beside the line,
// which needs no colour to be seen, and text that stays readable on every row.

// The item data that marks a person outside their working hours (true), beside the moon.
inline constexpr int OutsideHoursRole = Qt::UserRole + 1;
// The item data that marks a person kept up by the team list (true): a small mark at the
// line's right end, drawn by the delegates below; the line's text stays as it is.
inline constexpr int TeamPersonRole = Qt::UserRole + 2;

// The least contrast kept between a text and what it is drawn on (1 is none, 21 black on
// white), and the contrast a muted line keeps.
inline constexpr double ReadableContrast = 4.5;
inline constexpr double MutedContrast = 7.0;
// A selected line aims higher: some styles lay a tinted focus frame over the current line.
inline constexpr double SelectedContrast = 5.5;

// The contrast between two colours, from their relative luminances.
double ContrastRatio(const QColor& a, const QColor& b);

// The text itself when it reads well on the background; else black or white, whichever
// reads better (one of them always reaches ReadableContrast).
QColor ReadableOn(const QColor& text, const QColor& background);

// A tooltip's colours with its text readable on its background in every colour group.
QPalette ReadableToolTipPalette(QPalette palette);
// Tooltips readable from now on, in every window: a style may give them a text colour of its
// own after their palette is set (Qt's Windows style does under Wine: light grey on white),
// which then makes way for black or white.
void KeepToolTipsReadable();

struct TRowColours {
    QColor Text;
    QColor Background;
};
// The colours a line of a people list is drawn in, in the palette's group: a selected line
// in the highlighted text on a highlight made dark or light enough for it, any other in the
// text on the base, muted for someone outside their hours as far as it stays easily read.
TRowColours PeopleRowColours(const QPalette& palette, QPalette::ColorGroup group, bool outside,
                             bool selected);

// The moon: a crescent drawn in the text's colour, the highlighted text's when selected.
QIcon OutsideHoursIcon();

// The team mark: two heads and shoulders, in the text's colour.
QIcon TeamPersonIcon();

// A line of a list of names: a team person's carries the mark and says in its tooltip why
// their values cannot be edited.
QListWidgetItem* NameLine(const QString& name, bool teamPerson);

// Draws a list's lines as usual, and the team mark on the lines of team people.
class TTeamMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A team person's line is wider by the mark.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// Draws a people list's lines in PeopleRowColours, with room for the moon on every line, so
// the texts stay in line whoever is marked.
class TPeopleRowDelegate : public TTeamMarkDelegate {
public:
    using TTeamMarkDelegate::TTeamMarkDelegate;

    // A line's size, measured once for each text: the list is laid out again each time the
    // start-up adds a line, and measuring every text each time cost more than all the rest
    // of the start-up's own work (bench: start-up to first refreshed list).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // While set, every line takes the size of the first one measured: the start-up shows
    // each line only until the first refresh, and measuring them all cost as much as that
    // refresh (bench: start-up to first refreshed list). Cleared, the lines are laid out
    // again at their own sizes.
    void SetLinesSizedAsFirst(bool value);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // What the sizes were measured with; any change measures anew.
    mutable QFont measuredFont_;
    mutable QSize measuredIcon_;
    mutable const QStyle* measuredStyle_ = nullptr;
    // By the line's text and whether it carries the team mark.
    mutable QHash<std::pair<QString, bool>, QSize> sizes_;
    bool sizedAsFirst_ = false;
    // The colours of the last palette's lines, by [outside][group][selected].
    mutable qint64 colouredPalette_ = -1;
    mutable TRowColours colours_[2][2][2];
};

// Gives a people list the delegate and a moon as high as a line's text.
TPeopleRowDelegate* UsePeopleRows(QListWidget* list);

// Draws the hint in the middle of an empty list's viewport, wrapped to its width. For the
// viewport's paint event, before the list paints its (no) lines.
void DrawEmptyListHint(QListWidget* list, const QString& hint);
