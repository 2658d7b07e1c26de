#pragma once

#include <QObject>

class QWidget;

namespace oravela {

class AuthNotifier;

// Opens the clinic chooser once after a login that reached several clinics (the shell holds one). From the
// moment the question is due until it is answered (and the chosen clinic entered), no other prompt opens and
// the shell waits to build its page.
class ClinicChoiceOnLogin : public QObject
{
    Q_OBJECT

public:
    explicit ClinicChoiceOnLogin(QWidget* shell);

    bool isDue() const { return m_due; }

Q_SIGNALS:
    // The question was answered, or the session it was for has gone.
    void settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askWhenDue();
    void settle();

    QWidget* m_shell;
    AuthNotifier& m_auth;
    bool m_due = false;
    bool m_asking = false;
};

} // namespace oravela
