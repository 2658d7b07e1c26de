#include "features/patients/widgets/registration_link_dialog.h"

#include "core/api/request_failure.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/utils/qr_code_image.h"
#include "features/whatsapp/whatsapp_deep_link.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int registrationQrModule = 5;

QByteArray registrationPlaquePdf(const QString& url, const QString& clinicName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("QR de autocadastro"));
    QPainter painter(&writer);
    const QRect page(0, 0, writer.width(), writer.height());
    QFont title = painter.font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    const QString heading = clinicName.isEmpty() ? QStringLiteral("Faça seu cadastro") : clinicName;
    painter.drawText(page.adjusted(40, 60, -40, 0), Qt::AlignHCenter | Qt::AlignTop, heading);
    const int side = std::min(page.width(), page.height()) * 2 / 3;
    const QRect code((page.width() - side) / 2, 200, side, side);
    painter.drawImage(code, qrCodeImage(url, 8));
    QFont caption = painter.font();
    caption.setPointSize(11);
    caption.setBold(false);
    painter.setFont(caption);
    painter.drawText(QRect(40, code.bottom() + 30, page.width() - 80, 200), Qt::AlignHCenter | Qt::TextWordWrap,
        QStringLiteral("Aponte a câmera do celular para o código e preencha seu cadastro.\n") + url);
    painter.end();
    return bytes;
}

} // namespace

RegistrationLinkDialog::RegistrationLinkDialog(QWidget* context, const QJsonObject& link,
    const std::optional<QString>& messageTemplate, const std::optional<QString>& clinicName)
    : AppDialog(dialogParentFor(context))
    , m_url(link.value(u"url").toString())
    , m_general(link.value(u"type").toString() == u"general")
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
    if (m_general) {
        QPushButton* plaque = makeTextButton(QStringLiteral("Imprimir plaqueta"), this);
        connect(plaque, &QPushButton::clicked, this, &RegistrationLinkDialog::savePlaque);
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

void RegistrationLinkDialog::savePlaque()
{
    try {
        readProvider(downloadsFolderProvider)
            .save(registrationPlaquePdf(m_url, m_clinicName.value_or(QString())),
                QStringLiteral("plaqueta_autocadastro.pdf"), QStringLiteral(".pdf"));
    } catch (const PlainFailure& failure) {
        AppNotice::error(this, failure.message());
        return;
    }
    AppNotice::success(this, QStringLiteral("Plaqueta salva em Downloads: abra o PDF para imprimir."));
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
