#pragma once

#include "model/tastingcontext.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace nettarin::app {

// The tasting's context over the class window's tables: the texts known on
// one wrapped line ("Titolo: … · Vino: …"), hidden when none is, and the
// button "Contesto…", which asks to edit them.
class ClassContextBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassContextBar)
public:
    explicit ClassContextBar(QWidget *parent = nullptr);

    void setContext(const TastingContext &context);

    QLabel *contextLabel() const { return m_contextLabel; }
    QPushButton *contextButton() const { return m_contextButton; }

signals:
    // "Contesto…" was pressed.
    void editRequested();

private:
    QLabel *m_contextLabel;
    QPushButton *m_contextButton;
};

} // namespace nettarin::app
