#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QStyledItemDelegate>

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// Draws a people list's lines in PeopleRowColours, with room for the moon on every line, so
// the texts stay in line whoever is marked.
class TPeopleRowDelegate : public TTeamMarkDelegate {
public:
    using TTeamMarkDelegate::TTeamMarkDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Gives a people list the delegate and a moon as high as a line's text.
void UsePeopleRows(QListWidget* list);

// Draws the hint in the middle of an empty list's viewport, wrapped to its width. For the
// viewport's paint event, before the list paints its (no) lines.
void DrawEmptyListHint(QListWidget* list, const QString& hint);
