#include "cardoperations.h"

#include "card.h"
#include "colorcombo.h"
#include "scorefieldwidget.h"
#include "userdialogs.h"

namespace nettarin::app {

CardOperations::CardOperations(QWidget *owner, UserDialogs &dialogs, const QString &startDir)
    : m_owner(owner)
    , m_dialogs(dialogs)
    , m_startDir(startDir)
{
}

void CardOperations::prepare(FileDialogSettings &dialog, ProfileKind kind) const
{
    if (dialog.InitialDir.isEmpty())
        dialog.InitialDir = m_startDir;
    dialog.FileName.clear();
    const bool wine = kind == ProfileKind::Wine;
    dialog.FilterName = wine ? QStringLiteral("Scheda VINO") : QStringLiteral("Scheda ALIMENTI");
    dialog.FilterPattern = wine ? QStringLiteral("*.vvv") : QStringLiteral("*.aaa");
    dialog.DefaultExt = wine ? QStringLiteral("vvv") : QStringLiteral("aaa");
}

void CardOperations::load(const ProfileControls &controls)
{
    prepare(OpenDialog1, controls.kind);
    if (!m_dialogs.executeOpen(m_owner, OpenDialog1))
        return;
    const Profile loaded = card::load(OpenDialog1.FileName, controls.kind);
    for (qsizetype i = 0; i < controls.fields.size(); ++i)
        controls.fields[i]->setText(loaded.texts.value(i));
    controls.combo->setColorValue(loaded.color);
}

void CardOperations::save(const ProfileControls &controls)
{
    prepare(SaveDialog1, controls.kind);
    if (!m_dialogs.executeSave(m_owner, SaveDialog1))
        return;
    const QString path = SaveDialog1.FileName;
    if (card::fileExists(path) && !m_dialogs.confirmOverwrite(m_owner))
        return;
    Profile profile{controls.kind, {}, controls.combo->ColorValue()};
    for (const ScoreField *field : controls.fields)
        profile.texts.append(field->text());
    card::save(path, profile);
}

} // namespace nettarin::app
