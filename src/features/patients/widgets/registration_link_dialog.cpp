#include "features/patients/widgets/registration_link_dialog.h"

#include "core/api/request_failure.h"
#include "core/desktop/service_link.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/qr_code_image.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/whatsapp_deep_link.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int registrationQrModule = 5;

} // namespace

RegistrationLinkDialog::RegistrationLinkDialog(QWidget* context, const QJsonObject& link,
    const std::optional<QString>& messageTemplate, const std::optional<QString>& clinicName)
    : AppDialog(dialogParentFor(context))
    , m_url(link.value(u"url").toString())
    , m_general(link.value(u"type").toString() == u"general")
    , m_posterUrl(link.value(u"poster_url").toString())
    , m_template(messageTemplate)
    , m_clinicName(clinicName)
{
    const QString title
        = m_general ? QStringLiteral("QR de autocadastro") : QStringLiteral("Link para o paciente concluir");
    setObjectName(QStringLiteral("registrationLinkDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* heading = new AppDialogTitle(title, this);
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("registrationQr"));
    m_qr->setPixmap(QPixmap::fromImage(qrCodeImage(m_url, registrationQrModule)));
    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    auto* address = new QLabel(m_url, this);
    address->setObjectName(QStringLiteral("registrationUrl"));
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(address);

    QList<QPushButton*> actions;
    // The service prints the poster; without its address there is nothing to open.
    if (m_general && !m_posterUrl.trimmed().isEmpty()) {
        QPushButton* plaque = makeTextButton(QStringLiteral("Imprimir plaqueta"), this);
        connect(plaque, &QPushButton::clicked, this, &RegistrationLinkDialog::openPoster);
        actions.append(plaque);
    }
    QPushButton* whatsapp = makeOutlinedButton(QStringLiteral("WhatsApp"), this);
    connect(whatsapp, &QPushButton::clicked, this, [this] {
        accept();
        readProvider(appRouterProvider).go(whatsappDeepLink(message()));
    });
    QPushButton* copy = makeFilledButton(QStringLiteral("Copiar link"), this);
    connect(copy, &QPushButton::clicked, this, &RegistrationLinkDialog::copyLink);
    actions.append({ whatsapp, copy });
    column->addWidget(new DialogActions(actions, this));
}

QString RegistrationLinkDialog::message() const
{
    if (!m_template || m_template->trimmed().isEmpty())
        return QStringLiteral("Olá! Para agilizar seu atendimento, preencha seu cadastro neste link: ") + m_url;
    QString text = *m_template;
    if (text.contains(QStringLiteral("{link}")))
        return text.replace(QStringLiteral("{link}"), m_url);
    return text + u' ' + m_url;
}

void RegistrationLinkDialog::copyLink()
{
    if (copyToClipboard(m_url, this))
        AppNotice::success(this, QStringLiteral("Link de cadastro copiado!"));
}

void RegistrationLinkDialog::openPoster()
{
    // Only an address fit for the browser leaves the program.
    if (!openServiceLink(m_posterUrl))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir a plaqueta."));
}

QCoro::Task<> showRegistrationLinkDialog(
    QWidget* context, QJsonObject link, std::optional<QString> messageTemplate, std::optional<QString> clinicName)
{
    const std::optional<QVariant> closed = co_await runAppDialog(
        new RegistrationLinkDialog(context, link, messageTemplate, clinicName), RegistrationLinkDialog::dialogKey);
    Q_UNUSED(closed)
}

} // namespace oravela

#include "moc_registration_link_dialog.cpp"
