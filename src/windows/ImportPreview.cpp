#include "ImportPreview.h"

#include "TeamImport.h"
#include "Unit6.h"
#include "ui_ImportPreview.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

TImportPreview* ImportPreview = nullptr;

TImportPreview::TImportPreview(QWidget* parent)
    : TProgramWindow(ImportPreview, this, parent, {DialogWithCloseBox, std::nullopt}),
      ui(std::make_unique<Ui::TImportPreview>()) {
    ui->setupUi(this);
    connect(OkButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

TImportPreview::~TImportPreview() = default;

QListWidget* TImportPreview::AddList() const {
    return ui->AddList;
}

QListWidget* TImportPreview::UpdateList() const {
    return ui->UpdateList;
}

QListWidget* TImportPreview::SkipList() const {
    return ui->SkipList;
}

QLabel* TImportPreview::AddLabel() const {
    return ui->AddLabel;
}

QLabel* TImportPreview::UpdateLabel() const {
    return ui->UpdateLabel;
}

QLabel* TImportPreview::SkipLabel() const {
    return ui->SkipLabel;
}

QLabel* TImportPreview::ColumnsLabel() const {
    return ui->ColumnsLabel;
}

QPushButton* TImportPreview::OkButton() const {
    return ui->OkButton;
}

QPushButton* TImportPreview::CancelButton() const {
    return ui->CancelButton;
}

void TImportPreview::ShowPlan(const TMergePlan& plan, const QString& fileName) {
    setWindowTitle(u"Import People from %1"_s.arg(QFileInfo(fileName).fileName()));
    AddList()->clear();
    for (const TTeamRow& row : plan.Added)
        AddList()->addItem(TeamRowText(row));
    UpdateList()->clear();
    // An update keeps the person's name as it is in the list, whatever the file's case.
    for (TMergeUpdate update : plan.Updated) {
        if (update.Person >= 0 && update.Person < PeopleCount)
            update.Row.Name = People[update.Person + 1].Name;
        UpdateList()->addItem(TeamRowText(update.Row));
    }
    SkipList()->clear();
    for (const TTeamProblem& problem : plan.Skipped)
        SkipList()->addItem(problem.Text());
    AddLabel()->setText(u"To add (%1):"_s.arg(plan.Added.size()));
    // People the file gives as they already are are only counted: there is nothing to see.
    QString update = u"To update (%1)"_s.arg(plan.Updated.size());
    if (!plan.Unchanged.empty())
        update += u", %1 unchanged"_s.arg(plan.Unchanged.size());
    UpdateLabel()->setText(update + u':');
    SkipLabel()->setText(u"To skip (%1):"_s.arg(plan.Skipped.size()));
    const bool changes = !plan.Added.empty() || !plan.Updated.empty();
    OkButton()->setEnabled(changes);
    // Nothing to apply: the way out is Cancel, and Enter on it closes the window.
    (changes ? OkButton() : CancelButton())->setFocus();
}

void TImportPreview::ShowUnusedColumns(const QStringList& columns) {
    const QString text = UnusedColumnsText(columns);
    // A long list is cut at the buttons; the tooltip holds it whole.
    ColumnsLabel()->setText(
        ColumnsLabel()->fontMetrics().elidedText(text, Qt::ElideRight, ColumnsLabel()->width()));
    ColumnsLabel()->setToolTip(text);
}
