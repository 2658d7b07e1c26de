/*
 * Finds the first member whose id equals the seller's and returns its label; an unset seller, an
 * unknown id and an empty label all read as a dash.
 */
#include "features/revenue/models/revenue_seller.h"

#include "core/utils/member_options.h"

namespace oravela {

QString revenueSellerName(const JsonList& members, std::optional<qint64> soldBy)
{
    if (!soldBy)
        return QStringLiteral("—");
    for (const QJsonObject& member : members) {
        if (jsonIdAsInt(member.value(u"id")) == soldBy) {
            const QString label = memberLabel(member);
            return label.isEmpty() ? QStringLiteral("—") : label;
        }
    }
    return QStringLiteral("—");
}

} // namespace oravela
