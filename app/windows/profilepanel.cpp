/*
 * Builds the panel of one side, wine or food, from a table of what differs between them, with
 * every control at a fixed pixel position. The fields and the color combo hold the side's data,
 * and a profile is read from them at each call. Their change signals meet in partChanged, which
 * passes them on as changed() unless setProfile is holding them back to send a single report.
 * Moving the focus by keyboard follows a list of its own, the fields first, then the clear button
 * and the color combo.
 */
#include "app/windows/profilepanel.h"

#include "app/look/arialfont.h"
#include "app/look/pictures.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/diagonalspinbutton.h"
#include "app/widgets/groupbox.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "model/characteristics.h"

#include <QLabel>

#include <span>

namespace nettarin::app {

namespace {

// Score fields: left edge, size, and the top of the first row.
constexpr int FieldLeft = 128;
constexpr int FieldWidth = 53;
constexpr int FieldHeight = 22;
constexpr int FirstFieldTop = 16;
// Fields are 22 high, so 2 pixels stay free between rows.
constexpr int RowPitch = 24;
// A caption sits 4 pixels lower than its field.
constexpr int CaptionDrop = 4;
// Below the last row: the color combo, then the clear button, then the
// group's bottom margin.
constexpr int ComboDrop = 4;
constexpr int ComboHeight = 22;
// Measured from the top of the combo, not its bottom: with the combo 22 high, 6 pixels lie between
// the two.
constexpr int ClearButtonDrop = 28;
constexpr int ClearButtonHeight = 25;
constexpr int BottomMargin = 8;
constexpr int ControlLeft = 12;
constexpr int ControlWidth = 169;

// Entries are matched to the characteristics by index, so a caption table needs at least one entry
// per row, in the same order. The left edge is given for each caption on its own.
struct CaptionPlacement {
    const char *name;
    int left;
};

// clang-format off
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
// clang-format on

// clang-format off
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
// clang-format on

// What tells the two panels apart.
struct PanelSetup {
    const char *title;
    const char *groupName;
    // The spans own nothing; they point into constant tables that last as long as the program.
    std::span<const Characteristic> rows;
    std::span<const CaptionPlacement> captions;
    const char *loadButtonName;
    const char *saveButtonName;
    const char *clearCaption;
    const char *clearButtonName;
    CardColor initialColor;
    const char *colorComboName;
};

PanelSetup setupFor(ProfileKind kind)
{
    if (kind == ProfileKind::Wine)
        return PanelSetup{" Vino ",          "GroupBox1",     WineCharacteristics,    WineCaptions,
                          "SpeedButton1",    "SpeedButton2",  "Cancella scheda vino", "BitBtn1",
                          CardColor::purple, "ColorComboBox1"};
    return PanelSetup{" Cibo ",         "GroupBox2",     FoodCharacteristics,    FoodCaptions,
                      "SpeedButton3",   "SpeedButton4",  "Cancella scheda cibo", "BitBtn2",
                      CardColor::olive, "ColorComboBox2"};
}

int fieldTop(int index)
{
    // Row 0 starts at 16 and row 8 at 208. Given the number of rows, it yields the place just
    // below the last one: 9 rows give 232, from which the combo and the panel's height are
    // measured.
    return FirstFieldTop + index * RowPitch;
}

QLabel *captionLabel(const CaptionPlacement &placement, const char *caption, int top, QWidget *group)
{
    auto *label = new QLabel(QString::fromUtf8(caption), group);
    label->setObjectName(QString::fromLatin1(placement.name));
    // A caption is shown literally, even if it holds characters that look like markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(arialFont(12, true));
    label->setMargin(0);
    label->setIndent(0);
    label->move(placement.left, top + CaptionDrop);
    // The size depends on the font and the text, so it is fitted after both are set.
    label->adjustSize();
    return label;
}

PictureButton *pictureButton(const char *name, const QPixmap &picture, int top, QWidget *group)
{
    auto *button = new PictureButton(picture, group);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(4, top, 23, 22);
    return button;
}

bool takesTabFocus(const QWidget *widget)
{
    // Visibility is judged relative to the window, so the answer does not depend on the window
    // itself being shown. The policy must contain the whole TabFocus bit: StrongFocus passes,
    // ClickFocus does not.
    return widget->isEnabled() && widget->isVisibleTo(widget->window())
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace

int ProfilePanel::heightFor(int rowCount)
{
    // For 9 rows this is 232 + 4 + 28 + 25 + 8 = 297, for 11 rows 345. The combo's own height is
    // not added, since the clear button's drop already spans it.
    return fieldTop(rowCount) + ComboDrop + ClearButtonDrop + ClearButtonHeight + BottomMargin;
}

ProfilePanel::ProfilePanel(ProfileKind kind, QChar decimalSeparator, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    const PanelSetup setup = setupFor(kind);
    const int rows = int(setup.rows.size());
    setObjectName(kind == ProfileKind::Wine ? QStringLiteral("winePanel") : QStringLiteral("foodPanel"));
    // The size must be set before the group box below takes its geometry from rect().
    resize(PanelWidth, heightFor(rows));

    m_group = new GroupBox(QString::fromLatin1(setup.title), this);
    m_group->setObjectName(QString::fromLatin1(setup.groupName));
    m_group->setFont(arialFont(12, true));
    m_group->setGeometry(rect());

    // Created in this order, which is also the order they stack in.
    for (int i = 0; i < rows; ++i)
        captionLabel(setup.captions[std::size_t(i)], setup.rows[std::size_t(i)].caption, fieldTop(i), m_group);
    // The tops 16 and 40 are those of the first two rows and have to follow FirstFieldTop and
    // RowPitch by hand. The buttons end at 4 + 23 = 27, left of those rows' captions, which start
    // at 34 or further right.
    m_loadButton = pictureButton(setup.loadButtonName, openFolderPicture(), 16, m_group);
    m_saveButton = pictureButton(setup.saveButtonName, diskettePicture(), 40, m_group);
    for (int i = 0; i < rows; ++i) {
        auto *field = new ScoreField(m_group);
        field->setObjectName(QString::fromLatin1(setup.rows[std::size_t(i)].field));
        field->setFont(arialFont(11, true));
        field->setDecimalSeparator(decimalSeparator);
        field->setGeometry(FieldLeft, fieldTop(i), FieldWidth, FieldHeight);
        // The index in m_fields is the row in the characteristics table; reading and setting a
        // profile and naming the controls rely on this order.
        m_fields << field;
    }

    // The combo sits above the clear button although it is created after it. With 9 rows the
    // combo's top is 236 and the button's 264.
    const int comboTop = fieldTop(rows) + ComboDrop;
    m_clearButton = new ClearButton(QString::fromUtf8(setup.clearCaption), m_group);
    m_clearButton->setObjectName(QString::fromLatin1(setup.clearButtonName));
    m_clearButton->setGeometry(ControlLeft, comboTop + ClearButtonDrop, ControlWidth, ClearButtonHeight);

    m_colorCombo = new ColorCombo(setup.initialColor, m_group);
    m_colorCombo->setObjectName(QString::fromLatin1(setup.colorComboName));
    m_colorCombo->setGeometry(ControlLeft, comboTop, ControlWidth, ComboHeight);

    // Connected after the controls are set up, so that none of the setup above is reported as a
    // change.
    for (ScoreField *field : std::as_const(m_fields))
        connect(field, &ScoreField::changed, this, &ProfilePanel::partChanged);
    connect(m_colorCombo, &ColorCombo::changed, this, &ProfilePanel::partChanged);
    describeControls(setup.rows);
    connect(m_loadButton, &QAbstractButton::clicked, this, &ProfilePanel::loadRequested);
    connect(m_saveButton, &QAbstractButton::clicked, this, &ProfilePanel::saveRequested);
}

void ProfilePanel::describeControls(std::span<const Characteristic> rows)
{
    // "del vino", "del cibo": a control's name is what it is for, then the
    // side.
    const bool wine = m_kind == ProfileKind::Wine;
    const QString side = wine ? QStringLiteral("del vino") : QStringLiteral("del cibo");
    const QString card = wine ? QStringLiteral("scheda vino") : QStringLiteral("scheda cibo");
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // With the caption "Acidità" on the wine side the name is "Acidità del vino". The rows
        // must be those the fields were built from, as both are read by the same index.
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(rows[std::size_t(i)].caption), side);
        ScoreField *field = m_fields[i];
        field->setAccessibleName(name);
        field->setAccessibleDescription(QStringLiteral("Punteggio da 0 a 10"));
        field->spinButton()->setAccessibleName(QStringLiteral("Aumenta o diminuisci %1").arg(name));
        field->spinButton()->setAccessibleDescription(QStringLiteral("Aumenta o diminuisci di 1 il punteggio"));
    }
    m_group->setAccessibleName(wine ? QStringLiteral("Vino") : QStringLiteral("Cibo"));
    m_colorCombo->setAccessibleName(QStringLiteral("Colore %1").arg(side));
    m_clearButton->setAccessibleName(m_clearButton->text());
    m_clearButton->setAccessibleDescription(QStringLiteral("Porta ogni punteggio %1 a 0").arg(side));
    m_loadButton->setAccessibleName(QStringLiteral("Carica ") + card);
    m_saveButton->setAccessibleName(QStringLiteral("Salva ") + card);
}

ScoreField *ProfilePanel::field(int row) const
{
    // Rows count from 1 here, while m_fields counts from 0; 0 or a row past the last is out of
    // range.
    return m_fields.at(row - 1);
}

Profile ProfilePanel::profile() const
{
    Profile profile{m_kind, {}, m_colorCombo->color()};
    for (const ScoreField *field : m_fields)
        profile.texts << field->text();
    return profile;
}

void ProfilePanel::setProfile(const Profile &profile, ChangeReports reports)
{
    const bool once = reports == ChangeReports::Once;
    // Taken before anything is set, so that the comparison at the end can tell a real change from
    // setting the same profile again.
    const Profile before = this->profile();
    // With Once the parts' own reports are held back; otherwise each part that changes reports for
    // itself.
    m_settingProfile = once;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setScoreText(profile.texts.value(i));
    m_colorCombo->setColor(profile.color);
    // Lowered before changed() is sent, so that edits a listener makes in response are reported
    // normally.
    m_settingProfile = false;
    if (once && this->profile() != before)
        emit changed();
}

void ProfilePanel::partChanged()
{
    if (!m_settingProfile)
        emit changed();
}

QList<QWidget *> ProfilePanel::focusChain() const
{
    QList<QWidget *> chain;
    for (ScoreField *field : m_fields)
        chain << field;
    // The clear button comes before the combo, the reverse of their order on the screen.
    chain << m_clearButton << m_colorCombo;
    return chain;
}

void ProfilePanel::setDecimalSeparator(QChar separator)
{
    for (ScoreField *field : std::as_const(m_fields))
        field->setDecimalSeparator(separator);
}

void ProfilePanel::clear()
{
    // The reports are not held back here, so several fields can each send changed(). The color is
    // left as it is.
    for (ScoreField *field : std::as_const(m_fields))
        field->setValue(0);
}

bool ProfilePanel::moveFocus(QWidget *from, bool forward)
{
    const QList<QWidget *> chain = focusChain();
    const qsizetype index = chain.indexOf(from);
    // False means that `from` is not in this panel's chain. Once it is found the result is true,
    // even if no other control can take the focus and it stays where it is.
    if (index < 0)
        return false;
    const qsizetype n = chain.size();
    for (qsizetype step = 1; step < n; ++step) {
        // Adding n and taking the remainder again keeps the index from going negative. With 9
        // fields the chain has 11 controls, and one step back from index 0 gives (-1 + 11) % 11 =
        // 10, the color combo. Steps stop below n, so `from` itself is not tried.
        QWidget *candidate = chain[((index + (forward ? step : -step)) % n + n) % n];
        if (takesTabFocus(candidate)) {
            // The reason tells the control that the keyboard brought the focus; a line edit, for
            // one, selects its text on it.
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

} // namespace nettarin::app
