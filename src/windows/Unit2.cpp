#include "Unit2.h"

#include "Application.h"
#include "Clock.h"
#include "Conversions.h"
#include "FormatDateTime.h"
#include "ImportPreview.h"
#include "MessageDlg.h"
#include "PeopleEditing.h"
#include "PeopleRows.h"
#include "StoreIO.h"
#include "TeamFileFolder.h"
#include "TeamImport.h"
#include "Timer.h"
#include "Unit6.h"
#include "Unit8.h"
#include "ZoneTexts.h"
#include "ui_Unit2.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <limits>

TForm2* Form2 = nullptr;
int EditIndex = 0;

namespace {

constexpr int SecondMs = 1000;
constexpr int LabelGap = 8; // between a time label and whatever stands right of it
const QString NoTimeText = QStringLiteral("<Their time>");
const QString UnknownLocation = QStringLiteral("<Unknown>");
// The team file formats, in the file dialogs' filters, each with the extension it adds.
const QString CsvFilter = QStringLiteral("CSV files (*.csv)");
const QString VCardFilter = QStringLiteral("vCard files (*.vcf)");
const QString JsonFilter = QStringLiteral("JSON files (*.json)");

// The team file last imported or exported in this run: the next file dialog opens beside it.
QString& LastTeamFile() {
    static QString path;
    return path;
}

// Where the file dialogs open (see TeamFileFolder); the home folder on a system without a
// Documents folder, where the dialog would otherwise fall back to the working folder.
QString TeamDialogFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    return TeamFileFolder(LastTeamFile(), TeamList, documents);
}

// The Location a chosen place suggests: the city's own name, or the zone's last part.
QString PlaceName(const TCityMatch& match) {
    if (!match.City.isEmpty())
        return match.City.section(QStringLiteral(", "), 0, 0);
    return match.ZoneId.section(u'/', -1).replace(u'_', u' ');
}

