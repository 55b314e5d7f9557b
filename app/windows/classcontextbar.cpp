/*
 * Turns a tasting's context into one line of text beside a button. The bar keeps no context and
 * edits none: the click goes out as a signal, and the owner calls setContext() with the result.
 */
#include "app/windows/classcontextbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace nettarin::app {

ClassContextBar::ClassContextBar(QWidget *parent)
    : QWidget(parent)
    , m_contextLabel(new QLabel(this))
    , m_contextButton(new QPushButton(QStringLiteral("Contesto…"), this))
{
    setObjectName(QStringLiteral("contextBar"));
    m_contextLabel->setObjectName(QStringLiteral("contextLabel"));
    // A context text such as "<b>" shows as written instead of being read as markup.
    m_contextLabel->setTextFormat(Qt::PlainText);
    m_contextLabel->setWordWrap(true);
    m_contextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_contextLabel->hide();
    m_contextButton->setObjectName(QStringLiteral("contextButton"));
    m_contextButton->setAccessibleName(QStringLiteral("Contesto… della degustazione"));
    m_contextButton->setAutoDefault(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contextLabel, 1);
    // With the label hidden this spacer takes the free width and keeps the button at the right.
    layout->addStretch(0);
    layout->addWidget(m_contextButton, 0, Qt::AlignTop);
    connect(m_contextButton, &QPushButton::clicked, this, &ClassContextBar::editRequested);
}

void ClassContextBar::setContext(const TastingContext &context)
{
    QStringList parts;
    for (const ContextLine &line : contextLines(context))
        parts.append(line.caption + QStringLiteral(": ") + line.text);
    // Two lines give "Titolo: A · Vino: B"; with none the label is hidden.
    m_contextLabel->setText(parts.join(QStringLiteral(" · ")));
    m_contextLabel->setVisible(!parts.isEmpty());
}

} // namespace nettarin::app
