#pragma once
// The set editor's grade table: one row per grade (the fixed labels down the
// side), columns "等級名", "当選番号", "賞品". The number cells take digits and
// separators only and turn full-width digits into ASCII as they are typed or
// pasted; the prize cells edit several lines (Return starts a new line, Tab
// ends the edit).
#include <QTableWidget>
#include <vector>

#include "set_form.h"

namespace nuvelka {

class GradeGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, NumbersColumn = 1, PrizeColumn = 2 };
    static constexpr int kGrades = 6;

    explicit GradeGrid(QWidget* parent = nullptr);

    std::vector<GradeRowText> rowsText() const;
    // Rows beyond those given are emptied.
    void setRowsText(const std::vector<GradeRowText>& rows);
    // An edit still open in a cell is taken into the table, as a click
    // elsewhere would; an access key does not move the focus.
    void commitOpenEditor();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace nuvelka
