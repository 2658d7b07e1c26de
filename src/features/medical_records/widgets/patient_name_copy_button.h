#pragma once

#include "features/medical_records/widgets/record_icon_button.h"

namespace oravela {

// "Copiar nome": copies the patient's name and says so.
class PatientNameCopyButton : public RecordIconButton
{
    Q_OBJECT

public:
    explicit PatientNameCopyButton(const QString& fullName, QWidget* parent = nullptr);

private:
    QString m_fullName;
};

} // namespace oravela
