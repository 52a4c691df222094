/*
 * Shows the grade table as a QTableWidget whose cells all hold items from construction on, with
 * one delegate choosing each column's editor. The numbers column edits in a line edit whose
 * validator rewrites the text in place and refuses, with a tooltip, anything but digits and
 * separators, or more than five numbers; the prize column edits in a multi-line plain-text box.
 * rowsText and setRowsText carry the text of all rows between the table and GradeRowText values,
 * and commitOpenEditor takes an unfinished edit into its item so that rowsText sees it.
 */
#include "grade_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QValidator>

#include "winning_set.h"

namespace nuvelka {

namespace {

// Used as the row height, minimum and default, and, plus 2 px, as the column header's fixed
// height.
constexpr int kRowHeight = 18;

// Core text is read as UTF-8, as QString::fromStdString does.
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

bool isSeparator(QChar ch)
{
    // The ASCII blank and comma, the ideographic space (U+3000), the full-width comma (U+FF0C) and
    // the ideographic comma (U+3001).
    return ch == QLatin1Char(' ') || ch == QLatin1Char(',') || ch == QChar(0x3000) || ch == QChar(0xFF0C)
           || ch == QChar(0x3001);
}

// Line ends and tabs part the numbers of a column or a row copied from a table.
bool isTableBreak(QChar ch)
{
    // validate turns each of these into a blank, so it parts numbers like one.
    return ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QLatin1Char('\t');
}

constexpr int kNumbersPerGrade = 5;

// Digits, blanks and commas; full-width digits become ASCII on the spot, so
// the cell shows what will be saved, and a pasted column or row of numbers
// becomes one number after another. What the cell cannot take is refused
// with the reason shown beside it, not silently.
class NumberFieldValidator : public QValidator {
public:
    explicit NumberFieldValidator(QLineEdit* editor)
        : QValidator(editor), editor_(editor)
    {
    }

    // An empty or blank cell counts no numbers and is accepted.
    State validate(QString& input, int& position) const override
    {
        // A line copied on Windows ends in CR LF: one break, one blank.
        const QString windowsBreak = QStringLiteral("\r\n");
        // Only the CR of each pair is removed, and the cursor moves back one if it stood after it.
        // The next search starts at i, where the LF now stands and starts no pair. For example,
        // "12\r\n34" becomes "12\n34" here and "12 34" below.
        for (qsizetype i = input.indexOf(windowsBreak); i >= 0; i = input.indexOf(windowsBreak, i)) {
            input.remove(i, 1);
            if (position > i)
                --position;
        }
        int numbers = 0;
        bool inNumber = false;
        // Works on each UTF-16 unit in place; every rewrite swaps one unit for one, so position
        // needs no further change. Full-width ３ (U+FF13), for example, becomes '3'.
        for (QChar& ch : input) {
            if (ch >= QChar(0xFF10) && ch <= QChar(0xFF19))
                ch = QChar(u'0' + (ch.unicode() - 0xFF10));
            else if (isTableBreak(ch))
                ch = QLatin1Char(' ');
            const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            if (!digit && !isSeparator(ch))
                return refuse(QStringLiteral("当選番号は、数字を空白か「,」で区切って入力してください。"));
            // A number starts at each digit that follows a non-digit or the start: "12, 3  45"
            // counts 3.
            if (digit && !inNumber)
                ++numbers;
            inNumber = digit;
        }
        // With a sixth number the whole change is refused, and QLineEdit keeps the text it had
        // before it.
        if (numbers > kNumbersPerGrade)
            return refuse(QStringLiteral("当選番号は1つの等級に5つまでです。"));
        return Acceptable;
    }

private:
    State refuse(const QString& reason) const
    {
        // The reason appears just below the editor's bottom-left corner.
        QToolTip::showText(editor_->mapToGlobal(QPoint(0, editor_->height())), reason, editor_);
        return Invalid;
    }

