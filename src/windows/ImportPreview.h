#pragma once

#include "ProgramWindow.h"
#include "TeamMerge.h"

#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace Ui {
class TImportPreview;
}

// What an import would do, before anything changes: the rows to add, to update (those that
// would change somebody; the others are counted) and to skip, each skip with its reason. OK accepts
// (the caller then applies the plan), Cancel and the close box change nothing. OK is offered only
// when there is something to add or update.
class TImportPreview : public TProgramWindow<QDialog, TImportPreview> {
public:
    explicit TImportPreview(QWidget* parent = nullptr);
    ~TImportPreview() override;

    // The controls by their roles.
    QListWidget* AddList() const;
    QListWidget* UpdateList() const;
    QListWidget* SkipList() const;
    QLabel* AddLabel() const;
    QLabel* UpdateLabel() const;
    QLabel* SkipLabel() const;
    QLabel* ColumnsLabel() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // Fills the window from a plan made for the shared table; the file's name goes in the
    // title.
    void ShowPlan(const TMergePlan& plan, const QString& fileName);
    // "columns not used: Team, Email" below the lists; nothing when every column is used.
    void ShowUnusedColumns(const QStringList& columns);

private:
    std::unique_ptr<Ui::TImportPreview> ui;
};

extern TImportPreview* ImportPreview;
