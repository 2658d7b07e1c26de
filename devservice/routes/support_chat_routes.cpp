// The support chat: the signed-in user's current session (made on first use), incremental reads after a
// message id with the session's state, and the user's messages. A scripted assistant answers in Markdown
// with one in-app and one web link and the steps it "took"; a message asking for an "atendente" hands the
// session to a person ("waiting_agent", then "agent_active" twenty seconds later, with the agent's greeting) and
// "encerrar" closes it (the next session request starts a new one). `support_chat_demo_settings.json`:
// `malformed_next_poll` stores one message of a wrong shape at the next read, `failing_send` refuses
// messages and `closed_session` answers the demo's closed conversation as the user's session.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

// Drives a session through its states in the store: it starts as "ai_active", and words in the
// user's message move it to "waiting_agent" or "closed". No timer runs; the step to "agent_active"
// is taken when messages are read, by comparing the store's clock with escalated_at. Messages of
// different sessions share one collection, and their order in it decides what counts as newer.
// Both message routes go through supportSessionOf before touching a session, and replies to a sent
// message are stored for a later read instead of being returned with it.
const QString supportSessions = QStringLiteral("support_chat_sessions");
const QString supportMessages = QStringLiteral("support_chat_messages");
const QString supportSettings = QStringLiteral("support_chat_demo_settings");

// Works on a copy, so user_id is hidden from the client but stays in the store, where
// supportSessionOf needs it to tell whose session it is.
QJsonObject supportSessionAnswer(QJsonObject session)
{
    session.remove(QStringLiteral("user_id"));
    return session;
}

// An unknown id and another user's session both give nullopt, so the callers answer not-found to
// both and do not reveal that the session exists.
std::optional<QJsonObject> supportSessionOf(const DemoStore& store, const QString& id, const QJsonObject& user)
{
    const auto session = store.find(supportSessions, id);
    if (!session || session->value(u"user_id").toInteger() != user.value(u"id").toInteger())
        return std::nullopt;
    return session;
}

// Direction is "in" for what the user writes and "out" for the assistant and the agent. The stored
// message is returned so that the send route can answer with it.
QJsonObject supportPost(DemoStore& store, const QString& sessionId, const QString& direction, const QString& body,
    const QJsonArray& links = {}, const QJsonArray& actions = {})
{
    // The number counts messages of the whole collection, not of this session: with 7 stored, the
    // next is scm-8. This relies on messages not being removed, since a smaller count would hand
    // out an id already in use.
    const QString id = QStringLiteral("scm-%1").arg(store.all(supportMessages).size() + 1);
    return store.create(supportMessages,
        QJsonObject { { "id", id }, { "session_id", sessionId }, { "direction", direction }, { "body", body },
            { "sent_at", store.clock().nowText() }, { "links", links }, { "actions", actions } });
}

// Reads the settings record at each call, so a switch changed in the store works from the next
// request on. A missing record or a missing name means off.
bool supportSwitch(const DemoStore& store, const QString& name)
{
    const auto settings = store.find(supportSettings, QStringLiteral("1"));
    return settings && settings->value(name).toBool();
}

