#pragma once

#include "core/api/concierge/concierge_api.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace oravela {

// One entry of a copilot conversation; kept only by the page that shows it.
struct CopilotTurn
{
    enum class Role { user, assistant, failure };

    Role role = Role::user;
    // The user's message, or the assistant's Markdown reply; empty in a failure.
    QString text;
    QList<QJsonObject> actions;
    QList<QJsonObject> reports;
    QStringList attachmentNames;
    std::optional<QJsonObject> pending;
    QString failureMessage;
};

inline constexpr int copilotHistoryTurns = 20;
inline constexpr int copilotHistoryChars = 4000;
inline constexpr int copilotMessageChars = 2000;
inline constexpr int copilotMaxAttachments = 5;
inline constexpr qsizetype copilotMaxAttachmentBytes = 5 * 1024 * 1024;

// The last user and assistant turns as the service reads them, each cut to its first 4000 characters.
QJsonArray copilotHistory(const QList<CopilotTurn>& turns);

// The assistant turn of a chat reply; throws ResponseTypeError when a field has another type.
CopilotTurn copilotAssistantTurn(const QJsonObject& reply);

// Files added to the chosen attachments: a name chosen again replaces its file, at most five are kept
// (the rest dropped in silence), empty files are skipped and those over 5 MB named in `tooLarge`.
struct CopilotAttachmentChoice
{
    ConciergeAttachments attachments;
    QStringList tooLarge;
};
CopilotAttachmentChoice addCopilotAttachments(ConciergeAttachments current, const ConciergeAttachments& picked);

// How a failed send reads to the user.
enum class CopilotSendFailure { notConfigured, rateLimited, other };
CopilotSendFailure copilotSendFailure(std::exception_ptr error);
// Whether the start-up check said this user may not use the copilot.
bool isCopilotPermissionDenied(std::exception_ptr error);

QString copilotFailureMessage(CopilotSendFailure failure);

} // namespace oravela
