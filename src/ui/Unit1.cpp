#include "Unit1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <string>

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "app_resources.h"
#include "batch_tally.h"
#include "core_text.h"
#include "bevel_line.h"
#include "japanese_font.h"
#include "messages.h"
#include "round_rect_shape.h"
#include "set_draft.h"
#include "settings.h"
#include "status_label.h"
#include "style_fit.h"
#include "user_installation_paths.h"
#include "window_destroy_watch.h"
#include "window_position.h"

namespace {

QString qs(std::string_view text)
{
    return fromCoreText(text);
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Labels size themselves to their text in the classic layout: take the laid-out
// size as the least, so that a wider font never cuts the text.
void placeLabel(QLabel* label, int left, int top, int width, int height)
{
    const QSize hint = label->sizeHint();
    label->setGeometry(left, top, std::max(width, hint.width()), std::max(height, hint.height()));
}

// The counters are laid out 96 pixels wide and grow and shrink with their
// numbers beyond that, as a self-sizing label does.
constexpr int kCounterWidth = 96;

void setCounterText(QLabel* label, const std::string& text)
{
    label->setText(qs(text));
    label->resize(std::max(kCounterWidth, label->sizeHint().width()), label->height());
}

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter clicks the focused button, as Space does. Outside a dialog Qt
    // leaves Enter to a button only when it is marked auto-default.
    button->setAutoDefault(true);
    QString accessible = text;
    button->setAccessibleName(accessible.remove(QLatin1Char('&')));
    return button;
}

// The boxes take digits from the keyboard only; a composing input method would
// bypass that, and QLineEdit turns it back on whenever its read-only state changes.
void keepInputMethodOff(QLineEdit* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

nuvelka::DigitBox* makeDigitBox(const QString& name, nuvelka::CardBox box, int maxLength, QWidget* parent)
{
    auto* edit = new nuvelka::DigitBox(box, maxLength, parent);
    edit->setObjectName(name);
    edit->setFont(japaneseFont(19));
    keepInputMethodOff(edit);
    return edit;
}

// Room the design leaves below the lowest control of a page.
constexpr int kPageBottomMargin = 5;

// Where the style's tabs or controls are larger than the design allows for,
// the page control, and with it the window, grows by what is missing; the
// status line keeps its place under the pages. Under the style the layout
// was drawn for, nothing moves.
void fitPagesToStyle(nuvelka::PageControl* pages, QWidget* client, const std::array<QWidget*, 2>& statusLine)
{
    int contentBottom = 0;
    for (int i = 0; i < pages->count(); ++i)
        contentBottom = std::max(contentBottom, nuvelka::fitChildrenToStyle(pages->widget(i)).fittedBottom);
    const QSize designed = pages->size();
    const QSize growth = pages->sizeToFit(designed, contentBottom + kPageBottomMargin) - designed;
    if (growth.isNull())
        return;
    pages->resize(designed + growth);
    client->setFixedSize(client->size() + growth);
    for (QWidget* part : statusLine)
        part->setGeometry(part->geometry().translated(0, growth.height()).adjusted(0, 0, growth.width(), 0));
}

// Wraps instead of overflowing, as the counters are 32-bit.
qint32 incremented(qint32 value)
{
    return static_cast<qint32>(static_cast<quint32>(value) + 1u);
}

}  // namespace

TForm1::TForm1(const nuvelka::PlatformServices& services, QWidget* parent)
    : QMainWindow(parent)
    , services_(nuvelka::withPortableDefaults(services))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(japaneseFont(12));
    // Its own, so that its window is made before the application has one.
    setWindowIcon(nuvelkaApplicationIcon());
    buildControls();
    buildMenus();
    // A window destroyed by another client closes as if the user had closed it.
    destroyWatch_ = std::make_unique<nuvelka::WindowDestroyWatch>(this, [this] { close(); });
    // The final size before any move(): X11 otherwise places the client area,
    // not the frame, at the stored position.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::attachWindows(TForm2* form2, TForm3* form3, TForm4* form4, TForm5* form5)
{
    form2_ = form2;
    form3_ = form3;
    form4_ = form4;
    form5_ = form5;
}

TForm6& TForm1::setEditor()
{
    if (!form6_)
        form6_ = new TForm6(*this, services_, this);
    return *form6_;
}

void TForm1::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(392, 153);
    setCentralWidget(client);

