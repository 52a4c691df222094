#include "announcement_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "enter_on_button.h"
#include "japanese_font.h"
#include "set_form.h"
#include "style_fit.h"

namespace nuvelka {

AnnouncementBox::AnnouncementBox(int drawYear, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      drawYear_(drawYear)
{
    setObjectName(QStringLiteral("AnnouncementBox"));
    setWindowTitle(QStringLiteral("発表文から読み取る"));
    setFont(japaneseFont(12));
    setFixedSize(440, 352);

    Label1 = new QLabel(QStringLiteral("当選番号の発表文を貼り付けてください(&T):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 424, 16);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("発表文"));
    Memo1->setGeometry(8, 26, 424, 160);
    Memo1->setTabChangesFocus(true);
    Label1->setBuddy(Memo1);

    Label2 = new QLabel(QStringLiteral("読み取り結果(&K):"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 194, 424, 16);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("読み取り結果"));
    Memo2->setGeometry(8, 212, 424, 100);
    Memo2->setReadOnly(true);
    Memo2->setTabChangesFocus(true);
    Label2->setBuddy(Memo2);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(276, 320, 75, 25);
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(357, 320, 75, 25);
    // Return in the text box starts a new line; only OK itself (clicked, or
    // Space or Enter on it) takes the text.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(false);

    // A style whose buttons need more height makes the box taller.
    const int growth = fitChildrenToStyle(this).growth();
    if (growth > 0)
        setFixedSize(width(), height() + growth);

    connect(Memo1, &QPlainTextEdit::textChanged, this, &AnnouncementBox::Memo1Change);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    Memo1Change();
}

void AnnouncementBox::keyPressEvent(QKeyEvent* event)
{
    if (!clickFocusedButtonOnEnter(this, event))
        QDialog::keyPressEvent(event);
}

void AnnouncementBox::Memo1Change()
{
    const QString text = Memo1->toPlainText();
    result_ = parseAnnouncement(text.toStdString(), drawYear_);
    Memo2->setPlainText(text.trimmed().isEmpty() ? QString() : QString::fromStdString(importSummary(result_)));
    Button1->setEnabled(!result_.set.grades.empty());
}

}  // namespace nuvelka
