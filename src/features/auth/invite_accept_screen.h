#pragma once

#include "core/api/write_action.h"

#include <QWidget>

namespace oravela {

class AuthTextField;
class AuthTextLink;
class BusyPushButton;

// Where an invitation link lands. Accepting signs the person in straight away: no second login.
class InviteAcceptScreen : public QWidget
{
    Q_OBJECT

public:
    explicit InviteAcceptScreen(QString token, QWidget* parent = nullptr);
    ~InviteAcceptScreen() override;
    Q_DISABLE_COPY_MOVE(InviteAcceptScreen)

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QWidget* buildCard();
    void render();
    void submit();

    QString m_token;
    AuthTextField* m_name = nullptr;
    AuthTextField* m_password = nullptr;
    AuthTextField* m_confirmation = nullptr;
    BusyPushButton* m_submit = nullptr;
    AuthTextLink* m_login = nullptr;
    bool m_busy = false;
    WriteAction m_writes;
};

} // namespace oravela
