/*
 * Builds the JSON body of a new request from the form's draft, trimming typed texts on the way,
 * and settles which payout amount applies. The draft's referral flag decides which keys exist: a
 * material request has no patient keys, and a referral has no quantity.
 */
#include "features/sorvena/models/sorvena_request_draft.h"

#include "core/utils/app_masks.h"

#include <QJsonArray>

namespace oravela {

namespace {

QJsonValue sorvenaTrimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

QJsonValue sorvenaOptionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Only a whole number that fits 64 bits goes through: " 12 " gives 12, while an empty text, "2,5"
// or "3 un" fails the conversion and gives null.
QJsonValue sorvenaQuantity(const QString& text)
{
    bool whole = false;
    const qint64 value = text.trimmed().toLongLong(&whole);
    return whole ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject sorvenaRequestBody(const SorvenaRequestDraft& draft)
{
    QJsonObject body { { "kind", draft.referral ? QStringLiteral("patient") : QStringLiteral("material") } };
    if (draft.referral) {
        body.insert("patient_id", draft.patientId);
        body.insert("service_key", sorvenaOptionalText(draft.serviceKey));
        body.insert("consent", true);
        body.insert("indication", sorvenaTrimmedOrNull(draft.indication));
        body.insert("prescription", sorvenaTrimmedOrNull(draft.prescription));
        body.insert("attachment_ids", QJsonArray::fromStringList(draft.attachmentIds));
        body.insert("record_ids", QJsonArray::fromStringList(draft.recordIds));
    }
    body.insert("title", sorvenaTrimmedOrNull(draft.title));
    if (!draft.referral)
        body.insert("quantity", sorvenaQuantity(draft.quantity));
    body.insert("city", draft.city.trimmed());
    // Upper-cased here, so "sp " goes as "SP"; a blank state goes as null, while a blank city goes
    // as an empty string.
    body.insert("state", sorvenaTrimmedOrNull(draft.state.toUpper()));
    body.insert("neighborhood", sorvenaTrimmedOrNull(draft.neighborhood));
    if (draft.desiredDate)
        body.insert("desired_date", draft.desiredDate->toString(Qt::ISODate));
    body.insert("notes", sorvenaTrimmedOrNull(draft.notes));
    body.insert("payout_cents", draft.payoutCents);
    body.insert("target_tenant_id", sorvenaOptionalText(draft.targetClinicId));
    return body;
}

qint64 sorvenaDraftPayout(std::optional<qint64> tablePayout, const QString& typed)
{
    // Presence decides, not size: a fixed amount of 0 still wins over a typed one.
    if (tablePayout)
        return *tablePayout;
    return AppMasks::parseCurrencyCents(typed).value_or(0);
}

} // namespace oravela
