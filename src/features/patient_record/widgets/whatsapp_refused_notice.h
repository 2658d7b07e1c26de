#pragma once

#include "features/patient_record/widgets/patient_record_notice.h"

#include <QDateTime>

#include <functional>

namespace oravela {

// Tells that WhatsApp refused a message to the patient's number, so reminders will not reach them, and
// leads to the registration to correct the phone.
class WhatsAppRefusedNotice : public PatientRecordNotice
{
    Q_OBJECT

public:
    WhatsAppRefusedNotice(const QDateTime& refusedAt, std::function<void()> onFix, QWidget* parent = nullptr);
};

} // namespace oravela