QString TeamPersonLockText() {
    return QStringLiteral("Kept up to date from the team list: remove them there.");
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : TProgramWindow(Form2, this, parent, {DialogWithCloseBox, QPoint(205, 108)}),
      ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    // The times take the room up to the next control, so a long format is not cut short.
    const auto reachTo = [](QLabel* label, int right) {
        label->resize(right - label->x() - LabelGap, label->height());
    };
    reachTo(TheirTimeLabel(), ui->GroupBox1->width());
    reachTo(LocalTimeLabel(), CloseButton()->x());
    // A stored name or location of any length goes through the editor whole.
    for (QLineEdit* box : {NameBox(), LocationBox(), HoursBox(), MinutesBox()})
        box->setMaxLength(std::numeric_limits<int>::max());
    HoursArrows()->SetAssociate(HoursBox());
    MinutesArrows()->SetAssociate(MinutesBox());

    Timer1 = new TTimer(this, SecondMs, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->OnTimer = [this](QObject*) { Timer1Timer(); };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->Add1);
    PopupMenu1->addAction(ui->Remove1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(ui->ReorderList1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addAction(ui->Import1);
    PopupMenu1->addAction(ui->Export1);
    ChooseImportFile = [this] { return AskImportFile(); };
    ChooseExportFile = [this] { return AskExportFile(); };
    new TImportPreview(this);

    // A failed commit shows its error box and leaves the window as the handler left it.
    const auto reporting = [this](void (TForm2::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& error) {
                Application->ShowException(error);
            }
        };
    };
    QListWidget* list = PersonList();
    list->setItemDelegate(new TTeamMarkDelegate(list));
    // The left button selects on press and runs the selection step at its release, so a
    // click on the line already selected runs it too; the keyboard and the right button run
    // it as the selection changes.
    list->viewport()->installEventFilter(this);
    selectionStep_ = reporting(&TForm2::ListBox1Click);
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!leftButtonDown_)
            selectionStep_();
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        PopupMenu1->exec(list->viewport()->mapToGlobal(at));
    });
    connect(AddButton(), &QPushButton::clicked, this, reporting(&TForm2::Button2Click));
    connect(RemoveButton(), &QPushButton::clicked, this, reporting(&TForm2::Button3Click));
    connect(CloseButton(), &QPushButton::clicked, this, reporting(&TForm2::Button1Click));
    connect(ImportButton(), &QPushButton::clicked, this, reporting(&TForm2::Button4Click));
    connect(ExportButton(), &QPushButton::clicked, this, reporting(&TForm2::Button5Click));
    connect(ui->Import1, &QAction::triggered, this, reporting(&TForm2::Import1Click));
    connect(ui->Export1, &QAction::triggered, this, reporting(&TForm2::Export1Click));
    connect(NameBox(), &QLineEdit::textChanged, this, &TForm2::Edit3Change);
    connect(ui->Add1, &QAction::triggered, this, reporting(&TForm2::Add1Click));
    connect(ui->Remove1, &QAction::triggered, this, reporting(&TForm2::Remove1Click));
    connect(ui->ReorderList1, &QAction::triggered, this, reporting(&TForm2::ReorderList1Click));
    connect(ZoneSearchBox(), &QLineEdit::textChanged, this, &TForm2::Edit5Change);
    connect(ZoneSearchBox(), &QLineEdit::returnPressed, this, [this] { ListBox2Click(0); });
    connect(ZoneMatchList(), &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ListBox2Click(ZoneMatchList()->row(item)); });
    connect(ZoneMatchList(), &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBox2Click(ZoneMatchList()->row(item)); });
    connect(TimeZoneButton(), &QRadioButton::toggled, this, &TForm2::ShowZoneChoice);
    hours_ = std::make_unique<TWorkHoursControls>(HoursFromChoice(), HoursToChoice(),
                                                  std::array{ui->DayBox1, ui->DayBox2, ui->DayBox3,
                                                             ui->DayBox4, ui->DayBox5, ui->DayBox6,
                                                             ui->DayBox7});
    connect(OwnHoursBox(), &QCheckBox::toggled, this, &TForm2::ShowHoursChoice);
    // What a team person locks: Remove, and the editing fields that have tips of their own
    // (the others show their group's).
    ownTips_ = {{RemoveButton(), RemoveButton()->toolTip()}};
    for (QWidget* part : {ui->GroupBox1, ui->GroupBox3, ui->GroupBox4}) {
        ownTips_.emplace_back(part, part->toolTip());
        for (QWidget* field : part->findChildren<QWidget*>())
            if (!field->toolTip().isEmpty())
                ownTips_.emplace_back(field, field->toolTip());
    }
}

TForm2::~TForm2() = default;

QListWidget* TForm2::PersonList() const {
    return ui->ListBox1;
}

QPushButton* TForm2::AddButton() const {
    return ui->Button2;
}

QPushButton* TForm2::RemoveButton() const {
    return ui->Button3;
}

QPushButton* TForm2::ImportButton() const {
    return ui->Button4;
}

QPushButton* TForm2::ExportButton() const {
    return ui->Button5;
}

QPushButton* TForm2::CloseButton() const {
    return ui->Button1;
}

QLineEdit* TForm2::NameBox() const {
    return ui->Edit3;
}

QLineEdit* TForm2::LocationBox() const {
    return ui->Edit4;
}

QLineEdit* TForm2::HoursBox() const {
    return ui->Edit1;
}

QLineEdit* TForm2::MinutesBox() const {
    return ui->Edit2;
}

TUpDown* TForm2::HoursArrows() const {
    return ui->UpDown1;
}

TUpDown* TForm2::MinutesArrows() const {
    return ui->UpDown2;
}

QRadioButton* TForm2::AheadButton() const {
    return ui->RadioButton1;
}

QRadioButton* TForm2::BehindButton() const {
    return ui->RadioButton2;
}

QLabel* TForm2::TheirTimeLabel() const {
    return ui->Label9;
}

