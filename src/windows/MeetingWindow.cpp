/*
 * Plans a meeting across several people's local times. Replan() is the centre: it collects the
 * chosen people and the half hours of the date, ranks the starts, hands people and starts to the
 * grid model and lists up to three best starts. Choosing a best start or a column header selects a
 * grid column, and that selection decides the headline shown and the start copied. A change of
 * people, date or length plans again, except while filling_ is set because code is filling the
 * controls. The remembered people and length live in function statics, apart from the window.
 */
#include "MeetingWindow.h"

#include "Clock.h"
#include "DialogLook.h"
#include "MeetingTexts.h"
#include "PeopleOwner.h"
#include "ShownTexts.h"
#include "ui_MeetingWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWindow>
#include <algorithm>

TMeetingWindow* MeetingWindow = nullptr;

namespace {

constexpr int ColumnWidth = 36; // at least; wider when "23:45" needs it
constexpr int RowHeight = 30;
constexpr int NameColumnChars = 18; // the names beside the grid, elided past that
constexpr int DefaultLength = 60;

// The choice of people lasts while the program runs.
struct TPeopleChoice {
    bool All = true;
    QStringList Names; // those ticked, as the list names them, when not everybody
};
// Handed out by reference, so assigning to the result replaces the choice that is kept.
TPeopleChoice& RememberedChoice() {
    static TPeopleChoice choice;
    return choice;
}
int& RememberedLength() {
    static int minutes = DefaultLength;
    return minutes;
}

QColor KindColour(THourKind kind) {
    switch (kind) {
    case THourKind::Working:
        return QColor(0xb9, 0xe4, 0xc0);
    case THourKind::Awake:
        return QColor(0xf4, 0xf1, 0xde);
    // Night leaves the switch for the return below it, which also covers a value outside the
    // enumeration.
    case THourKind::Night:
        break;
    }
    return QColor(0x9a, 0xa6, 0xc0);
}

// Paints a cell: its shade, the person's hour, and below it their weekday where their date
// is not ours.
class TCellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cast holds because this delegate is set only on the grid, whose model is a
        // TMeetingGrid. A proxy model put between them would break it.
        const auto* grid = static_cast<const TMeetingGrid*>(index.model());
        const TMeetingGrid::TCell& cell = grid->Cell(index.row(), index.column());
        // The texts first, and nothing thrown out of here: an error box shown from a paint
        // would be painted over and shown again, without end.
        QString hour = UnshownCellText();
        QString day;
        if (cell.Shown) {
            try {
                hour = CellText(cell.Wall);
                if (cell.OtherDate)
                    day = CellDayText(cell.Wall);
            } catch (...) {
                // CellText() may have succeeded before CellDayText() threw, so both texts are put
                // back together.
                hour = UnshownCellText();
                day.clear();
            }
        }
        painter->save();
        painter->fillRect(option.rect, KindColour(cell.Kind));
        // Drawn half transparent over the shade, so a selected cell still tells its kind.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, QColor(0x30, 0x60, 0xc0, 90));
        painter->setPen(option.palette.color(QPalette::Text));
        QRect hourRect = option.rect;
        if (!day.isEmpty()) {
            // The hour gets the upper three fifths. For a rect 30 high with its top at 0, hourRect
            // ends at 18 and dayRect starts there with a height of 29 - 18 = 11.
            hourRect.setBottom(option.rect.top() + option.rect.height() * 3 / 5);
            QFont small = option.font;
            // A font of 12 pixels gives 9. QFont::pixelSize() is -1 for a font set in points, and
            // that ends at the lower limit of 8.
            small.setPixelSize(std::max(8, option.font.pixelSize() * 3 / 4));
            const QRect dayRect(option.rect.left(), hourRect.bottom(), option.rect.width(),
                                option.rect.bottom() - hourRect.bottom());
            painter->setFont(small);
            painter->drawText(dayRect, Qt::AlignHCenter | Qt::AlignTop, day);
            painter->setFont(option.font);
        }
        painter->drawText(hourRect, Qt::AlignCenter, hour);
        painter->restore();
    }
};

// Keeps a list's lines within its width, so that a long one is elided (its whole text in its
// tooltip) instead of widening the list past the window.
class TWithinWidth : public QStyledItemDelegate {
public:
    explicit TWithinWidth(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The viewport is used rather than the list, as it leaves out the frame and a vertical
        // scroll bar.
        size.setWidth(std::min(size.width(), view_->viewport()->width()));
        return size;
    }

private:
    QAbstractItemView* view_;
};

