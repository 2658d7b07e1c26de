#pragma once

#include <QObject>

namespace oravela {

// The shell's own data on the first frame is the bell's count and the team chat's unread count: what the home
// does not show (the realtime socket, the presence beat) waits for their first answers too, then for the frame
// that shows them. Ends with the shell.
class ShellStartHold final : public QObject
{
    Q_OBJECT

public:
    explicit ShellStartHold(QObject* shell);

private:
    void releaseOnceAnswered();

    bool m_answered = false;
};

} // namespace oravela
