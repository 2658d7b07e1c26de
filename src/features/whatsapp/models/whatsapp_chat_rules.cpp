/*
 * Reads conversation and number records from the service and answers what the chat shows of them:
 * names, states, teams, the sending number, and connection and error texts. The functions are
 * stateless and work on JSON directly, so a missing or mistyped key falls to a default instead of
 * failing. Groups are treated apart in names, patient links, photos and phones. The connection
 * functions build on one another, from picking the sending number to the dot and labels for the
 * whole set.
 */
#include "features/whatsapp/models/whatsapp_chat_rules.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/whatsapp_markup.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "features/whatsapp/models/whatsapp_instance_rules.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

QString whatsAppPatientName(const QJsonObject& conversation)
{
    return conversation.value(u"patient").toObject().value(u"full_name").toString().trimmed();
}

QString whatsAppSubject(const QJsonObject& conversation) { return conversation.value(u"subject").toString().trimmed(); }

// A group prefers its subject to the patient's name, and a single conversation the reverse; the
// fallback comes last in both. The names arrive trimmed, so one of spaces counts as missing.
QString whatsAppNameOr(const QJsonObject& conversation, const QString& groupFallback, const QString& fallback)
{
    const QString patient = whatsAppPatientName(conversation);
    const QString subject = whatsAppSubject(conversation);
    if (whatsAppIsGroup(conversation)) {
        if (!subject.isEmpty())
            return subject;
        return patient.isEmpty() ? groupFallback : patient;
    }
    if (!patient.isEmpty())
        return patient;
    return subject.isEmpty() ? fallback : subject;
}

// A missing key and an explicit null both mean no value; an empty string counts as one.
bool whatsAppHasValue(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return !value.isUndefined() && !value.isNull();
}

} // namespace

bool whatsAppIsArchived(const QJsonObject& conversation)
{
    // Either sign suffices: the flag, or an `archived_at` that is present and not null.
    return conversation.value(u"is_archived") == QJsonValue(true) || whatsAppHasValue(conversation, u"archived_at");
}

bool whatsAppIsOpen(const QJsonObject& conversation) { return conversation.value(u"status").toString() == u"open"; }

bool whatsAppIsGroup(const QJsonObject& conversation) { return conversation.value(u"is_group") == QJsonValue(true); }

QString whatsAppConversationTitle(const QJsonObject& conversation)
{
    const QString sem = QStringLiteral("Sem assunto");
    return whatsAppNameOr(conversation, sem, sem);
}

QString whatsAppDisplayName(const QJsonObject& conversation)
{
    return whatsAppNameOr(conversation, QStringLiteral("Grupo"), QStringLiteral("Conversa"));
}

// A group has no linked patient here, even when its record carries one.
std::optional<QString> whatsAppLinkedPatientId(const QJsonObject& conversation)
{
    if (whatsAppIsGroup(conversation))
        return std::nullopt;
    return jsonIdAsString(conversation.value(u"patient").toObject().value(u"id"));
}

QString whatsAppPatientPhoto(const QJsonObject& conversation)
{
    if (whatsAppIsGroup(conversation))
        return {};
    return conversation.value(u"patient").toObject().value(u"photo_url").toString();
}

qint64 whatsAppUnreadCount(const QJsonObject& conversation)
{
    // A negative count is raised to zero.
    return std::max<qint64>(0, readInt(conversation, u"unread_count"));
}

qint64 whatsAppMessagesCount(const QJsonObject& conversation)
{
    return std::max<qint64>(0, readInt(conversation, u"messages_count"));
}

QString whatsAppConversationPreview(const QJsonObject& conversation)
{
    // One line without looks: the markers the thread turns into bold or italics go.
    const QString preview = whatsAppPlainText(conversation.value(u"last_message_preview").toString()).trimmed();
    if (!preview.isEmpty())
        return preview;
    // The count tells messages that left no text to preview from a conversation that has none.
    return whatsAppMessagesCount(conversation) != 0 ? QStringLiteral("Mensagem sem texto")
                                                    : QStringLiteral("Sem mensagens");
}

