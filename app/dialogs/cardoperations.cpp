#include "app/dialogs/cardoperations.h"

#include "app/dialogs/userdialogs.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/scorefield.h"
#include "model/card.h"

namespace nettarin::app {

CardOperations::CardOperations(QWidget *owner, UserDialogs &dialogs, QString startFolder)
    : m_owner(owner)
    , m_dialogs(dialogs)
    , m_startFolder(std::move(startFolder))
{
}

void CardOperations::prepare(FileDialogSettings &dialog, ProfileKind kind) const
{
    if (dialog.initialFolder.isEmpty())
        dialog.initialFolder = m_startFolder;
    dialog.fileName.clear();
    const bool wine = kind == ProfileKind::Wine;
    dialog.filterName = wine ? QStringLiteral("Scheda VINO") : QStringLiteral("Scheda ALIMENTI");
    dialog.filterPattern = wine ? QStringLiteral("*.vvv") : QStringLiteral("*.aaa");
    dialog.defaultSuffix = wine ? QStringLiteral("vvv") : QStringLiteral("aaa");
}

Result<void> CardOperations::load(const ProfileControls &controls)
{
    prepare(m_openSettings, controls.kind);
    if (!m_dialogs.executeOpen(m_owner, m_openSettings))
        return {};
    return loadFile(controls, m_openSettings.fileName);
}

Result<void> CardOperations::loadFile(const ProfileControls &controls, const QString &path)
{
    const Result<Profile> read = card::load(path, controls.kind);
    if (!read)
        return read.error();
    const Profile &loaded = *read;
    for (qsizetype i = 0; i < controls.fields.size(); ++i)
        controls.fields[i]->setText(loaded.texts.value(i));
    controls.combo->setColor(loaded.color);
    cardFileOf(controls.kind) = path;
    return {};
}

Result<void> CardOperations::save(const ProfileControls &controls)
{
    prepare(m_saveSettings, controls.kind);
    if (!m_dialogs.executeSave(m_owner, m_saveSettings))
        return {};
    const QString path = m_saveSettings.fileName;
    if (card::fileExists(path) && !m_dialogs.confirmOverwrite(m_owner))
        return {};
    Profile profile{controls.kind, {}, controls.combo->color()};
    for (const ScoreField *field : controls.fields)
        profile.texts.append(field->text());
    if (Result<void> saved = card::save(path, profile); !saved)
        return saved;
    cardFileOf(controls.kind) = path;
    return {};
}

QString CardOperations::cardFile(ProfileKind kind) const
{
    return m_cardFiles[kind == ProfileKind::Wine ? 0 : 1];
}

void CardOperations::forgetCardFile(ProfileKind kind)
{
    cardFileOf(kind).clear();
}

void CardOperations::setCardFile(ProfileKind kind, const QString &path)
{
    cardFileOf(kind) = path;
}

QString &CardOperations::cardFileOf(ProfileKind kind)
{
    return m_cardFiles[kind == ProfileKind::Wine ? 0 : 1];
}

} // namespace nettarin::app
