#include "Unit3.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <limits>

#include "Unit1.h"
#include "app_resources.h"
#include "core_text.h"
#include "dialog_frame.h"
#include "japanese_font.h"
#include "list_editor_grid.h"
#include "style_fit.h"

namespace {

constexpr int kClientWidth = 339;
// The window's size is its client area's: the designed 339 × 300 is also the
// smallest, so that the frame the window manager adds never eats into it.
constexpr int kDesignClientHeight = 300;
constexpr int kGridTop = 37;
constexpr int kGridToGroup = 237 - (37 + 194);             // grid anchored to all edges
constexpr int kGroupBottomGap = kDesignClientHeight - (237 + 54);  // group anchored to the bottom
constexpr int kRowHeight = 18;
constexpr int kNumberLength = 6;

const QString kPlaceholderName = QStringLiteral("新規名前");

// "=" splits an entry, "," a file line, and CR, LF and NUL end a line or the
// file: a name never takes any of them, whether typed, pasted or dropped (a
// name copied from a spreadsheet cell brings a line break along).
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override
    {
        QString kept;
        kept.reserve(input.size());
        int removedBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar ch = input.at(i);
            if (ch == QLatin1Char('=') || ch == QLatin1Char(',') || ch == QLatin1Char('\r') ||
                ch == QLatin1Char('\n') || ch == QChar(u'\0')) {
                if (i < position)
                    ++removedBeforeCursor;
                continue;
            }
            kept.append(ch);
        }
        input = kept;
        position -= removedBeforeCursor;
        return Acceptable;
    }
};

// The name box. A name has no length limit, but a line edit lays out and
// draws its whole text at every repaint, which takes seconds for a name of
// megabytes read from a file; such a name is drawn as its beginning instead.
class NameBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        constexpr qsizetype kDrawnCharacters = 1024;
        if (text().size() <= kDrawnCharacters) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).adjusted(2, 1, -2, -1);
        const bool selected = hasSelectedText();
        if (selected)
            painter.fillRect(area, palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.setClipRect(area);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         text().left(kDrawnCharacters));
    }
};

// The number box takes up to six digits from the user. A loaded number may be
// longer or hold other text (the file allows it): it is shown whole, and the
// user may still delete from it, but what the user adds must keep the text
// within six characters. Of what the user adds only the digits are kept, so
// that a pasted "123456\n" or "12\t34" gives its digits.
class NumberValidator : public QValidator {
public:
    explicit NumberValidator(QLineEdit* edit)
        : QValidator(edit),
          previous_(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
    }

    State validate(QString& input, int& position) const override
    {
        const qsizetype common = std::min(input.size(), previous_.size());
        qsizetype prefix = 0;
        while (prefix < common && input.at(prefix) == previous_.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < common - prefix
               && input.at(input.size() - 1 - suffix) == previous_.at(previous_.size() - 1 - suffix))
            ++suffix;
        const qsizetype addedEnd = input.size() - suffix;
        if (addedEnd <= prefix)
            return Acceptable;
        QString digits;
        bool converted = false;
        for (qsizetype i = prefix; i < addedEnd; ++i) {
            const QChar ch = input.at(i);
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
                digits.append(ch);
            } else if (ch >= QChar(0xFF10) && ch <= QChar(0xFF19)) {
                // Full-width, as an input method gives them: the digit shown.
                digits.append(QChar(u'0' + (ch.unicode() - 0xFF10)));
                converted = true;
            } else if (i < position) {
                --position;
            }
        }
        if (digits.size() == addedEnd - prefix && !converted)
            return input.size() <= kNumberLength ? Acceptable : Invalid;
        if (digits.isEmpty())
            return Invalid;  // a typed letter changes nothing
        const QString kept = input.left(prefix) + digits + input.right(suffix);
        if (kept.size() > kNumberLength)
            return Invalid;
        input = kept;
        return Acceptable;
    }

private:
    QString previous_;
};

