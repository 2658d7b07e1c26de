#pragma once

#include <QObject>

class QWidget;

namespace oravela {

class AuthNotifier;

// Opens the clinic chooser once after a login that reached several clinics (the shell holds one).
class ClinicChoiceOnLogin : public QObject
{
    Q_OBJECT

public:
    explicit ClinicChoiceOnLogin(QWidget* shell);

private:
    void askWhenDue();

    QWidget* m_shell;
    AuthNotifier& m_auth;
    bool m_asking = false;
};

} // namespace oravela
