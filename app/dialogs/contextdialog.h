#pragma once

#include "model/tastingcontext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace nettarin::app {

// "Contesto della degustazione": the six texts of the tasting a class comes
// from, under the captions the collection's dialog gives them ("Titolo",
// "Vino", "Abbinato a", "Data della degustazione", "Corso", "Docente"),
// each optional. "OK" takes them, trimmed; "Annulla" leaves them as they
// were.
class ContextDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContextDialog)
public:
    ContextDialog(const TastingContext &context, QWidget *parent = nullptr);

    TastingContext context() const;

private:
    QLineEdit *addLineEdit(const QString &name, const QString &accessibleName, const QString &text);

    QLineEdit *m_titleEdit;
    QLineEdit *m_wineEdit;
    QLineEdit *m_dishEdit;
    QLineEdit *m_dateEdit;
    QLineEdit *m_courseEdit;
    QLineEdit *m_teacherEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

} // namespace nettarin::app