// A flat toolbar button. The ideographic spaces around "閉じる" only pad the
// caption; drawn with them it would not fit 54 px and be shown elided.
class ToolbarButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    bool event(QEvent* event) override
    {
        // The access key (Alt+A, Alt+D) clicks at once, not after the short
        // press animation that a button shows by default. The button has no
        // shortcut other than its caption's access key.
        if (event->type() == QEvent::Shortcut) {
            if (isEnabled())
                click();
            return true;
        }
        return QToolButton::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text = option.text.trimmed();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

// Shows a text in a box without the box's input rules, which are for typing.
void fillBox(QLineEdit* box, const QString& text)
{
    const QValidator* validator = box->validator();
    box->setValidator(nullptr);
    box->setText(text);
    box->setValidator(validator);
}

QToolButton* makeToolButton(QWidget* toolbar, const char* name, const QString& caption,
                            const QString& accessibleName, int left)
{
    auto* button = new ToolbarButton(toolbar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setAccessibleName(accessibleName);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // Clicking a toolbar button leaves the focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 0, 54, 35);
    return button;
}

QLabel* makeGroupLabel(QWidget* group, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, group);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

}  // namespace

TForm3::TForm3(TForm1& mainWindow, const nuvelka::PlatformServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      services_(services)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("リストエディタ"));
    setFont(japaneseFont(12));
    setMinimumSize(kClientWidth, kDesignClientHeight);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kDesignClientHeight);
}

void TForm3::buildControls()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, kClientWidth, 35);
    ToolButton4 = makeToolButton(ToolBar1, "ToolButton4", QStringLiteral("追加(&A)"), QStringLiteral("追加(A)"), 0);
    ToolButton5 = makeToolButton(ToolBar1, "ToolButton5", QStringLiteral("削除(&D)"), QStringLiteral("削除(D)"), 54);
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(QStringLiteral("ToolButton3"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(108, 3, 8, 29);
    ToolButton3 = separator;
    ToolButton1 = makeToolButton(ToolBar1, "ToolButton1", QStringLiteral("保存"), QStringLiteral("保存"), 116);
    ToolButton1->setEnabled(false);
    ToolButton2 = makeToolButton(ToolBar1, "ToolButton2", QStringLiteral("\u3000閉じる\u3000"),
                                 QStringLiteral("閉じる"), 170);

    auto* grid = new nuvelka::ListEditorGrid(*this, this);
    ValueListEditor1 = grid;
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setAccessibleName(QStringLiteral("リスト"));
    model_ = new nuvelka::ListEntryModel(entries_, this);
    ValueListEditor1->setModel(model_);
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->setTabKeyNavigation(false);
    ValueListEditor1->setDragEnabled(false);
    ValueListEditor1->setWordWrap(false);
    ValueListEditor1->setTextElideMode(Qt::ElideNone);
    ValueListEditor1->setShowGrid(true);
    ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValueListEditor1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* rows = ValueListEditor1->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The title row: the column header, as high as a row, never clicked.
    QHeaderView* titles = ValueListEditor1->horizontalHeader();
    titles->setFixedHeight(kRowHeight);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setSectionsMovable(false);
    titles->setMinimumSectionSize(1);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->resizeSection(0, 157);
    // The number column takes the rest (ListEditorGrid::updateGeometries).
    // A sunken 2-px border, as the classic grid has.
    ValueListEditor1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);

    GroupBox1 = new QGroupBox(QStringLiteral("リストの編集"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 237, 321, 54);
    Label1 = makeGroupLabel(GroupBox1, "Label1", QStringLiteral("名前"), QRect(16, 23, 24, 12));
    Edit1 = new NameBox(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("名前"));
    Edit1->setGeometry(48, 19, 89, 20);
    // No length limit (a line edit's default is 32767 characters).
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setValidator(new NameValidator(Edit1));
    Edit1->setAcceptDrops(false);
    Label2 = makeGroupLabel(GroupBox1, "Label2", QStringLiteral("お年玉番号"), QRect(152, 23, 59, 12));
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(QStringLiteral("お年玉番号"));
    Edit2->setGeometry(216, 19, 89, 20);
    Edit2->setValidator(new NumberValidator(Edit2));
    Edit2->setInputMethodHints(Qt::ImhDigitsOnly);
    Edit2->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit2->setAcceptDrops(false);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, ValueListEditor1);

    // A style whose boxes need more height makes the group, and the window's
    // least height, grow by what is missing.
    const int groupGrowth = nuvelka::fitChildrenToStyle(GroupBox1).growth();
    if (groupGrowth > 0) {
        GroupBox1->resize(GroupBox1->width(), GroupBox1->height() + groupGrowth);
        setMinimumHeight(kDesignClientHeight + groupGrowth);
        resize(kClientWidth, kDesignClientHeight + groupGrowth);
    }

    Edit1->installEventFilter(this);
    // textEdited is the user's own typing, pasting and deleting; filling the
    // boxes from an entry never writes back.
    connect(Edit1, &QLineEdit::textEdited, this, &TForm3::Edit1Change);
    connect(Edit2, &QLineEdit::textEdited, this, &TForm3::Edit2Change);
    connect(ToolButton4, &QToolButton::clicked, this, &TForm3::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TForm3::ToolButton5Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TForm3::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm3::ToolButton2Click);

    // Ctrl+S and Ctrl+W act as Save and Close do, wherever the focus is;
    // Ctrl+S does nothing while there is nothing to save.
    auto* saveKey = new QAction(this);
    saveKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(saveKey);
    connect(saveKey, &QAction::triggered, this, [this] {
        if (ToolButton1->isEnabled())
            ToolButton1Click();
    });
    auto* closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    addAction(closeKey);
    connect(closeKey, &QAction::triggered, this, &TForm3::ToolButton2Click);

    loadToolbarIcons();
    showCurrentRow();
    built_ = true;
}

