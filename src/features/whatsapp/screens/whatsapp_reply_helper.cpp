/*
 * Writes into the composer a ready message or a suggested answer, both of which wait on a service
 * without blocking the user. Each request first notes the open conversation and the composer's
 * text, and fills only if both are unchanged when the answer arrives. The templates panel shows
 * while either the button's flag or a query is set, so closing it clears both.
 */
#include "features/whatsapp/screens/whatsapp_reply_helper.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/whatsapp/models/whatsapp_assistant_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"
#include "features/whatsapp/whatsapp_template_formatter.h"

#include <QPointer>

namespace oravela {

namespace {

// An exception's type can only be read by throwing it again, so the pointer must not be null.
// Anything that is not a RequestFailure gives 0.
int whatsAppFailureStatus(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& refused) {
        return refused.status();
    } catch (...) {
    }
    return 0;
}

} // namespace

// The sending function must be set, as suggestReply calls it without testing it. The state is held
// by reference and must outlive the helper.
WhatsAppReplyHelper::WhatsAppReplyHelper(
    WhatsAppChatState& state, WhatsAppComposerAccess composer, std::function<bool()> sending, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_composer(std::move(composer))
    , m_sending(std::move(sending))
{
    // The lambda remembers the last id it saw, because the signal alone does not prove that
    // another conversation was opened. The same id again leaves the panel and its query as they
    // are.
    connect(&m_state, &WhatsAppChatState::selectionChanged, this, [this, shown = m_state.selectedId()]() mutable {
        if (m_state.selectedId() == shown)
            return;
        shown = m_state.selectedId();
        closeTemplates();
    });
}

void WhatsAppReplyHelper::toggleTemplates()
{
    m_templatesOpen = !m_templatesOpen;
    Q_EMIT templatesChanged();
}

void WhatsAppReplyHelper::closeTemplates()
{
    // Nothing is emitted when the panel is already closed.
    if (!templatesShown())
        return;
    m_templatesOpen = false;
    m_query.reset();
    Q_EMIT templatesChanged();
}

void WhatsAppReplyHelper::composerEdited(const QString& text)
{
    const std::optional<QString> query = whatsAppTemplateQuery(text);
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT templatesChanged();
}

void WhatsAppReplyHelper::fill(const QString& text)
{
    m_composer.setText(text);
    m_composer.focus();
}

QCoro::Task<> WhatsAppReplyHelper::useTemplate(QJsonObject entry)
{
    const std::optional<QJsonObject> selected = m_state.selected();
    const std::optional<QString> openId = m_state.selectedId();
    if (!selected || !openId)
        co_return;
    QPointer<WhatsAppReplyHelper> self(this);
    // Each pick takes the next number: if pick 1 is still waiting when pick 2 is made,
    // m_templatePick is 2 and pick 1 stops at the check below.
    const quint64 pick = ++m_templatePick;
    const QJsonObject conversation = *selected;
    const QString conversationId = *openId;
    const QString typedAtPick = m_composer.text();
    std::optional<QJsonObject> appointment;
    // A conversation without a linked patient skips the request and is filled without an
    // appointment.
    if (const std::optional<QString> patientId = jsonIdAsString(conversation.value(u"patient_id"))) {
        try {
            QCoro::Task<JsonList> asking = readProvider(patientRecordApiProvider).getPatientAppointments(*patientId);
            const JsonList appointments = co_await std::move(asking);
            appointment = pickNextAppointment(appointments, readProvider(clinicClockProvider));
        } catch (...) {
            // Without the appointments the message still goes out with their placeholders empty.
        }
        // Placed after the catch so that it covers both an answered and a failed request; the code
        // inside the try touches no member once it has resumed.
        if (!self)
            co_return;
    }
    // Another conversation opened meanwhile (this patient's data must not reach its composer), another
    // ready message was picked since, or the user went on typing while the appointments travelled: what
    // they typed stays.
    if (m_state.selectedId() != conversationId || pick != m_templatePick || m_composer.text() != typedAtPick)
        co_return;
    // With no organization loaded, an empty object stands in, so its name, phone and address are
    // simply absent from the message.
    const QJsonObject organization = m_state.organization().value_or(QJsonObject());
    WhatsAppTemplateExtras extras { .clinicPhone = readOptionalText(organization, u"phone"),
        .clinicAddress = std::nullopt,
        .appointment = appointment };
    if (organization.value(u"address").isObject())
        extras.clinicAddress = formatTenantAddress(organization.value(u"address").toObject());
    const QString filled
        = formatWhatsAppTemplate(entry.value(u"body").toString(), readOptionalText(organization, u"name"),
            resolveConversationPatientName(conversation), extras, readProvider(clinicClockProvider));
    // Both are cleared before the signal, so listeners already find templatesShown false.
    m_templatesOpen = false;
    m_query.reset();
    fill(filled);
    Q_EMIT templatesChanged();
}

void WhatsAppReplyHelper::setSuggesting(bool suggesting)
{
    m_suggesting = suggesting;
    Q_EMIT suggestingChanged(suggesting);
}

QCoro::Task<> WhatsAppReplyHelper::suggestReply()
{
    const std::optional<QString> openId = m_state.selectedId();
    // One suggestion at a time, and none while a message is being sent.
    if (m_suggesting || m_sending() || !openId)
        co_return;
    const std::optional<QString> asked = whatsAppLastPatientText(m_state.messages());
    if (!asked) {
        m_state.notify(QStringLiteral("Nenhuma mensagem do paciente para responder."));
        co_return;
    }
    QPointer<WhatsAppReplyHelper> self(this);
    const QString conversationId = *openId;
    const QString message = *asked;
    // Compared again when the answer arrives: empty at the request and "Oi" by then means the
    // suggestion is dropped without a notice.
    const QString typedAtAsk = m_composer.text();
    setSuggesting(true);
    try {
        QCoro::Task<ConciergeSuggestion> asking = readProvider(conciergeApiProvider).suggestConciergeReply(message);
        const ConciergeSuggestion suggestion = co_await std::move(asking);
        if (!self)
            co_return;
        if (m_state.selectedId() != conversationId) {
            // The answer was for a conversation the user has left.
        } else if (suggestion.reply.trimmed().isEmpty()) {
            m_state.notify(QStringLiteral("A IA não retornou uma sugestão."));
        } else if (m_composer.text() == typedAtAsk) {
            // Typing done while the suggestion was written wins over it.
            fill(suggestion.reply);
        }
    } catch (...) {
        // The exception is taken here because current_exception returns it only while the handler
        // runs.
        if (self)
            m_state.notify(whatsAppSuggestionFailureText(whatsAppFailureStatus(std::current_exception())));
    }
    // Outside the try, so the flag drops after a filled, dropped, empty or failed suggestion
    // alike; otherwise the check at the top would refuse each later request.
    if (self)
        setSuggesting(false);
}

} // namespace oravela

#include "moc_whatsapp_reply_helper.cpp"
