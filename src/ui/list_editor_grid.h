#pragma once
// The list editor's grid: a two-column table model over the working list and
// a table view that routes every click and key to the editor's grid rules
// instead of moving the selection on its own.
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "name_list.h"

class TForm3;

namespace nuvelka {

// Rows are the entries; a list without entries still shows one blank row.
class ListEntryModel : public QAbstractTableModel {
public:
    ListEntryModel(const std::vector<ListEntry>& entries, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Each wraps one change of the entries in the matching notifications.
    // The blank row turns into the first entry and back without a row change.
    template <typename Change>
    void insertWith(int row, Change&& change)
    {
        if (entries_.empty()) {
            change();
            notifyRowChanged(0);
            return;
        }
        beginInsertRows({}, row, row);
        change();
        endInsertRows();
    }
    template <typename Change>
    void removeWith(int row, Change&& change)
    {
        if (entries_.size() == 1) {
            change();
            notifyRowChanged(0);
            return;
        }
        beginRemoveRows({}, row, row);
        change();
        endRemoveRows();
    }
    template <typename Change>
    void resetWith(Change&& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void notifyRowChanged(int row);

private:
    const std::vector<ListEntry>& entries_;
};

class ListEditorGrid : public QTableView {
public:
    ListEditorGrid(TForm3& form, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

private:
    void selectRowAt(const QPoint& position);
    int pageRows() const;

    TForm3& form_;
};

}  // namespace nuvelka