QString whatsAppOwnerFirstName(const QJsonObject& conversation)
{
    const QString name = conversation.value(u"assignee").toObject().value(u"name").toString().trimmed();
    // Built once: read for every tile drawn.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // The name must be trimmed first, as a leading space would make the first section empty. "Ana
    // Maria" gives "Ana".
    return name.section(spaces, 0, 0);
}

bool whatsAppHasContactChips(const QJsonObject& conversation)
{
    // Asked of every row of a long list at once: Latin-1 keys and no copied values keep each lookup cheap,
    // and most rows have no lead at all.
    if (conversation.contains(QLatin1StringView("lead"))) {
        const QJsonValue lead = conversation.value(QLatin1StringView("lead"));
        // A lead counts just when it has a stage object; otherwise the tags decide.
        if (lead.isObject() && lead.toObject().value(u"stage").isObject())
            return true;
    }
    const auto tags = conversation.constFind(QLatin1StringView("tags"));
    return tags != conversation.constEnd() && tags->isArray() && !tags->toArray().isEmpty();
}

// Archived outranks the status, so an open conversation in the archive is shown as archived. Any
// status other than "open", a missing one included, reads as closed.
WhatsAppConversationState whatsAppConversationState(const QJsonObject& conversation)
{
    if (whatsAppIsArchived(conversation))
        return WhatsAppConversationState::archived;
    return whatsAppIsOpen(conversation) ? WhatsAppConversationState::open : WhatsAppConversationState::closed;
}

QString whatsAppConversationStateLabel(WhatsAppConversationState state)
{
    switch (state) {
    case WhatsAppConversationState::archived:
        return QStringLiteral("Arquivada");
    case WhatsAppConversationState::closed:
        return QStringLiteral("Fechada");
    case WhatsAppConversationState::open:
        break;
    }
    return QStringLiteral("Aberta");
}

std::optional<QString> whatsAppHeaderPhone(const QJsonObject& conversation)
{
    // A group skips its patient's phone and goes straight to the conversation's own.
    if (!whatsAppIsGroup(conversation)) {
        const QString patient = conversation.value(u"patient").toObject().value(u"phone").toString().trimmed();
        if (!patient.isEmpty())
            return patient;
    }
    const QString own = conversation.value(u"phone").toString().trimmed();
    return own.isEmpty() ? std::nullopt : std::optional<QString>(own);
}

// Replaces the top-level keys that `changed` brings and keeps the others: status "open" with
// unread_count 2, changed by status "closed", ends closed with unread_count still 2. Nested
// objects are replaced whole, and a null overwrites too. An id not in the list adds nothing.
JsonList whatsAppMergeConversation(JsonList list, const QJsonObject& changed)
{
    const std::optional<QString> id = jsonIdAsString(changed.value(u"id"));
    if (!id)
        return list;
    for (QJsonObject& entry : list) {
        if (jsonIdAsString(entry.value(u"id")) != id)
            continue;
        QJsonObject merged = entry;
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
            merged.insert(it.key(), it.value());
        entry = merged;
        break;
    }
    return list;
}

// The row readings store the first half of this rule, the own team, and apply the default later;
// the two must stay in step.
std::optional<QString> whatsAppTeamOf(const QJsonObject& conversation, const JsonList& teams)
{
    if (std::optional<QString> own = whatsAppOwnTeamOf(conversation))
        return own;
    return whatsAppDefaultTeam(teams);
}

std::optional<QString> whatsAppOwnTeamOf(const QJsonObject& conversation)
{
    return jsonIdAsString(conversation.value(u"whatsapp_team_id"));
}

std::optional<QString> whatsAppDefaultTeam(const JsonList& teams)
{
    for (const QJsonObject& team : teams) {
        // The first team marked default decides, even if its id cannot be read, in which case the
        // answer is none.
        if (team.value(u"is_default") == QJsonValue(true))
            return jsonIdAsString(team.value(u"id"));
    }
    return std::nullopt;
}

