#include "style_fit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>

#include <vector>

#include "layout_growth.h"

namespace nuvelka {

namespace {

// QLineEdit keeps one pixel above and below its text inside the contents,
// and two pixels left and right.
constexpr int kLineEditVerticalMargin = 1;
constexpr int kLineEditHorizontalMargin = 2;
// Keeps controls that are pushed down apart from the ones above them.
constexpr int kMinimumGap = 4;

int lineEditShortfall(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(QPoint(), edit->size());
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    const int room = contents.height() - margins.top() - margins.bottom() - 2 * kLineEditVerticalMargin;
    return edit->fontMetrics().height() - room;
}

// The field the style leaves a spin box's text between its frame and its
// buttons, and the margins its line edit keeps inside that.
QRect spinBoxField(const QAbstractSpinBox* box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = QRect(QPoint(), box->size());
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (box->buttonSymbols() != QAbstractSpinBox::NoButtons)
        option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
}

QMargins spinBoxTextMargins(const QAbstractSpinBox* box)
{
    const auto* edit = box->findChild<const QLineEdit*>();
    return edit ? edit->textMargins() : QMargins();
}

// The line edit inside a spin box has no frame and clips its text only at
// the field's edge, so the field needs the font's height and no more.
int spinBoxShortfall(const QAbstractSpinBox* box)
{
    const QMargins margins = spinBoxTextMargins(box);
    return box->fontMetrics().height() + margins.top() + margins.bottom() - spinBoxField(box).height();
}

int comboBoxShortfall(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = QRect(QPoint(), box->size());
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return box->fontMetrics().height() - field.height();
}

// A bold face stands at most about a tenth taller than its regular weight.
// Where the regular leaves a quarter of its height spare, the bold fits too,
// and its face (a font match of its own) waits until the button is drawn.
int textHeight(const QWidget* control, int room)
{
    QFont regular = control->font();
    if (!regular.bold())
        return control->fontMetrics().height();
    regular.setBold(false);
    const int regularHeight = QFontMetrics(regular).height();
    if (4 * (room - regularHeight) >= regularHeight)
        return regularHeight;
    return control->fontMetrics().height();
}

int pushButtonShortfall(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(QPoint(), button->size());
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int needed = button->text().isEmpty() ? 0 : textHeight(button, contents.height());
    if (!button->icon().isNull())
        needed = std::max(needed, button->iconSize().height());
    return needed - contents.height();
}

// A label of one line that was laid out lower than its font.
int labelShortfall(const QLabel* label)
{
    if (label->text().isEmpty() || label->wordWrap())
        return 0;
    return label->sizeHint().height() - label->height();
}

}  // namespace

int missingTextHeight(const QWidget* control)
{
    int shortfall = 0;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        shortfall = lineEditShortfall(edit);
    else if (const auto* spinBox = qobject_cast<const QAbstractSpinBox*>(control))
        shortfall = spinBoxShortfall(spinBox);
    else if (const auto* box = qobject_cast<const QComboBox*>(control))
        shortfall = comboBoxShortfall(box);
    else if (const auto* button = qobject_cast<const QPushButton*>(control))
        shortfall = pushButtonShortfall(button);
    else if (const auto* label = qobject_cast<const QLabel*>(control))
        shortfall = labelShortfall(label);
    return std::max(0, shortfall);
}

int missingTextWidth(const QAbstractSpinBox* box, const QString& text)
{
    box->ensurePolished();
    const QMargins margins = spinBoxTextMargins(box);
    const int needed = box->fontMetrics().horizontalAdvance(text) + 2 * kLineEditHorizontalMargin + margins.left()
                       + margins.right();
    return std::max(0, needed - spinBoxField(box).width());
}

ContentFit fitChildrenToStyle(QWidget* container)
{
    // Styles set margins and fonts of their own as they polish a control,
    // which otherwise happens only as it is first shown.
    container->ensurePolished();
    std::vector<QWidget*> controls;
    std::vector<Box> designed;
    std::vector<int> needed;
    for (QObject* object : container->children()) {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control || control->isWindow() || control->isHidden())
            continue;
        const QRect r = control->geometry();
        controls.push_back(control);
        const auto* label = qobject_cast<const QLabel*>(control);
        const bool centred = label && (label->alignment() & Qt::AlignVCenter);
        designed.push_back({r.x(), r.y(), r.width(), r.height(), centred});
        needed.push_back(r.height() + missingTextHeight(control));
    }
    const std::vector<Box> placed = growAndPushDown(designed, needed, kMinimumGap);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (placed[i] != designed[i])
            controls[i]->setGeometry(placed[i].left, placed[i].top, placed[i].width, placed[i].height);
    }
    return {contentBottom(designed), contentBottom(placed)};
}

QRect PageControl::pageArea(const QSize& size) const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(), size);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

QSize PageControl::sizeToFit(const QSize& size, int pageHeight) const
{
    ensurePolished();
    QSize fitted = size;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const int tabsWidth = tabBar()->sizeHint().width();
    // The style places the tab bar and the pages inside the frame; a few
    // rounds settle where the frame's share depends on the size.
    for (int round = 0; round < 3; ++round) {
        option.rect = QRect(QPoint(), fitted);
        const QRect bar = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this);
        const QRect pages = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
        const int wider = std::max(0, tabsWidth - bar.width());
        const int higher = std::max(0, pageHeight - pages.height());
        if (wider == 0 && higher == 0)
            break;
        fitted += QSize(wider, higher);
    }
    return fitted;
}

}  // namespace nuvelka
