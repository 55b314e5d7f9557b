#include "app/windows/cardoperations.h"

#include "app/dialogs/cardfiles.h"
#include "app/dialogs/userdialogs.h"
#include "app/windows/profilepanel.h"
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
    dialog.setFilter(cardFilter(kind));
    dialog.otherFilters.clear();
}

Result<void> CardOperations::load(ProfilePanel &panel)
{
    prepare(m_openSettings, panel.kind());
    if (!m_dialogs.executeOpen(m_owner, m_openSettings))
        return {};
    return loadFile(panel, m_openSettings.fileName);
}

QString CardOperations::askCardToOpen()
{
    prepare(m_openSettings, ProfileKind::Wine);
    // Both kinds at first; one kind alone on request.
    const FileFilter food = cardFilter(ProfileKind::Food);
    m_openSettings.otherFilters = {{m_openSettings.filterName, m_openSettings.filterPattern, QString()},
                                   {food.name, food.pattern, QString()}};
    m_openSettings.setFilter(cardFilter(BothKinds::EitherCard));
    if (!m_dialogs.executeOpen(m_owner, m_openSettings))
        return {};
    return m_openSettings.fileName;
}

Result<void> CardOperations::loadFile(ProfilePanel &panel, const QString &path)
{
    const Result<Profile> read = card::load(path, panel.kind());
    if (!read)
        return read.error();
    panel.setProfile(*read, ProfilePanel::ChangeReports::EachPart);
    setCardFile(panel.kind(), path);
    return {};
}

Result<void> CardOperations::save(const ProfilePanel &panel)
{
    prepare(m_saveSettings, panel.kind());
    if (!m_dialogs.executeSave(m_owner, m_saveSettings))
        return {};
    const QString path = m_saveSettings.fileName;
    if (card::fileExists(path) && !m_dialogs.confirmOverwrite(m_owner))
        return {};
    if (Result<void> saved = card::save(path, panel.profile()); !saved)
        return saved;
    setCardFile(panel.kind(), path);
    return {};
}

QString CardOperations::cardFile(ProfileKind kind) const
{
    return m_cardFiles[kind == ProfileKind::Wine ? 0 : 1];
}

void CardOperations::forgetCardFile(ProfileKind kind)
{
    setCardFile(kind, QString());
}

void CardOperations::setCardFile(ProfileKind kind, const QString &path)
{
    QString &card = m_cardFiles[kind == ProfileKind::Wine ? 0 : 1];
    if (card == path)
        return;
    card = path;
    emit cardFileChanged(kind);
}

} // namespace nettarin::app