// The names beside the grid, each elided to the room the header has (the style would cut a
// long one short without saying so); the whole name is in its tooltip.
class TNameHeader : public QHeaderView {
public:
    explicit TNameHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        // The base class fills in the text first. Only this copy is shortened, so headerData()
        // still gives the whole name to the tooltip.
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        option->text =
            fontMetrics().elidedText(option->text, Qt::ElideRight, viewport()->width() - margins);
    }
};

void KeepLinesWithinWidth(QListWidget* list) {
    // A view does not own its delegate; the list deletes this one as its parent.
    list->setItemDelegate(new TWithinWidth(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adjust lays the lines out again when the list is resized, so that sizeHint() is asked with
    // the new width.
    list->setResizeMode(QListView::Adjust);
    list->setTextElideMode(Qt::ElideRight);
}

} // namespace

// Works out each cell once, so that painting only looks it up. Cells lie row by row: with 48
// starts, row 2 and column 5 is cell 2 * 48 + 5 = 101. The group holds plain pointers into the
// table of people, so a new plan is needed when that table changes.
void TMeetingGrid::SetPlan(std::vector<const TPerson*> group, std::vector<qint64> starts) {
    beginResetModel();
    group_ = std::move(group);
    starts_ = std::move(starts);
    cells_.assign(group_.size() * starts_.size(), TCell());
    for (size_t c = 0; c < starts_.size(); ++c) {
        const TClockReading clock = ClockAt(starts_[c]);
        const qint64 ourDay = WallMinutes(clock.Local) / MinutesPerDay;
        for (size_t r = 0; r < group_.size(); ++r) {
            TCell& cell = cells_[r * starts_.size() + c];
            if (!CanShowTime(*group_[r], clock)) {
                // Wall keeps its default here, so readers of a cell test Shown before they use it.
                cell.Shown = false;
                continue;
            }
            cell.Wall = WallMinutes(PersonTime(*group_[r], clock));
            cell.Kind = HourKind(*group_[r], cell.Wall);
            // With the minute of the day taken off first, the division leaves no remainder and so
            // does not round.
            const qint64 day = (cell.Wall - MinuteOfDay(cell.Wall)) / MinutesPerDay;
            cell.OtherDate = day != ourDay;
        }
    }
    endResetModel();
}

// at() checks the place in the whole vector, not the column alone: a column past the end of an
// upper row would reach into the next row. Callers pass indexes of this model.
const TMeetingGrid::TCell& TMeetingGrid::Cell(int row, int column) const {
    return cells_.at(static_cast<size_t>(row) * starts_.size() + static_cast<size_t>(column));
}

int TMeetingGrid::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(group_.size());
}

int TMeetingGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(starts_.size());
}

QVariant TMeetingGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const TCell& cell = Cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.Shown ? CellText(cell.Wall) : UnshownCellText();
    case Qt::AccessibleTextRole:
    // The sentence is given the kind and the date flag too, so what the grid tells by colour can
    // also be read or heard.
    case Qt::ToolTipRole: {
        const TPerson& person = *group_[static_cast<size_t>(index.row())];
        return cell.Shown ? CellName(person, cell.Wall, cell.Kind, cell.OtherDate)
                          : UnshownCellName(person);
    }
    case Qt::BackgroundRole:
        return KindColour(cell.Kind);
    default:
        return {};
    }
}

QVariant TMeetingGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    // The three roles share one text, which is how a name cut short in the header is whole in its
    // tooltip.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) {
        if (section < 0 || static_cast<size_t>(section) >= group_.size())
            return {};
        return DistinctName(*group_[static_cast<size_t>(section)], group_);
    }
    if (section < 0 || static_cast<size_t>(section) >= starts_.size())
        return {};
    return StartText(starts_[static_cast<size_t>(section)]);
}