    // The editor is also this validator's parent, so the validator never outlives it.
    QLineEdit* editor_;
};

class GradeCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Tab leaves the box instead of inserting a tab, no frame is drawn inside the cell, and
        // lines never wrap.
        if (index.column() == GradeGrid::PrizeColumn) {
            auto* editor = new QPlainTextEdit(parent);
            editor->setTabChangesFocus(true);
            editor->setFrameShape(QFrame::NoFrame);
            editor->setLineWrapMode(QPlainTextEdit::NoWrap);
            editor->setAccessibleName(QStringLiteral("賞品"));
            return editor;
        }
        // If the base editor is not a QLineEdit, it is returned as is, without a validator or an
        // accessible name.
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor && index.column() == GradeGrid::NumbersColumn) {
            editor->setValidator(new NumberFieldValidator(editor));
            editor->setAccessibleName(QStringLiteral("当選番号"));
        } else if (editor) {
            editor->setAccessibleName(QStringLiteral("等級名"));
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
            text->setPlainText(index.data(Qt::EditRole).toString());
            // Everything selected, so the first keystroke replaces the old text.
            text->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
            // The text is stored with its line breaks.
            model->setData(index, text->toPlainText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        // A prize of several lines gets room for one more while it is edited.
        QRect rect = option.rect;
        if (index.column() == GradeGrid::PrizeColumn)
            rect.setHeight(std::max(rect.height(), editor->fontMetrics().lineSpacing() * 4 + 6));
        editor->setGeometry(rect);
    }

    // An empty name cell shows the fixed label greyed: that is the name used.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The label is drawn over whatever the base paint left; rows are 0-based and grades
        // 1-based, hence row + 1.
        if (index.column() != GradeGrid::NameColumn || !index.data().toString().isEmpty())
            return;
        // save and restore keep the grey pen from reaching later cells.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(option.rect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          qs(gradeLabel(index.row() + 1)));
        painter->restore();
    }
};

}  // namespace

GradeGrid::GradeGrid(QWidget* parent)
    : QTableWidget(kGrades, 3, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("等級名"), QStringLiteral("当選番号"), QStringLiteral("賞品")});
    QStringList labels;
    for (int grade = 1; grade <= kGrades; ++grade)
        labels << qs(gradeLabel(grade));
    setVerticalHeaderLabels(labels);
    setItemDelegate(new GradeCellDelegate(this));
    // With AnyKeyPressed, typing in a selected cell opens its editor with that key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* columns = horizontalHeader();
    columns->setFixedHeight(kRowHeight + 2);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setSectionsMovable(false);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(true);
    QHeaderView* rows = verticalHeader();
    rows->setSectionsClickable(false);
    rows->setHighlightSections(false);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    // Rows grow to fit multi-line prizes but never shrink below kRowHeight.
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every cell gets an item here, which is what lets setRowsText call item() without a check.
    for (int row = 0; row < kGrades; ++row) {
        for (int column = 0; column < 3; ++column)
            setItem(row, column, new QTableWidgetItem());
    }
    // The grid starts on the first grade's numbers.
    setCurrentCell(0, NumbersColumn);
}

std::vector<GradeRowText> GradeGrid::rowsText() const
{
    std::vector<GradeRowText> rows;
    for (int row = 0; row < kGrades; ++row) {
        auto cell = [&](int column) {
            const QTableWidgetItem* it = item(row, column);
            return it ? it->text().toStdString() : std::string();
        };
        // One entry per grade, in grade order, taken from the name, numbers and prize cells.
        rows.push_back({cell(NameColumn), cell(NumbersColumn), cell(PrizeColumn)});
    }
    return rows;
}

void GradeGrid::setRowsText(const std::vector<GradeRowText>& rows)
{
    for (int row = 0; row < kGrades; ++row) {
        // Missing rows become empty, and entries past kGrades are ignored.
        const GradeRowText text = row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : GradeRowText{};
        item(row, NameColumn)->setText(qs(text.name));
        item(row, NumbersColumn)->setText(qs(text.numbers));
        item(row, PrizeColumn)->setText(qs(text.prize));
    }
}

void GradeGrid::commitOpenEditor()
{
    // Without an open editor there is nothing to commit.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving on to or opening another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GradeGrid::keyPressEvent(QKeyEvent* event)
{
    // Delete empties the current cell, as in a spreadsheet.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && state() != EditingState) {
        if (QTableWidgetItem* it = currentItem()) {
            it->setText(QString());
            return;
        }
    }
    // With no current item, Delete too falls through to the base handling.
    QTableWidget::keyPressEvent(event);
}

}  // namespace nuvelka
