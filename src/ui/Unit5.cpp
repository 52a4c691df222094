/*
 * Builds the results window's controls on first need, moves a ResultsContent into labels and list
 * rows, and reads the same widgets back into a ResultsContent when saving, so a saved file always
 * matches what is shown. buildControls runs once, guarded by built_, from whichever comes first:
 * setContent or setVisible(true). The grade and total labels get no size when made; fitLabels
 * sizes them to their text on each layout request and each non-spontaneous showing. The first such
 * showing also grows the window for the style and centres it.
 */
#include "Unit5.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include "app_resources.h"
#include "bevel_line.h"
#include "core_text.h"
#include "dialog_frame.h"
#include "file_io.h"
#include "japanese_font.h"
#include "messages.h"
#include "round_rect_shape.h"
#include "style_fit.h"

namespace {

// Every row has this height whatever the font; with setUniformItemSizes the list uses it for all
// rows.
constexpr int kRowHeight = 18;
constexpr int kTextIndent = 2;

// The rows of the winner list: a fixed height whatever the font, text from
// 2 px on one line, "&" drawn as itself, the focus rectangle on the current row.
class WinnerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {1, kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Colours come from the Active or Inactive group, so rows dim with the window.
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QPalette& palette = option.palette;

        painter->save();
        // Clipping keeps a long winner line from painting over the next row.
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, palette.color(group, selected ? QPalette::Highlight : QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // Without Qt::TextShowMnemonic an ampersand stays an ampersand.
        painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Only the base QStyleOption part is copied: state, rect, palette, direction and font.
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect;
            // Added so that styles which draw the focus frame only after keyboard navigation still
            // draw it on the current row.
            focus.state |= QStyle::State_KeyboardFocusChange;
            focus.backgroundColor = palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            const QWidget* widget = option.widget;
            // Without a widget there is no style to ask, and the row is drawn with no focus frame.
            QStyle* style = widget ? widget->style() : nullptr;
            if (style)
                style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        // Undoes the clip, font and pen so that later rows start from the list's own painter
        // state.
        painter->restore();
    }
};

// Left unsized: fitLabels later sizes each label to its text with adjustSize.
QLabel* makeLabel(QWidget* parent, const char* name, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Grade names come from the set file: never taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    return label;
}

// Given the same rectangle as its band, so the centred text sits in the middle of the rounded
// shape.
QLabel* makeBandCaption(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    // The band's fill is fixed, so its text is too: a dark theme's light text
    // would vanish on it.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

}  // namespace

// The hints leave only the title, system menu and close button, with no minimise or maximise, and
// the size is fixed.
TForm5::TForm5(const nuvelka::PlatformServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("確認結果"));
    setFont(japaneseFont(12));
    // Base client size; fitToStyle may later add height.
    setFixedSize(495, 261);
}

