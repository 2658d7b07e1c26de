#pragma once

#include <QWidget>

namespace oravela {

class AppSwitch;

// "WA igual" and a switch beside a phone input: the WhatsApp number is the phone number.
class WhatsappSameAsPhoneAddon : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsappSameAsPhoneAddon(QWidget* parent = nullptr);

    bool isChecked() const;
    AppSwitch* toggle() const { return m_switch; }

signals:
    void toggled(bool on);

private:
    AppSwitch* m_switch = nullptr;
};

} // namespace oravela
