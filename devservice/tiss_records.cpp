/*
 * Builds TISS guides on demand from an appointment and the records it names, and sums them up for
 * batches. Every guide answered here goes through tissGuideOf, which fetches or creates the stored
 * part, lays insurer, patient, price and procedure values over a copy, and then works out issues
 * and status. The list starts from the appointments, the lookup by id from the stored guide, and a
 * batch from the stored guides carrying its id. Computed values are not written back here, so a
 * changed price or appointment shows at the next read.
 */
#include "tiss_records.h"

namespace oravela::dev {

namespace {

// A guide stored with one of these statuses keeps it: tissGuideOf does not recompute the status
// and answers an empty issue list.
const QStringList& tissClosedStatuses()
{
    static const QStringList statuses { "batched", "paid", "partially_paid", "denied", "cancelled" };
    return statuses;
}

// Going through QVariant makes a value stored as a number count as filled in, where QJsonValue's
// own toString would give an empty text for it. Missing, null and blank values all count as empty.
bool tissTextEmpty(const QJsonObject& record, const char* key)
{
    return record.value(QLatin1String(key)).toVariant().toString().trimmed().isEmpty();
}

// The first call for an appointment writes to the store, which is why the guide readers take it
// non-const. Later calls find that record by its appointment id, so the guide keeps its id and
// number.
QJsonObject tissStoredGuide(DemoStore& store, const QString& appointmentId)
{
    for (const QJsonValue& value : store.all("tiss_guides")) {
        if (DemoStore::idText(value.toObject().value(u"appointment_id")) == appointmentId)
            return value.toObject();
    }
    // Numbering continues after the highest number stored: 2026007 is followed by 2026008, and
    // with no guides the first is 2026001.
    qint64 last = 2026000;
    for (const QJsonValue& value : store.all("tiss_guides"))
        last = std::max(last, value.toObject().value(u"provider_guide_number").toVariant().toLongLong());
    return store.create("tiss_guides",
        QJsonObject { { "id", QString(QStringLiteral("tg") + appointmentId) }, { "appointment_id", appointmentId },
            { "provider_guide_number", QString::number(last + 1) } });
}

// The type set in the price entry wins. Without one the TUSS code decides: "10101012" gives
// consulta and "40301010" gives sp_sadt. No price entry or no code also means consulta.
QString tissGuideType(const std::optional<QJsonObject>& price)
{
    if (price && price->value(u"guide_type").isString())
        return price->value(u"guide_type").toString();
    const QString code = price ? price->value(u"tuss_code").toString() : QString();
    return code.isEmpty() || code.startsWith(u"8100") || code.startsWith(u"1010") ? QStringLiteral("consulta")
                                                                                  : QStringLiteral("sp_sadt");
}

// A blocking issue keeps the guide a draft, the others are only shown. The guide must already have
// its card number and executed_on filled in, because both are checked here.
QJsonArray tissIssues(const QJsonObject& guide, const std::optional<QJsonObject>& price)
{
    QJsonArray issues;
    const auto add = [&issues](const QString& message, bool blocking) {
        issues.append(QJsonObject { { "message", message }, { "blocking", blocking } });
    };
    if (tissTextEmpty(guide, "card_number"))
        add(QStringLiteral("Número da carteirinha não informado."), true);
    // Without a price entry no authorization is demanded, as the requirement is stored there.
    if (price && price->value(u"requires_authorization").toBool() && tissTextEmpty(guide, "authorization_password"))
        add(QStringLiteral("Falta a senha da autorização que o convênio exige."), true);
    // Either the token or the reason for not having one is enough.
    if (tissTextEmpty(guide, "validation_code") && tissTextEmpty(guide, "validation_absence_reason"))
        add(QStringLiteral("Informe o token do paciente ou o motivo de não ter."), true);
    if (tissTextEmpty(guide, "operator_guide_number"))
        add(QStringLiteral("Sem o número da guia na operadora: o convênio aceita, mas costuma pedir."), false);
    const QString validUntil = guide.value(u"authorization_valid_until").toString();
    // Dates written as year-month-day sort as text, so "2026-03-09" is before "2026-03-10" without
    // parsing. A password valid until the day of the appointment raises no issue.
    if (!validUntil.isEmpty() && validUntil < guide.value(u"executed_on").toString())
        add(QStringLiteral("A senha venceu antes do atendimento."), false);
    return issues;
}

bool tissBlocked(const QJsonArray& issues)
{
    return std::any_of(issues.begin(), issues.end(),
        [](const QJsonValue& issue) { return issue.toObject().value(u"blocking").toBool(); });
}

} // namespace

// Null and missing ids are sorted out first, so an appointment without an insurer simply has none.
std::optional<QJsonObject> tissInsurer(const DemoStore& store, const QJsonValue& insurerId)
{
    if (insurerId.isNull() || insurerId.isUndefined())
        return std::nullopt;
    return store.find("health_insurers", DemoStore::idText(insurerId));
}

// Price entries are stored under both ids joined by a dash: insurer 3 and procedure 12 are found
// as "3-12".
std::optional<QJsonObject> tissPriceEntry(
    const DemoStore& store, const QJsonValue& insurerId, const QJsonValue& procedureId)
{
    return store.find("health_insurer_prices", DemoStore::idText(insurerId) + u'-' + DemoStore::idText(procedureId));
}

QJsonObject tissPublicPrice(QJsonObject entry)
{
    for (const char* key : { "id", "insurer_id", "procedure_id", "created_at", "updated_at" })
        entry.remove(QLatin1String(key));
    return entry;
}

// The order of steps matters: issues need the card number and date, and the status needs the
// issues. The result is a changed copy; apart from creating a missing guide, nothing is stored.
std::optional<QJsonObject> tissGuideOf(DemoStore& store, const QJsonObject& appointment)
{
    const std::optional<QJsonObject> insurer = tissInsurer(store, appointment.value(u"health_insurer_id"));
    if (!insurer || insurer->value(u"kind").toString() == u"discount_card")
        return std::nullopt;
    const QString appointmentId = DemoStore::idText(appointment.value(u"id"));
    QJsonObject guide = tissStoredGuide(store, appointmentId);
    const std::optional<QJsonObject> price
        = tissPriceEntry(store, appointment.value(u"health_insurer_id"), appointment.value(u"procedure_id"));
    const std::optional<QJsonObject> procedure
        = store.find("procedures", DemoStore::idText(appointment.value(u"procedure_id")));
    const std::optional<QJsonObject> patient
        = store.find("patients", DemoStore::idText(appointment.value(u"patient_id")));
    // The insurer's price wins whenever the key is present, even at 0. Otherwise the procedure's
    // own price is used, and 0 when there is no procedure either.
    const qint64 total = price && price->contains(u"price_cents")
        ? price->value(u"price_cents").toInteger()
        : (procedure ? procedure->value(u"total_price_cents").toInteger() : 0);
    guide.insert("type", tissGuideType(price));
    guide.insert("health_insurer_id", insurer->value(u"id"));
    guide.insert("insurer_name", insurer->value(u"name"));
    guide.insert("patient_name", patient ? patient->value(u"full_name") : QJsonValue(QJsonValue::Null));
    // The first ten characters of an ISO instant are its date: "2026-03-10T14:00:00Z" gives
    // "2026-03-10".
    guide.insert("executed_on", appointment.value(u"starts_at").toString().left(10));
    guide.insert("total_cents", total);
    guide.insert("items",
        QJsonArray { QJsonObject { { "tuss_code", price ? price->value(u"tuss_code") : QJsonValue(QJsonValue::Null) },
            { "description", procedure ? procedure->value(u"name") : QJsonValue(QJsonValue::Null) },
            { "total_cents", total } } });
    // A number typed on the guide is kept, and only an empty one is taken from the patient's card.
    // This has to come before tissIssues, which would otherwise report the number missing and hold
    // the guide as a draft.
    if (tissTextEmpty(guide, "card_number")) {
        if (const auto card
            = store.find("insurance_cards", DemoStore::idText(appointment.value(u"patient_insurance_card_id"))))
            guide.insert("card_number", card->value(u"card_number"));
    }
    QString status = guide.value(u"status").toString();
    // A guide with no stored status counts as open too, so a new guide gets its first status here.
    if (!tissClosedStatuses().contains(status)) {
        const QJsonArray issues = tissIssues(guide, price);
        guide.insert("issues", issues);
        const QString appointmentStatus = appointment.value(u"status").toString();
        // A cancelled appointment cancels the guide whatever its issues; a completed one with only
        // non-blocking issues is ready.
        if (appointmentStatus == u"cancelled")
            status = QStringLiteral("cancelled");
        else
            status = appointmentStatus == u"completed" && !tissBlocked(issues) ? QStringLiteral("ready")
                                                                               : QStringLiteral("draft");
    } else {
        guide.insert("issues", QJsonArray());
    }
    guide.insert("status", status);
    return guide;
}

// Expects a guide as tissGuideOf answers it. A bare stored record may have no status yet and would
// count as not open.
bool tissGuideOpen(const QJsonObject& guide)
{
    const QString status = guide.value(u"status").toString();
    return status == u"draft" || status == u"ready";
}

// Going by appointments and not by stored guides means that guides not yet stored are created on
// the way.
QJsonArray tissGuides(DemoStore& store)
{
    QJsonArray guides;
    for (const QJsonValue& value : store.all("appointments")) {
        if (const std::optional<QJsonObject> guide = tissGuideOf(store, value.toObject()))
            guides.append(*guide);
    }
    return guides;
}

// The stored record only leads to the appointment, from which the guide is built afresh. The
// result is none when the appointment is gone or no longer yields a guide.
std::optional<QJsonObject> tissGuideById(DemoStore& store, const QString& guideId)
{
    const std::optional<QJsonObject> stored = store.find("tiss_guides", guideId);
    if (!stored)
        return std::nullopt;
    const auto appointment = store.find("appointments", DemoStore::idText(stored->value(u"appointment_id")));
    return appointment ? tissGuideOf(store, *appointment) : std::nullopt;
}

// Counts and sums are worked out again on each call and replace values of the same name in the
// batch record.
QJsonObject tissBatchAnswer(DemoStore& store, const QJsonObject& batch, bool withGuides)
{
    QJsonObject answer = batch;
    answer.remove("created_at");
    const std::optional<QJsonObject> insurer = tissInsurer(store, batch.value(u"health_insurer_id"));
    answer.insert("insurer_name", insurer ? insurer->value(u"name") : QJsonValue(QJsonValue::Null));
    const QString batchId = DemoStore::idText(batch.value(u"id"));
    QJsonArray guides;
    qint64 total = 0;
    qint64 paid = 0;
    qint64 glossed = 0;
    for (const QJsonValue& value : store.all("tiss_guides")) {
        if (DemoStore::idText(value.toObject().value(u"batch_id")) != batchId)
            continue;
        const std::optional<QJsonObject> guide = tissGuideById(store, DemoStore::idText(value.toObject().value(u"id")));
        // A guide that can no longer be built is left out of the count and the sums as well as the
        // list.
        if (!guide)
            continue;
        total += guide->value(u"total_cents").toInteger();
        paid += guide->value(u"paid_cents").toInteger();
        glossed += guide->value(u"glossed_cents").toInteger();
        // The first item can be taken directly because tissGuideOf writes exactly one.
        QJsonObject line { { "id", guide->value(u"id") },
            { "provider_guide_number", guide->value(u"provider_guide_number") },
            { "patient_name", guide->value(u"patient_name") }, { "executed_on", guide->value(u"executed_on") },
            { "tuss_code", guide->value(u"items").toArray().first().toObject().value(u"tuss_code") },
            { "total_cents", guide->value(u"total_cents") } };
        // Without a recorded payment the line has no paid or glossed value, which tells "not
        // answered yet" apart from a payment of 0. The sums above count such a guide as 0.
        if (guide->contains(u"paid_cents")) {
            line.insert("paid_cents", guide->value(u"paid_cents"));
            line.insert("glossed_cents", guide->value(u"glossed_cents"));
        }
        guides.append(line);
    }
    answer.insert("guides_count", guides.size());
    answer.insert("total_cents", total);
    answer.insert("paid_cents", paid);
    answer.insert("glossed_cents", glossed);
    if (withGuides)
        answer.insert("guides", guides);
    return answer;
}

} // namespace oravela::dev
