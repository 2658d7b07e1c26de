#pragma once

#include "features/clinical_notes/widgets/record_settings_tab.h"

class QCheckBox;
class QPlainTextEdit;

namespace oravela {

class AppSwitch;

// "Envios": the channels generated documents may be sent by, and the message of a WhatsApp sending.
class DeliverySettingsTab : public RecordSettingsTab
{
    Q_OBJECT

public:
    explicit DeliverySettingsTab(QWidget* parent = nullptr);

protected:
    QCoro::Task<> fetch() override;
    QCoro::Task<> send() override;
    QString savedNotice() const override;

private:
    AppSwitch* m_whatsapp;
    AppSwitch* m_email;
    QPlainTextEdit* m_message;
};

} // namespace oravela