TMeetingWindow::TMeetingWindow(QWidget* parent)
    : TSingleWindow(MeetingWindow, this, parent,
                    {DialogWithCloseBox | Qt::WindowMaximizeButtonHint, std::nullopt}),
      ui(std::make_unique<Ui::TMeetingWindow>()) {
    ui->setupUi(this);
    grid_ = new TMeetingGrid(this);
    // Replaced before the vertical header is set up below, as settings made on the old header
    // would go with it.
    Grid()->setVerticalHeader(new TNameHeader(Grid()));
    Grid()->setModel(grid_);
    Grid()->setItemDelegate(new TCellPainter(Grid()));
    Grid()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The wider of the two wins: a text 34 pixels wide needs 34 + 8 = 42 and beats the 36.
    Grid()->horizontalHeader()->setDefaultSectionSize(std::max(
        ColumnWidth, Grid()->fontMetrics().horizontalAdvance(QStringLiteral("23:45")) + 8));
    Grid()->verticalHeader()->setMaximumWidth(Grid()->fontMetrics().averageCharWidth() *
                                              NameColumnChars);
    Grid()->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A chosen column takes in every row: no name is drawn bold for it.
    Grid()->verticalHeader()->setHighlightSections(false);
    Grid()->verticalHeader()->setDefaultSectionSize(RowHeight);
    Grid()->setShowGrid(true);
    KeepLinesWithinWidth(PeopleChoice());
    KeepLinesWithinWidth(BestStarts());
    ChosenLabel()->installEventFilter(this);
    DayNote()->hide();
    // Filled before the signals are connected: the first item added becomes the current one, and
    // the handler below would otherwise run for it.
    for (int minutes = ShortestMeeting; minutes <= LongestMeeting; minutes += QuarterHour)
        LengthChoice()->addItem(MeetingLengthText(minutes), minutes);

    connect(AllPeopleBox(), &QCheckBox::toggled, this, [this](bool all) {
        PeopleChoice()->setEnabled(!all);
        RememberChoice();
        Replan();
    });
    connect(PeopleChoice(), &QListWidget::itemChanged, this, [this] {
        RememberChoice();
        Replan();
    });
    connect(DateBox(), &QDateEdit::dateChanged, this, [this] { Replan(); });
    connect(LengthChoice(), &QComboBox::currentIndexChanged, this, [this] {
        // A length set while filling comes from the remembered one, so it is not stored again.
        if (!filling_)
            RememberedLength() = LengthMinutes();
        Replan();
    });
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(Grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowChosen(); });
    connect(Grid()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ChooseColumn(column); });
    // A best start is chosen by moving to it or by clicking it, even when it is current.
    connect(BestStarts(), &QListWidget::currentRowChanged, this, &TMeetingWindow::ChooseBest);
    // A click that also moves the current row runs ChooseBest() twice, the second time for the
    // column already selected.
    connect(BestStarts(), &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseBest(BestStarts()->row(item)); });
    connect(CopyButton(), &QPushButton::clicked, this, &TMeetingWindow::CopyClick);
    connect(CloseButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(&PeopleOwner(), &TPeopleOwner::PeopleChanged, this, &TMeetingWindow::RefillPeople);
}

// Defaulted here because unique_ptr needs the complete Ui::TMeetingWindow to delete it, and
// ui_MeetingWindow.h supplies that.
TMeetingWindow::~TMeetingWindow() = default;

QCheckBox* TMeetingWindow::AllPeopleBox() const {
    return ui->AllPeopleBox;
}
QListWidget* TMeetingWindow::PeopleChoice() const {
    return ui->PeopleChoice;
}
QDateEdit* TMeetingWindow::DateBox() const {
    return ui->DateBox;
}
QComboBox* TMeetingWindow::LengthChoice() const {
    return ui->LengthChoice;
}
QTableView* TMeetingWindow::Grid() const {
    return ui->Grid;
}
QListWidget* TMeetingWindow::BestStarts() const {
    return ui->BestStarts;
}
QLabel* TMeetingWindow::ChosenLabel() const {
    return ui->ChosenLabel;
}
QLabel* TMeetingWindow::DayNote() const {
    return ui->DayNote;
}
QPushButton* TMeetingWindow::CopyButton() const {
    return ui->CopyButton;
}
QPushButton* TMeetingWindow::CloseButton() const {
    return ui->CloseButton;
}

void TMeetingWindow::Opening() {
    FormShow();
    FitOnScreen();
    // The desktop may frame the window otherwise than guessed: once shown, it is checked.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the show event that led to Opening() has returned. With
        // this window as its context, the call is dropped if the window is destroyed first.
        const QRect area = screen()->availableGeometry();
        if (isVisible() && !area.contains(frameGeometry()))
            FitOnScreen();
    });
}

