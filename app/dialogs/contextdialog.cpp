#include "app/dialogs/contextdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nettarin::app {

namespace {

// Wide enough for a tasting's title.
constexpr int TextCharacters = 48;

QPushButton *makeButton(QWidget *parent, const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

ContextDialog::ContextDialog(const TastingContext &context, QWidget *parent)
    : QDialog(parent)
    , m_titleEdit(addLineEdit(QStringLiteral("titleEdit"), QStringLiteral("Titolo"), context.title))
    , m_wineEdit(addLineEdit(QStringLiteral("wineEdit"), QStringLiteral("Vino"), context.wine))
    , m_dishEdit(addLineEdit(QStringLiteral("dishEdit"), QStringLiteral("Abbinato a"), context.dish))
    , m_dateEdit(addLineEdit(QStringLiteral("dateEdit"), QStringLiteral("Data della degustazione"), context.date))
    , m_courseEdit(addLineEdit(QStringLiteral("courseEdit"), QStringLiteral("Corso"), context.course))
    , m_teacherEdit(addLineEdit(QStringLiteral("teacherEdit"), QStringLiteral("Docente"), context.teacher))
    , m_okButton(makeButton(this, QStringLiteral("OK"), QStringLiteral("okButton")))
    , m_cancelButton(makeButton(this, QStringLiteral("Annulla"), QStringLiteral("cancelButton")))
{
    setObjectName(QStringLiteral("contextDialog"));
    setWindowTitle(QStringLiteral("Contesto della degustazione"));
    m_okButton->setDefault(true);
    m_cancelButton->setAutoDefault(false);

    auto *form = new QFormLayout;
    const auto addRow = [form](const QString &caption, QLineEdit *edit) {
        auto *label = new QLabel(caption);
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    addRow(QStringLiteral("&Titolo"), m_titleEdit);
    addRow(QStringLiteral("&Vino"), m_wineEdit);
    addRow(QStringLiteral("&Abbinato a"), m_dishEdit);
    addRow(QStringLiteral("&Data della degustazione"), m_dateEdit);
    addRow(QStringLiteral("C&orso"), m_courseEdit);
    addRow(QStringLiteral("Doc&ente"), m_teacherEdit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(sizeHint().expandedTo(QSize(m_titleEdit->fontMetrics().averageCharWidth() * TextCharacters, 0)));
}

QLineEdit *ContextDialog::addLineEdit(const QString &name, const QString &accessibleName, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    return edit;
}

TastingContext ContextDialog::context() const
{
    return TastingContext{m_titleEdit->text().trimmed(),  m_wineEdit->text().trimmed(),
                          m_dishEdit->text().trimmed(),   m_dateEdit->text().trimmed(),
                          m_courseEdit->text().trimmed(), m_teacherEdit->text().trimmed()};
}

} // namespace nettarin::app