    auto* pageControl = new nuvelka::PageControl(client);
    PageControl1 = pageControl;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(7, 3, 378, 110);
    PageControl1->setIconSize(QSize(16, 16));
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);

    // First tab: single-card check. The pages are created inside the page
    // control, so that the labels measure their text in the window's font.
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("上4桁"), TabSheet1);
    placeLabel(Label2, 70, 19, 30, 12);
    Label2->setEnabled(false);
    Edit2 = makeDigitBox(QStringLiteral("Edit2"), nuvelka::CardBox::Upper, 4, TabSheet1);
    Edit2->setGeometry(109, 12, 65, 27);
    Edit2->setAccessibleName(QStringLiteral("上4桁"));
    Label2->setBuddy(Edit2);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("下2桁"), TabSheet1);
    placeLabel(Label3, 186, 19, 30, 12);
    Edit3 = makeDigitBox(QStringLiteral("Edit3"), nuvelka::CardBox::Lower, 2, TabSheet1);
    Edit3->setGeometry(225, 12, 65, 27);
    Edit3->setAccessibleName(QStringLiteral("下2桁"));
    Label3->setBuddy(Edit3);
    Edit2->setLowerBox(Edit3);
    setUpperDigitStep(false);
    auto* bevel = new nuvelka::BevelLine(nuvelka::BevelLine::Edge::Top, TabSheet1);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(8, 53, 353, 9);
    Bevel1 = bevel;
    Label4 = makeLabel(QStringLiteral("Label4"), qs(nuvelka::messages::checkedCounter(0)), TabSheet1);
    placeLabel(Label4, 17, 62, kCounterWidth, 12);
    Label5 = makeLabel(QStringLiteral("Label5"), qs(nuvelka::messages::wonCounter(0)), TabSheet1);
    placeLabel(Label5, 201, 62, kCounterWidth, 12);
    QWidget::setTabOrder(Edit2, Edit3);
    PageControl1->addTab(TabSheet1, nuvelkaPicture("tab-single"),
                         QStringLiteral("一枚ずつ確認(&Z)"));

    // Second tab: batch check.
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("確認するリスト"), TabSheet2);
    placeLabel(Label1, 9, 17, 74, 12);
    Edit1 = new QLineEdit(TabSheet2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(89, 13, 247, 20);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setAccessibleName(QStringLiteral("確認するリスト"));
    Label1->setBuddy(Edit1);
    BitBtn1 = makeButton(QStringLiteral("BitBtn1"), QString(), TabSheet2);
    BitBtn1->setGeometry(337, 13, 23, 21);
    BitBtn1->setIcon(nuvelkaPicture("browse"));
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setAccessibleName(QStringLiteral("参照"));
    BitBtn2 = makeButton(QStringLiteral("BitBtn2"), QStringLiteral("新規作成(&N)"), TabSheet2);
    BitBtn2->setGeometry(8, 45, 113, 25);
    BitBtn2->setIcon(nuvelkaPicture("new"));
    BitBtn2->setIconSize(QSize(16, 16));
    BitBtn3 = makeButton(QStringLiteral("BitBtn3"), QStringLiteral("編集(&E)..."), TabSheet2);
    BitBtn3->setGeometry(128, 45, 113, 25);
    BitBtn3->setIcon(nuvelkaPicture("edit"));
    BitBtn3->setIconSize(QSize(16, 16));
    BitBtn3->setEnabled(false);
    Button2 = makeButton(QStringLiteral("Button2"), QStringLiteral("まとめて確認"), TabSheet2);
    Button2->setGeometry(248, 45, 113, 25);
    Button2->setFont(japaneseFont(12, true));
    Button2->setEnabled(false);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, BitBtn3);
    QWidget::setTabOrder(BitBtn3, Button2);
    PageControl1->addTab(TabSheet2, nuvelkaPicture("tab-batch"),
                         QStringLiteral("まとめて確認(&X)"));

    // Third tab: the winning-number set.
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    Label7 = makeLabel(QStringLiteral("Label7"), QStringLiteral("使用する当選番号"), TabSheet3);
    placeLabel(Label7, 60, 17, 94, 12);
    ComboBox1 = new QComboBox(TabSheet3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(164, 13, 145, 20);
    // No accessible name of its own: over AT-SPI a combo box is named by its
    // current text, which is how a screen reader hears the chosen set; the
    // buddy gives it the labelled-by relation to its caption.
    Label7->setBuddy(ComboBox1);
    Button4 = makeButton(QStringLiteral("Button4"), QStringLiteral("当選番号の詳細を表示"), TabSheet3);
    Button4->setGeometry(104, 45, 162, 25);
    // Alt+N and Alt+E as on the batch tab: only the visible page's buttons answer.
    Button5 = makeButton(QStringLiteral("Button5"), QStringLiteral("追加(&N)..."), TabSheet3);
    Button5->setGeometry(12, 45, 86, 25);
    Button5->setAccessibleName(QStringLiteral("当選番号の追加"));
    Button6 = makeButton(QStringLiteral("Button6"), QStringLiteral("編集(&E)..."), TabSheet3);
    Button6->setGeometry(272, 45, 86, 25);
    Button6->setAccessibleName(QStringLiteral("当選番号の編集"));
    QWidget::setTabOrder(ComboBox1, Button4);
    QWidget::setTabOrder(Button4, Button5);
    QWidget::setTabOrder(Button5, Button6);
    PageControl1->addTab(TabSheet3, nuvelkaPicture("tab-sets"),
                         QStringLiteral("当選番号(&C)"));

    // The status line: the label lies on the shape, so it is created after it.
    auto* shape = new nuvelka::RoundRectShape(client);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(7, 120, 377, 25);
    shape->setFillColor(nuvelka::neutralColor());
    Shape1 = shape;
    Label6 = new nuvelka::StatusLabel(qs(nuvelka::messages::kLowerPrompt), client);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    Label6->setGeometry(15, 120, 369, 25);
    Label6->setFont(japaneseFont(13));
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label6->setWordWrap(false);
    QPalette statusPalette = Label6->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    Label6->setPalette(statusPalette);
    fitPagesToStyle(pageControl, client, {Shape1, Label6});

    // A click on a tab gives the tab strip the focus, as a native tab control
    // takes it; the accelerator of the active tab is handled in eventFilter.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    PageControl1->tabBar()->installEventFilter(this);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!settingPageFromCode_)
            PageControl1Change();
    });
    // activated: the user's picks only, not the selection made from code.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    Edit2->installEventFilter(this);
    Edit3->installEventFilter(this);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Edit3, &nuvelka::DigitBox::wholeNumberPasted, this, &TForm1::enterWholeNumber);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::N5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::N6Click);
}

