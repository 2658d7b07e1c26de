/*
 * Carries out the emitter changes of the configuration tab as coroutines. Creating and removing
 * first ask the user; the writes then go through fiscalWrite with the shared m_writes, under a
 * list that names the action and its targets. An empty answer ends the action there, while a real
 * one leads to a reload of the page. Choosing an emitter sends no write: it changes the page
 * state, redraws and reloads.
 */
#include "features/fiscal/screens/fiscal_emissor_actions.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "features/fiscal/models/fiscal_page_state.h"
#include "features/fiscal/screens/fiscal_action_writes.h"
#include "features/fiscal/widgets/fiscal_text_prompt.h"

#include <QJsonDocument>
#include <QPointer>

namespace oravela {

namespace {

const FiscalApi& emissorActionsApi() { return readProvider(fiscalApiProvider); }

} // namespace

FiscalEmissorActions::FiscalEmissorActions(FiscalScreenContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_writes(std::make_shared<FiscalActionWrites>())
{
}

QCoro::Task<> FiscalEmissorActions::createEmissor()
{
    if (!m_context.isAlive())
        co_return;
    // This object may be destroyed while the coroutine is suspended, so members are touched after
    // an await only once `self` is seen to be set.
    const QPointer<FiscalEmissorActions> self(this);
    FiscalTextPrompt prompt;
    prompt.answerKey = QStringLiteral("fiscal_new_emissor");
    prompt.title = QStringLiteral("Novo emissor");
    prompt.label = QStringLiteral("Nome do emissor");
    prompt.confirmLabel = QStringLiteral("Criar");
    auto asking = askFiscalText(m_context.page, prompt);
    const std::optional<QString> name = co_await std::move(asking);
    // A closed prompt gives no name and an emptied field gives an empty one; both end here without
    // a request.
    if (!self || !name || name->isEmpty())
        co_return;
    // The name is part of the ask, so creating "A" while "B" still travels counts as a separate
    // action.
    const QStringList ask { QStringLiteral("create"), *name };
    auto creating = fiscalWrite(
        m_context, m_writes, ask, [name = *name] { return emissorActionsApi().createFiscalEmissor(name); },
        QStringLiteral("Erro ao criar emissor."));
    const std::optional<QJsonObject> answer = co_await std::move(creating);
    if (!self || !answer)
        co_return;
    // An answer without a string id leaves the selection as it was, and the reload below still
    // happens.
    const QJsonValue id = answer->value(u"emissor").toObject().value(u"id");
    if (id.isString())
        m_context.state->selectEmissor(id.toString());
    m_context.reload();
}

void FiscalEmissorActions::selectEmissor(const QString& id)
{
    // The state changes first, since both the redraw and the query built by the reload read the
    // selection from it. The redraw shows the choice at once, while the data held is still that of
    // the earlier load.
    m_context.state->selectEmissor(id);
    m_context.redraw();
    m_context.reload();
}

QCoro::Task<> FiscalEmissorActions::setDefaultEmissor(QString id)
{
    const QPointer<FiscalEmissorActions> self(this);
    // The id alone tells these asks apart, so two different emitters can be made default in
    // overlapping writes, while a second press on the same one is ignored until the first ends.
    const QStringList ask { QStringLiteral("default"), id };
    auto setting = fiscalWrite(
        m_context, m_writes, ask, [id] { return emissorActionsApi().setDefaultFiscalEmissor(id); },
        QStringLiteral("Erro ao alterar padrão."));
    const std::optional<QJsonObject> answer = co_await std::move(setting);
    if (self && answer)
        m_context.reload();
}

QCoro::Task<> FiscalEmissorActions::deleteEmissor(QString id)
{
    if (!m_context.isAlive())
        co_return;
    const QPointer<FiscalEmissorActions> self(this);
    const ConfirmOptions question { QStringLiteral("Remover emissor"),
        QStringLiteral("Tem certeza que deseja remover este emissor?"), QStringLiteral("Remover"),
        QStringLiteral("Cancelar"), true };
    auto asking = confirmAction(m_context.page, question);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    const QStringList ask { QStringLiteral("delete"), id };
    // The lambda holds its own copy of the id and does not depend on this object when it is
    // called.
    auto removing = fiscalWrite(
        m_context, m_writes, ask, [id] { return fiscalWithoutAnswer(emissorActionsApi().deleteFiscalEmissor(id)); },
        QStringLiteral("Erro ao remover emissor."));
    const std::optional<QJsonObject> answer = co_await std::move(removing);
    if (!self || !answer)
        co_return;
    // The next load chooses the default emitter again.
    if (m_context.state->selectedEmissorId() == id)
        m_context.state->selectEmissor(std::nullopt);
    // Reached also when another emitter was removed than the selected one; the selection then
    // stays.
    m_context.reload();
}

QCoro::Task<> FiscalEmissorActions::createEmpresa()
{
    const QPointer<FiscalEmissorActions> self(this);
    // The emitter and the provider are read before the await: the user may choose another emitter,
    // or a load may replace the data, while the write travels. The request and the notice then
    // still speak of what was pressed.
    const std::optional<QString> emissorId = m_context.state->selectedEmissorId();
    const bool nacional = m_context.state->data().status.provider == u"nacional";
    // With no emitter selected the target is an empty string, and the request below goes to the
    // call that takes no emitter.
    const QStringList ask { QStringLiteral("empresa"), emissorId.value_or(QString()) };
    auto creating = fiscalWrite(
        m_context, m_writes, ask,
        [emissorId] {
            return emissorId ? emissorActionsApi().createFiscalEmpresaForEmissor(*emissorId)
                             : emissorActionsApi().createFiscalEmpresa();
        },
        QStringLiteral("Erro ao habilitar o emissor."));
    const std::optional<QJsonObject> answer = co_await std::move(creating);
    if (!self || !answer)
        co_return;
    m_context.notify(
        nacional ? QStringLiteral("Emissor Nacional habilitado.") : QStringLiteral("Empresa criada no eNotas."));
    m_context.reload();
}

QCoro::Task<bool> FiscalEmissorActions::saveProfile(FiscalProfile profile)
{
    // Only over the profile that was loaded for this very emitter: never the clinic's or a stale one.
    if (!m_context.state->configEditable())
        co_return false;
    const QPointer<FiscalEmissorActions> self(this);
    const std::optional<QString> emissorId = m_context.state->selectedEmissorId();
    const QJsonObject body = profile.toJson();
    // The compact JSON of the whole form is part of the ask. Saving the same values again after a
    // lost answer is therefore the same ask, while one edited field makes it a new one.
    const QStringList ask { QStringLiteral("profile"), emissorId.value_or(QString()),
        QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)) };
    auto saving = fiscalWrite(
        m_context, m_writes, ask,
        [emissorId, body] {
            return emissorId ? emissorActionsApi().updateFiscalEmissor(*emissorId, body)
                             : emissorActionsApi().updateFiscalSettings(body);
        },
        QStringLiteral("Erro ao salvar configuração."));
    const std::optional<QJsonObject> answer = co_await std::move(saving);
    if (!self || !answer)
        co_return false;
    m_context.notify(QStringLiteral("Configuração fiscal salva."));
    m_context.reload();
    // The reload has only been asked for at this point, so true tells of the save and not of fresh
    // data on the page.
    co_return true;
}

} // namespace oravela

#include "moc_fiscal_emissor_actions.cpp"
