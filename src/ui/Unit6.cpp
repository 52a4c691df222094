#include "Unit6.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "Unit1.h"
#include "announcement_box.h"
#include "deadline_edit.h"
#include "dialog_frame.h"
#include "enter_on_button.h"
#include "file_io.h"
#include "grade_grid.h"
#include "japanese_font.h"
#include "set_draft.h"
#include "style_fit.h"
#include "user_installation_paths.h"
#include "winning_set.h"

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 317;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    QString accessible = text;
    button->setAccessibleName(accessible.remove(QLatin1Char('&')));
    return button;
}

}  // namespace

TForm6::TForm6(TForm1& mainWindow, const nuvelka::PlatformServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      services_(nuvelka::withPortableDefaults(services))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("当選番号の編集"));
    setFont(japaneseFont(12));
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = makeLabel(this, "Label1", QStringLiteral("名前(&N)"), QRect(8, 12, 60, 14));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("名前"));
    Edit1->setGeometry(72, 8, 220, 20);
    Label1->setBuddy(Edit1);

    Label2 = makeLabel(this, "Label2", QStringLiteral("引換期限(&K)"), QRect(340, 12, 80, 14));
    DateTimePicker1 = new nuvelka::DeadlineEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setAccessibleName(QStringLiteral("引換期限"));
    DateTimePicker1->setGeometry(424, 8, 128, 20);
    Label2->setBuddy(DateTimePicker1);

    Label3 = makeLabel(this, "Label3", QStringLiteral("等級(&T)"), QRect(8, 38, 80, 14));
    StringGrid1 = new nuvelka::GradeGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("等級"));
    StringGrid1->setGeometry(8, 54, 544, 220);
    StringGrid1->horizontalHeader()->resizeSection(nuvelka::GradeGrid::NameColumn, 100);
    StringGrid1->horizontalHeader()->resizeSection(nuvelka::GradeGrid::NumbersColumn, 160);
    Label3->setBuddy(StringGrid1);

    Button1 = makeButton(this, "Button1", QStringLiteral("発表文から読み取る(&R)..."), QRect(8, 284, 170, 25));
    Button2 = makeButton(this, "Button2", QStringLiteral("保存(&S)"), QRect(316, 284, 75, 25));
    Button3 = makeButton(this, "Button3", QStringLiteral("削除(&D)"), QRect(397, 284, 75, 25));
    Button4 = makeButton(this, "Button4", QStringLiteral("閉じる"), QRect(478, 284, 75, 25));

    // Where the style leaves the date box too little room for a long date,
    // it widens leftwards into the space after the name, its label with it;
    // where controls need more height, the window grows by what is missing
    // and the buttons keep their place below the grid.
    const QString longestDate = QDate(2099, 12, 28).toString(DateTimePicker1->displayFormat());
    const int wider = nuvelka::missingTextWidth(DateTimePicker1, longestDate);
    if (wider > 0) {
        Label2->move(Label2->x() - wider, Label2->y());
        DateTimePicker1->setGeometry(DateTimePicker1->geometry().adjusted(-wider, 0, 0, 0));
    }
    const int growth = nuvelka::fitChildrenToStyle(this).growth();
    if (growth > 0)
        setFixedSize(kClientWidth, kClientHeight + growth);

    setTabOrder(Edit1, DateTimePicker1);
    setTabOrder(DateTimePicker1, StringGrid1);
    setTabOrder(StringGrid1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm6::Button4Click);
}

void TForm6::setVisible(bool visible)
{
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void TForm6::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !placed_) {
        nuvelka::centreOnDesktop(this);
        placed_ = true;
    }
    QDialog::showEvent(event);
}

// ---- Folders and names --------------------------------------------------------

// The sets in the folders now, not as the selector listed them at its last
// refresh: another program may have added one since.
std::vector<std::string> TForm6::existingNames() const
{
    std::vector<std::string> names;
    for (const std::string& name : nuvelka::discoverSetsInFolders(nuvelka::setFolderPaths(services_)))
        names.push_back(nuvelka::decodeFileName(name));
    return names;
}

// ---- Show, state and close ----------------------------------------------------

