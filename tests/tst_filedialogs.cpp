// The folder List Management's Import… and Export… open in: the team file last used in the
// run, the followed list's folder, else Documents; never the working folder.
#include "GuiTestBase.h"
#include "TeamFileFolder.h"
#include "Unit2.h"
#include "Unit6.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestFileDialogs : public TGuiTestBase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folders;
    QString Folder(const QString& name) const { return folders->filePath(name); }

    void InitTest() override {
        folders = std::make_unique<QTemporaryDir>();
        for (const QString& name : {u"chosen"_s, u"followed"_s, u"documents"_s})
            QVERIFY(QDir().mkpath(Folder(name)));
    }
    void CleanupTest() override { folders.reset(); }

    // The folder and the file name the dialog that clicking the button opens shows.
    static std::pair<QString, QString> DialogOpenedBy(QPushButton* button) {
        std::pair<QString, QString> shown;
        WhenModal([&shown](QWidget* window) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
                shown.first = dialog->directory().absolutePath();
                const QStringList selected = dialog->selectedFiles();
                shown.second = selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName();
            }
        });
        button->click();
        return shown;
    }

private Q_SLOTS:
    // The first of these that is an existing folder: the last chosen file's, the followed
    // list's (a local file, not an address), the Documents folder given.
    void folderChoice_data() {
        QTest::addColumn<QString>("lastChosen");
        QTest::addColumn<QString>("followed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing yet") << QString() << QString() << u"documents"_s;
        QTest::newRow("last chosen") << u"chosen/team.csv"_s << QString() << u"chosen"_s;
        QTest::newRow("last chosen, not written")
            << u"chosen/new.json"_s << QString() << u"chosen"_s;
        QTest::newRow("last chosen before followed")
            << u"chosen/team.csv"_s << u"followed/team.csv"_s << u"chosen"_s;
        QTest::newRow("followed file") << QString() << u"followed/team.csv"_s << u"followed"_s;
        QTest::newRow("last chosen folder gone")
            << u"gone/team.csv"_s << u"followed/team.csv"_s << u"followed"_s;
        QTest::newRow("followed address")
            << QString() << u"https://example.org/team.csv"_s << u"documents"_s;
        QTest::newRow("followed folder gone") << QString() << u"gone/team.csv"_s << u"documents"_s;
    }
    void folderChoice() {
        QFETCH(QString, lastChosen);
        QFETCH(QString, followed);
        QFETCH(QString, expected);
        const auto inFolders = [this](const QString& name) {
            return name.isEmpty() || name.contains(u"://"_s) ? name : Folder(name);
        };
        QCOMPARE(
            QDir(TeamFileFolder(inFolders(lastChosen), inFolders(followed), Folder(u"documents"_s)))
                .absolutePath(),
            QDir(Folder(expected)).absolutePath());
    }

    // The dialogs themselves: the followed list's folder first, then the folder of the file
    // exported, for the rest of the run, whichever List Management window asks.
    void dialogsOpenWhereTheTeamFileIs() {
        TeamList = Folder(u"followed/team.csv"_s);
        auto people = std::make_unique<TForm2>();
        people->show();
        QCOMPARE(DialogOpenedBy(people->ImportButton()).first,
                 QDir(Folder(u"followed"_s)).absolutePath());
        const auto [exportFolder, exportName] = DialogOpenedBy(people->ExportButton());
        QCOMPARE(exportFolder, QDir(Folder(u"followed"_s)).absolutePath());
        QCOMPARE(exportName, u"people.json"_s);

        const QString exported = Folder(u"chosen/our team.csv"_s);
        people->ChooseExportFile = [exported] { return exported; };
        people->ExportButton()->click();
        QVERIFY(QFile::exists(exported));
        people.reset();

        people = std::make_unique<TForm2>();
        people->show();
        QCOMPARE(DialogOpenedBy(people->ImportButton()).first,
                 QDir(Folder(u"chosen"_s)).absolutePath());
        QCOMPARE(DialogOpenedBy(people->ExportButton()).first,
                 QDir(Folder(u"chosen"_s)).absolutePath());
    }
};

ORBILO_GUI_TEST_MAIN(TestFileDialogs)

#include "tst_filedialogs.moc"