std::optional<qint64> whatsAppMyUserId(const QJsonObject& user)
{
    const QJsonValue id = user.value(u"id");
    if (id.isString()) {
        // A textual id must consist of digits, so "12a" and "-3" are refused before the
        // conversion.
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        if (!digits.match(id.toString()).hasMatch())
            return std::nullopt;
    }
    return jsonIdAsInt(id);
}

QString whatsAppInstanceLabel(const QJsonObject& instance)
{
    const QString name = instance.value(u"name").toString().trimmed();
    if (!name.isEmpty())
        return name;
    const QString phone = AppMasks::formatPhone(instance.value(u"phone").toString().trimmed());
    return phone.isEmpty() ? QStringLiteral("WhatsApp") : phone;
}

QString whatsAppInstanceSendLabel(const QJsonObject& instance)
{
    const QString name = instance.value(u"name").toString().trimmed();
    const QString stored = instance.value(u"phone").toString().trimmed();
    const QString phone = AppMasks::formatPhone(stored);
    // A number named after itself (as stored or as shown) is shown once.
    if (!name.isEmpty() && !phone.isEmpty() && name != stored && name != phone)
        return name + QStringLiteral(" · ") + phone;
    if (!phone.isEmpty())
        return phone;
    return name.isEmpty() ? QStringLiteral("WhatsApp") : name;
}

// The conversation's own number wins, connected or not, as whatsAppIsDisconnected judges that
// afterwards. Otherwise the choice is among connected numbers: the default one, or else the one
// updated last; none when nothing is connected.
std::optional<QJsonObject> whatsAppSendingInstanceFor(const QJsonObject& conversation, const JsonList& instances)
{
    const QJsonValue own = conversation.value(u"whatsapp_instance");
    if (own.isObject())
        return own.toObject();
    JsonList connected;
    std::copy_if(instances.cbegin(), instances.cend(), std::back_inserter(connected), isWhatsAppInstanceConnected);
    const auto updated = [](const QJsonObject& instance) {
        return parseServiceInstant(instance.value(u"updated_at")).value_or(QDateTime());
    };
    // Newest first, with undated numbers at the end. The stable sort keeps the service's order
    // between equal or undated ones, so the choice does not vary from call to call.
    std::stable_sort(connected.begin(), connected.end(), [&updated](const QJsonObject& a, const QJsonObject& b) {
        const QDateTime left = updated(a);
        const QDateTime right = updated(b);
        // Validity is compared before the times, so an undated number cannot mix into the dated
        // ones and upset the order the sort relies on.
        if (left.isValid() != right.isValid())
            return left.isValid();
        return left.isValid() && left > right;
    });
    // The list is already sorted, so among several defaults the most recently updated is taken.
    for (const QJsonObject& instance : connected) {
        if (instance.value(u"is_default") == QJsonValue(true))
            return instance;
    }
    if (connected.isEmpty())
        return std::nullopt;
    return connected.first();
}

bool whatsAppIsDisconnected(const QJsonObject& conversation, const JsonList& instances)
{
    const std::optional<QJsonObject> sending = whatsAppSendingInstanceFor(conversation, instances);
    if (!sending)
        return true;
    // The state is read from `instances` by id, not from the copy inside the conversation. A
    // number that is not in the list counts as disconnected.
    const QString id = whatsAppInstanceId(*sending);
    for (const QJsonObject& instance : instances) {
        if (whatsAppInstanceId(instance) == id)
            return !isWhatsAppInstanceConnected(instance);
    }
    return true;
}

bool whatsAppAllInstancesConnected(const JsonList& instances)
{
    // The empty check is needed because all_of is true for an empty list.
    return !instances.isEmpty() && std::all_of(instances.cbegin(), instances.cend(), isWhatsAppInstanceConnected);
}

