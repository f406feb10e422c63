/*
 * Lets the user pick or type a date format and shows the current time in it, refreshed by a timer.
 * Opening() loads DFormat into the box and starts the timer; OK and Cancel both end in done(),
 * which stops it. DFormat is not written here: the text stays in the box, where FormatText() reads
 * it.
 */
#include "Unit7.h"

#include "Clock.h"
#include "DialogLook.h"
#include "FormatDateTime.h"
#include "Timer.h"
#include "Unit6.h"
#include "ui_Unit7.h"

TOKRightDlg1* OKRightDlg1 = nullptr;

namespace {

struct CodeHelp {
    const char* code;
    const char* description;
};

constexpr CodeHelp Codes[] = {
    {"c", "Default"},
    {"d", "Day as 1-31"},
    {"dd", "Day as 01-31"},
    {"ddd", "Day as Sun-Sat"},
    {"dddd", "Day as Sunday-Saturday"},
    {"ddddd", "Short Date *"},
    {"dddddd", "Long Date *"},
    {"m", "Month as 1-12"},
    {"mm", "Month as 01-12"},
    {"mmm", "Month as Jan-Dec"},
    {"mmmm", "Month as January-December"},
    {"yy", "Year as 00-99"},
    {"yyyy", "Year as 0000-9999"},
    {"h", "Hour as 0-23"},
    {"hh", "Hour as 00-23"},
    {"n", "Minute as 0-59"},
    {"nn", "Minute as 00-59"},
    {"s", "Seconds as 0-59"},
    {"ss", "Seconds as 00-59"},
    {"t", "Short Time *"},
    {"tt", "Long Time *"},
    {"am/pm", "Use 12h clock (am/pm displayed)"},
    {"a/p", "Use 12h clock (a/p displayed)"},
    {"/", "Use date separator *"},
    {":", "Use time separator *"},
    {"\"xx\"", "Display literal string xx"},
};

// One more than the longest code, "dddddd" with 6 letters, so a blank is left before its
// description. leftJustified() does not cut, so a code of 7 letters or more would run into its
// description.
constexpr int CodeColumn = 7;

} // namespace

QString DateFormatHelpText() {
    QStringList lines = {QStringLiteral("Help with Date Formats:"), QString()};
    for (const CodeHelp& help : Codes)
        lines << QString::fromLatin1(help.code).leftJustified(CodeColumn) +
                     QString::fromLatin1(help.description);
    lines << QString() << QStringLiteral("* Depends on your configuration.")
          << QStringLiteral("  See Control Panel | Regional");
    return lines.join(u'\n');
}

TOKRightDlg1::TOKRightDlg1(QWidget* parent)
    : TProgramWindow(OKRightDlg1, this, parent), ui(std::make_unique<Ui::TOKRightDlg1>()) {
    ui->setupUi(this);
    HelpMemo()->setPlainText(DateFormatHelpText());
    // The text typed is the format taken: no completion to a preset that starts with it.
    FormatBox()->setCompleter(nullptr);
    FormatBox()->setEditText(QStringLiteral("Edit1"));
    Timer1 = new TTimer(this, 1000, false);
    Timer1->OnTimer = [this](QObject* sender) { Timer1Timer(sender); };
    connect(OkButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

TOKRightDlg1::~TOKRightDlg1() = default;

QComboBox* TOKRightDlg1::FormatBox() const {
    return ui->Edit1;
}

QLabel* TOKRightDlg1::ExampleLabel() const {
    return ui->Label1;
}

QPlainTextEdit* TOKRightDlg1::HelpMemo() const {
    return ui->Memo1;
}

QPushButton* TOKRightDlg1::OkButton() const {
    return ui->Button1;
}

QPushButton* TOKRightDlg1::CancelButton() const {
    return ui->Button2;
}

QString TOKRightDlg1::FormatText() const {
    return FormatBox()->currentText();
}

void TOKRightDlg1::Opening() {
    FormCreate();
    CentreOnScreen(this);
}

void TOKRightDlg1::done(int result) {
    // Without this the timer would go on refreshing the example of a hidden dialog.
    FormClose();
    TProgramWindow::done(result);
}

// Runs at each opening, so text left in the box by a cancelled visit gives way to the format in
// use.
void TOKRightDlg1::FormCreate() {
    Timer1->SetEnabled(true);
    FormatBox()->setEditText(DFormat);
}

void TOKRightDlg1::FormClose() {
    Timer1->SetEnabled(false);
}

// Reads the box at each tick instead of following its edits, so a change shows up with the next
// tick.
void TOKRightDlg1::Timer1Timer(QObject*) {
    ExampleLabel()->setText(FormatDateTime(FormatBox()->currentText(), Now()));
    // The text's length varies with the format, so the label is fitted to it again.
    ExampleLabel()->adjustSize();
}
