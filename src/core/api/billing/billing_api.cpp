/*
 * Posts the caller's card map to the service as it stands and answers the object found under
 * "card" in the reply, keeping nothing in between.
 */
#include "core/api/billing/billing_api.h"

#include "core/api/area_provider.h"

namespace oravela {

const Provider<BillingApi> billingApiProvider { "billingApiProvider", areaOnHttpClient<BillingApi> };

BillingApi::BillingApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> BillingApi::storePatientSavedCard(const QJsonObject& card) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"cards" })).withBody(card),
        QStringLiteral("card"));
}

} // namespace oravela