QLabel* TForm2::LocalTimeLabel() const {
    return ui->Label10;
}

QRadioButton* TForm2::FixedDifferenceButton() const {
    return ui->RadioButton3;
}

QRadioButton* TForm2::TimeZoneButton() const {
    return ui->RadioButton4;
}

QLineEdit* TForm2::ZoneSearchBox() const {
    return ui->Edit5;
}

QListWidget* TForm2::ZoneMatchList() const {
    return ui->ListBox2;
}

QLabel* TForm2::ZoneLabel() const {
    return ui->Label11;
}

QCheckBox* TForm2::OwnHoursBox() const {
    return ui->CheckBox1;
}

QComboBox* TForm2::HoursFromChoice() const {
    return ui->ComboBox1;
}

QComboBox* TForm2::HoursToChoice() const {
    return ui->ComboBox2;
}

QCheckBox* TForm2::WorkDayBox(int bit) const {
    return hours_->DayBox(bit);
}

QLabel* TForm2::ZoneSummaryLabel() const {
    return ui->Label12;
}

// Closing by the close box commits nothing, and the clock stops with the window.
void TForm2::hideEvent(QHideEvent* event) {
    Timer1->SetEnabled(false);
    TProgramWindow::hideEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a dying list sends its last events through here too.
    const QEvent::Type type = event->type();
    const bool button = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                        type == QEvent::MouseButtonRelease;
    if (button && watched == PersonList()->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && type != QEvent::MouseButtonRelease) {
            leftButtonDown_ = true;
            pressedOnLine_ = PersonList()->indexAt(mouse->position().toPoint()).isValid();
        } else if (mouse->button() == Qt::LeftButton && leftButtonDown_) {
            leftButtonDown_ = false;
            if (pressedOnLine_)
                selectionStep_();
        }
    }
    return TProgramWindow::eventFilter(watched, event);
}

void TForm2::FormActivate() {
    // Its icon is looked up in the icon themes, which loads the icon plugins: not at start.
    ZoneSearchBox()->setClearButtonEnabled(true);
    Timer1->SetEnabled(true);
    ShowFirstPerson();
    PersonList()->setFocus();
}

void TForm2::ShowFirstPerson() {
    RefillList();
    if (PeopleCount == 0) {
        ClearEditor();
        return;
    }
    EditIndex = 1;
    SelectLine(0);
    LoadPerson(1);
}

void TForm2::ListBox1Click() {
    const int line = SelectedLine();
    if (line < 0)
        return;
    if (EditIndex > 0)
        CommitPerson(EditIndex);
    EditIndex = line + 1;
    LoadPerson(EditIndex);
}

