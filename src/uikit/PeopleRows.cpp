#include "PeopleRows.h"

#include <QApplication>
#include <QIconEngine>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <cmath>

namespace {

double Luminance(const QColor& colour) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto mix = [share](float x, float y) { return float(x + (y - x) * share); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()));
}

// The steps colours are moved in: fine enough to keep close to the theme's own.
constexpr int Steps = 64;

// The colour moved from `colour` towards `towards` as little as gives `contrast` against
// `other`, or `towards` itself.
QColor MovedForContrast(const QColor& colour, const QColor& towards, const QColor& other,
                        double contrast) {
    for (int step = 0; step < Steps; ++step) {
        const QColor moved = Mix(colour, towards, double(step) / Steps);
        if (ContrastRatio(moved, other) >= contrast)
            return moved;
    }
    return towards;
}

// A mark drawn beside a line's text, in its colour: the highlighted text's when selected.
QColor MarkColour(QIcon::Mode mode) {
    const QPalette palette = QGuiApplication::palette();
    const QPalette::ColorGroup group =
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    const bool onHighlight = mode == QIcon::Selected || mode == QIcon::Active;
    return palette.color(group, onHighlight ? QPalette::HighlightedText : QPalette::Text);
}

// Gives each tooltip readable colours as it shows: the style polishes it before that (while
// its Polish event is handled, so later than any filter could see that event).
class TToolTipColours : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("QTipLabel")) {
            auto* tip = static_cast<QWidget*>(watched);
            tip->setPalette(ReadableToolTipPalette(tip->palette()));
        }
        return false;
    }
};

// An icon drawn by paint() alone. Qt's own pixmap() paints on an image it never clears,
// so a menu's icon would show whatever that memory held around the mark.
class TDrawnIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
};

class TMoonEngine : public TDrawnIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QColor colour = MarkColour(mode);
        // A crescent: a disc less the same disc moved up and right.
        const qreal side = std::min(rect.width(), rect.height()) * 0.8;
        const QRectF disc(rect.x() + (rect.width() - side) / 2,
                          rect.y() + (rect.height() - side) / 2, side, side);
        QPainterPath moon;
        moon.addEllipse(disc);
        QPainterPath bite;
        bite.addEllipse(disc.translated(side * 0.35, -side * 0.2));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawPath(moon.subtracted(bite));
        painter->restore();
    }
    QIconEngine* clone() const override { return new TMoonEngine; }
    QString key() const override { return QStringLiteral("OrbiloMoon"); }
};

class TTeamMarkEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QColor colour = MarkColour(mode);
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2,
                         rect.y() + (rect.height() - side) / 2, side, side);
        // Two people, the one behind a little higher and to the right.
        QPainterPath people;
        const auto person = [&](qreal x, qreal y, qreal scale) {
            const qreal head = side * 0.32 * scale;
            people.addEllipse(QRectF(box.x() + x - head / 2, box.y() + y, head, head));
            const qreal width = side * 0.6 * scale;
            people.addRoundedRect(QRectF(box.x() + x - width / 2, box.y() + y + head * 1.1, width,
                                         side * 0.42 * scale),
                                  width / 2.5, width / 2.5);
        };
        person(side * 0.66, side * 0.05, 0.85);
        QPainterPath front;
        const qreal head = side * 0.36;
        front.addEllipse(
            QRectF(box.x() + side * 0.36 - head / 2, box.y() + side * 0.22, head, head));
        const qreal width = side * 0.66;
        front.addRoundedRect(QRectF(box.x() + side * 0.36 - width / 2,
                                    box.y() + side * 0.22 + head * 1.1, width, side * 0.4),
                             width / 2.5, width / 2.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawPath(people.subtracted(front.translated(side * 0.06, 0)).united(front));
        painter->restore();
    }
    QIconEngine* clone() const override { return new TTeamMarkEngine; }
    QString key() const override { return QStringLiteral("OrbiloTeam"); }
};

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background) {
    if (ContrastRatio(text, background) >= ReadableContrast)
        return text;
    return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

QPalette ReadableToolTipPalette(QPalette palette) {
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::ToolTipText,
                         ReadableOn(palette.color(group, QPalette::ToolTipText),
                                    palette.color(group, QPalette::ToolTipBase)));
    return palette;
}

void KeepToolTipsReadable() {
    static QPointer<TToolTipColours> keeper;
    if (keeper || !qApp)
        return;
    keeper = new TToolTipColours(qApp);
    qApp->installEventFilter(keeper);
}

TRowColours PeopleRowColours(const QPalette& palette, QPalette::ColorGroup group, bool outside,
                             bool selected) {
    if (selected) {
        // The highlight moves away from its text (darker under a light text) until the text
        // reads well on it; the theme's own pair is kept when it does already.
        const QColor text = palette.color(group, QPalette::HighlightedText);
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor away = Luminance(text) > Luminance(highlight) ? Qt::black : Qt::white;
        return {text, MovedForContrast(highlight, away, text, SelectedContrast)};
    }
    const QColor base = palette.color(group, QPalette::Base);
    const QColor text = ReadableOn(palette.color(group, QPalette::Text), base);
    if (!outside || ContrastRatio(text, base) <= MutedContrast)
        return {text, base};
    // Muted towards the base, as far as it keeps MutedContrast: set apart, yet easily read.
    QColor muted = text;
    for (int step = 1; step < Steps; ++step) {
        const QColor next = Mix(text, base, double(step) / Steps);
        if (ContrastRatio(next, base) < MutedContrast)
            break;
        muted = next;
    }
    return {muted, base};
}

