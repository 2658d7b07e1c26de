/*
 * Loads the clinic's organisation record and reads the settings inside it; a caller awaits the
 * first and passes its result to the second.
 */
#include "features/settings/services/organization_record.h"

#include "core/api/result_readers.h"
#include "core/api/unit/unit_api.h"

namespace oravela {

QCoro::Task<QJsonObject> fetchOrganizationRecord(const UnitApi* units)
{
    const QJsonObject reply = co_await units->getOrganization();
    co_return requireObject(reply.value(u"organization"), QStringLiteral("organization"));
}

QJsonObject organizationSettingsOf(const QJsonObject& record)
{
    const QJsonValue settings = record.value(u"settings");
    // A "settings" that is null or another type reads as empty too.
    return settings.isObject() ? settings.toObject() : QJsonObject();
}

} // namespace oravela
