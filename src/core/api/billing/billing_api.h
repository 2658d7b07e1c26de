#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>

namespace oravela {

// Patients' saved payment cards, kept by the payment provider behind the service.
class BillingApi final
{
public:
    explicit BillingApi(HttpClient& http);

    // The caller's card map (the card form's map plus the patient) is sent unchanged; answers the stored
    // "card", which holds no full number or security code.
    QCoro::Task<QJsonObject> storePatientSavedCard(const QJsonObject& card) const;

private:
    ApiCaller m_api;
};

extern const Provider<BillingApi> billingApiProvider;

} // namespace oravela