// Inside the available area of the screen it opens on, over the window it opens from, and
// no larger than that area: the grid and the lists scroll, and the long texts elide.
void TMeetingWindow::FitOnScreen() {
    QWidget* over = parentWidget() && parentWidget()->window()->isVisible()
                        ? parentWidget()->window()
                        : nullptr;
    const QRect area = (over ? over->screen() : screen())->availableGeometry();
    // The frame is known once the window was shown; until then the one around the window it
    // opens from is the best guess.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && over && over->windowHandle())
        frame = over->windowHandle()->frameMargins();
    // The size excludes the frame, so the frame is taken off the area first: 1000 x 700 with
    // margins of 8 at the left, right and bottom and 31 at the top leaves 984 x 661.
    resize(size().boundedTo(area.size().shrunkBy(frame)));
    const QSize outer = size().grownBy(frame);
    QRect place(QPoint(), outer);
    place.moveCenter(over ? over->frameGeometry().center() : area.center());
    // The inner min keeps the right edge inside; the outer max keeps the left edge inside and wins
    // when both cannot hold. With an area from 0 to 1919 and an outer width of 600, a left of 1500
    // becomes 1920 - 600 = 1320. The + 1 is there because QRect::right() is the last pixel inside.
    const int x = std::max(area.left(), std::min(place.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(place.top(), area.bottom() + 1 - outer.height()));
    // move() places the corner of the frame, which is why x and y were worked out from the outer
    // size.
    move(x, y);
}

bool TMeetingWindow::eventFilter(QObject* watched, QEvent* event) {
    // QLabel has no signal for a change of size, so the filter set in the constructor watches for
    // it. The event still goes on to the label.
    if (watched == ChosenLabel() && event->type() == QEvent::Resize)
        ElideChosen();
    return TSingleWindow::eventFilter(watched, event);
}

// Each opening starts from today and the people as they are now, with the choice made
// earlier in the run.
void TMeetingWindow::FormShow() {
    // Holds back RememberChoice() and Replan() while the controls change one by one; a single
    // Replan() follows when all are set.
    filling_ = true;
    const TDateParts today = DecodeDateTime(ReadClock().Local);
    DateBox()->setDate(QDate(today.Year, today.Month, today.Day));
    // A remembered length that is not in the list gives -1, raised to 0 so that the first length
    // is chosen.
    LengthChoice()->setCurrentIndex(std::max(0, LengthChoice()->findData(RememberedLength())));
    FillPeople();
    filling_ = false;
    Replan();
    Grid()->setFocus();
}

void TMeetingWindow::FillPeople() {
    // This refers to the kept choice itself, which RememberChoice() replaces. Callers must set
    // filling_ first, or a toggle below would overwrite the names still to be read.
    const TPeopleChoice& chosen = RememberedChoice();
    AllPeopleBox()->setChecked(chosen.All);
    // Set here as well, because toggled is not sent when the box already has the remembered state.
    PeopleChoice()->setEnabled(!chosen.All);
    PeopleChoice()->clear();
    for (const QString& name : EverybodyByDistinctName()) {
        // The item joins the list at once, so the settings below already send itemChanged.
        auto* item = new QListWidgetItem(name, PeopleChoice());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setToolTip(name);
        item->setCheckState(chosen.Names.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
}

// The grid points into the table by place: when the people change while it is shown, it is
// planned afresh, with the choice kept by name. Each opening fills it anyway.
void TMeetingWindow::RefillPeople() {
    if (!isVisible())
        return;
    filling_ = true;
    FillPeople();
    filling_ = false;
    Replan();
}

void TMeetingWindow::RememberChoice() {
    if (filling_)
        return;
    // Built afresh from the rows, so a remembered name that is no longer listed is dropped at the
    // user's next change. Ticks are kept even while everybody is chosen, ready for when that box
    // is cleared.
    TPeopleChoice choice;
    choice.All = AllPeopleBox()->isChecked();
    for (int i = 0; i < PeopleChoice()->count(); ++i)
        if (PeopleChoice()->item(i)->checkState() == Qt::Checked)
            choice.Names << PeopleChoice()->item(i)->text();
    RememberedChoice() = choice;
}

int TMeetingWindow::LengthMinutes() const {
    // With no current item the data is invalid, and the default length stands in.
    return LengthChoice()->currentData().isValid() ? LengthChoice()->currentData().toInt()
                                                   : DefaultLength;
}

void TMeetingWindow::Replan() {
    if (filling_)
        return;
    std::vector<const TPerson*> group;
    const bool all = AllPeopleBox()->isChecked();
    for (int n = 1; n <= PeopleCount; ++n) {
        // Row n - 1 of the list stands for People[n], as the table is counted from 1. FillPeople()
        // must therefore list everybody in table order. item() is null past the last row, and that
        // person then counts only when all are chosen.
        const QListWidgetItem* item = PeopleChoice()->item(n - 1);
        if (all || (item && item->checkState() == Qt::Checked))
            group.push_back(&People[n]);
    }
    std::vector<qint64> starts = HalfHoursOfDay(DateBox()->date());
    DayNote()->setText(starts.empty() ? MissingDayText(DateBox()->date()) : QString());
    DayNote()->setVisible(starts.empty());
    // Set before the list below is filled, because its rows are used as indexes into ranked_.
    ranked_ =
        group.empty() ? std::vector<TMeetingSlot>() : RankedSlots(group, starts, LengthMinutes());
    // The starts are moved away here, after their last use; later steps read them back through
    // grid_->Starts().
    grid_->SetPlan(group, std::move(starts));

    BestStarts()->clear();
    // Taken from the front, so this relies on RankedSlots() putting the best start first.
    for (size_t i = 0; i < ranked_.size() && i < 3; ++i) {
        const TMeetingSlot& slot = ranked_[i];
        const QString text = BestStartText(slot, grid_->Group(), LengthMinutes());
        auto* item = new QListWidgetItem(text, BestStarts());
        item->setToolTip(text);
    }
    // Sets off a chain: the row change calls ChooseBest(), which selects the column, and the new
    // selection calls ShowChosen().
    if (!ranked_.empty())
        BestStarts()->setCurrentRow(0);
    // Resetting the model drops the selection without a selectionChanged signal. With no best
    // start to choose, nothing else would clear the old headline and disable Copy.
    ShowChosen();
}

void TMeetingWindow::ChooseBest(int row) {
    // The row is -1 when the list has no current line, as after it is cleared.
    if (row < 0 || static_cast<size_t>(row) >= ranked_.size())
        return;
    const auto& starts = grid_->Starts();
    // Looked up by its time, because the list is in order of rank and the columns are in the order
    // of starts_.
    const auto found = std::find(starts.begin(), starts.end(), ranked_[size_t(row)].Start);
    if (found != starts.end())
        ChooseColumn(static_cast<int>(found - starts.begin()));
}

void TMeetingWindow::ChooseColumn(int column) {
    Grid()->selectColumn(column);
    // Any cell of the column would bring it into view; row 0 also scrolls back to the first
    // person.
    Grid()->scrollTo(grid_->index(0, column));
}

std::optional<qint64> TMeetingWindow::ChosenStart() const {
    // Gives only columns selected in every row, so a few selected cells do not make a chosen
    // start. Without people there are no rows, and so no start either.
    const QModelIndexList columns = Grid()->selectionModel()->selectedColumns();
    if (columns.isEmpty() || grid_->rowCount() == 0)
        return std::nullopt;
    return grid_->Starts().at(static_cast<size_t>(columns.first().column()));
}

void TMeetingWindow::ShowChosen() {
    const std::optional<qint64> start = ChosenStart();
    CopyButton()->setEnabled(start.has_value());
    // Without a start nothing matches, and the headline is empty. A chosen column that is not
    // among the ranked starts also has no headline, yet it can be copied.
    const auto slot = std::find_if(ranked_.begin(), ranked_.end(), [&](const TMeetingSlot& s) {
        return start && s.Start == *start;
    });
    chosenText_ =
        slot == ranked_.end() ? QString() : SlotHeadline(*slot, grid_->Group(), LengthMinutes());
    ElideChosen();
}

void TMeetingWindow::ElideChosen() {
    QLabel* label = ChosenLabel();
    // Cut from the whole text each time, not from what the label shows, so a label made wider gets
    // its words back.
    const QString shown =
        label->fontMetrics().elidedText(chosenText_, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    // The tooltip is set only when something was cut; the accessible name is always the whole
    // text.
    label->setToolTip(shown == chosenText_ ? QString() : chosenText_);
    label->setAccessibleName(chosenText_);
}

// The chosen start in every chosen person's time, one line each.
void TMeetingWindow::CopyClick() {
    const std::optional<qint64> start = ChosenStart();
    if (!start)
        return;
    // Only the start is filled in and the other fields keep their defaults, since the chosen
    // column need not have an entry in ranked_.
    TMeetingSlot slot;
    slot.Start = *start;
    QApplication::clipboard()->setText(
        SlotText(slot, grid_->Group(), TDateTimeFormat(DFormat, FormatSettings)));
}