int TForm3::exec()
{
    if (!NewListMode) {
        if (!mainWindow_.LoadList())
            return QDialog::Rejected;
        listPreloaded_ = true;
    }
    return QDialog::exec();
}

void TForm3::setVisible(bool visible)
{
    if (visible && !built_)
        buildControls();
    if (visible && !isVisible()) {
        const bool prepared = FormShow();
        listPreloaded_ = false;
        if (!prepared)
            return;
    }
    QDialog::setVisible(visible);
}

bool TForm3::FormShow()
{
    if (!NewListMode && !listPreloaded_ && !mainWindow_.LoadList())
        return false;

    replaceEntries({});
    fillBoxes(0);
    ToolButton1->setEnabled(false);
    ValueListEditor1->scrollToTop();

    if (NewListMode) {
        sourceEncoding_ = nuvelka::TextEncoding::Cp932;
        setWindowTitle(QStringLiteral("リストエディタ - 新規"));
        ToolButton4Click();
    } else {
        sourceEncoding_ = mainWindow_.ListData.encoding;
        listFingerprint_ = mainWindow_.ListData.fingerprint;
        // On Windows a hand-written setting.ini may name the list with backslashes.
        const QString path = QDir::fromNativeSeparators(mainWindow_.ListFile);
        setWindowTitle(QStringLiteral("リストエディタ - ") + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        replaceEntries(mainWindow_.ListData.entries);
        updateDeleteButton();
        fillBoxes(0);
        focusNameBox();
    }
    // Loading the list counted as changes; a fresh editor has none.
    ToolButton1->setEnabled(false);
    return true;
}

void TForm3::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        if (!placed_) {
            nuvelka::centreOnDesktop(this);
            placed_ = true;
        }
    }
    QDialog::showEvent(event);
}

void TForm3::loadToolbarIcons()
{
    const std::pair<QToolButton*, const char*> icons[] = {
        {ToolButton4, "add"},
        {ToolButton5, "delete"},
        {ToolButton1, "list-save"},
        {ToolButton2, "close"},
    };
    for (const auto& [button, file] : icons)
        button->setIcon(nuvelkaPicture(file));
}