QIcon OutsideHoursIcon() {
    static const QIcon moon(new TMoonEngine);
    return moon;
}

QIcon TeamPersonIcon() {
    static const QIcon team(new TTeamMarkEngine);
    return team;
}

QListWidgetItem* NameLine(const QString& name, bool teamPerson) {
    auto* item = new QListWidgetItem(name);
    if (teamPerson) {
        item->setData(TeamPersonRole, true);
        item->setToolTip(QStringLiteral("Kept up to date from the team list: change them there."));
    }
    return item;
}

namespace {

constexpr int MarkMargin = 3;

int MarkSide(const QStyleOptionViewItem& line) {
    return std::max(line.fontMetrics.ascent(), 8);
}

} // namespace

QSize TTeamMarkDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(TeamPersonRole).toBool())
        size.rwidth() += MarkSide(option) + MarkMargin * 3;
    return size;
}

void TTeamMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(TeamPersonRole).toBool())
        return;
    // Just after the line's text, where it is seen however wide the list is; at the end of a
    // text cut short, on the line's own background.
    QStyleOptionViewItem line = option;
    initStyleOption(&line, index);
    const int side = MarkSide(line);
    const QStyle* style = line.widget ? line.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &line, line.widget);
    const int left =
        std::min(text.left() + line.fontMetrics.horizontalAdvance(line.text) + MarkMargin * 2,
                 text.right() - side - MarkMargin);
    const QRect mark(left, line.rect.center().y() - side / 2, side, side);
    const bool selected = line.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        line.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(mark.adjusted(-MarkMargin, 0, MarkMargin, 0),
                      line.palette.color(group, selected ? QPalette::Highlight : QPalette::Base));
    TeamPersonIcon().paint(painter, mark, Qt::AlignCenter,
                           selected ? QIcon::Selected : QIcon::Normal);
}

void TPeopleRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Room for the moon on every line, so the texts start in one column.
    option->features |= QStyleOptionViewItem::HasDecoration;
    const bool outside = index.data(OutsideHoursRole).toBool();
    // Worked out once for a palette: every line is drawn in one of these.
    const QPalette theme = option->palette;
    if (theme.cacheKey() != colouredPalette_) {
        colouredPalette_ = theme.cacheKey();
        for (const bool isOutside : {false, true})
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                for (const bool selected : {false, true})
                    colours_[isOutside][group == QPalette::Inactive][selected] =
                        PeopleRowColours(theme, group, isOutside, selected);
    }
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const TRowColours plain = colours_[outside][group == QPalette::Inactive][false];
        const TRowColours chosen = colours_[outside][group == QPalette::Inactive][true];
        option->palette.setColor(group, QPalette::Text, plain.Text);
        option->palette.setColor(group, QPalette::Base, plain.Background);
        option->palette.setColor(group, QPalette::HighlightedText, chosen.Text);
        option->palette.setColor(group, QPalette::Highlight, chosen.Background);
    }
}

QSize TPeopleRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The lines of a minute or two; the texts change as the clock goes on.
    constexpr qsizetype MostSizesKept = 1000;
    const QStyle* style = option.widget ? option.widget->style() : nullptr;
    if (option.font != measuredFont_ || option.decorationSize != measuredIcon_ ||
        style != measuredStyle_ || sizes_.size() >= MostSizesKept) {
        measuredFont_ = option.font;
        measuredIcon_ = option.decorationSize;
        measuredStyle_ = style;
        sizes_.clear();
    }
    if (sizedAsFirst_ && !sizes_.isEmpty())
        return *sizes_.cbegin();
    // A team person's line has room for the mark after its text.
    const std::pair key(index.data(Qt::DisplayRole).toString(),
                        index.data(TeamPersonRole).toBool());
    const auto known = sizes_.constFind(key);
    if (known != sizes_.cend())
        return *known;
    return sizes_[key] = TTeamMarkDelegate::sizeHint(option, index);
}

void TPeopleRowDelegate::SetLinesSizedAsFirst(bool value) {
    if (sizedAsFirst_ == value)
        return;
    sizedAsFirst_ = value;
    sizes_.clear();
    // The view lays its lines out again at their own sizes, at once.
    if (!value)
        if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
            view->doItemsLayout();
}

TPeopleRowDelegate* UsePeopleRows(QListWidget* list) {
    auto* delegate = new TPeopleRowDelegate(list);
    list->setItemDelegate(delegate);
    const int side = list->fontMetrics().ascent();
    list->setIconSize(QSize(side, side));
    return delegate;
}

void DrawEmptyListHint(QListWidget* list, const QString& hint) {
    QWidget* viewport = list->viewport();
    const QPalette& palette = viewport->palette();
    const QColor base = palette.color(QPalette::Base);
    constexpr int Margin = 8;
    QPainter painter(viewport);
    // The placeholder colour is often the text's, half transparent: judged as drawn on the base.
    const QColor placeholder = palette.color(QPalette::PlaceholderText);
    painter.setPen(ReadableOn(Mix(base, placeholder, placeholder.alphaF()), base));
    painter.drawText(viewport->rect().adjusted(Margin, Margin, -Margin, -Margin),
                     Qt::AlignCenter | Qt::TextWordWrap, hint);
}