void supportAssistantAnswer(DemoStore& store, const QJsonObject& session, const QString& text)
{
    const QString id = session.value(u"id").toString();
    // Tested before "encerrar", so a text holding both words goes to a person and the session
    // stays open. It is a substring match without regard to case: "Atendentes" matches too.
    if (text.contains(u"atendente", Qt::CaseInsensitive)) {
        // escalated_at starts the waiting time that supportAgentJoins measures.
        store.update(supportSessions, id,
            QJsonObject { { "status", "waiting_agent" }, { "escalated_at", store.clock().nowText() } });
        supportPost(store, id, QStringLiteral("out"),
            QStringLiteral("Certo! Chamei um **atendente** da equipe. Ele entra na conversa em instantes."));
        return;
    }
    if (text.contains(u"encerrar", Qt::CaseInsensitive)) {
        store.update(supportSessions, id, QJsonObject { { "status", "closed" } });
        supportPost(store, id, QStringLiteral("out"), QStringLiteral("Conversa encerrada. Até a próxima!"));
        return;
    }
    // Only a scripted answer counts as a turn, 2 becoming 3; handing over and closing return
    // before this. The old count comes from the session as read at the start of the request.
    store.update(
        supportSessions, id, QJsonObject { { "ai_turn_count", session.value(u"ai_turn_count").toInteger() + 1 } });
    const QJsonArray links { QJsonObject { { "label", "Abrir a agenda" }, { "route", "/agenda" } },
        QJsonObject { { "label", "Central de ajuda" }, { "route", "https://ajuda.oravela.dev/" } } };
    // The two steps differ in shape on purpose of display: one has a label, the other only a type,
    // so a client meets both.
    const QJsonArray actions { QJsonObject { { "label", "Procurei na base de ajuda" } },
        QJsonObject { { "type", "abriu_guia" } } };
    supportPost(store, id, QStringLiteral("out"),
        QStringLiteral("Boa pergunta! Veja como fazer:\n\n1. Abra o menu **Agenda**.\n2. Escolha o *horário* "
                       "livre.\n\n> Dica: o [guia completo](https://ajuda.oravela.dev/agenda) tem fotos.\n\n"
                       "Se preferir falar com uma pessoa, escreva *atendente*."),
        links, actions);
}

// A person joins at the first read twenty seconds after the hand-over.
void supportAgentJoins(DemoStore& store, const QJsonObject& session)
{
    // Also what keeps the greeting from repeating: once the status below is "agent_active", later
    // reads stop here.
    if (session.value(u"status").toString() != u"waiting_agent")
        return;
    const QDateTime escalated = QDateTime::fromString(session.value(u"escalated_at").toString(), Qt::ISODateWithMs);
    // At 19 seconds the user still waits, at 20 the agent joins. A hand-over time that cannot be
    // parsed does not block the session: the agent joins at once.
    if (escalated.isValid() && escalated.secsTo(store.clock().now()) < 20)
        return;
    const QString id = session.value(u"id").toString();
    store.update(supportSessions, id,
        QJsonObject { { "status", "agent_active" },
            { "assigned_staff", QJsonObject { { "id", 90 }, { "name", "Carla (Suporte)" } } } });
    supportPost(store, id, QStringLiteral("out"), QStringLiteral("Oi! Aqui é a Carla, do suporte. Como posso ajudar?"));
}

QJsonArray supportMessagesAfter(const DemoStore& store, const QString& sessionId, const QString& afterId)
{
    QJsonArray answer;
    // Without an id to start from, the whole conversation is returned.
    bool after = afterId.isEmpty();
    for (const QJsonValue& value : store.all(supportMessages)) {
        const QJsonObject message = value.toObject();
        if (message.value(u"session_id").toString() != sessionId)
            continue;
        if (after) {
            QJsonObject shown = message;
            shown.remove(QStringLiteral("session_id"));
            answer.append(shown);
        }
        // Switched on after the message has been handled, so the named one is not sent again: for
        // scm-1, scm-2, scm-3 and after_id scm-2, only scm-3 is returned. An id that is not in
        // this session never switches it on and gives an empty list.
        after = after || DemoStore::idText(message.value(u"id")) == afterId;
    }
    return answer;
}

