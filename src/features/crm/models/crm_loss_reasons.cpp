/*
 * Turns the editor's text into a list of loss reasons and checks that list against the limits.
 */
#include "features/crm/models/crm_loss_reasons.h"

#include <algorithm>

namespace oravela {

QStringList crmLossReasonsFromText(const QString& text)
{
    QStringList reasons;
    for (const QString& line : text.split(u'\n')) {
        // Trimming also removes the "\r" of a "\r\n" line end, so "Preço\r\nPreço" gives one
        // reason.
        const QString reason = line.trimmed();
        if (!reason.isEmpty() && !reasons.contains(reason))
            reasons.append(reason);
    }
    return reasons;
}

std::optional<QString> crmLossReasonsError(const QStringList& reasons)
{
    // Both limits are inclusive: 50 reasons of 255 characters pass.
    const bool tooLong = std::any_of(
        reasons.cbegin(), reasons.cend(), [](const QString& reason) { return reason.size() > crmLossReasonLengthMax; });
    if (reasons.size() > crmLossReasonsMax || tooLong)
        return QStringLiteral("Use até 50 motivos, com até 255 caracteres cada.");
    return std::nullopt;
}

} // namespace oravela
