#pragma once

#include <QWidget>

namespace oravela {

class AuthTextField;
class AuthTextLink;
class BusyPushButton;

// The page "/convite/:token": the invited person chooses a name and a password; the service accepts the
// invitation and answers a session, which starts at once.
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
};

} // namespace oravela
