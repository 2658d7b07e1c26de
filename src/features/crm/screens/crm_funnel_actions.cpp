/*
 * Carries out what is chosen on a lead's card or a column of the funnel. act() maps the chosen
 * part to a dialog or to a coroutine flow, and the flows that change leads end in load() on the
 * shared CrmFunnelState, which is how a change reaches the board. The flows take their arguments
 * by value because they outlive the click that started them. Each also keeps a QPointer to this
 * object and tests it after waiting, before touching a member again.
 */
#include "features/crm/screens/crm_funnel_actions.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_funnel_state.h"
#include "features/crm/screens/crm_lead_flows.h"
#include "features/crm/widgets/crm_convert_lead_dialog.h"
#include "features/crm/widgets/crm_lead_card_painter.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QPointer>
#include <QScopeGuard>
#include <QUrl>

#include <utility>

namespace oravela {

// The widget is both the QObject parent and the parent handed to the dialogs, so this object goes
// when the page goes. The state is only referenced, not owned.
CrmFunnelActions::CrmFunnelActions(QWidget* context, CrmFunnelState& state)
    : QObject(context)
    , m_context(context)
    , m_state(state)
{
}

// Ties a flow to this object's life. The callback is empty because each flow does its own
// reloading and notices.
void CrmFunnelActions::run(QCoro::Task<> flow)
{
    whileAlive(this, std::move(flow), [] {});
}

void CrmFunnelActions::act(const QJsonObject& lead, const QString& part)
{
    namespace p = crmLeadCardPart;
    // An empty part counts as edit, and a part that matches no branch does nothing. The call
    // dialog's result is dropped, so registering a call does not reload the board. WhatsApp and
    // the status changes share m_writing: while one is on its way for a lead, the other is held
    // back for that lead too.
    if (part == p::call)
        whileAlive(this, showCrmCallDialog(m_context, lead), [](bool) {});
    else if (part == p::edit || part.isEmpty())
        run(editFlow(lead));
    else if (part == p::interactions || part == p::suggest)
        run(showCrmLeadInteractionsDialog(m_context, lead, part == p::suggest));
    else if (part == p::conversation)
        CrmConversationSignal::open(m_context, lead);
    else if (part == p::whatsApp)
        runOnceFor(this, m_writing, crmLeadId(lead), [this, lead] { return whatsAppFlow(lead); });
    else if (part == p::convert)
        run(convertFlow(lead));
    else if (part == p::won || part == p::lost || part == p::reopen)
        runOnceFor(this, m_writing, crmLeadId(lead), [this, lead, part] { return statusFlow(lead, part); });
    else if (part == p::remove)
        deleteLead(lead);
}

QCoro::Task<> CrmFunnelActions::editFlow(QJsonObject lead)
{
    QPointer<CrmFunnelActions> self(this);
    QCoro::Task<bool> editing = showCrmEditLeadDialog(m_context, lead);
    // The dialog can stay open for long, so the page may be gone by the time this resumes.
    const bool saved = co_await std::move(editing);
    if (self && saved)
        m_state.load();
}

QCoro::Task<> CrmFunnelActions::whatsAppFlow(QJsonObject lead)
{
    QPointer<CrmFunnelActions> self(this);
    try {
        // The optional lets the request be made inside the inner block and awaited outside it. The
        // owner guard is then destroyed before the coroutine suspends, instead of staying alive
        // while unrelated code runs on the event loop.
        std::optional<QCoro::Task<QJsonObject>> opening;
        {
            const RequestOwnerGuard owner(this);
            opening.emplace(readProvider(crmApiProvider).openLeadWhatsAppConversation(crmLeadId(lead)));
        }
        const QJsonObject conversation = co_await std::move(*opening);
        if (!self)
            co_return;
        const QString conversationId = jsonIdAsString(conversation.value(u"id")).value_or(QString());
        QCoro::Task<> chatting
            = WhatsAppQuickChatDialog::showForConversation(m_context, crmLeadTitle(lead), conversationId);
        co_await std::move(chatting);
    } catch (...) {
        // Reached by a failed request and by a failure of the chat window alike. With the page
        // gone the error is dropped, as there is nowhere to show it.
        if (self)
            AppNotice::info(m_context, errorNotice(QStringLiteral("Erro ao abrir conversa"), std::current_exception()));
    }
}

QCoro::Task<> CrmFunnelActions::convertFlow(QJsonObject lead)
{
    QPointer<CrmFunnelActions> self(this);
    QCoro::Task<CrmConversion> converting = showConvertLeadToPatientDialog(m_context, lead);
    const CrmConversion conversion = co_await std::move(converting);
    if (!self || conversion.end == FormDialogEnd::left)
        co_return;
    // Also after a lost answer: the lead may have been converted.
    m_state.load();
    // An unconfirmed conversion has reloaded the board but gets no success notice, since nothing
    // proves it went through.
    if (conversion.end == FormDialogEnd::unconfirmed)
        co_return;
    const QString message = readText(conversion.answer, u"message").trimmed();
    AppNoticeOptions options { .duration = std::chrono::seconds(8) };
    const std::optional<QString> patientId = jsonIdAsString(readMap(conversion.answer, u"patient").value(u"id"));
    // The "Agendar" button is offered only when the answer names the patient; without an id the
    // notice still shows, just with no action.
    if (patientId && !patientId->isEmpty()) {
        options.actionLabel = QStringLiteral("Agendar");
        // The id is escaped so that it cannot break the query: "12" stays "12", while "a&b"
        // becomes "a%26b". The escaped bytes are plain ASCII, so fromLatin1 loses nothing.
        const QString path
            = QStringLiteral("/agenda?patient=") + QString::fromLatin1(QUrl::toPercentEncoding(*patientId));
        // Captures the path alone, not this object, so the button does not depend on the page
        // still being there.
        options.onAction = [path] { readProvider(appRouterProvider).push(path); };
    }
    AppNotice::success(
        m_context, message.isEmpty() ? QStringLiteral("Lead convertido em paciente.") : message, options);
}

QCoro::Task<> CrmFunnelActions::statusFlow(QJsonObject lead, QString status)
{
    QPointer<CrmFunnelActions> self(this);
    // The card part chosen is passed on as the status itself, so the won, lost and reopen part
    // names must stay values that changeCrmLeadStatus() and crmStatusLabel() understand.
    QCoro::Task<CrmLeadChange> changing = changeCrmLeadStatus(m_context, this, lead, status);
    const CrmLeadChange changed = co_await std::move(changing);
    if (!self || changed == CrmLeadChange::none)
        co_return;
    // The change went through, or may have: a reload that fails afterwards is the board's own failure.
    m_state.load();
    if (changed == CrmLeadChange::done)
        AppNotice::info(m_context, QStringLiteral("Lead marcado como ") + crmStatusLabel(status).toLower() + u'.');
}

void CrmFunnelActions::deleteLead(const QJsonObject& lead)
{
    // Deletions have a set of their own, so a status change on its way for the same lead does not
    // hold one back.
    runOnceFor(this, m_deleting, crmLeadId(lead), [this, lead] { return deleteFlow(lead); });
}

QCoro::Task<> CrmFunnelActions::deleteFlow(QJsonObject lead)
{
    QPointer<CrmFunnelActions> self(this);
    QCoro::Task<CrmLeadChange> deleting = deleteCrmLead(m_context, this, lead);
    const CrmLeadChange deleted = co_await std::move(deleting);
    // Every result but none reloads, including a deletion that could not be confirmed: the lead
    // may already be gone.
    if (self && deleted != CrmLeadChange::none)
        m_state.load();
}

void CrmFunnelActions::createLead(const QString& stageId, const QString& stageName)
{
    // The members are read before the dialog shows: a second click meanwhile opens no second dialog.
    if (std::exchange(m_creating, true))
        return;
    run(createFlow(stageId, stageName));
}

QCoro::Task<> CrmFunnelActions::createFlow(QString stageId, QString stageName)
{
    QPointer<CrmFunnelActions> self(this);
    // Clears m_creating on every way out: members not read, dialog cancelled, lead created.
    // Without it one failure would leave "Novo lead" dead for as long as the page lives. It
    // captures the QPointer because the page may be destroyed before the flow ends.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_creating = false;
    });
    CrmNewLeadInputs inputs;
    try {
        QCoro::Task<JsonList> members = readProvider(accessMemberApiProvider).getMembers();
        auto awaitedMembers = co_await std::move(members);
        inputs.members = std::move(awaitedMembers);
    } catch (...) {
        if (self)
            AppNotice::info(
                m_context, errorNotice(QStringLiteral("Erro ao carregar membros"), std::current_exception()));
        // Without the members no dialog opens; the user has to click again to retry.
        co_return;
    }
    if (!self)
        co_return;
    inputs.fixedStageId = stageId;
    inputs.fixedStageName = stageName;
    inputs.askValue = true;
    QCoro::Task<bool> creating = showCrmNewLeadDialog(m_context, inputs);
    const bool created = co_await std::move(creating);
    if (self && created)
        m_state.load();
}

} // namespace oravela

#include "moc_crm_funnel_actions.cpp"
