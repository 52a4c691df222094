#pragma once
// The text box of the import: a paste that carries HTML (a copy from a web
// page) is read from its markup, the page's tables as rows of cells, so that
// the text shown is the text read.
#include <QPlainTextEdit>

namespace nuvelka {

class AnnouncementEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AnnouncementEdit(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace nuvelka
