#include "Unit1.h"

#include "Application.h"
#include "DialogLook.h"
#include "Exceptions.h"
#include "FirstRun.h"
#include "FormatDateTime.h"
#include "MeetingTexts.h"
#include "MeetingWindow.h"
#include "MessageDlg.h"
#include "PeopleOwner.h"
#include "PeopleRows.h"
#include "ProgramInfo.h"
#include "Registry.h"
#include "ScreenPlacement.h"
#include "ShownTexts.h"
#include "TeamFollowing.h"
#include "Timer.h"
#include "TrayFace.h"
#include "TrayIcon.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit9.h"
#include "ZoneTexts.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

TForm1* Form1 = nullptr;

namespace {

constexpr int MinOuterWidth = 288;
constexpr int MinOuterHeight = 203;
constexpr int SecondMs = 1000;
constexpr QSize ClockPictureSize(32, 32);

void ReportStoreProblem(const TRegistry& reg) {
    if (!reg.Problem().isEmpty())
        MessageDlg(reg.Problem(), TMsgDlgType::mtWarning, mbOK);
}

} // namespace

TForm1::TForm1(std::unique_ptr<TNotifyArea> notifyArea) : ui(std::make_unique<Ui::TForm1>()) {
    UseDialogFont(this);
    ui->setupUi(this);
    if (!Form1)
        Form1 = this;
    TellPeopleState();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(21);
    ui->Label1->setFont(titleFont);
    FormResize();
    designedSize_ = size();
    ShowClockPicture();
    ClockPicture()->installEventFilter(this);
    PeopleList()->setFocus();
    PeopleList()->viewport()->installEventFilter(this); // a person's tooltip, made on demand
    peopleRows_ = UsePeopleRows(PeopleList());
    ForgetShownLinesOnChange();

    Timer1 = new TTimer(this, SecondMs, true);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->OnTimer = [this](QObject* sender) { Timer1Timer(sender); };
    Timer2 = new TTimer(this, SecondMs, true);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->OnTimer = [this](QObject* sender) {
        if (!startingUp_)
            Timer2Timer(sender);
    };

    // Direct: a handed import's list is shown afresh before it is saved.
    connect(&PeopleOwner(), &TPeopleOwner::PeopleChanged, this, &TForm1::RebuildList);
    team_ = std::make_unique<TTeamFollowing>();
    // Queued: a box is never opened from inside a reading.
    connect(team_.get(), &TTeamFollowing::Failed, this, &TForm1::TeamListFailed,
            Qt::QueuedConnection);
    connect(team_.get(), &TTeamFollowing::StatusChanged, this, [this](const QString& status) {
        if (Form4)
            Form4->ShowTeamStatus(team_->Source(), status);
    });

    if (Application && !Application->MainForm())
        Application->SetMainForm(this);
    TrayIcon1 = notifyArea ? new TTrayIcon(this, std::move(notifyArea)) : new TTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    face_ = new TTrayFace(this, *TrayIcon1, PeopleEntry(), board_);
    PeopleSubmenu = face_->PeopleSubmenu();
    // Whatever the board shows, the local time, the list and the tray show it at once.
    connect(&board_, &TClockBoard::Changed, this, [this] {
        ShowLocalTime();
        if (!startingUp_)
            Timer2Timer(nullptr);
    });
    BuildMenus();
    TrayIcon1->PopupMenu = PopupMenu1;
    TrayIcon1->OnDblClick = [this](QObject* sender) { TrayIcon1DblClick(sender); };
    TrayIcon1->OnMinimize = [this](QObject* sender) { TrayIcon1Minimize(sender); };
    TrayIcon1->OnRestore = [this](QObject* sender) { TrayIcon1Restore(sender); };

    connect(OptionsButton(), &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(ListButton(), &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->ListManagement1, &QAction::triggered, this, &TForm1::ListManagement1Click);
    connect(ui->TimePreview1, &QAction::triggered, this, &TForm1::TimePreview1Click);
    connect(ui->TimePreview2, &QAction::triggered, this, &TForm1::TimePreview2Click);
    connect(ui->FindMeeting1, &QAction::triggered, this, &TForm1::FindMeeting1Click);
    connect(ui->FindMeeting2, &QAction::triggered, this, &TForm1::FindMeeting2Click);
    connect(QuitButton(), &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ExitItem(), &QAction::triggered, this, &TForm1::Exit1Click);
    connect(RestoreItem(), &QAction::triggered, this, &TForm1::Restore1Click);
    connect(PeopleList(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu2->exec(PeopleList()->viewport()->mapToGlobal(at));
    });

    setCursor(Qt::BusyCursor);
    // The start-up paints the lines as they come, but takes no clicks or keys until the
    // list is whole: a Quit or an edit then would act on half a list.
    qApp->installEventFilter(this);
    try {
        FormCreate();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    startingUp_ = false;
    qApp->removeEventFilter(this);
    created_ = true;
    TellPeopleState();
}

TForm1::~TForm1() {
    // The list goes with the window's children, after this window's members: its last
    // signals (the model's reset) must not reach the refresh's record.
    disconnect(PeopleList()->model(), nullptr, this, nullptr);
    if (Form1 == this) {
        Form1 = nullptr;
        PeopleOwner().SetState(TPeopleOwner::TState::Loading);
    }
}

void TForm1::TellPeopleState() {
    if (Form1 != this)
        return;
    using TState = TPeopleOwner::TState;
    PeopleOwner().SetState(Starting() ? TState::Loading
                           : Ending() ? TState::Ending
                                      : TState::Ready);
}

QListWidget* TForm1::PeopleList() const {
    return ui->ListBox1;
}
QLabel* TForm1::LocalTimeLabel() const {
    return ui->Label3;
}
QLabel* TForm1::ClockPicture() const {
    return ui->Image1;
}
QLabel* TForm1::VersionLabel() const {
    return ui->lblVersion;
}
QPushButton* TForm1::OptionsButton() const {
    return ui->Button1;
}
QPushButton* TForm1::ListButton() const {
    return ui->Button2;
}
QPushButton* TForm1::QuitButton() const {
    return ui->Button3;
}
QAction* TForm1::PeopleEntry() const {
    return ui->People1;
}
QAction* TForm1::RestoreItem() const {
    return ui->Restore1;
}
QAction* TForm1::ExitItem() const {
    return ui->Exit1;
}

void TForm1::BuildMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->About1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(PeopleEntry());
    PopupMenu1->addAction(ui->TimePreview2);
    PopupMenu1->addAction(ui->FindMeeting2);
    PopupMenu1->addAction(RestoreItem());
    PopupMenu1->addAction(ExitItem());
    PopupMenu1->setDefaultAction(RestoreItem());

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(ui->ListManagement1);
    PopupMenu2->addAction(ui->TimePreview1);
    PopupMenu2->addAction(ui->FindMeeting1);
}

void TForm1::FormCreate() {
    VersionLabel()->setText(ProgramVersion);

    auto store = std::make_unique<TRegistry>();
    store->OpenKey(ProgramKey, true);
    ReportStoreProblem(*store);
    if (FirstRunStep(*store)) {
        // Read afresh: the first-run step may have saved an imported list.
        store = std::make_unique<TRegistry>();
        store->OpenKey(ProgramKey, true);
    }
    TRegistry& reg = *store;

    // The window takes shape as the store is read: placed, then shown, then a line per person.
    TLoadPlan plan;
    plan.Placement = true;
    plan.BoundsRead = [this](const TWindowBounds& bounds) {
        storedBounds_ = bounds;
        SetOuterBounds(bounds);
    };
    plan.SettingsRead = [this] { TrayIcon1->SetActive(Tray); };
    plan.CountRead = [this] {
        ApplyOnTop();
        Timer2->SetInterval(SecondsToInterval(Delay));
        if (!Hidden)
            show();
        Application->ProcessMessages();
        // The lines are measured once, as the first refresh shows them.
        peopleRows_->SetLinesSizedAsFirst(true);
    };
    plan.PersonRead = [this](int n) {
        const TPerson& person = People[n];
        face_->AddEntry(n);
        PeopleList()->addItem(StartupLine(person));
        MarkTeamPerson(n);
        Application->ProcessMessages();
    };
    const TLoadReport loaded = LoadStoreInOrder(reg, plan);
    reg.CloseKey();

    startingUp_ = false;
    qApp->removeEventFilter(this);
    Timer2Timer(nullptr);
    peopleRows_->SetLinesSizedAsFirst(false);
    unsetCursor();
    if (endRequested_)
        return; // the program is ending: nothing more to ask or tell
    FollowTeamList();
    if (loaded.Count)
        MessageDlg(*loaded.Count, TMsgDlgType::mtError, mbOK);
    if (loaded.Planning && !endRequested_)
        MessageDlg(*loaded.Planning, TMsgDlgType::mtWarning, mbOK);
    // One damaged value is reported once the list is up; the rest of the list still loaded.
    if (!loaded.PersonFailures.empty() && !endRequested_)
        MessageDlg(loaded.PersonFailures.front(), TMsgDlgType::mtError, mbOK);
    if (const std::optional<QString> unknown = UnknownZonesMessage())
        MessageDlg(*unknown, TMsgDlgType::mtWarning, mbOK);
}

bool TForm1::FirstRunStep(TRegistry& reg) {
    if (HasRunBefore(reg))
        return false;
    MessageDlg(QStringLiteral("Welcome to Orbilo2!"), TMsgDlgType::mtInformation, mbOK);
    // Recorded before the question, so that it comes at most once whatever the answer.
    try {
        RecordFirstRun(reg);
    } catch (const Exception& error) {
        Application->ShowException(error);
    }

    TRegistry firstVersion;
    firstVersion.RootKey = HKEY::CurrentUser;
    if (endRequested_ || !firstVersion.OpenKey(FirstVersionKey, false))
        return true;
    if (MessageDlg(QStringLiteral("Welcome Orbilo 1.x user! Would you like to import your "
                                  "Orbilo 1.x settings into Obx2?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes ||
        endRequested_)
        return true;
    // The whole list converts before any of it is taken, so a bad value imports nothing
    // and the start-up goes on with the stored settings.
    std::vector<TPerson> imported;
    try {
        imported = ReadFirstVersionList(firstVersion);
    } catch (const Exception& error) {
        Application->ShowException(error);
        return true;
    }
    ApplyFirstVersionImport(imported);
    SaveReportingFailure();
    Timer1->SetEnabled(true); // the save stopped the local time; the program goes on
    return true;
}

// A changed window flag re-creates the window and hides it: show it again where it was.
void TForm1::ApplyOnTop() {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == OnTop)
        return;
    const bool visible = isVisible();
    const QPoint place = pos();
    const QSize extent = size();
    setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
    move(place);
    resize(extent);
    if (visible)
        show();
}

void TForm1::Button1Click() {
    MadeOnFirstUse(Form4, this)->ShowTeamStatus(team_->Source(), team_->Status());
    Form4->OnUpdateNow = [this](const QString& source) { team_->UpdateNow(source); };
    if (Form4->exec() == QDialog::Accepted)
        ApplySettings(Form4->Apply());
    // Back to the list kept, should "Update now" have tried one that was not.
    FollowTeamList();
    // Whatever the result, even when the program is ending from the extras.
    face_->FollowSettings();
}

void TForm1::ApplySettings(const TSettingChanges& changes) {
    Timer2->SetInterval(SecondsToInterval(Delay));
    ApplyOnTop();
    if (changes.PlanningHours)
        board_.ForgetReach(); // people without their own hours may have changed state
    if (changes.TeamList)
        FollowTeamList();
}

void TForm1::About1Click() {
    MadeOnFirstUse(AboutBox, this)->exec();
}

// List Management changes the people in place, an import included: the main list follows
// once, when it closes, never behind the open editor.
void TForm1::Button2Click() {
    ExecHoldingPeople(MadeOnFirstUse(Form2, this));
    PeopleOwner().Changed();
}

int TForm1::ExecHoldingPeople(QDialog* window) {
    team_->Hold(true);
    const auto release = qScopeGuard([this] { team_->Hold(false); });
    return window->exec();
}

void TForm1::MarkTeamPerson(int n) {
    if (QListWidgetItem* item = PeopleList()->item(n - 1))
        item->setData(TeamPersonRole, IsTeamPerson(People[n]));
}

void TForm1::FollowTeamList() {
    team_->Start();
}

void TForm1::TeamListFailed(const QString& status) {
    if (teamBoxShown_ || Hidden || !isVisible() || endRequested_)
        return;
    teamBoxShown_ = true;
    MessageDlg(team_->HasRead()
                   ? status + QStringLiteral(" The people from its last reading are kept.")
                   : status,
               TMsgDlgType::mtWarning, mbOK);
}

void TForm1::ListManagement1Click() {
    Button2Click();
}

// The list, and the People submenu with it, so that the refresh while minimised finds one
// item for each person.
void TForm1::RebuildList() {
    PeopleList()->clear();
    face_->RebuildEntries();
    for (int n = 1; n <= PeopleCount; ++n) {
        PeopleList()->addItem(WaitingLine(People[n]));
        MarkTeamPerson(n);
    }
    board_.ForgetReach(); // new items and entries: mark them afresh
    Timer2Timer(nullptr);
}

void TForm1::TimePreview1Click() {
    ExecHoldingPeople(MadeOnFirstUse(Form9, this));
}

void TForm1::TimePreview2Click() {
    TimePreview1Click();
}

void TForm1::FindMeeting1Click() {
    ExecHoldingPeople(MadeOnFirstUse(MeetingWindow, this));
}

void TForm1::FindMeeting2Click() {
    FindMeeting1Click();
}

void TForm1::ShowLocalTime() {
    LocalTimeLabel()->setText(FormatDateTime(DFormat, board_.Reading().Local));
}

void TForm1::Timer1Timer(QObject*) {
    ShowLocalTime();
    if (wantedOuterSize_ && !FrameExtra().isNull()) {
        resize(*wantedOuterSize_ - FrameExtra());
        wantedOuterSize_.reset();
        // Brought back onto a screen before its frame was known: now the whole window,
        // frame and all, goes inside the screen where it fits.
        if (keepInside_ && screen())
            move(MoveInside(frameGeometry(), screen()->availableGeometry()).topLeft());
        keepInside_ = false;
    }
    if (Hidden && isVisible())
        Application->Minimize();
    if (Hidden)
        Timer2->SetInterval(SecondsToInterval(DelayM));
}

void TForm1::Timer2Timer(QObject*) {
    face_->Refresh();
    if (!Hidden)
        RefreshShown();
}

// Guards the bench rows "refresh 100 people, shown, ...": a refresh whose lines stand reads
// the clock and returns; a line whose text is unchanged is left alone.
void TForm1::RefreshShown() {
    Application->SetTitle(ShownTitle());
    const QScopedValueRollback ownWrites(writingLines_, true);
    TBoardTurn& turn = listView_.Turn();
    if (turn.ReachChanged()) {
        for (int n = 1; n <= PeopleCount; ++n)
            MarkOutsideLine(n);
        face_->MarkOutside();
    }
    if (turn.Stands())
        return;
    QListWidget* list = PeopleList();
    const int selected = list->currentRow();
    const int listed = list->count();
    for (int n = 1; n <= PeopleCount; ++n) {
        const int row = n - 1;
        QListWidgetItem* item = row < listed ? list->item(row) : nullptr;
        const TShownPerson& shown = turn.Person(n);
        // A line that reads as recorded, or as it would be written, is left alone: it
        // repaints nothing and builds no text. (A text written again changes nothing.)
        if (item && !shown.Changed)
            continue;
        if (item && !shown.Recorded &&
            (shown.Shown ? IsPersonLine(item->text(), People[n], shown.Time)
                         : item->text() == ErrorLine()))
            continue;
        const QString line = shown.Shown ? PersonLine(People[n], shown.Time) : ErrorLine();
        if (item)
            item->setText(line);
        else
            list->addItem(line);
    }
    for (int n = listed + 1; n <= PeopleCount; ++n)
        MarkOutsideLine(n);
    if (list->currentRow() != selected)
        list->setCurrentRow(selected);
    listView_.Record();
}

void TForm1::MarkOutsideLine(int n) {
    // Only a real change touches the item: the refresh's idle skip stays intact. The moon
    // marks the line; it stays as readable as any.
    const bool outside = board_.Outside(n);
    if (QListWidgetItem* item = PeopleList()->item(n - 1);
        item && item->data(OutsideHoursRole).toBool() != outside) {
        item->setData(OutsideHoursRole, outside);
        item->setIcon(outside ? OutsideHoursIcon() : QIcon());
    }
}

// Any change to the list's lines but the refresh's own, which it records, makes the next
// refresh read them all again; so does a change of regional settings (see changeEvent).
void TForm1::ForgetShownLinesOnChange() {
    const QAbstractItemModel* lines = PeopleList()->model();
    const auto forget = [this] {
        if (!writingLines_)
            listView_.Forget();
    };
    connect(lines, &QAbstractItemModel::dataChanged, this, forget);
    connect(lines, &QAbstractItemModel::rowsInserted, this, forget);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(lines, &QAbstractItemModel::rowsMoved, this, forget);
    connect(lines, &QAbstractItemModel::modelReset, this, forget);
    connect(lines, &QAbstractItemModel::layoutChanged, this, forget);
}

void TForm1::AppMined() {
    Hidden = true;
    Timer2->SetInterval(SecondsToInterval(DelayM));
    Application->SetTitle(MinimisingTitle());
}

void TForm1::AppRestored() {
    Hidden = false;
    Timer2->SetInterval(SecondsToInterval(Delay));
    Application->SetTitle(RestoredTitle());
    Timer2Timer(nullptr);
}

void TForm1::TrayIcon1Minimize(QObject*) {
    AppMined();
    Timer2Timer(nullptr);
}

void TForm1::TrayIcon1Restore(QObject*) {
    AppRestored();
    Application->BringToFront();
    Timer2Timer(nullptr);
}

void TForm1::TrayIcon1DblClick(QObject*) {
    Application->Restore();
}

void TForm1::Restore1Click() {
    Application->Restore();
}

void TForm1::Image1DblClick() {
    Timer2->SetEnabled(!Timer2->Enabled());
    Timer1->SetEnabled(!Timer1->Enabled());
    QLabel* label = VersionLabel();
    if (!Timer2->Enabled()) {
        label->setText(QStringLiteral("Paused"));
        label->setEnabled(true);
        QPalette red = label->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(red);
    } else {
        label->setText(ProgramVersion);
        label->setPalette(QPalette());
        label->setEnabled(false);
    }
}

void TForm1::Button3Click() {
    SaveAndQuit();
}

void TForm1::Exit1Click() {
    SaveAndQuit();
}

void TForm1::SaveAndQuit() {
    ending_ = true;
    TellPeopleState();
    SaveReportingFailure();
    Application->Terminate();
}

void TForm1::SaveReportingFailure() {
    try {
        SaveStuff();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
}

void TForm1::SaveStuff() {
    Timer1->SetEnabled(false);
    TRegistry reg;
    reg.OpenKey(ProgramKey, true);
    ReportStoreProblem(reg);
    // A window never shown has only its design place: keep the one stored instead.
    if (SavePos)
        SaveState(reg, everShown_ ? OuterBounds() : StoredBounds(reg));
    else
        SaveState(reg, std::nullopt);
    reg.CloseKey();
}

void TForm1::FormCloseQuery(bool& canClose) {
    ending_ = true;
    TellPeopleState();
    Timer2->SetEnabled(false);
    SaveReportingFailure();
    canClose = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close that comes in while the list is still loading waits for the load: saving a
    // half-read list would lose the rest of it.
    if (startingUp_) {
        event->ignore();
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (CloseAndEnd())
        event->accept();
    else
        event->ignore();
}

void TForm1::RequestEnd() {
    if (created_) {
        CloseAndEnd();
        return;
    }
    // Mid start-up, the boxes after the list has loaded included: the event loop has not
    // begun, so ending it now would be lost. End the box that may be up, ask nothing more,
    // and let main end the program through its close path once the list is whole.
    endRequested_ = true;
    TellPeopleState();
    Application->Terminate();
}

void TForm1::CommitSessionData() {
    SaveReportingFailure();
    Timer1->SetEnabled(true); // the save stopped the local time; the session goes on
}

bool TForm1::CloseAndEnd() {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        Application->Terminate();
    return canClose;
}

QSize TForm1::FrameExtra() const {
    return frameGeometry().size() - size();
}

TWindowBounds TForm1::OuterBounds() const {
    const QRect outer = frameGeometry();
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

void TForm1::SetOuterBounds(const TWindowBounds& bounds) {
    // Bounds from a screen that is gone, or from a larger one, would leave the window out
    // of reach: it comes back onto the nearest screen instead.
    // It is placed at the size it will have, never below its least, with its frame.
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QSize frame = FrameExtra();
    const QSize outer(bounds.Width, bounds.Height);
    const QSize inner = (outer - frame).expandedTo(minimumSize());
    const QPoint stored(bounds.Left, bounds.Top);
    const QRect placed = PlaceOnScreens(QRect(stored, inner + frame), areas);
    move(placed.topLeft());
    resize(inner);
    // Before the window manager has framed the window its frame is unknown; the size is
    // corrected once it is, so the stored outer size does not grow from run to run, and a
    // window brought back is then moved wholly inside the screen.
    if (frame.isNull()) {
        wantedOuterSize_ = outer;
        keepInside_ = placed.topLeft() != stored;
    }
}

// The picture is drawn for the pixel ratio of the screen the window is on: a 32-pixel
// picture at twice the scale comes from the 64-pixel image, not the 32 stretched.
void TForm1::ShowClockPicture() {
    QLabel* picture = ClockPicture();
    picture->setPixmap(
        QApplication::windowIcon().pixmap(ClockPictureSize, picture->devicePixelRatioF()));
}

void TForm1::setVisible(bool visible) {
    if (visible)
        FitTextsOnce();
    QWidget::setVisible(visible);
}

void TForm1::showEvent(QShowEvent* event) {
    everShown_ = true;
    // A change of the window's flags makes a new native window: follow that one.
    if (QWindow* handle = windowHandle(); handle && handle != followedWindow_) {
        connect(handle, &QWindow::screenChanged, this, &TForm1::ShowClockPicture);
        followedWindow_ = handle;
        ShowClockPicture();
    }
    QWidget::showEvent(event);
}

// Measured just before the window is first shown, not when it is made, as every window is.
// Done before the native window is made, so that it is placed as if measured from the start;
// at the designed size, so that the stored size does not count as room the texts need.
void TForm1::FitTextsOnce() {
    if (textsFitted_)
        return;
    textsFitted_ = true;
    const QSize placed = size();
    resize(designedSize_);
    // The local time reaches across the window first, so that its designed width does not
    // count as a text to make room for.
    FormResize();
    UseDialogLook(this);
    // Where the texts made the window grow, that size is its least: smaller would cut them.
    fittedSize_ = QSize(width() > designedSize_.width() ? width() : 0,
                        height() > designedSize_.height() ? height() : 0);
    resize(placed);
    FormResize(); // never below the least size now
    // Stored bounds were placed on the screens at the window's least size then: again at
    // the one it has now.
    if (storedBounds_ && !fittedSize_.isNull())
        SetOuterBounds(*storedBounds_);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize() {
    const QSize extra = FrameExtra();
    setMinimumSize((QSize(MinOuterWidth, MinOuterHeight) - extra).expandedTo(fittedSize_));
    QListWidget* list = PeopleList();
    const int margin = list->x();
    list->resize(width() - 2 * margin, height() - list->y() - margin);
    // The local time grows with the window, so a long format is not cut at the label's edge.
    LocalTimeLabel()->resize(width() - LocalTimeLabel()->x() - margin, LocalTimeLabel()->height());
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        FormatSettings = FormatSettingsFromLocale(QLocale::system());
        board_.ForgetShown();
    }
    QWidget::changeEvent(event);
}

namespace {

bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

// A line's tooltip is worked out when asked for, so the refresh never pays for it. Lines
// with nothing to add show the list's own tooltip.
bool TForm1::ShowPersonToolTip(const QHelpEvent* event) {
    const int n = PeopleList()->indexAt(event->pos()).row() + 1;
    if (n < 1 || n > PeopleCount)
        return false;
    const TClockReading now = board_.Reading();
    QStringList tips;
    for (const QString& tip : {PersonToolTip(People[n], now), ReachableTip(People[n], now)})
        if (!tip.isEmpty())
            tips << tip;
    if (tips.isEmpty())
        return false;
    const QString tip = tips.join(u'\n');
    QToolTip::showText(event->globalPos(), tip, PeopleList()->viewport());
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // While starting up: input for this window or its menus waits; a start-up box still
    // takes its answer.
    if (startingUp_ && IsUserInput(event) && watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window == this || qobject_cast<const QMenu*>(window))
            return true;
    }
    if (watched == ClockPicture() && event->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        return true;
    }
    // An empty list says how to fill it, drawn in it: the list's lines stay the people's.
    if (watched == PeopleList()->viewport() && event->type() == QEvent::Paint && PeopleCount == 0 &&
        PeopleList()->count() == 0)
        DrawEmptyListHint(PeopleList(), EmptyListHint());
    if (watched == PeopleList()->viewport() && event->type() == QEvent::ToolTip &&
        ShowPersonToolTip(static_cast<QHelpEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