void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    F1 = bar->addMenu(QStringLiteral("ファイル(&F)"));
    F1->setObjectName(QStringLiteral("F1"));
    N5 = F1->addAction(QStringLiteral("当選番号の追加(&N)..."));
    N5->setObjectName(QStringLiteral("N5"));
    N6 = F1->addAction(QStringLiteral("当選番号の編集(&E)..."));
    N6->setObjectName(QStringLiteral("N6"));
    N7 = F1->addSeparator();
    N7->setObjectName(QStringLiteral("N7"));
    N2 = F1->addAction(QStringLiteral("終了(&X)"));
    N2->setObjectName(QStringLiteral("N2"));

    v1 = bar->addMenu(QStringLiteral("設定(&S)"));
    v1->setObjectName(QStringLiteral("v1"));
    MSound = v1->addAction(QStringLiteral("当選時に音を鳴らす(&S)"));
    MSound->setObjectName(QStringLiteral("MSound"));
    MSound->setCheckable(true);
    MSound->setChecked(true);
    C1 = v1->addAction(QStringLiteral("枚数をクリア(&C)"));
    C1->setObjectName(QStringLiteral("C1"));

    H1 = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    H1->setObjectName(QStringLiteral("H1"));
    H2 = H1->addAction(QStringLiteral("ヘルプの表示(&H)"));
    H2->setObjectName(QStringLiteral("H2"));
    H2->setShortcut(QKeySequence(Qt::Key_F1));
    H2->setShortcutContext(Qt::WindowShortcut);
    Readmetxt1 = H1->addAction(QStringLiteral("Readme.txt(&R)"));
    Readmetxt1->setObjectName(QStringLiteral("Readmetxt1"));
    N4 = H1->addSeparator();
    N4->setObjectName(QStringLiteral("N4"));
    N1 = H1->addAction(QStringLiteral("バージョン情報(&V)..."));
    N1->setObjectName(QStringLiteral("N1"));

    // Menus are windows of their own and do not inherit the window's font.
    for (QMenu* menu : {F1, v1, H1})
        menu->setFont(font());

    // MSound, being checkable, inverts its own mark on a click; that is all a
    // click does. The mark is read at each win and stored at close.
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(C1, &QAction::triggered, this, &TForm1::C1Click);
    connect(H2, &QAction::triggered, this, &TForm1::H2Click);
    connect(Readmetxt1, &QAction::triggered, this, &TForm1::Readmetxt1Click);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
}

