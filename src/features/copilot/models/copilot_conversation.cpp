/*
 * Turns the conversation into the history sent to the chat service, turns its reply into an
 * assistant turn, and sorts failures into the few cases the user is told about. It also merges
 * newly picked files into the chosen ones under the size and count limits. The functions keep no
 * state: each works from its arguments and returns a new value.
 */
#include "features/copilot/models/copilot_conversation.h"

#include "core/api/request_failure.h"

#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

// A missing or null key gives an empty list and another non-array value throws, while array
// elements that are not objects are passed over.
QList<QJsonObject> mapsOf(const QJsonObject& reply, const QString& key)
{
    const QJsonValue value = reply.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ResponseTypeError(key);
    QList<QJsonObject> maps;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            maps.append(element.toObject());
    }
    return maps;
}

QString roleName(CopilotTurn::Role role)
{
    return role == CopilotTurn::Role::user ? QStringLiteral("user") : QStringLiteral("assistant");
}

} // namespace

QJsonArray copilotHistory(const QList<CopilotTurn>& turns)
{
    QList<const CopilotTurn*> spoken;
    for (const CopilotTurn& turn : turns) {
        if (turn.role != CopilotTurn::Role::failure)
            spoken.append(&turn);
    }
    // Failures are gone before the cut, so they use up none of the twenty places: 25 turns with 3
    // failures leave 22, and the first 2 are dropped.
    if (spoken.size() > copilotHistoryTurns)
        spoken = spoken.mid(spoken.size() - copilotHistoryTurns);
    QJsonArray history;
    for (const CopilotTurn* turn : spoken)
        history.append(
            QJsonObject { { "role", roleName(turn->role) }, { "content", turn->text.left(copilotHistoryChars) } });
    return history;
}

CopilotTurn copilotAssistantTurn(const QJsonObject& reply)
{
    CopilotTurn turn;
    turn.role = CopilotTurn::Role::assistant;
    // A missing or null reply leaves the text empty, so a turn may carry only actions or reports.
    const QJsonValue text = reply.value(u"reply");
    if (text.isString())
        turn.text = text.toString();
    else if (!text.isUndefined() && !text.isNull())
        throw ResponseTypeError(QStringLiteral("reply"));
    turn.actions = mapsOf(reply, QStringLiteral("actions"));
    turn.reports = mapsOf(reply, QStringLiteral("reports"));
    // Unlike the fields above, a value of another type here is ignored rather than thrown.
    const QJsonValue pending = reply.value(u"pending");
    if (pending.isObject())
        turn.pending = pending.toObject();
    return turn;
}

CopilotAttachmentChoice addCopilotAttachments(ConciergeAttachments current, const ConciergeAttachments& picked)
{
    CopilotAttachmentChoice choice { std::move(current), {} };
    for (const auto& [name, bytes] : picked) {
        if (bytes.isEmpty())
            continue;
        // A file of exactly 5 MB passes. One above it is only named, and a kept file of the same
        // name stays as it was.
        if (bytes.size() > copilotMaxAttachmentBytes) {
            choice.tooLarge.append(name);
            continue;
        }
        if (choice.attachments.size() >= copilotMaxAttachments)
            break;
        const auto same = std::find_if(choice.attachments.begin(), choice.attachments.end(),
            [&name](const QPair<QString, QByteArray>& kept) { return kept.first == name; });
        // The new bytes go into the existing entry, so the file keeps its place in the list.
        if (same != choice.attachments.end()) {
            same->second = bytes;
            continue;
        }
        choice.attachments.append({ name, bytes });
    }
    return choice;
}

CopilotSendFailure copilotSendFailure(std::exception_ptr error)
{
    const int status = failureStatus(error);
    // Status 503 alone is not enough: without this code in the body the failure reads as `other`.
    if (status == 503 && failureBodyObject(error).value(u"code").toString() == u"concierge_copilot_not_configured")
        return CopilotSendFailure::notConfigured;
    return status == 429 ? CopilotSendFailure::rateLimited : CopilotSendFailure::other;
}

bool isCopilotPermissionDenied(std::exception_ptr error)
{
    return failureStatus(error) == 403
        && failureBodyObject(error).value(u"code").toString() == u"copilot_permission_denied";
}

// `notConfigured` gets the same general text as `other`.
QString copilotFailureMessage(CopilotSendFailure failure)
{
    return failure == CopilotSendFailure::rateLimited
        ? QStringLiteral("Muitas perguntas seguidas. Espere um instante e tente de novo.")
        : QString::fromUtf8("Não consegui responder agora. Tente de novo.");
}

} // namespace oravela
