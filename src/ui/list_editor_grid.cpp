#include "list_editor_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include "Unit3.h"
#include "core_text.h"

namespace nuvelka {

ListEntryModel::ListEntryModel(const std::vector<ListEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent),
      entries_(entries)
{
}

int ListEntryModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return entries_.empty() ? 1 : static_cast<int>(entries_.size());
}

int ListEntryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= entries_.size())
        return QString();
    // Same split as entryName and entryNumber, without copying the text.
    const std::string_view text = entries_[row].text;
    const std::size_t equals = text.find('=');
    const bool hasName = equals != std::string_view::npos;
    std::string_view cell = index.column() == 0 ? (hasName ? text.substr(0, equals) : std::string_view())
                                                : (hasName ? text.substr(equals + 1) : text);
    // A cell shows a few dozen characters and never scrolls sideways; laying
    // out megabytes of a pathological line would stall every repaint.
    constexpr std::size_t kShownBytes = 4096;
    if (cell.size() > kShownBytes) {
        std::size_t cut = kShownBytes;
        while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a UTF-8 sequence
        cell = cell.substr(0, cut);
    }
    return fromCoreText(cell);
}

QVariant ListEntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("名前") : QStringLiteral("お年玉番号");
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ListEntryModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListEntryModel::notifyRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, 1), {Qt::DisplayRole});
}

ListEditorGrid::ListEditorGrid(TForm3& form, QWidget* parent)
    : QTableView(parent),
      form_(form)
{
}

void ListEditorGrid::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // When the name box's leave check took the focus back, the click that
    // tried to move it here is dropped.
    if (window()->focusWidget() != this)
        return;
    selectRowAt(event->position().toPoint());
}

void ListEditorGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void ListEditorGrid::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if ((event->buttons() & Qt::LeftButton) && window()->focusWidget() == this)
        selectRowAt(event->position().toPoint());
}

void ListEditorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ListEditorGrid::selectRowAt(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (index.isValid())
        form_.moveCurrentTo(index.row());
}

void ListEditorGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The name column keeps its width and the number column takes the rest
    // less the two grid lines that the classic grid draws beside its columns
    // (176 px without a scroll bar), so the grid never scrolls sideways.
    constexpr int kNameColumnWidth = 157;
    constexpr int kGridLines = 2;
    const int numberWidth = qMax(1, viewport()->width() - kNameColumnWidth - kGridLines);
    if (columnWidth(1) != numberWidth)
        setColumnWidth(1, numberWidth);
}

int ListEditorGrid::pageRows() const
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    return qMax(1, viewport()->height() / qMax(1, rowHeight));
}

void ListEditorGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const int current = form_.current_;
    event->accept();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With whole rows selected, left and right step through the rows
        // like up and down, without the append of Down; with Ctrl they would
        // scroll sideways, which this grid never does.
        if (!control)
            form_.moveCurrentTo(event->key() == Qt::Key_Left ? qMax(0, current - 1)
                                                              : qMin(form_.lastRow(), current + 1));
        return;
    case Qt::Key_Up:
        form_.moveCurrentTo(control ? 0 : qMax(0, current - 1));
        return;
    case Qt::Key_Down:
        if (control)
            form_.moveCurrentTo(form_.lastRow());
        else if (current == form_.lastRow() && modifiers == Qt::NoModifier)
            form_.appendBelowLast();
        else
            form_.moveCurrentTo(qMin(form_.lastRow(), current + 1));
        return;
    case Qt::Key_PageUp:
        form_.moveCurrentTo(qMax(0, current - pageRows()));
        return;
    case Qt::Key_PageDown:
        form_.moveCurrentTo(qMin(form_.lastRow(), current + pageRows()));
        return;
    case Qt::Key_Home:
        form_.moveCurrentTo(0);
        return;
    case Qt::Key_End:
        form_.moveCurrentTo(form_.lastRow());
        return;
    case Qt::Key_Insert:
        form_.insertBeforeCurrent();
        return;
    case Qt::Key_Delete:
        if (modifiers == Qt::ControlModifier)
            form_.deleteCurrent();
        return;
    case Qt::Key_Escape:
        // Taken here so that it never reaches the dialog, which would close.
        form_.deleteCurrentIfEmpty();
        return;
    case Qt::Key_A:
    case Qt::Key_D:
        // The grid takes no typed characters, so the toolbar's access keys
        // work without Alt here.
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            QToolButton* button = event->key() == Qt::Key_A ? form_.ToolButton4 : form_.ToolButton5;
            if (button->isEnabled())
                button->click();
            return;
        }
        break;
    default:
        break;
    }
    // Everything else (letters, copy, select all) is not the grid's business.
    event->ignore();
}

}  // namespace nuvelka
