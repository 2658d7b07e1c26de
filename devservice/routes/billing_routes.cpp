// Patients' saved cards. The demo keeps only what a payment provider would give back (brand and last
// digits), never the number or the security code it receives.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString cardsKey = QStringLiteral("patient_saved_cards");

QString brandOf(const QString& number)
{
    if (number.startsWith(u'4'))
        return QStringLiteral("VISA");
    if (number.startsWith(u'5'))
        return QStringLiteral("MASTERCARD");
    return QStringLiteral("OUTRA");
}

FakeAnswer storeCard(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString number = body.value(u"number").toString();
    const bool digitsOnly = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); });
    if (number.size() < 13 || number.size() > 19 || !digitsOnly)
        return DevContext::unprocessable(QStringLiteral("Número do cartão inválido."),
            QJsonObject { { "number", QJsonArray { QStringLiteral("Número do cartão inválido.") } } });
    const QJsonObject card {
        { "patient_id", body.value(u"patient_id") },
        { "holder_name", body.value(u"holder_name") },
        { "brand", brandOf(number) },
        { "last4", number.right(4) },
        { "expiry_month", body.value(u"expiry_month") },
        { "expiry_year", body.value(u"expiry_year") },
        { "authorized", false },
    };
    return FakeAnswer::json(QJsonObject { { "card", store.create(cardsKey, card) } }, 201);
}

} // namespace

void registerBillingRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/billing/patient-payments/cards"),
        [&store](const RecordedRequest& request, const QJsonObject&) { return storeCard(store, request); });
}

} // namespace oravela::dev