void registerSupportChatSessions(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/support-chat/sessions"), [&store](const RecordedRequest&, const QJsonObject& user) {
            const qint64 userId = user.value(u"id").toInteger();
            // Checked before the search for an open session, so the switch wins even when the user
            // has one.
            if (supportSwitch(store, QStringLiteral("closed_session"))) {
                const QString closed = QStringLiteral("scs-encerrada");
                // The closed conversation is handed to the current user in the store too;
                // otherwise supportSessionOf would refuse its messages. The result is dereferenced
                // directly, so the demo data must contain this session.
                return FakeAnswer::json(supportSessionAnswer(
                    *store.update(supportSessions, closed, QJsonObject { { "user_id", userId } })));
            }
            for (const QJsonValue& value : store.all(supportSessions)) {
                const QJsonObject session = value.toObject();
                // A session waiting for or talking to an agent is resumed as well; only "closed"
                // lets the search go on.
                if (session.value(u"user_id").toInteger() == userId && session.value(u"status").toString() != u"closed")
                    return FakeAnswer::json(supportSessionAnswer(session));
            }
            // Closed sessions stay in the collection, so the count keeps growing and the next
            // number is new.
            const QString id = QStringLiteral("scs-%1").arg(store.all(supportSessions).size() + 1);
            // The hand-over fields are stored as null, so the client finds the keys from the first
            // answer on.
            const QJsonObject created = store.create(supportSessions,
                QJsonObject { { "id", id }, { "user_id", userId }, { "status", "ai_active" }, { "ai_turn_count", 0 },
                    { "escalated_at", QJsonValue::Null }, { "assigned_staff", QJsonValue::Null } });
            return FakeAnswer::json(supportSessionAnswer(created), 201);
        });
}

void registerSupportChatMessages(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/support-chat/sessions/{id}/messages"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QString id = request.params.value(QStringLiteral("id"));
            const auto session = supportSessionOf(store, id, user);
            if (!session)
                return DevContext::notFound();
            if (supportSwitch(store, QStringLiteral("malformed_next_poll"))) {
                // Turned off before the message is stored, which limits the switch to one read.
                store.update(supportSettings, QStringLiteral("1"), QJsonObject { { "malformed_next_poll", false } });
                const QString badId = QStringLiteral("scm-%1").arg(store.all(supportMessages).size() + 1);
                // The body is a number where text is expected, and sent_at, links and actions are
                // absent. The message stays in the store, so a later read from the start brings it
                // again.
                store.create(supportMessages,
                    QJsonObject { { "id", badId }, { "session_id", id }, { "direction", "out" }, { "body", 42 } });
            }
            // Runs before the messages are collected, so the read that brings the agent in already
            // carries the greeting.
            supportAgentJoins(store, *session);
            const QJsonArray messages = supportMessagesAfter(store, id, request.queryValue(QStringLiteral("after_id")));
            // The session is fetched again because the copy above was read before the agent could
            // join and may hold the old status.
            return FakeAnswer::json(QJsonObject {
                { "messages", messages }, { "session", supportSessionAnswer(*store.find(supportSessions, id)) } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/support-chat/sessions/{id}/messages"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QString id = request.params.value(QStringLiteral("id"));
            const auto session = supportSessionOf(store, id, user);
            if (!session)
                return DevContext::notFound();
            // Trimmed first, so a message of blanks is refused as empty.
            const QString text = request.json().toObject().value(u"body").toString().trimmed();
            if (text.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Escreva uma mensagem."));
            if (session->value(u"status").toString() == u"closed")
                return DevContext::unprocessable(QStringLiteral("Esta conversa foi encerrada."));
            // Comes after the checks on the text and the status, so those still answer as usual,
            // and before storing, so a refused message leaves no trace in the conversation.
            if (supportSwitch(store, QStringLiteral("failing_send")))
                return FakeAnswer::json(QJsonObject { { "message", "Suporte indisponível no momento." } }, 503);
            // Stored before the assistant replies, so the question precedes its answer in later
            // reads.
            const QJsonObject created = supportPost(store, id, QStringLiteral("in"), text);
            const QString status = session->value(u"status").toString();
            // The status was read before this message. Once a person has been called the script
            // stays silent, so "encerrar" no longer closes the session from here.
            if (status != u"waiting_agent" && status != u"agent_active")
                supportAssistantAnswer(store, *session, text);
            return FakeAnswer::json(QJsonObject { { "message", created } }, 201);
        });
}

} // namespace

void registerSupportChatRoutes(DevContext& context)
{
    registerSupportChatSessions(context);
    registerSupportChatMessages(context);
}

} // namespace oravela::dev
