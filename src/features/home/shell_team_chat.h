#pragma once

#include <QObject>
#include <QString>

namespace oravela {

class AuthNotifier;
class ShellDuties;

// Keeps the team chat with the signed-in person: started once the shell is on screen, emptied and started
// again when another user or clinic signs in, and a colleague's nudge opens its conversation flashing.
class ShellTeamChat : public QObject
{
    Q_OBJECT

public:
    ShellTeamChat(AuthNotifier& auth, ShellDuties& duties, QObject* parent);

private:
    void followSession();

    AuthNotifier& m_auth;
    QString m_sessionKey;
};

} // namespace oravela