// ---- Start-up, show and close ---------------------------------------------

void TForm1::FormCreate()
{
    const nuvelka::Settings settings = nuvelka::readStartupSettings(
        services_.settingsFile.toStdString(), services_.initialSettingsFile.toStdString());
    TousenName = qs(settings.tousen);
    ListFile = qs(settings.list);
    storedPosition_ = {settings.left, settings.top};
    // A position on a screen that is no longer there would hide the window.
    std::vector<nuvelka::ScreenArea> screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (const QScreen* screen : all) {
        const QRect area = screen->availableGeometry();
        const nuvelka::ScreenArea screenArea{area.x(), area.y(), area.width(), area.height()};
        if (screen == QGuiApplication::primaryScreen())
            screens.insert(screens.begin(), screenArea);
        else
            screens.push_back(screenArea);
    }
    QSize size = frameGeometry().size();
    // Before the first showing the frame is not known yet: room for a title
    // bar and borders.
    if (frameGeometry() == geometry())
        size += QSize(16, 40);
    const nuvelka::WindowPosition position =
        nuvelka::positionOnScreens(storedPosition_, size.width(), size.height(), screens);
    move(position.left, position.top);
    MSound->setChecked(settings.sound);

    fillSetSelector(settings.tousen);
    setWindowTitle(QStringLiteral("Nuvelka [") + TousenName + QLatin1Char(']'));

    if (!ListFile.isEmpty() && QFileInfo(ListFile).isFile()) {
        showListPath();
        Button2->setEnabled(true);
        BitBtn3->setEnabled(true);
        BatchMsg = qs(nuvelka::messages::kBatchReady);
    } else {
        ListFile.clear();
        BatchMsg = qs(nuvelka::messages::kBatchNoList);
    }

    SingleMsg = qs(nuvelka::messages::kLowerPrompt);
    SingleColor = statusColor();
    describeBoxes(SingleMsg);
    ListData = nuvelka::NameList{};
    LoadTousen();
    updateSetCommands();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow()
{
    settingPageFromCode_ = true;
    PageControl1->setCurrentIndex(0);
    settingPageFromCode_ = false;
    Edit3->setFocus();
    Edit2->setDigitsOnly();
    Edit3->setDigitsOnly();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A failed write is reported with the file that could not be written, and
    // the window closes all the same: a refused close would trap the user
    // until the file became writable, and nothing else is lost by closing.
    FormClose();
    // A batch run waiting in processEvents ends as soon as it gets control back.
    if (batchRunning_)
        batchCancelled_ = true;
    event->accept();
}

bool TForm1::FormClose()
{
    // ListData is kept until the window object goes away, which also covers a
    // close() called again after the window has gone.
    nuvelka::Settings settings;
    settings.tousen = nuvelka::decodeFileName(TousenFile);
    settings.list = ListFile.toStdString();
    const nuvelka::WindowPosition position = nuvelka::positionToStore(
        QGuiApplication::platformName().toStdString(), {pos().x(), pos().y()}, storedPosition_);
    settings.left = position.left;
    settings.top = position.top;
    settings.sound = MSound->isChecked();
    std::string error;
    if (!nuvelka::writeSettingsFile(services_.settingsFile.toStdString(), settings, &error)) {
        services_.messageBoxes->applicationError(this, qs(error));
        return false;
    }
    return true;
}

// ---- Status line and tabs ---------------------------------------------------

void TForm1::describeBoxes(const QString& message)
{
    // A screen reader reads the focused box's description with it: the box
    // that has or takes the focus carries the first tab's message.
    nuvelka::DigitBox* focused = Edit3->isReadOnly() ? Edit2 : Edit3;
    nuvelka::DigitBox* other = focused == Edit3 ? Edit2 : Edit3;
    other->setAccessibleDescription(QString());
    focused->setAccessibleDescription(message);
}

void TForm1::setStatusText(const QString& text)
{
    // The label is a status bar to assistive technology, named by its text:
    // each new text is announced as a change of its name; an unchanged text
    // is not announced again.
    if (Label6->text() != text)
        Label6->setText(text);
}

void TForm1::setStatusColor(const QColor& color)
{
    static_cast<nuvelka::RoundRectShape*>(Shape1)->setFillColor(color);
}

QColor TForm1::statusColor() const
{
    return static_cast<nuvelka::RoundRectShape*>(Shape1)->fillColor();
}

void TForm1::PageControl1Change()
{
    tabChangeStep(true);
}

void TForm1::tabChangeStep(bool pageChanged)
{
    switch (PageControl1->currentIndex()) {
    case 0:
        setStatusText(SingleMsg);
        setStatusColor(SingleColor);
        {
            // Entering a box selects its text, so that the next digit typed
            // starts afresh instead of being refused by a full box. A box that
            // already had the focus before the step keeps its cursor.
            QLineEdit* box = Edit3->isReadOnly() ? Edit2 : Edit3;
            const bool entering = pageChanged || focusWidget() != box;
            box->setFocus();
            if (entering)
                box->selectAll();
        }
        break;
    case 1:
        setStatusText(BatchMsg);
        setStatusColor(nuvelka::neutralColor());
        break;
    case 2:
        setStatusText(TousenInfo);
        setStatusColor(nuvelka::neutralColor());
        Button4->setFocus();
        break;
    default:
        break;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Escape, or Backspace with nothing left to delete, in the upper box gives
    // up the pending check, so that a mistyped lower pair needs no made-up
    // upper digits, which would count a card that was never there.
    if (watched == Edit2 && event->type() == QEvent::KeyPress && Edit3->isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool giveUp = key->modifiers() == Qt::NoModifier
                            && (key->key() == Qt::Key_Escape
                                || (key->key() == Qt::Key_Backspace && Edit2->text().isEmpty()));
        if (giveUp) {
            backToLowerDigitStep();
            return true;
        }
    }

    // Opening the menus from the keyboard takes the focus to the menu bar, and
    // a line edit drops its selection when it loses the focus that way. The
    // digits selected after a verdict must stay selected, so that the next
    // digit typed after, say, clearing the counters still replaces them.
    if ((watched == Edit2 || watched == Edit3) && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
        QFocusEvent keepSelection(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(watched, &keepSelection);
        return true;
    }

    // Alt with the letter of the tab that is already active still runs the
    // tab-change step (its message and its focus rule); Qt would do nothing.
    if (watched == PageControl1->tabBar() && event->type() == QEvent::Shortcut) {
        const int current = PageControl1->currentIndex();
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (current >= 0 && shortcut->key() == QKeySequence::mnemonic(PageControl1->tabText(current))) {
            tabChangeStep(false);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Coming back to the window, e.g. from a terminal that saved a set, the
    // user sees and checks against the sets as they are now. The first
    // activation follows the start-up's own reading.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow())
        leftSinceRead_ = true;
    else if (leftSinceRead_) {
        leftSinceRead_ = false;
        refreshSetsFromDisk();
    }
}

void TForm1::refreshSetsFromDisk()
{
    // A running batch judges by the set it started with; the results window
    // it opens gives the activation back when it closes.
    if (batchRunning_)
        return;
    const std::vector<std::string> names = nuvelka::discoverSetsInFolders(nuvelka::setFolderPaths(services_));
    bool sameNames = static_cast<int>(names.size()) == ComboBox1->count();
    for (int i = 0; sameNames && i < ComboBox1->count(); ++i)
        sameNames = ComboBox1->itemData(i).toByteArray().toStdString() == names[static_cast<std::size_t>(i)];
    if (!sameNames) {
        RelistSetsAfterDeleting(TousenName);
        return;
    }
    if (ComboBox1->currentIndex() < 0)
        return;
    LoadTousen();
    if (PageControl1->currentIndex() == 2)
        setStatusText(TousenInfo);
}

void TForm1::ComboBox1Change()
{
    TousenName = ComboBox1->currentText();
    TousenFile = ComboBox1->currentData().toByteArray().toStdString();
    setWindowTitle(QStringLiteral("Nuvelka [") + TousenName + QLatin1Char(']'));
    LoadTousen();
    setStatusText(TousenInfo);
}

void TForm1::Button4Click()
{
    form4_->setTousenName(TousenName, TousenFile);
    showModally(*form4_);
}

void TForm1::N2Click()
{
    close();
}

void TForm1::N5Click()
{
    TForm6& editor = setEditor();
    editor.NewSetMode = true;
    showModally(editor);
}

void TForm1::N6Click()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    TForm6& editor = setEditor();
    editor.NewSetMode = false;
    editor.SetName = TousenName;
    showModally(editor);
}

void TForm1::updateSetCommands()
{
    const bool hasSet = ComboBox1->currentIndex() >= 0;
    N6->setEnabled(hasSet);
    Button6->setEnabled(hasSet);
}

// A set is shown by its decoded name and opened by its file name's bytes,
// which need not be UTF-8 (a file named on Japanese Windows).
void TForm1::fillSetSelector(const std::string& remembered)
{
    const std::vector<std::string> names = nuvelka::discoverSetsInFolders(nuvelka::setFolderPaths(services_));
    ComboBox1->clear();
    for (const std::string& name : names)
        ComboBox1->addItem(qs(nuvelka::decodeFileName(name)), QByteArray::fromStdString(name));
    ComboBox1->setCurrentIndex(nuvelka::selectSet(names, remembered));
    TousenName = ComboBox1->currentText();
    TousenFile = ComboBox1->currentData().toByteArray().toStdString();
}

void TForm1::RelistSets(const QString& name)
{
    fillSetSelector(name.toStdString());
    setWindowTitle(QStringLiteral("Nuvelka [") + TousenName + QLatin1Char(']'));
    LoadTousen();
    if (PageControl1->currentIndex() == 2)
        setStatusText(TousenInfo);
    updateSetCommands();
}

void TForm1::RelistSetsAfterDeleting(const QString& name)
{
    const std::vector<std::string> names = nuvelka::discoverSetsInFolders(nuvelka::setFolderPaths(services_));
    // Listed as the start-up finds a set: a name in another letter case is the same set.
    const bool stillListed = nuvelka::findSet(names, name.toStdString()) >= 0;
    const int newest = nuvelka::newestSet(names);
    // Another set than the current one leaves the choice as it was.
    if (name != TousenName)
        RelistSets(TousenName);
    else if (stillListed || newest < 0)
        RelistSets(name);
    else
        RelistSets(qs(nuvelka::decodeFileName(names[static_cast<std::size_t>(newest)])));
}

// ---- Winning numbers --------------------------------------------------------

void TForm1::LoadTousen()
{
    nuvelka::LoadedSet set =
        nuvelka::loadSetFile(nuvelka::findSetFile(nuvelka::setFolderPaths(services_), TousenFile));
    TousenNumbers = std::move(set.numbers);
    TousenInfo = qs(set.info);
    TousenGradeNames = std::move(set.gradeNames);
}

void TForm1::CheckTousen(const QString& number)
{
    CheckResult = nuvelka::checkTousen(TousenNumbers, number.toStdString());
}

// ---- Single-card check ------------------------------------------------------

void TForm1::setUpperDigitStep(bool upper)
{
    Edit3->setReadOnly(upper);
    keepInputMethodOff(Edit3);
    Label2->setEnabled(upper);
    QPalette palette = Edit2->palette();
    const QPalette standard = QApplication::palette(Edit2);
    palette.setColor(QPalette::Base, upper ? standard.color(QPalette::Active, QPalette::Base)
                                           : standard.color(QPalette::Active, QPalette::Button));
    Edit2->setPalette(palette);
    Edit2->setEnabled(upper);
    keepInputMethodOff(Edit2);
}

void TForm1::countChecked(bool won)
{
    CheckedCount = incremented(CheckedCount);
    if (won)
        WonCount = incremented(WonCount);
    setCounterText(Label4, nuvelka::messages::checkedCounter(CheckedCount));
    if (won)
        setCounterText(Label5, nuvelka::messages::wonCounter(WonCount));
}

void TForm1::Edit3Change()
{
    if (Edit3->text().size() == 2) {
        CheckTousen(Edit3->text());
        if (CheckResult.Grade == 0) {
            setStatusColor(nuvelka::neutralColor());
            Edit3->selectAll();
            countChecked(false);
            setStatusText(qs(nuvelka::messages::kLoss));
        } else if (CheckResult.NeedMore == 0) {
            setStatusColor(nuvelka::winColor());
            Edit3->selectAll();
            countChecked(true);
            setStatusText(qs(nuvelka::messages::winMessage(CheckResult.Grade, TousenGradeNames)));
            TousenSound();
        } else {
            setStatusColor(nuvelka::neutralColor());
            setUpperDigitStep(true);
            const QString prompt = qs(nuvelka::messages::possibleWinPrompt(CheckResult.Grade, TousenGradeNames));
            describeBoxes(prompt);
            Edit2->setFocus();
            // The upper box may still hold the last postcard's digits (two
            // lower digits pasted at once never empty it): selected, they
            // give way to the next digit typed.
            Edit2->selectAll();
            setStatusText(prompt);
            services_.sound->informationBeep();
        }
    } else {
        setStatusColor(nuvelka::neutralColor());
        setStatusText(QString());
        Edit2->setText(QString());
    }
    SingleMsg = Label6->text();
    SingleColor = statusColor();
    describeBoxes(SingleMsg);
}

void TForm1::Edit2Change()
{
    if (Edit2->text().size() == 4) {
        CheckTousen(Edit2->text() + Edit3->text());
        if (CheckResult.Grade == 0) {
            setStatusColor(nuvelka::neutralColor());
            countChecked(false);
            setStatusText(qs(nuvelka::messages::kLoss));
        } else {
            setStatusColor(nuvelka::winColor());
            countChecked(true);
            setStatusText(qs(nuvelka::messages::winMessage(CheckResult.Grade, TousenGradeNames)));
            TousenSound();
        }
        setUpperDigitStep(false);
        describeBoxes(Label6->text());
        Edit3->setFocus();
        Edit3->selectAll();
    } else {
        setStatusColor(nuvelka::neutralColor());
        setStatusText(QString());
    }
    SingleMsg = Label6->text();
    SingleColor = statusColor();
    describeBoxes(SingleMsg);
}

void TForm1::enterWholeNumber(const QString& digits)
{
    // As if typed: the lower box first empties (as a first typed digit does
    // to a selected pair), so that the same pair again is a new check.
    Edit3->setText(QString());
    Edit3->setText(digits.right(2));
    if (Edit3->isReadOnly())
        Edit2->setText(digits.left(4));
}

void TForm1::backToLowerDigitStep()
{
    Edit2->setText(QString());
    setUpperDigitStep(false);
    setStatusColor(nuvelka::neutralColor());
    setStatusText(qs(nuvelka::messages::kLowerPrompt));
    SingleMsg = Label6->text();
    SingleColor = statusColor();
    describeBoxes(SingleMsg);
    Edit3->setFocus();
    Edit3->selectAll();
}

void TForm1::C1Click()
{
    CheckedCount = 0;
    WonCount = 0;
    setCounterText(Label4, nuvelka::messages::checkedCounter(0));
    setCounterText(Label5, nuvelka::messages::wonCounter(0));
}

void TForm1::TousenSound()
{
    if (MSound->isChecked())
        services_.sound->playFile(services_.dataFolder + QStringLiteral("tousen.wav"));
}

// ---- Batch check --------------------------------------------------------------

bool TForm1::LoadList()
{
    std::string error;
    std::optional<nuvelka::NameList> list = nuvelka::loadList(ListFile.toStdString(), &error);
    if (!list) {
        services_.messageBoxes->applicationError(this, qs(error));
        return false;
    }
    ListData = std::move(*list);
    return true;
}

void TForm1::showListPath()
{
    Edit1->setText(ListFile);
    // A long path shows its end, where the file's name is; the tooltip shows
    // it whole.
    Edit1->setCursorPosition(static_cast<int>(ListFile.size()));
    Edit1->setToolTip(ListFile);
}

void TForm1::ShowListChosen()
{
    showListPath();
    Button2->setEnabled(true);
    BitBtn3->setEnabled(true);
    BatchMsg = qs(nuvelka::messages::kBatchReady);
    setStatusText(BatchMsg);
}

void TForm1::BitBtn1Click()
{
    nuvelka::FileDialogOptions options;
    options.nameFilters = {QStringLiteral("名簿リスト (*.csv)"), QStringLiteral("すべてのファイル (*.*)")};
    options.proposedPath = lastBrowsedPath_;
    const QString chosen = services_.fileDialogs->openFile(this, options);
    if (chosen.isEmpty())
        return;
    lastBrowsedPath_ = chosen;
    ListFile = chosen;
    ShowListChosen();
}

void TForm1::BitBtn2Click()
{
    form3_->NewListMode = true;
    showModally(*form3_);
}

void TForm1::BitBtn3Click()
{
    form3_->NewListMode = false;
    showModally(*form3_);
}

void TForm1::Button2Click()
{
    if (batchRunning_ || !LoadList())
        return;
    batchRunning_ = true;
    batchCancelled_ = false;
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    PageControl1->setEnabled(false);

    // The menu can save or delete sets while the run handles events; the run
    // judges every entry by the set it started with.
    const nuvelka::WinningNumbers numbers = TousenNumbers;
    nuvelka::BatchTally tally(TousenGradeNames);
    const int total = static_cast<int>(ListData.entries.size());
    for (int i = 0; i < total; ++i) {
        // Copies: the events handled below may close the window and end the run.
        const std::string text = ListData.entries[static_cast<size_t>(i)].text;
        const std::string name = nuvelka::entryName(text);
        const int grade = nuvelka::batchGrade(numbers, nuvelka::entryNumber(text));
        QCoreApplication::processEvents();
        if (batchCancelled_) {
            PageControl1->setEnabled(true);
            batchRunning_ = false;
            return;
        }
        setStatusText(qs(nuvelka::progressText(i + 1, total, name)));
        services_.waiter->waitMilliseconds(120);
        tally.add(name, grade);
    }

    nuvelka::ResultsContent results;
    results.gradeLines = tally.gradeLines(static_cast<int>(numbers.grades.size()));
    results.winsLine = tally.winsLine();
    results.lossesLine = tally.lossesLine();
    results.totalLine = tally.totalLine();
    results.rows = tally.takeResultRows();
    form5_->setContent(results);
    form5_->setListFile(ListFile);

    PageControl1->setEnabled(true);
    if (focusBefore)
        focusBefore->setFocus();
    setStatusText(BatchMsg);
    batchRunning_ = false;
    showModally(*form5_);
}

void TForm1::showModally(QDialog& window)
{
    window.exec();
    // A window manager may give the focus to the desktop when a window closes
    // right after its own question box; the keyboard would then reach nothing.
    if (isVisible() && !QApplication::activeModalWidget())
        activateWindow();
}

// ---- Help -------------------------------------------------------------------

void TForm1::openProgramFile(const QString& path, const QString& missingMessage)
{
    if (!QFileInfo(path).isFile()) {
        services_.messageBoxes->error(this, missingMessage);
        return;
    }
    // Without a launcher the command would do nothing at all; the path lets
    // the user open the file by other means.
    services_.shell->open(path, this, [this, path] {
        services_.messageBoxes->error(this, path + QStringLiteral(" を開くアプリケーションが見つかりませんでした"));
    });
}

void TForm1::H2Click()
{
    openProgramFile(services_.dataFolder + QStringLiteral("help/index.html"),
                    QStringLiteral("ヘルプファイルが見つかりませんでした"));
}

void TForm1::Readmetxt1Click()
{
    openProgramFile(services_.docFolder + QStringLiteral("Readme.txt"),
                    QStringLiteral("Readme.txtが見つかりませんでした"));
}

void TForm1::N1Click()
{
    showModally(*form2_);
}