// Called only while built_ is false, so each control is made once.
void TForm5::buildControls()
{
    // The captions are created after their bands so that they lie on top.
    Shape1 = new nuvelka::RoundRectShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(11, 12, 200, 20);
    // Same rectangle as Shape1; it is created after the shape, so it is drawn above it.
    Label10 = makeBandCaption(this, "Label10", QStringLiteral("当選はがき枚数"), QRect(11, 12, 200, 20));

    Label1 = makeLabel(this, "Label1", 19, 41);
    Label2 = makeLabel(this, "Label2", 83, 41);
    Label3 = makeLabel(this, "Label3", 147, 41);
    Label4 = makeLabel(this, "Label4", 19, 63);
    Label5 = makeLabel(this, "Label5", 19, 84);
    Label6 = makeLabel(this, "Label6", 19, 106);

    Shape2 = new nuvelka::RoundRectShape(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(11, 134, 200, 20);
    Label11 = makeBandCaption(this, "Label11", QStringLiteral("集計"), QRect(11, 134, 200, 20));

    Label7 = makeLabel(this, "Label7", 27, 166);
    Label8 = makeLabel(this, "Label8", 115, 166);
    Bevel1 = new nuvelka::BevelLine(nuvelka::BevelLine::Edge::Bottom, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    // A bottom-edge line between the wins and losses labels (y 166) and the total label (y 190).
    Bevel1->setGeometry(19, 176, 185, 9);
    Label9 = makeLabel(this, "Label9", 27, 190);

    BitBtn1 = new QPushButton(nuvelkaPicture("save"), QStringLiteral("結果を保存..."), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setGeometry(8, 224, 121, 25);
    BitBtn1->setAccessibleName(QStringLiteral("結果を保存..."));

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(144, 224, 75, 25);
    Button1->setAccessibleName(QStringLiteral("OK"));

    // No default button: Enter acts on the focused button only (keyPressEvent).
    for (QPushButton* button : {BitBtn1, Button1}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(224, 13, 259, 237);
    ListBox1->setAccessibleName(QStringLiteral("当選詳細"));
    ListBox1->setItemDelegate(new WinnerRowDelegate(ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setDragEnabled(false);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);

    // Tab goes from OK to save to the list, although OK is created after the save button.
    setTabOrder(Button1, BitBtn1);
    setTabOrder(BitBtn1, ListBox1);
    Button1->setFocus();
    // Set last: event() and content() read built_ to know the controls exist.
    built_ = true;
}

void TForm5::fitToStyle()
{
    // Where the style's buttons need more height, the window grows by what
    // is missing and the list, anchored to all sides, grows with it.
    const int growth = nuvelka::fitChildrenToStyle(this).growth();
    if (growth > 0) {
        setFixedSize(width(), height() + growth);
        ListBox1->resize(ListBox1->width(), ListBox1->height() + growth);
    }
}

void TForm5::setContent(const nuvelka::ResultsContent& content)
{
    if (!built_)
        buildControls();
    // Grade line i goes to Label(i+1), the same order content() reads back.
    QLabel* const grades[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    for (std::size_t i = 0; i < content.gradeLines.size(); ++i)
        grades[i]->setText(fromCoreText(content.gradeLines[i]));
    Label7->setText(fromCoreText(content.winsLine));
    Label8->setText(fromCoreText(content.lossesLine));
    Label9->setText(fromCoreText(content.totalLine));
    // Cleared first, so rows from an earlier run do not stay below the new ones.
    ListBox1->clear();
    for (const std::string& row : content.rows)
        ListBox1->addItem(fromCoreText(row));
}

nuvelka::ResultsContent TForm5::content() const
{
    // Before the controls exist there is nothing shown, so the result is empty.
    if (!built_)
        return {};
    nuvelka::ResultsContent result;
    const QLabel* grades[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    for (std::size_t i = 0; i < result.gradeLines.size(); ++i)
        result.gradeLines[i] = toCoreText(grades[i]->text());
    result.winsLine = toCoreText(Label7->text());
    result.lossesLine = toCoreText(Label8->text());
    result.totalLine = toCoreText(Label9->text());
    for (int row = 0; row < ListBox1->count(); ++row)
        result.rows.push_back(toCoreText(ListBox1->item(row)->text()));
    return result;
}

void TForm5::BitBtn1Click()
{
    nuvelka::FileDialogOptions options;
    options.nameFilters = QStringList{QStringLiteral("テキストファイル (*.txt)")};
    options.defaultSuffix = QStringLiteral("txt");
    // The last chosen path, kept for the window's life, is offered again.
    options.proposedPath = lastSavePath_;
    const QString path = services_.fileDialogs->saveFile(this, options);
    // An empty path means the dialog was cancelled, and nothing is saved.
    if (path.isEmpty())
        return;
    // Kept even if the save below is refused or fails, so the next dialog starts there.
    lastSavePath_ = path;

    // The list itself, by its name or through a link, would be lost.
    if (!listFile_.isEmpty() && nuvelka::isSameFile(path.toStdString(), listFile_.toStdString())) {
        services_.messageBoxes->error(
            this, fromCoreText(nuvelka::messages::resultsOverList(path.toStdString(), listFile_.toStdString()))
                      + QStringLiteral("。"));
        return;
    }

    std::string error;
    // content() is read from the widgets at this moment, so the file holds exactly what the window
    // shows.
    if (!nuvelka::saveResultsFile(path.toStdString(), content(), &error))
        services_.messageBoxes->applicationError(this, QString::fromStdString(error));
}

void TForm5::Button1Click()
{
    accept();
}

void TForm5::setVisible(bool visible)
{
    // Controls are built before the first show, so an empty window still has its layout.
    if (visible && !built_)
        buildControls();
    QDialog::setVisible(visible);
}

bool TForm5::event(QEvent* event)
{
    // A label's new text asks its parent (which has no layout) for a new
    // geometry: the labels size themselves to their text.
    if (event->type() == QEvent::LayoutRequest && built_)
        fitLabels();
    // Reached for every event, including the LayoutRequest after the labels were fitted.
    return QDialog::event(event);
}

void TForm5::showEvent(QShowEvent* event)
{
    // Spontaneous shows, such as a restore from minimised, skip fitting and placing.
    if (!event->spontaneous()) {
        // Only before the first placement, so the style's extra height is added at most once.
        if (!placed_)
            fitToStyle();
        // Runs at each showing, before centring, because setContent may have changed the texts
        // since the last one.
        fitLabels();
        if (!placed_) {
            nuvelka::centreOnDesktop(this);
            placed_ = true;
        }
    }
    QDialog::showEvent(event);
}

void TForm5::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // There is no cancel button: Escape leaves the window open.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keypad Enter carries KeypadModifier; Enter with any other modifier clicks nothing.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            // If the list has focus, focusWidget is not a button and Enter does nothing.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
                button->click();
        }
        // Always accepted, so QDialog never gets Enter and cannot act on a default button.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TForm5::fitLabels()
{
    // The band captions Label10 and Label11 are left out: they keep the fixed rectangles of their
    // bands.
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9})
        label->adjustSize();
}