bool whatsAppAnyDeliveryFailing(const JsonList& instances)
{
    return std::any_of(instances.cbegin(), instances.cend(), [](const QJsonObject& instance) {
        // A disconnected number does not count as failing, even if its delivery is marked so.
        return isWhatsAppInstanceConnected(instance) && isDeliveryFailing(instance);
    });
}

// The order sets the precedence: two connected numbers with one failing give failing, not
// connected. Pending remains for a set in which some number is disconnected and no connected one
// fails.
WhatsAppStatusDot whatsAppStatusDot(const JsonList& instances)
{
    if (instances.isEmpty())
        return WhatsAppStatusDot::muted;
    if (whatsAppAnyDeliveryFailing(instances))
        return WhatsAppStatusDot::failing;
    return whatsAppAllInstancesConnected(instances) ? WhatsAppStatusDot::connected : WhatsAppStatusDot::pending;
}

// `checked` matters just for an empty list, where it separates having no number from not knowing.
// Several numbers get a count, such as "2 de 3 conectadas", which leaves failing delivery
// unmentioned; a single number gets its own state.
QString whatsAppConnectionLabel(const JsonList& instances, bool checked)
{
    if (instances.isEmpty())
        return checked ? QStringLiteral("Sem número configurado") : QStringLiteral("Número não conferido");
    if (instances.size() > 1) {
        const auto connected = std::count_if(instances.cbegin(), instances.cend(), isWhatsAppInstanceConnected);
        return QString::number(connected) + QStringLiteral(" de ") + QString::number(instances.size())
            + QStringLiteral(" conectadas");
    }
    const QJsonObject& only = instances.first();
    // Disconnected is told before failing delivery.
    if (!isWhatsAppInstanceConnected(only))
        return QStringLiteral("Desconectado");
    if (isDeliveryFailing(only))
        return QStringLiteral("Entrega falhando · reparear");
    const QString phone = AppMasks::formatPhone(only.value(u"phone").toString().trimmed());
    return phone.isEmpty() ? QStringLiteral("Conectado") : QStringLiteral("Conectado · ") + phone;
}

// Chooses words alone: with numbers present it says disconnected without looking at them, so the
// caller must have found that out.
QString whatsAppDisconnectedStripText(const JsonList& instances, bool checked)
{
    if (!instances.isEmpty())
        return QStringLiteral("WhatsApp desconectado. Toque para conectar.");
    return checked ? QStringLiteral("Nenhum número de WhatsApp cadastrado. Toque para configurar.")
                   : QStringLiteral("Não deu para conferir o número. Toque para abrir a configuração.");
}

QString whatsAppReconnectBarText(const JsonList& instances, bool checked)
{
    if (!instances.isEmpty())
        return QStringLiteral("WhatsApp desconectado — reconectar agora");
    return checked ? QStringLiteral("Nenhum número de WhatsApp cadastrado — configurar")
                   : QStringLiteral("Não deu para conferir o número — configurar");
}

// None means the recipient is valid. In patient mode the phone text is ignored; otherwise at least
// ten characters must remain of it after the strip.
std::optional<QString> whatsAppConversationRecipientError(bool hasPatient, bool patientMode, const QString& phoneText)
{
    if (patientMode)
        return hasPatient ? std::nullopt : std::optional<QString>(QStringLiteral("Selecione um paciente."));
    if (AppMasks::strip(phoneText).size() < 10)
        return QStringLiteral("Informe um telefone válido.");
    return std::nullopt;
}

QString whatsAppSendErrorText(std::exception_ptr error, const QString& prefix)
{
    // A message that may have gone is not refused, whatever came back of its answer.
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    // Rethrown to learn its type, so `error` must hold an exception. A request failure with a
    // message in its body answers with the service's own words; a blank message or another type
    // falls through to the general notice below.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QString message = failure.body().toObject().value(u"message").toString().trimmed();
        if (!message.isEmpty())
            return message;
    } catch (...) {
    }
    return errorNotice(prefix, error);
}

} // namespace oravela
