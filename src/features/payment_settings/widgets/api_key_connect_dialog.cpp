/*
 * Collects a provider's API key with an environment, an optional account name and an optional
 * webhook token, and sends them as one connection request. The constructor builds the fields and
 * the SaveAction, which locks the inputs and words the failures; connectAccount checks the key and
 * starts the request through it. A flag shared with the caller records a lost answer, apart from
 * the yes or no the dialog itself returns.
 */
#include "features/payment_settings/widgets/api_key_connect_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

const QString asaasKeyLabel = QStringLiteral("API key do Asaas");
// Where the provider's own help tells how to make an API key.
const QUrl asaasKeyHelp(QStringLiteral("https://docs.asaas.com/"));

// Blank optional fields become an absent value instead of an empty text: "  " gives none, "
// Recepção " gives "Recepção".
std::optional<QString> unlessEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// When the caller passes no flag the dialog makes its own, so m_lost is set in either case and
// connectAccount can hand it on without a check.
ApiKeyConnectDialog::ApiKeyConnectDialog(QWidget* context, std::shared_ptr<bool> lost)
    : AppFormDialog(context, QStringLiteral("Conectar por API key"))
    , m_provider(new AppSelectField(QStringLiteral("Gateway")))
    , m_environment(new AppSelectField(QStringLiteral("Ambiente")))
    , m_name(new QLineEdit)
    , m_key(new QLineEdit)
    , m_token(new QLineEdit)
    , m_lost(lost ? std::move(lost) : std::make_shared<bool>(false))
{
    setObjectName(QStringLiteral("apiKeyConnectDialog"));
    m_provider->setOptions({ { QStringLiteral("asaas"), QStringLiteral("Asaas") } });
    m_provider->setValue(QStringLiteral("asaas"));
    m_environment->setObjectName(QStringLiteral("apiKeyEnvironment"));
    m_environment->setOptions({ { QStringLiteral("sandbox"), QStringLiteral("Sandbox (teste)") },
        { QStringLiteral("production"), QStringLiteral("Produção") } });
    // Starts on the test environment, so connecting a production account takes a deliberate
    // choice.
    m_environment->setValue(QStringLiteral("sandbox"));
    fields()->addField(m_provider);
    fields()->addField(m_environment);
    m_name->setObjectName(QStringLiteral("apiKeyAccountName"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Asaas Recepção"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Nome da conta (opcional)"), m_name));
    m_key->setObjectName(QStringLiteral("apiKeyField"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(QStringLiteral("$aact_..."));
    // A button of its own in the field's frame, not a line-edit action: Tab reaches it.
    auto* reveal = new AppIconButton(AppIconKind::close, QStringLiteral("Mostrar ou ocultar chave"), nullptr, 20, 32);
    reveal->setObjectName(QStringLiteral("apiKeyReveal"));
    reveal->setIconName(QStringLiteral("visibility"));
    new FieldAffix(m_key, reveal, FieldAffix::Side::end);
    // The echo mode is read once, before it changes, and both the new mode and the new icon follow
    // from that reading, so they cannot drift apart. Toggling changes how the text is drawn, not
    // the text that connectAccount reads.
    connect(reveal, &QAbstractButton::clicked, m_key, [key = m_key, reveal] {
        const bool hidden = key->echoMode() == QLineEdit::Password;
        key->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        reveal->setIconName(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
    });
    auto* keyFrame = new AppFieldFrame(asaasKeyLabel, m_key);
    keyFrame->setHelperText(QStringLiteral("Menu do usuário → Integrações → Gerar nova Chave de API."));
    fields()->addFullWidthField(keyFrame);
    auto* helpRow = new QWidget;
    auto* helpLine = new QHBoxLayout(helpRow);
    helpLine->setContentsMargins(0, 0, 0, 0);
    auto* help = makeTextButton(QStringLiteral("Onde pegar a chave do Asaas →"), helpRow);
    help->setObjectName(QStringLiteral("apiKeyHelp"));
    helpLine->addWidget(help);
    helpLine->addStretch(1);
    help->setIcon(themedIcon(u"open_in_new", appColors().sage700));
    connect(help, &QPushButton::clicked, this, [this] { openUrlOrNotice(this, asaasKeyHelp); });
    fields()->addFullWidthField(helpRow);
    m_token->setObjectName(QStringLiteral("apiKeyWebhookToken"));
    m_token->setPlaceholderText(QStringLiteral("Um segredo que o provedor envia no header"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Token do webhook (opcional)"), m_token));

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* connectButton = makeFilledButton(QStringLiteral("Conectar"));
    connectButton->setObjectName(QStringLiteral("apiKeyConnect"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(connectButton, &QPushButton::clicked, this, &ApiKeyConnectDialog::connectAccount);
    setActions({ cancel, connectButton });
    m_save = new SaveAction(this, connectButton, QStringLiteral("Erro"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    // Replaces the wording of failures for this dialog; the sentence given here is the fallback
    // passed along with the error.
    m_save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível validar a API key."));
    });
    // The inputs are locked along with "Cancelar", so what the fields show during the request is
    // what was sent.
    m_save->lockWhileSaving({ cancel, m_provider, m_environment, m_name, m_key, m_token });
}

void ApiKeyConnectDialog::connectAccount()
{
    if (m_save->isSaving())
        return;
    const QString key = m_key->text().trimmed();
    // A key of nothing but spaces counts as missing. The notice leaves the dialog open with the
    // other fields as typed, and no request starts.
    if (key.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Informe a ") + asaasKeyLabel + QStringLiteral("."));
        return;
    }
    // An environment field without a value falls back to sandbox, the same choice the constructor
    // preselects.
    const QVariant environment = m_environment->value();
    PaymentGatewayConnection connection { .provider = m_provider->value().toString(),
        .apiKey = key,
        .environment = environment.isValid() ? environment.toString() : QStringLiteral("sandbox"),
        .label = unlessEmpty(m_name->text()),
        .webhookToken = unlessEmpty(m_token->text()) };
    // Likewise a provider field without a value falls back to the one option it offers.
    if (connection.provider.isEmpty())
        connection.provider = QStringLiteral("asaas");
    // The action holds copies of the connection and of the shared flag, so it depends neither on
    // the fields nor on the dialog's own members. The account the service returns is discarded, as
    // the dialog needs to know just that the call succeeded.
    m_save->run([connection, lost = m_lost] {
        return notingLostAnswer(
            discardValue(readProvider(patientPaymentSettingsApiProvider).connectPatientPaymentGateway(connection)),
            lost);
    });
}

QCoro::Task<bool> showApiKeyConnectDialog(QWidget* context, std::shared_ptr<bool> lost)
{
    const QString key = QStringLiteral("api_key_connect");
    auto running = runAppDialog(new ApiKeyConnectDialog(context, std::move(lost)), key);
    const std::optional<QVariant> answer = co_await std::move(running);
    // Closing without an answer counts as false, the same as "Cancelar". A caller that must tell a
    // plain cancel from a connection left unconfirmed has to look at the flag it passed in.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_api_key_connect_dialog.cpp"
