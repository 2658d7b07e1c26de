/*
 * Collects a system name and free notes, sends them to the service and returns the service's
 * message to the caller. send checks the input and gives SaveAction two callables: one starts the
 * sendRequest coroutine, the other closes the dialog. sendRequest stores the reply in the dialog,
 * and the accepted handler in showIntegrationRequestDialog copies it out, so the reply has to be
 * stored before the dialog closes.
 */
#include "features/api_settings/widgets/integration_request_dialog.h"

#include "core/api/integration/integration_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/notices/app_notice.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

IntegrationRequestDialog::IntegrationRequestDialog(QWidget* context)
    : AppFormDialog(context, QString::fromUtf8("Solicitar integração"))
    , m_system(new QLineEdit)
    , m_notes(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("integrationRequestDialog"));
    m_system->setPlaceholderText(QStringLiteral("Ex.: Typeform, InBody 970, ERP da contabilidade"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Sistema ou equipamento"), m_system));
    m_notes->setPlaceholderText(QString::fromUtf8("Ex.: quero que a resposta do formulário abra um lead no CRM"));
    // Tab moves to the next control instead of typing a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    keepTextAreaLines(m_notes, 3, 6);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("O que precisa trocar com ele"), m_notes));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* confirm = makeFilledButton(QStringLiteral("Enviar"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(confirm, &QPushButton::clicked, this, &IntegrationRequestDialog::send);
    connect(m_system, &QLineEdit::returnPressed, this, &IntegrationRequestDialog::send);
    setActions({ cancel, confirm });
    // send uses m_save unchecked; it is set before the constructor returns, so no click or Enter
    // can arrive earlier.
    m_save = new SaveAction(this, confirm, QString::fromUtf8("Erro ao enviar solicitação"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_system, m_notes });
    m_system->setFocus();
}

void IntegrationRequestDialog::send()
{
    // Both the button and Enter in the system field lead here, so a second trigger during a save
    // must do nothing.
    if (m_save->isSaving())
        return;
    // "  ERP " is sent as "ERP", and a name of spaces alone is refused. The notes go out as typed
    // and may be empty.
    const QString system = m_system->text().trimmed();
    if (system.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Diga qual sistema você quer integrar."));
        m_system->setFocus();
        return;
    }
    const QString notes = m_notes->toPlainText();
    QPointer<IntegrationRequestDialog> self(this);
    m_save->runInPlace([self, system, notes] { return sendRequest(self, system, notes); }, [this] { closeWith(true); });
}

// Static, with parameters by value: they live in the coroutine's own frame, so it can outlast both
// the calling lambda and the dialog. The QPointer turns null if the dialog is deleted meanwhile.
QCoro::Task<> IntegrationRequestDialog::sendRequest(
    QPointer<IntegrationRequestDialog> self, QString system, QString notes)
{
    QCoro::Task<QJsonObject> sending = readProvider(integrationApiProvider).requestIntegration(system, notes);
    const QJsonObject reply = co_await std::move(sending);
    // A missing or non-text message becomes an empty string. If the request throws, this is not
    // reached and m_reply stays as it was.
    if (self)
        self->m_reply = reply.value(u"message").toString();
}

QCoro::Task<std::optional<QString>> showIntegrationRequestDialog(QWidget* context)
{
    auto* dialog = new IntegrationRequestDialog(context);
    bool sent = false;
    QString reply;
    // Taken once it closed, before it is deleted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &sent, &reply] {
        sent = true;
        reply = dialog->reply();
    });
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("integration_request"));
    const std::optional<QVariant> answer = co_await std::move(running);
    // The separate flag is needed because an empty reply is still a recorded request.
    if (!answer || !sent)
        co_return std::nullopt;
    co_return reply;
}

} // namespace oravela

#include "moc_integration_request_dialog.cpp"