void TForm2::Button2Click() {
    const int added = AddPerson();
    if (added == 0) {
        MessageDlg(QStringLiteral("Hmmm. You're not allowed more than 100 people in your list. "
                                  "Sorry :)"),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    PersonList()->addItem(People[added].Name);
    SelectLine(added - 1);
    // Binds the editor to the new person, so what is typed for it is kept.
    ListBox1Click();
    // Typing goes straight into the new person's name, over the placeholder.
    NameBox()->setFocus();
    NameBox()->selectAll();
}

void TForm2::Button3Click() {
    const int line = SelectedLine();
    if (line < 0) {
        MessageDlg(QStringLiteral("Oops! You need to choose a person to remove."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const int n = line + 1;
    if (MessageDlg(QStringLiteral("Are you sure you want to remove ") + People[n].Name +
                       QStringLiteral(" from the list?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    RemovePerson(n);
    RefillList();
    ClearEditor();
}

void TForm2::Button1Click() {
    Timer1->SetEnabled(false);
    CommitEdited();
    accept();
}

void TForm2::Edit3Change() {
    const int line = SelectedLine();
    if (line >= 0)
        PersonList()->item(line)->setText(NameBox()->text());
}

void TForm2::Timer1Timer() {
    const TClockReading now = ReadClock();
    LocalTimeLabel()->setText(FormatDateTime(DFormat, now.Local));
    if (HoursBox()->text().isEmpty() || MinutesBox()->text().isEmpty())
        return;
    try {
        const TPerson edited = EditedPerson();
        TheirTimeLabel()->setText(FormatDateTime(DFormat, PersonTime(edited, now)));
        if (HasOwnZone(edited))
            ZoneSummaryLabel()->setText(
                PersonZone(edited) ? ZoneSummary(edited, now)
                                   : QStringLiteral("This system does not know this zone; the "
                                                    "fixed difference is used."));
    } catch (const std::exception&) {
        TheirTimeLabel()->setText(NoTimeText);
    }
}

// The person as the editor shows them now. Throws EConvertError when a difference box holds
// no number.
TPerson TForm2::EditedPerson() const {
    TPerson edited(NameBox()->text(), StrToInt(HoursBox()->text()), StrToInt(MinutesBox()->text()),
                   LocationBox()->text(), AheadButton()->isChecked());
    if (TimeZoneButton()->isChecked() && !chosenZone_.isEmpty()) {
        edited.Zone = chosenZone_;
        edited.ZoneFor = edited.Name;
    }
    return edited;
}

void TForm2::Edit5Change() {
    const QString typed = ZoneSearchBox()->text().trimmed();
    matches_ = typed.isEmpty() ? QList<TCityMatch>() : citySearch_.Find(typed);
    QListWidget* list = ZoneMatchList();
    list->clear();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ReadClock().UtcMSecs, QTimeZone::utc());
    for (const TCityMatch& match : std::as_const(matches_)) {
        // The place and its offset; the whole place and the zone's id in the tooltip.
        auto* item = new QListWidgetItem(CityMatchLine(match, now), list);
        item->setToolTip(FormatCityMatch(match, now));
    }
    if (!typed.isEmpty() && matches_.isEmpty()) {
        auto* none =
            new QListWidgetItem(QStringLiteral("No place matches \"%1\"").arg(typed), list);
        none->setFlags(Qt::NoItemFlags);
    }
}

void TForm2::ListBox2Click(int row) {
    if (row < 0 || row >= matches_.size())
        return;
    const TCityMatch& match = matches_[row];
    chosenZone_ = match.ZoneId;
    const QString location = LocationBox()->text().trimmed();
    if (location.isEmpty() || location == UnknownLocation)
        LocationBox()->setText(PlaceName(match));
    TimeZoneButton()->setChecked(true);
    ShowZoneChoice();
}

// The difference controls stand for the zone's present difference while a zone is followed.
void TForm2::ShowZoneChoice() {
    const bool zoned = TimeZoneButton()->isChecked();
    ui->GroupBox2->setEnabled(!zoned);
    ZoneLabel()->setText(!zoned                  ? QString()
                         : chosenZone_.isEmpty() ? QStringLiteral("Choose a place above.")
                                                 : chosenZone_);
    ZoneSummaryLabel()->clear();
    if (!zoned || chosenZone_.isEmpty())
        return;
    try {
        TPerson edited = EditedPerson();
        UpdateFixedDifference(edited, ReadClock());
        HoursBox()->setText(IntToStr(edited.DiffH));
        MinutesBox()->setText(IntToStr(edited.DiffM));
        (edited.Ahead ? AheadButton() : BehindButton())->setChecked(true);
    } catch (const std::exception&) {
        // a box without a number keeps what was typed; the commit reports it
    }
    Timer1Timer();
}

void TForm2::ReorderList1Click() {
    if (MadeOnFirstUse(Form8, parentWidget())->exec() == QDialog::Accepted)
        ShowFirstPerson();
}

void TForm2::Add1Click() {
    Button2Click();
}

void TForm2::Remove1Click() {
    Button3Click();
}

void TForm2::CommitEdited() {
    if (EditIndex > 0)
        CommitPerson(EditIndex);
}

QString TForm2::AskImportFile() {
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Import People"), TeamDialogFolder(),
        QStringList{QStringLiteral("Team lists (*.csv *.vcf *.json)"), CsvFilter, VCardFilter,
                    JsonFilter, QStringLiteral("All files (*)")}
            .join(QStringLiteral(";;")));
}

QString TForm2::AskExportFile() {
    QString chosen = JsonFilter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export People"),
        QDir(TeamDialogFolder()).filePath(QStringLiteral("people.json")),
        QStringList{JsonFilter, CsvFilter, VCardFilter}.join(QStringLiteral(";;")), &chosen);
    // A name typed without an extension takes the chosen format's.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += chosen.section(u'*', 1).chopped(1);
    return path;
}

// Import…: the file read and merged into a plan, shown before anything changes; OK applies
// it. The editor's person is taken first, so what was typed is neither lost nor overwritten
// unseen.
void TForm2::Button4Click() {
    CommitEdited();
    const QString path = ChooseImportFile();
    if (path.isEmpty())
        return;
    LastTeamFile() = path;
    const TTeamFile file = LoadTeamFile(path);
    if (!file.Problem.isEmpty()) {
        MessageDlg(QStringLiteral("Nothing was imported: %1.").arg(file.Problem),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const TTeamList list = ReadTeam(file.Format, file.Bytes);
    if (!list.Refused.isEmpty()) {
        MessageDlg(QStringLiteral("Nothing was imported: %1.")
                       .arg(TeamFileRefusedText(path, list.Refused)),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const TMergePlan plan = PlanMerge(list, ReadClock());
    ImportPreview->ShowPlan(plan, path);
    ImportPreview->ShowUnusedColumns(list.UnusedColumns);
    if (ImportPreview->exec() != QDialog::Accepted)
        return;
    const int line = SelectedLine();
    ApplyMerge(plan, ReadClock());
    // On disk at once, as the command line's import is: the list on disk is the list shown.
    if (const QString problem = SavePeopleNow(); !problem.isEmpty())
        MessageDlg(QStringLiteral("The import could not be saved yet: %1. Orbilo2 tries again "
                                  "when it quits.")
                       .arg(problem),
                   TMsgDlgType::mtError, mbOK);
    // Only this window's list now: the main list follows once, when this window closes.
    RefillList();
    if (line >= 0) {
        SelectLine(line);
        LoadPerson(line + 1);
    } else if (PeopleCount > 0) {
        ShowFirstPerson();
    }
}

// Export…: everybody as they are now, in the format the file name's extension names.
void TForm2::Button5Click() {
    CommitEdited();
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;
    LastTeamFile() = path;
    const QString problem = SaveTeamFile(path, TablePeople(), ReadClock());
    if (!problem.isEmpty())
        MessageDlg(QStringLiteral("The list was not exported: %1.").arg(problem),
                   TMsgDlgType::mtError, mbOK);
}

void TForm2::Import1Click() {
    Button4Click();
}

void TForm2::Export1Click() {
    Button5Click();
}

void TForm2::LoadPerson(int n) {
    TPerson person = People[n];
    UpdateFixedDifference(person, ReadClock()); // a zoned person's present difference
    NameBox()->setText(person.Name);
    LocationBox()->setText(person.Location);
    HoursBox()->setText(IntToStr(person.DiffH));
    MinutesBox()->setText(IntToStr(person.DiffM));
    (person.Ahead ? AheadButton() : BehindButton())->setChecked(true);
    chosenZone_ = HasOwnZone(person) ? person.Zone : QString();
    ZoneSearchBox()->clear();
    (chosenZone_.isEmpty() ? FixedDifferenceButton() : TimeZoneButton())->setChecked(true);
    ShowZoneChoice();
    ShowHours(person);
    LockEditor(true, IsTeamPerson(person));
}

// Without hours of their own, the editor shows the planning hours greyed, as a start.
void TForm2::ShowHours(const TPerson& person) {
    const std::optional<TWorkHours> own = OwnWorkHours(person);
    hours_->Show(own.value_or(DefaultWorkHours));
    OwnHoursBox()->setChecked(own.has_value());
    ShowHoursChoice();
}

void TForm2::ShowHoursChoice() {
    hours_->SetEnabled(OwnHoursBox()->isChecked());
}

std::optional<TWorkHours> TForm2::EditedHours() const {
    if (!OwnHoursBox()->isChecked())
        return std::nullopt;
    return hours_->Hours();
}

// Stops at the first box that holds no number: the fields before it are written already.
void TForm2::CommitPerson(int n) {
    TPerson& person = People[n];
    if (IsTeamPerson(person))
        return; // nothing of theirs was editable

    const TPerson before = person;
    person.Name = NameBox()->text();
    person.Location = LocationBox()->text();
    person.DiffH = StrToInt(HoursBox()->text());
    person.DiffM = StrToInt(MinutesBox()->text());
    person.Ahead = AheadButton()->isChecked();
    const bool changed = person.Name != before.Name || person.Location != before.Location ||
                         person.DiffH != before.DiffH || person.DiffM != before.DiffM ||
                         person.Ahead != before.Ahead;
    // Hours go with the name, as the zone does; hours left by another version for somebody
    // else stay until the person is changed.
    if (const std::optional<TWorkHours> hours = EditedHours())
        SetOwnWorkHours(person, hours);
    else if (OwnWorkHours(before) || changed)
        SetOwnWorkHours(person, std::nullopt);
    if (TimeZoneButton()->isChecked() && !chosenZone_.isEmpty()) {
        person.Zone = chosenZone_;
        person.ZoneFor = person.Name; // the zone goes with the name, even a new one
        UpdateFixedDifference(person, ReadClock());
        return;
    }
    // A zone left by another version for somebody else stays until the person is changed.
    if (HasOwnZone(before) || changed) {
        person.Zone.clear();
        person.ZoneFor.clear();
    }
}

void TForm2::ClearEditor() {
    EditIndex = -1;
    NameBox()->clear();
    LocationBox()->clear();
    HoursBox()->setText(QStringLiteral("0"));
    MinutesBox()->setText(QStringLiteral("0"));
    AheadButton()->setChecked(true);
    chosenZone_.clear();
    ZoneSearchBox()->clear();
    FixedDifferenceButton()->setChecked(true);
    ShowZoneChoice();
    ShowHours(TPerson());
    LockEditor(false, false);
}

// The editing fields take input only while they are bound to a person: typed into while
// bound to nobody, they would keep nothing. A team person's are the team list's to change,
// and removed there too: removed here, they would come back at the list's next change.
void TForm2::LockEditor(bool bound, bool teamPerson) {
    for (QWidget* part : {ui->GroupBox1, ui->GroupBox3, ui->GroupBox4})
        part->setEnabled(bound && !teamPerson);
    for (const auto& [widget, tip] : ownTips_)
        widget->setToolTip(teamPerson ? TeamPersonLockText() : tip);
    const QString locked = teamPerson ? TeamPersonLockText() : QString();
    RemoveButton()->setEnabled(!teamPerson);
    RemoveButton()->setStatusTip(locked);
    ui->Remove1->setEnabled(!teamPerson);
    ui->Remove1->setToolTip(locked); // none: the entry's text
    ui->Remove1->setStatusTip(locked);
}

void TForm2::RefillList() {
    const QSignalBlocker quiet(PersonList());
    PersonList()->clear();
    for (int n = 1; n <= PeopleCount; ++n)
        PersonList()->addItem(NameLine(People[n].Name, IsTeamPerson(People[n])));
}

void TForm2::SelectLine(int line) {
    const QSignalBlocker quiet(PersonList());
    PersonList()->setCurrentRow(line);
}

int TForm2::SelectedLine() const {
    const QListWidgetItem* item = PersonList()->currentItem();
    return item && item->isSelected() ? PersonList()->row(item) : -1;
}
