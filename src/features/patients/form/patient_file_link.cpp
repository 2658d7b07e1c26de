#include "features/patients/form/patient_file_link.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/form/patient_document_pick.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace oravela {

PatientFileLink::PatientFileLink(const QJsonObject& storedFile, QWidget* parent)
    : QWidget(parent)
    , m_stored(storedFile)
{
    const QString name = storedFile.value(u"original_name").toString();
    m_button = makeTextButton(name.isEmpty() ? QStringLiteral("Abrir arquivo") : name, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addStretch(1);
    connect(m_button, &QPushButton::clicked, this, &PatientFileLink::open);
}

void PatientFileLink::open()
{
    const QString id = m_stored.value(u"stored_file_id").toVariant().toString();
    QCoro::Task<QJsonObject> task = readProvider(fileApiProvider).getStoredFileDownloadUrl(id);
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& answer) {
            if (!openServiceLink(answer.value(u"download_url").toString()))
                AppNotice::error(this, QStringLiteral("Não foi possível abrir o arquivo. Tente novamente."));
        },
        [this](std::exception_ptr error) { AppNotice::error(this, patientDocumentError(error)); });
}

} // namespace oravela

#include "moc_patient_file_link.cpp"
