/*
 * Builds an icon button that puts its stored full name on the clipboard when clicked and confirms
 * it with a notice.
 */
#include "features/medical_records/widgets/patient_name_copy_button.h"

#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

PatientNameCopyButton::PatientNameCopyButton(const QString& fullName, QWidget* parent)
    : RecordIconButton(QStringLiteral("content_copy"), QStringLiteral("Copiar nome"), 18, parent)
    , m_fullName(fullName)
{
    setObjectName(QStringLiteral("patientNameCopy"));
    // The notice hangs on the result of the copy: a false shows nothing here.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (copyToClipboard(m_fullName, this))
            AppNotice::info(this, QStringLiteral("Nome copiado"));
    });
}

} // namespace oravela

#include "moc_patient_name_copy_button.cpp"
