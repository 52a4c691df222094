#include "digit_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>

#include "core_text.h"

namespace nuvelka {

namespace {

// Typed characters: digits of either width, kept as ASCII digits. A
// full-width digit is one UTF-16 unit like its ASCII one, so the cursor stays.
class DigitValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        const std::optional<std::string> digits = asciiDigits(toCoreText(input));
        if (!digits)
            return Invalid;
        input = QString::fromStdString(*digits);
        return Acceptable;
    }
};

}  // namespace

DigitBox::DigitBox(CardBox box, int maxLength, QWidget* parent)
    : QLineEdit(parent)
    , box_(box)
{
    setMaxLength(maxLength);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A dropped text would be cut to the box's length like a paste.
    setAcceptDrops(false);
}

void DigitBox::setDigitsOnly()
{
    if (!validator())
        setValidator(new DigitValidator(this));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void DigitBox::insertPasted(const QString& text)
{
    if (isReadOnly() || !isEnabled())
        return;
    const std::string lowerDigits = lower_ ? toCoreText(lower_->text()) : std::string();
    const CardPaste paste = readCardPaste(box_, toCoreText(text), static_cast<int>(this->text().size()),
                                          static_cast<int>(selectedText().size()), lowerDigits);
    const QString digits = QString::fromStdString(paste.digits);
    switch (paste.kind) {
    case CardPaste::Kind::Refused:
        break;
    case CardPaste::Kind::Insert:
        insert(digits);
        break;
    case CardPaste::Kind::WholeNumber:
        if (box_ == CardBox::Lower) {
            emit wholeNumberPasted(digits);
        } else {
            // As if typed: the box empties, then takes the first four digits.
            clear();
            insert(digits.left(4));
        }
        break;
    }
}

void DigitBox::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Paste) {
        insertPasted(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitBox::inputMethodEvent(QInputMethodEvent* event)
{
    // An input method that ignores the hint may still commit text: read it as
    // a paste. A composition in progress is not shown in a digit box.
    if (!event->commitString().isEmpty())
        insertPasted(event->commitString());
    event->accept();
}

void DigitBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste would insert the clipboard cut to the box's length.
    // Older Qt names no action: Paste is then known by its caption.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")
            || action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { insertPasted(QApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

void DigitBox::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        insertPasted(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace nuvelka
