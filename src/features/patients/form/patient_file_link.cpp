#include "features/patients/form/patient_file_link.h"

#include "core/api/file/file_api.h"
#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"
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

bool PatientFileLink::mayOpen(const QUrl& url, const QUrl& apiOrigin)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    return url.scheme() == apiOrigin.scheme() && url.host() == apiOrigin.host()
        && url.port(url.scheme() == u"http" ? 80 : 443) == apiOrigin.port(apiOrigin.scheme() == u"http" ? 80 : 443);
}

void PatientFileLink::open()
{
    const QString id = m_stored.value(u"stored_file_id").toVariant().toString();
    QCoro::Task<QJsonObject> task = readProvider(fileApiProvider).getStoredFileDownloadUrl(id);
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& answer) {
            const QUrl url(answer.value(u"download_url").toString());
            if (!mayOpen(url, QUrl(BuildConfig::apiOrigin()))
                || !readProvider(desktopServiceProvider).openInBrowser(url))
                AppNotice::error(this, QStringLiteral("Não foi possível abrir o arquivo. Tente novamente."));
        },
        [this](std::exception_ptr error) { AppNotice::error(this, patientDocumentError(error)); });
}

} // namespace oravela