void TForm6::FormShow()
{
    StringGrid1->setCurrentCell(0, nuvelka::GradeGrid::NumbersColumn);
    if (NewSetMode) {
        loadedName_.clear();
        loadedPath_.clear();
        Edit1->setText(qs(nuvelka::proposeSetName(existingNames(), QDate::currentDate().year())));
        showDraft({});
    } else {
        loadedName_ = SetName;
        // The current set's file, by its name's bytes (not always UTF-8).
        const std::string fileName =
            SetName == mainWindow_.TousenName ? mainWindow_.TousenFile : SetName.toStdString();
        loadedPath_ = nuvelka::findSetFile(nuvelka::setFolderPaths(services_), fileName);
        Edit1->setText(SetName);
        showDraft(nuvelka::readSetDraft(loadedPath_));
    }
    Button3->setEnabled(!NewSetMode);
    savedState_ = formState();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TForm6::showDraft(const nuvelka::SetDraft& draft)
{
    startDeadlineInNamesYear();
    DateTimePicker1->setDeadlineText(qs(draft.date));
    StringGrid1->setRowsText(nuvelka::rowsFromSetDraft(draft));
}

// An empty deadline steps from the July of the draw the name gives.
void TForm6::startDeadlineInNamesYear()
{
    const int year = nuvelka::drawYearOfName(Edit1->text().toStdString(), QDate::currentDate().year());
    DateTimePicker1->setStartDate(QDate(year, 7, 20));
}

TForm6::FormState TForm6::formState() const
{
    return {Edit1->text(), DateTimePicker1->deadlineText(), StringGrid1->rowsText()};
}

bool TForm6::hasUnsavedChanges() const
{
    return !(formState() == savedState_);
}

void TForm6::keyPressEvent(QKeyEvent* event)
{
    // Escape closes through the close step, which asks about unsaved changes;
    // QDialog would hide the window without it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        close();
        return;
    }
    if (nuvelka::clickFocusedButtonOnEnter(this, event))
        return;
    QDialog::keyPressEvent(event);
}

