/*
 * Builds the main window at a fixed pixel layout, with the chart on the left and a wine and a food
 * group of score fields on the right, and connects the controls to their handlers. A change in a
 * score field or colour combo goes through valoriChange to ridisegna, which reads both profiles
 * from the widgets and hands them to the chart drawing code. The card buttons go through
 * runHandler to one shared CardOperations, which is given the controls of a single group. The
 * constructor's order matters: the controls must exist before they are wired and put in tab order,
 * and FormCreate must fill StartDir before CardOperations takes it.
 */
#include "tform1.h"

#include "characteristics.h"
#include "chartimage.h"
#include "clearbutton.h"
#include "colorcombo.h"
#include "colorresolve.h"
#include "groupbox.h"
#include "linklabel.h"
#include "pairingchart.h"
#include "picturebutton.h"
#include "pictures.h"
#include "scorefieldwidget.h"
#include "tfrminfo.h"
#include "cardoperations.h"
#include "handlererrors.h"
#include "qtuserdialogs.h"
#include "framecentring.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace nettarin::app {

namespace {

constexpr auto Caption = "Grafico abbinamento vino-cibo - ver. 1.03";
// The maker's web address (a placeholder under a reserved domain).
constexpr auto WebAddress = "www.example.com";

// Score fields: left edge, size, and the top of the first row within a group.
constexpr int FieldLeft = 128;
// Fields 22 pixels high on a pitch of 24 leave 2 pixels between rows. The ninth wine row starts at
// 16 + 8 * 24 = 208 and ends at 230, just above the wine colour combo at 236.
constexpr int FieldWidth = 53;
constexpr int FieldHeight = 22;
constexpr int FirstFieldTop = 16;
constexpr int RowPitch = 24;
// A caption sits 4 pixels lower than its field.
constexpr int CaptionDrop = 4;

// Object name and left edge of a row's caption. The top is not stored because it follows from the
// row, and the text comes from the characteristics table.
struct CaptionPlacement {
    const char *name;
    int left;
};

// Entry i belongs to row i of WineCharacteristics. buildCaptions demands equal lengths at compile
// time, but nothing checks the order, so both tables must be reordered together.
constexpr std::array<CaptionPlacement, 9> WineCaptions{{
    {"Label4", 34},
    {"Label5", 80},
    {"Label6", 38},
    {"Label7", 73},
    {"Label8", 67},
    {"Label9", 67},
    {"Label10", 68},
    {"Label11", 54},
    {"Label12", 91},
}};

// Paired with FoodCharacteristics by position, not by the number in the name: Label3 is the third
// row, so its top is 16 + 2 * 24 + 4 = 68.
constexpr std::array<CaptionPlacement, 11> FoodCaptions{{
    {"Label16", 54},
    {"Label17", 59},
    {"Label3", 74},
    {"Label13", 18},
    {"Label14", 31},
    {"Label15", 69},
    {"Label18", 60},
    {"Label19", 31},
    {"Label20", 54},
    {"Label21", 66},
    {"Label22", 7},
}};

// The size is in pixels, not points, so the text keeps fitting the fixed pixel positions whatever
// the screen's resolution setting.
QFont arial(int pixelSize, bool bold, bool underline = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The classic desktop's colours, so the window looks the same under any theme.
QPalette windowPalette()
{
    const QColor face = chart::resolveColor(clBtnFace);
    const QColor text = chart::resolveColor(clWindowText);
    const QColor grey = chart::resolveColor(clGrayText);
    // This constructor derives the remaining roles from the two colours; the calls below replace
    // those that must have an exact value.
    QPalette palette(face, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    palette.setColor(QPalette::Light, chart::resolveColor(systemColor(20)));
    palette.setColor(QPalette::Midlight, chart::resolveColor(systemColor(22)));
    palette.setColor(QPalette::Mid, chart::resolveColor(systemColor(16)));
    palette.setColor(QPalette::Dark, chart::resolveColor(systemColor(16)));
    palette.setColor(QPalette::Shadow, chart::resolveColor(systemColor(21)));
    palette.setColor(QPalette::Highlight, chart::resolveColor(clHighlight));
    palette.setColor(QPalette::HighlightedText, chart::resolveColor(clHighlightText));
    // Has to come after the calls above: setColor without a group writes the disabled group too
    // and would overwrite the grey.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    return palette;
}

// fieldTop is the top of the row's score field, so a caption in the first row lands at 16 + 4 =
// 20. The size is adjusted last because it depends on the text, font and margins.
QLabel *captionLabel(const CaptionPlacement &placement, const char *caption, int fieldTop, QWidget *group)
{
    auto *label = new QLabel(QString::fromUtf8(caption), group);
    label->setObjectName(QString::fromLatin1(placement.name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(arial(12, true));
    label->setMargin(0);
    label->setIndent(0);
    label->move(placement.left, fieldTop + CaptionDrop);
    label->adjustSize();
    return label;
}

// Visibility is asked relative to the window, so the answer does not depend on the window itself
// being shown. Comparing with the TabFocus bit also accepts policies that contain it, such as
// StrongFocus.
bool takesTabFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisibleTo(widget->window())
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace

// m_dialogs is read from m_realDialogs, and members are initialised in the order of their
// declaration, so the class must declare m_realDialogs first. Wiring waits until both groups are
// built because a redraw reads the fields and combos of both.
TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_decimalSeparator(score::systemDecimalSeparator())
    , m_realDialogs(std::make_unique<QtUserDialogs>())
    , m_dialogs(m_realDialogs.get())
{
    buildWindow();
    wireEvents();
    arrangeTabOrder();
    FormCreate(this);
    m_cards = std::make_unique<CardOperations>(this, *m_dialogs, StartDir);
    frmInfo = new TfrmInfo(this);
    frmInfo->hide();
    placeAtScreenCentre();
}

TForm1::~TForm1()
{
    // The dialog was created after the window's controls and goes first.
    delete frmInfo;
    // Deleting the dialog also took it off this window's list of children, so QWidget's destructor
    // will not delete it a second time.
    frmInfo = nullptr;
    StartDir.clear();
}

void TForm1::buildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(Caption));
    setFixedSize(ClientWidth, ClientHeight);
    setPalette(windowPalette());
    setAutoFillBackground(true);
    setFont(arial(11, false));

    // Stacked in creation order: the logo and the link labels lie over the
    // chart.
    Grafico = new ChartImage(this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setGeometry(0, 0, chart::ChartSize, chart::ChartSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The logo is stretched to the 129 by 29 rectangle below, whatever the picture's own size.
    Image1->setScaledContents(true);
    Image1->setPixmap(logoPicture());
    Image1->setGeometry(0, 632, 129, 29);

    LMDSimpleLabel1 = new LinkLabel(QString::fromLatin1(WebAddress), LinkLabel::JumpMode::Internet, this);
    LMDSimpleLabel1->setObjectName(QStringLiteral("LMDSimpleLabel1"));
    LMDSimpleLabel1->setFont(arial(12, true, true));
    {
        // Only the active and inactive groups turn blue; a disabled label keeps the colour it
        // already has.
        QPalette blue = LMDSimpleLabel1->palette();
        blue.setColor(QPalette::Active, QPalette::WindowText, chart::resolveColor(clBlue));
        blue.setColor(QPalette::Inactive, QPalette::WindowText, chart::resolveColor(clBlue));
        LMDSimpleLabel1->setPalette(blue);
    }
    LMDSimpleLabel1->move(544, 644);
    LMDSimpleLabel1->adjustSize();

    LMDSimpleLabel2 = new LinkLabel(QStringLiteral("informazioni"), LinkLabel::JumpMode::Custom, this);
    LMDSimpleLabel2->setObjectName(QStringLiteral("LMDSimpleLabel2"));
    LMDSimpleLabel2->setFont(arial(11, true));
    LMDSimpleLabel2->move(588, 0);
    LMDSimpleLabel2->adjustSize();

    GroupBox1 = new GroupBox(QStringLiteral(" Vino "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(arial(12, true));
    GroupBox1->setGeometry(668, 4, 197, 297);
    buildWineGroup();

    GroupBox2 = new GroupBox(QStringLiteral(" Cibo "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFont(arial(12, true));
    GroupBox2->setGeometry(668, 308, 197, 345);
    buildFoodGroup();
}

namespace {

// N is deduced from both arrays, so tables of different lengths do not compile.
template<std::size_t N>
void buildCaptions(const std::array<Characteristic, N> &rows, const std::array<CaptionPlacement, N> &captions,
                   QWidget *group)
{
    for (std::size_t i = 0; i < N; ++i)
        captionLabel(captions[i], rows[i].caption, FirstFieldTop + int(i) * RowPitch, group);
}

// Rows count from 0 here, unlike in V and A, which count from 1.
ScoreField *scoreField(const char *name, int row, QChar separator, QWidget *group)
{
    auto *field = new ScoreField(group);
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(arial(11, true));
    field->setDecimalSeparator(separator);
    field->setGeometry(FieldLeft, FirstFieldTop + row * RowPitch, FieldWidth, FieldHeight);
    return field;
}

// The tops passed in, 16 and 40, are those of the first two rows. A button ends at 4 + 23 = 27,
// left of the captions there, the nearest of which starts at 34.
PictureButton *pictureButton(const char *name, const QPixmap &picture, int top, QWidget *group)
{
    auto *button = new PictureButton(picture, group);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(4, top, 23, 22);
    return button;
}

} // namespace

// Field i takes its object name from the same table entry whose caption stands on row i, which
// keeps caption and field together.
void TForm1::buildWineGroup()
{
    buildCaptions(WineCharacteristics, WineCaptions, GroupBox1);
    SpeedButton1 = pictureButton("SpeedButton1", openFolderPicture(), 16, GroupBox1);
    SpeedButton2 = pictureButton("SpeedButton2", diskettePicture(), 40, GroupBox1);
    for (std::size_t i = 0; i < m_wineFields.size(); ++i)
        m_wineFields[i] = scoreField(WineCharacteristics[i].field, int(i), m_decimalSeparator, GroupBox1);

    BitBtn1 = new ClearButton(QStringLiteral("Cancella scheda vino"), GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(12, 264, 169, 25);

    ColorComboBox1 = new ColorCombo(clPurple, GroupBox1);
    ColorComboBox1->setObjectName(QStringLiteral("ColorComboBox1"));
    ColorComboBox1->setGeometry(12, 236, 169, 22);
}

// Same layout as the wine group with two more rows, so the combo and the clear button sit 2 * 24 =
// 48 pixels lower: 284 instead of 236, and 312 instead of 264.
void TForm1::buildFoodGroup()
{
    buildCaptions(FoodCharacteristics, FoodCaptions, GroupBox2);
    SpeedButton3 = pictureButton("SpeedButton3", openFolderPicture(), 16, GroupBox2);
    SpeedButton4 = pictureButton("SpeedButton4", diskettePicture(), 40, GroupBox2);
    for (std::size_t i = 0; i < m_foodFields.size(); ++i)
        m_foodFields[i] = scoreField(FoodCharacteristics[i].field, int(i), m_decimalSeparator, GroupBox2);

    BitBtn2 = new ClearButton(QStringLiteral("Cancella scheda cibo"), GroupBox2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(12, 312, 169, 25);

    ColorComboBox2 = new ColorCombo(clOlive, GroupBox2);
    ColorComboBox2->setObjectName(QStringLiteral("ColorComboBox2"));
    ColorComboBox2->setGeometry(12, 284, 169, 22);
}

// Each handler receives the control that set it off. Passing this as the context ends the
// connections with the window. LMDSimpleLabel1 gets no handler here; it was created with the
// Internet jump mode.
void TForm1::wireEvents()
{
    for (ScoreField *field : m_wineFields)
        connect(field, &ScoreField::OnChange, this, [this, field] { valoriChange(field); });
    for (ScoreField *field : m_foodFields)
        connect(field, &ScoreField::OnChange, this, [this, field] { valoriChange(field); });
    connect(ColorComboBox1, &ColorCombo::OnChange, this, [this] { valoriChange(ColorComboBox1); });
    connect(ColorComboBox2, &ColorCombo::OnChange, this, [this] { valoriChange(ColorComboBox2); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
    connect(SpeedButton1, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    connect(SpeedButton2, &QAbstractButton::clicked, this, [this] { SpeedButton2Click(SpeedButton2); });
    connect(SpeedButton3, &QAbstractButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    connect(SpeedButton4, &QAbstractButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    connect(LMDSimpleLabel2, &LinkLabel::clicked, this, [this] { LMDSimpleLabel2Click(LMDSimpleLabel2); });
}

void TForm1::arrangeTabOrder()
{
    // V1 .. V9, the wine clear button, the wine colour, A1 .. A11, the food
    // clear button, the food colour; then round to V1.
    QList<QWidget *> order;
    for (ScoreField *field : m_wineFields)
        order << field;
    order << BitBtn1 << ColorComboBox1;
    for (ScoreField *field : m_foodFields)
        order << field;
    order << BitBtn2 << ColorComboBox2;
    // Each call puts the second widget directly after the first, so the pairs must run from front
    // to back. The 9 + 2 + 11 + 2 = 24 widgets take 23 calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The window is not shown yet; Qt remembers this widget and gives it the focus once the window
    // is active.
    m_wineFields.front()->setFocus(Qt::OtherFocusReason);
}

// Without a screen the window stays where it is.
void TForm1::placeAtScreenCentre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    centreByFrame(this, screen->geometry());
}

// The circle is painted onto the chart's canvas outside any paint event, so update() is needed to
// bring it to the screen.
void TForm1::cerchio(int x, int y, int r)
{
    chart::cerchio(Grafico->canvas(), x, y, r);
    Grafico->update();
}

void TForm1::FormCreate(QObject *)
{
    // Records the working folder as it is at start-up, with a separator at the end so that a file
    // name can be appended directly.
    StartDir = QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator();
    chart::drawFrameAtCreation(Grafico->canvas());
    Grafico->update();
}

// Only the scores are reset; the colour stays as chosen. No redraw is asked for here, since
// redraws come through the fields' OnChange signals.
void TForm1::BitBtn1Click(QObject *)
{
    for (ScoreField *field : m_wineFields)
        field->setValue(0);
}

void TForm1::BitBtn2Click(QObject *)
{
    for (ScoreField *field : m_foodFields)
        field->setValue(0);
}

// The sender does not matter: whichever control changed, both profiles are read again.
void TForm1::valoriChange(QObject *)
{
    ridisegna();
}

// The count covers only redraws made here, not the frame drawn in FormCreate or a circle from
// cerchio.
void TForm1::ridisegna()
{
    chart::ridisegna(Grafico->canvas(), wineProfile(), foodProfile(), m_decimalSeparator);
    Grafico->update();
    ++m_redrawCount;
}

void TForm1::LMDSimpleLabel2Click(QObject *)
{
    frmInfo->showModal();
}

// The card buttons' handlers load and save cards; they come with the card
// files.
void TForm1::setDialogs(UserDialogs *dialogs)
{
    // Null brings back the window's own dialogs. A given object is not owned here and must outlive
    // its use by this window.
    m_dialogs = dialogs ? dialogs : m_realDialogs.get();
    // CardOperations is bound to the dialogs it was built with, so a change of dialogs needs a new
    // one; whatever the old one held is dropped.
    m_cards = std::make_unique<CardOperations>(this, *m_dialogs, StartDir);
}

void TForm1::runHandler(const std::function<void()> &handler)
{
    // The app:: prefix is needed: without it the name would find this member function instead of
    // the free one.
    app::runHandler(this, *m_dialogs, handler);
}

// The list holds the fields in row order. It copies pointers only, so the widgets still belong to
// their group box.
ProfileControls TForm1::wineControls() const
{
    return ProfileControls{ProfileKind::Wine, QList<ScoreField *>(m_wineFields.begin(), m_wineFields.end()),
                           ColorComboBox1};
}

ProfileControls TForm1::foodControls() const
{
    return ProfileControls{ProfileKind::Food, QList<ScoreField *>(m_foodFields.begin(), m_foodFields.end()),
                           ColorComboBox2};
}

// The controls are gathered inside the lambda, so that step runs under runHandler as well as the
// load itself. The other three card buttons work the same way.
void TForm1::SpeedButton1Click(QObject *)
{
    runHandler([this] { m_cards->load(wineControls()); });
}

void TForm1::SpeedButton2Click(QObject *)
{
    runHandler([this] { m_cards->save(wineControls()); });
}

void TForm1::SpeedButton3Click(QObject *)
{
    runHandler([this] { m_cards->load(foodControls()); });
}

void TForm1::SpeedButton4Click(QObject *)
{
    runHandler([this] { m_cards->save(foodControls()); });
}

// Rows count from 1, as in the field names: V(1) is the first field and V(9) the last. at() checks
// the index, so row 0, which turns into a huge unsigned number, is refused.
ScoreField *TForm1::V(int row) const
{
    return m_wineFields.at(std::size_t(row - 1));
}

// Rows count from 1 to 11, checked by at() as in V.
ScoreField *TForm1::A(int row) const
{
    return m_foodFields.at(std::size_t(row - 1));
}

// The texts are passed on as typed, in row order and not turned into numbers, which is why
// ridisegna sends the decimal separator along with them.
Profile TForm1::wineProfile() const
{
    Profile profile{ProfileKind::Wine, {}, ColorComboBox1->ColorValue()};
    for (const ScoreField *field : m_wineFields)
        profile.texts << field->text();
    return profile;
}

Profile TForm1::foodProfile() const
{
    Profile profile{ProfileKind::Food, {}, ColorComboBox2->ColorValue()};
    for (const ScoreField *field : m_foodFields)
        profile.texts << field->text();
    return profile;
}

// The member is stored first, so that a redraw set off by a field during the loops already uses
// the new separator.
void TForm1::setDecimalSeparator(QChar separator)
{
    m_decimalSeparator = separator;
    for (ScoreField *field : m_wineFields)
        field->setDecimalSeparator(separator);
    for (ScoreField *field : m_foodFields)
        field->setDecimalSeparator(separator);
}

// ActivationChange arrives both on gaining and on losing activation, hence the isActiveWindow
// test. Later activations leave the focus where the user had it.
void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The first time the window becomes active, V1 is entered.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activatedBefore) {
        m_activatedBefore = true;
        m_wineFields.front()->setFocus(Qt::OtherFocusReason);
    }
}

// Handles keys that the focused control did not use itself. Combinations with Alt go straight to
// the base class, while the arrows work with or without Shift and Control.
void TForm1::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::AltModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        // Both clear buttons cancel; the wine one is asked first and always
        // takes the key.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
            // click() runs the same path as the mouse, through the clicked signal to BitBtn1Click.
            // This clears the wine scores even when the focus is in the food group.
            BitBtn1->click();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveFocusInGroup(true);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveFocusInGroup(false);
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// Moves through one group in tab order, wrapping round at its ends and never crossing to the other
// group. Nothing happens when the focus is outside both groups or on a control missing from the
// list, such as a picture button.
void TForm1::moveFocusInGroup(bool forward)
{
    QWidget *focused = focusWidget();
    if (!focused)
        return;
    QList<QWidget *> group;
    if (GroupBox1->isAncestorOf(focused)) {
        for (ScoreField *field : m_wineFields)
            group << field;
        group << BitBtn1 << ColorComboBox1;
    } else if (GroupBox2->isAncestorOf(focused)) {
        for (ScoreField *field : m_foodFields)
            group << field;
        group << BitBtn2 << ColorComboBox2;
    } else {
        return;
    }
    const qsizetype from = group.indexOf(focused);
    if (from < 0)
        return;
    const qsizetype n = group.size();
    // Adding n before the second remainder keeps the index positive: going back from 0 with n = 11
    // gives -1, then 10, the colour combo. Stopping before n steps means the starting control is
    // not tried, so the focus stays if no other takes it.
    for (qsizetype step = 1; step < n; ++step) {
        QWidget *candidate = group[((from + (forward ? step : -step)) % n + n) % n];
        if (takesTabFocus(candidate)) {
            // The Tab reasons let the control react as if it had been entered with Tab or
            // Shift+Tab.
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace nettarin::app