void TForm3::resizeEvent(QResizeEvent* event)
{
    if (!built_) {
        QDialog::resizeEvent(event);
        return;
    }
    const int groupTop = height() - kGroupBottomGap - GroupBox1->height();
    ValueListEditor1->setGeometry(0, kGridTop, kClientWidth, std::max(0, groupTop - kGridToGroup - kGridTop));
    GroupBox1->move(8, groupTop);
    QDialog::resizeEvent(event);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog and skip the close step.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm3::closeEvent(QCloseEvent* event)
{
    if (built_ && !FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1) {
        if (event->type() == QEvent::KeyPress) {
            // Typed "=" and "," are dropped before they count as an edit.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text == QLatin1String("=") || text == QLatin1String(","))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Only a move to another control of this window is a leave;
            // switching windows or opening a popup is not.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const QWidget* next = QApplication::focusWidget();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next
                && next != Edit1 && next->window() == this) {
                // The box finishes its own leave first (it drops its
                // selection), so that the check can select the text again.
                static_cast<QObject*>(Edit1)->event(event);
                Edit1Exit();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::ToolButton4Click()
{
    const auto placeholder = kPlaceholderName.toStdString();
    if (countNamed(placeholder) == 0) {
        ValueListEditor1->setFocus();
        if (currentIsEmptyEntry()) {
            // Rename in place: the row stays current and the boxes keep their texts.
            writeEntry(current_, nuvelka::makeEntryText(placeholder, ""));
        } else {
            const int row = entryCount();
            insertEntry(row, {nuvelka::makeEntryText(placeholder, ""), std::nullopt});
            moveCurrentTo(row);
        }
        focusNameBox();
    } else {
        ValueListEditor1->setFocus();
        services_.messageBoxes->error(this, QStringLiteral("既に追加されています"));
        const auto first = std::find_if(entries_.begin(), entries_.end(), [&](const nuvelka::ListEntry& entry) {
            return nuvelka::entryName(entry.text) == placeholder;
        });
        if (first != entries_.end())
            moveCurrentTo(static_cast<int>(first - entries_.begin()));
        focusNameBox();
    }
    updateDeleteButton();
}

void TForm3::ToolButton5Click()
{
    deleteCurrent();
    updateDeleteButton();
}

void TForm3::ToolButton1Click()
{
    saveStep();
}

void TForm3::ToolButton2Click()
{
    close();
}

TForm3::SaveOutcome TForm3::saveStep()
{
    QString path = mainWindow_.ListFile;
    const QString previousListFile = mainWindow_.ListFile;
    if (NewListMode) {
        nuvelka::FileDialogOptions options;
        options.nameFilters = QStringList{QStringLiteral("名簿リスト (*.csv)")};
        options.defaultSuffix = QStringLiteral("csv");
        options.proposedPath = lastSavePath_;
        path = services_.fileDialogs->saveFile(this, options);
        if (path.isEmpty())
            return SaveOutcome::Cancelled;
        lastSavePath_ = path;
        mainWindow_.ListFile = path;
    } else if (nuvelka::listFileChangedSince(path.toStdString(), listFingerprint_)) {
        // Turned down, the file keeps the other program's changes and the
        // window its own.
        const QString question = QStringLiteral("ファイル \"%1\" はほかのプログラムで変更されています。上書きしますか？").arg(path);
        if (!services_.messageBoxes->confirmDestructive(this, question))
            return SaveOutcome::Failed;
    }

    std::string error;
    if (!nuvelka::saveList(path.toStdString(), entries_, sourceEncoding_, &error, &listFingerprint_)) {
        // A new list that could not be written does not become the current
        // list, also not in the settings written at shutdown.
        mainWindow_.ListFile = previousListFile;
        services_.messageBoxes->applicationError(this, QString::fromStdString(error));
        return SaveOutcome::Failed;
    }
    ToolButton1->setEnabled(false);
    NewListMode = false;
    return SaveOutcome::Saved;
}

bool TForm3::FormClose()
{
    if (ToolButton1->isEnabled()) {
        switch (services_.messageBoxes->confirm(this, QStringLiteral("内容は変更されています。変更を保存しますか？"))) {
        case nuvelka::MessageBoxes::Answer::Cancel:
            return false;
        case nuvelka::MessageBoxes::Answer::Yes:
            if (saveStep() == SaveOutcome::Failed)
                return false;
            break;
        case nuvelka::MessageBoxes::Answer::No:
            break;
        }
    }
    if (!NewListMode)
        mainWindow_.ShowListChosen();
    return true;
}

void TForm3::ValueListEditor1SelectCell(int row)
{
    fillBoxes(row);
}

void TForm3::ValueListEditor1StringsChanging()
{
    ToolButton1->setEnabled(true);
}

void TForm3::Edit1Change(const QString& text)
{
    const std::string name = toCoreText(text);
    if (entries_.empty())
        insertEntry(0, {nuvelka::makeEntryText(name, ""), std::nullopt});
    else
        writeEntry(current_, nuvelka::makeEntryText(name, nuvelka::entryNumber(entries_[current_].text)));
}

void TForm3::Edit2Change(const QString& text)
{
    const std::string number = toCoreText(text);
    if (entries_.empty())
        insertEntry(0, {nuvelka::makeEntryText("", number), std::nullopt});
    else
        writeEntry(current_, nuvelka::makeEntryText(nuvelka::entryName(entries_[current_].text), number));
}

void TForm3::Edit1Exit()
{
    if (countNamed(toCoreText(Edit1->text())) > 1) {
        services_.messageBoxes->error(this, QStringLiteral("同じ名前は登録できません"));
        focusNameBox();
    }
}

void TForm3::moveCurrentTo(int row)
{
    row = std::clamp(row, 0, lastRow());
    if (row == current_)
        return;
    // Leaving an empty entry removes it; the row the user aimed at stays the target.
    if (currentIsEmptyEntry()) {
        const int removed = current_;
        removeEntry(removed);
        if (row > removed)
            --row;
    }
    ValueListEditor1SelectCell(row);
    current_ = row;
    showCurrentRow();
}

void TForm3::appendBelowLast()
{
    if (entries_.empty() || current_ != lastRow() || nuvelka::entryName(entries_[current_].text).empty())
        return;
    const int row = entryCount();
    insertEntry(row, {nuvelka::makeEntryText("", ""), std::nullopt});
    moveCurrentTo(row);
}

void TForm3::insertBeforeCurrent()
{
    if (entries_.empty() || nuvelka::entryName(entries_[current_].text).empty())
        return;
    // The new entry takes the current row; the boxes keep their texts.
    insertEntry(current_, {nuvelka::makeEntryText("", ""), std::nullopt});
    showCurrentRow();
}

void TForm3::deleteCurrent()
{
    if (entries_.empty())
        return;
    if (current_ == lastRow() && entryCount() > 1) {
        const int removed = current_;
        current_ = removed - 1;
        removeEntry(removed);
    } else {
        removeEntry(current_);
    }
    fillBoxes(current_);
    showCurrentRow();
}

void TForm3::deleteCurrentIfEmpty()
{
    if (currentIsEmptyEntry())
        deleteCurrent();
}

void TForm3::replaceEntries(std::vector<nuvelka::ListEntry> entries)
{
    if (entries_.empty() && entries.empty())
        return;
    ValueListEditor1StringsChanging();
    model_->resetWith([&] { entries_ = std::move(entries); });
    current_ = 0;
    showCurrentRow();
}

void TForm3::insertEntry(int row, nuvelka::ListEntry entry)
{
    ValueListEditor1StringsChanging();
    model_->insertWith(row, [&] { entries_.insert(entries_.begin() + row, std::move(entry)); });
}

void TForm3::removeEntry(int row)
{
    ValueListEditor1StringsChanging();
    model_->removeWith(row, [&] { entries_.erase(entries_.begin() + row); });
    current_ = std::min(current_, lastRow());
}

void TForm3::writeEntry(int row, const std::string& text)
{
    ValueListEditor1StringsChanging();
    // The entry's file bytes no longer apply once the user has written it.
    entries_[static_cast<std::size_t>(row)] = {text, std::nullopt};
    model_->notifyRowChanged(row);
}

bool TForm3::currentIsEmptyEntry() const
{
    if (entries_.empty())
        return false;
    const std::string& text = entries_[static_cast<std::size_t>(current_)].text;
    return nuvelka::entryName(text).empty() && nuvelka::entryNumber(text).empty();
}

int TForm3::countNamed(const std::string& name) const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const nuvelka::ListEntry& entry) {
        return nuvelka::entryName(entry.text) == name;
    }));
}

void TForm3::fillBoxes(int row)
{
    QString name;
    QString number;
    if (!entries_.empty()) {
        const std::string& text = entries_[static_cast<std::size_t>(row)].text;
        name = fromCoreText(nuvelka::entryName(text));
        number = fromCoreText(nuvelka::entryNumber(text));
    }
    fillBox(Edit1, name);
    fillBox(Edit2, number);
}

void TForm3::showCurrentRow()
{
    const QModelIndex index = model_->index(current_, 0);
    ValueListEditor1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ValueListEditor1->scrollTo(index);
}

void TForm3::updateDeleteButton()
{
    ToolButton5->setEnabled(entryCount() >= 2);
}

void TForm3::focusNameBox()
{
    Edit1->setFocus();
    // Selecting towards the end puts the cursor there, and a line edit finds
    // where that is by measuring the whole text: seconds for a name of
    // megabytes. Such a name is selected from its end back to its start.
    const qsizetype length = Edit1->text().size();
    if (length > 1024)
        Edit1->setSelection(static_cast<int>(length), -static_cast<int>(length));
    else
        Edit1->selectAll();
}