void TForm6::closeEvent(QCloseEvent* event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TForm6::FormClose()
{
    StringGrid1->commitOpenEditor();
    if (!hasUnsavedChanges())
        return true;
    switch (services_.messageBoxes->confirm(this, qs(std::string(nuvelka::set_form_messages::kUnsavedQuestion)))) {
    case nuvelka::MessageBoxes::Answer::Yes:
        // A save that failed or was turned down keeps the window open with the changes.
        return saveStep() == SaveOutcome::Saved;
    case nuvelka::MessageBoxes::Answer::No:
        return true;
    case nuvelka::MessageBoxes::Answer::Cancel:
        break;
    }
    return false;
}

// ---- Buttons ------------------------------------------------------------------

void TForm6::Button1Click()
{
    StringGrid1->commitOpenEditor();
    const int year = nuvelka::drawYearOfName(Edit1->text().toStdString(), QDate::currentDate().year());
    nuvelka::AnnouncementBox box(year, this);
    if (box.exec() != QDialog::Accepted || box.result().set.grades.empty())
        return;
    const nuvelka::SetDraft& found = box.result().set;
    const std::optional<std::string> name = nuvelka::nameForImportedDraw(Edit1->text().toStdString(), box.result());
    if (name) {
        // Another draw's set: nothing of the old one's deadline applies.
        Edit1->setText(qs(*name));
        startDeadlineInNamesYear();
        DateTimePicker1->setDeadlineText(QString());
    }
    StringGrid1->setRowsText(nuvelka::rowsFromSetDraft(found));
    if (!found.date.empty())
        DateTimePicker1->setDeadlineText(qs(found.date));
    StringGrid1->setFocus();
}

void TForm6::Button2Click()
{
    saveStep();
}

void TForm6::Button3Click()
{
    if (loadedPath_.empty())
        return;
    const std::string name = loadedName_.toStdString();
    // The user's own folder is the only one the program writes; a set found
    // elsewhere came with the program.
    if (QFileInfo(nuvelka::pathFromCore(loadedPath_)).absolutePath() != QFileInfo(services_.userSetFolder).absolutePath()) {
        services_.messageBoxes->error(this, qs(nuvelka::set_form_messages::cannotDeleteShipped(name)));
        return;
    }
    if (!services_.messageBoxes->confirmDestructive(this, qs(nuvelka::set_form_messages::deleteQuestion(name))))
        return;
    QString reason = QStringLiteral("ごみ箱がありません");
    if (!services_.trash || !services_.trash->moveToTrash(QByteArray::fromStdString(loadedPath_), &reason)) {
        // Where no trash takes the file, it is deleted for good or left alone,
        // as the user says; it is never put anywhere else.
        const std::string question = nuvelka::set_form_messages::trashRefusedQuestion(name, reason.toStdString());
        if (!services_.messageBoxes->confirmDestructive(this, qs(question)))
            return;
        std::string why;
        if (!nuvelka::removeFile(loadedPath_, &why)) {
            const std::string error = nuvelka::set_form_messages::cannotDelete(name, why);
            services_.messageBoxes->error(this, qs(error));
            return;
        }
    }
    mainWindow_.RelistSetsAfterDeleting(loadedName_);
    savedState_ = formState();
    done(QDialog::Accepted);
}

void TForm6::Button4Click()
{
    close();
}

TForm6::SaveOutcome TForm6::saveStep()
{
    StringGrid1->commitOpenEditor();
    const QString name = Edit1->text();
    const std::string nameBytes = name.toStdString();
    if (const std::optional<std::string> problem = nuvelka::setNameProblem(nameBytes)) {
        services_.messageBoxes->error(this, qs(*problem));
        Edit1->setFocus();
        return SaveOutcome::Failed;
    }
    const nuvelka::SetFormResult form =
        nuvelka::setDraftFromRows(StringGrid1->rowsText(), DateTimePicker1->deadlineText().toStdString());
    if (!form.problem.empty()) {
        services_.messageBoxes->error(this, qs(form.problem));
        StringGrid1->setFocus();
        return SaveOutcome::Failed;
    }
    const std::vector<std::string> shared = nuvelka::numbersInSeveralGrades(form.draft);
    if (!shared.empty()
        && services_.messageBoxes->confirm(this, qs(nuvelka::set_form_messages::duplicateNumbersQuestion(shared)))
               != nuvelka::MessageBoxes::Answer::Yes)
        return SaveOutcome::Cancelled;

    // Which set files are there is asked at this moment: a set may have been
    // added since the editor opened, by another program or by hand.
    const std::vector<std::string> folders = nuvelka::setFolderPaths(services_);
    const std::string userFolder = services_.userSetFolder.toStdString();
    auto inUserFolder = [&userFolder](const std::string& path) {
        return !path.empty() && nuvelka::withTrailingSeparator(nuvelka::folderOf(path)) == userFolder;
    };
    std::string target = (services_.userSetFolder + name + QStringLiteral(".dat")).toStdString();
    // The lines the editor does not own come from the set being edited, also
    // under a new name; a new set over an existing one keeps that one's.
    std::string source = loadedPath_;
    nuvelka::SetDraft shown = nuvelka::setDraftFromRows(savedState_.rows, savedState_.date.toStdString()).draft;
    if (name != loadedName_) {
        if (const std::optional<std::string> existing = nuvelka::existingSetNamed(folders, nameBytes)) {
            // The lookup by name ignores letter case: a second set whose name
            // differs only in case would hide one of the two.
            const std::string existingText = nuvelka::decodeFileName(*existing);
            if (existingText != nameBytes) {
                services_.messageBoxes->error(this, qs(nuvelka::letterCaseClash(nameBytes, existingText)));
                Edit1->setFocus();
                return SaveOutcome::Failed;
            }
            if (!services_.messageBoxes->confirmDestructive(
                    this, qs(nuvelka::set_form_messages::overwriteQuestion(existingText))))
                return SaveOutcome::Cancelled;
            const std::string existingPath = nuvelka::findSetFile(folders, *existing);
            if (inUserFolder(existingPath))
                target = existingPath;
            if (source.empty()) {
                source = existingPath;
                shown = nuvelka::readSetDraft(existingPath);
            }
        }
    } else if (inUserFolder(loadedPath_)) {
        // A set of the user's own is written back to its file, whose name
        // need not be UTF-8; a shipped one gets a user copy.
        target = loadedPath_;
    }
    std::string error;
    if (!nuvelka::saveSetDraftAs(target, source, shown, form.draft, &error)) {
        services_.messageBoxes->error(this, qs(error));
        return SaveOutcome::Failed;
    }
    loadedName_ = name;
    loadedPath_ = target;
    Button3->setEnabled(true);
    savedState_ = formState();
    mainWindow_.RelistSets(name);
    return SaveOutcome::Saved;
}
