#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

// A focused control switched off while its work runs hands the keyboard to the next control (or to none),
// which Qt does for any disabled focus widget. Once the control is on again the keyboard comes back to it,
// unless the user put it somewhere else meanwhile.
class KeyboardReturn
{
public:
    // Before `control` is switched off.
    void leaving(QWidget* control);
    // After everything of the work is switched off: where the keyboard went.
    void left();
    // Once the control is on again.
    void comeBack();

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_movedTo;
    bool m_away = false;
};

} // namespace oravela
