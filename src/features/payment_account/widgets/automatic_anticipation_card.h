#pragma once

#include <QFrame>

class QLabel;

namespace oravela {

class AppSwitch;
class BusySpinner;

// "Antecipação automática do cartão" with its switch. The switch shows only what the service said: moving it
// asks for the change (`changeRequested`) and leaves it where it was until the owner sets the answer; a
// spinner stands in for it while the change is on its way.
class AutomaticAnticipationCard : public QFrame
{
    Q_OBJECT

public:
    explicit AutomaticAnticipationCard(QWidget* parent = nullptr);

    void setState(bool on, bool changing);
    AppSwitch* toggle() const { return m_switch; }
    bool isOn() const { return m_on; }

Q_SIGNALS:
    void changeRequested(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_subtitle;
    AppSwitch* m_switch;
    BusySpinner* m_spinner;
    bool m_on = false;
};

} // namespace oravela
