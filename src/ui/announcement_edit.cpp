#include "announcement_edit.h"

#include <QMimeData>

#include "html_announcement.h"

namespace nuvelka {

AnnouncementEdit::AnnouncementEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool AnnouncementEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasHtml() || QPlainTextEdit::canInsertFromMimeData(source);
}

void AnnouncementEdit::insertFromMimeData(const QMimeData* source)
{
    // The plain text of a copy runs a page's cells together and splits the
    // official page's numbers digit by digit; its HTML keeps both apart.
    if (source->hasHtml()) {
        const QString text = QString::fromStdString(announcementTextFromHtml(source->html().toStdString()));
        if (!text.trimmed().isEmpty()) {
            insertPlainText(text);
            ensureCursorVisible();
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace nuvelka
