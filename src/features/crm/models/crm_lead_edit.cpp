/*
 * Reads a lead's JSON into the editor's working values, and builds the update body from two sets
 * of them: the values as opened and the values as the user left them. Each decision to send, keep
 * or omit compares the two sets, so the opened set must stay as it was read. Untouched fields are
 * taken from the lead stored in the opened set, not from their displayed text; the one stored in
 * the edited set is not read.
 */
#include "features/crm/models/crm_lead_edit.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "features/crm/crm_format.h"

namespace oravela {

namespace {

// Text of only spaces goes as null, so clearing a field and leaving blanks in it give the same
// body.
QJsonValue crmTrimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

bool crmHasStoredValue(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

// The edited value, or what the lead held when the user left it as it opened.
void crmInsertEdited(
    QJsonObject& body, const QJsonObject& stored, const char* key, bool unchanged, const QJsonValue& edited)
{
    // An untouched field keeps its JSON type: a null e-mail goes back as null, not as the empty
    // text the editor held.
    if (!unchanged)
        body.insert(QLatin1String(key), edited);
    else if (stored.contains(QLatin1String(key)))
        body.insert(QLatin1String(key), stored.value(QLatin1String(key)));
}

} // namespace

CrmLeadEditValues crmLeadEditValues(const QJsonObject& lead)
{
    CrmLeadEditValues values;
    values.stored = lead;
    values.name = readText(lead, u"name");
    values.email = readText(lead, u"email");
    values.phone = readText(lead, u"phone");
    values.source = readText(lead, u"source");
    values.notes = readText(lead, u"notes");
    const QJsonValue value = lead.value(u"value");
    values.valueText = AppMasks::formatCurrency(jsonNumAsDouble(value));
    // Missing and null mean no value and raise no flag; only something stored that gives an empty
    // mask does.
    values.unreadableValue = crmHasStoredValue(value) && values.valueText.isEmpty();
    values.responsibleId = crmLeadResponsibleId(lead);
    values.stageId = crmLeadStageId(lead);
    const QString status = readText(lead, u"status");
    // The default is part of the opened values too, so saving a lead without a status does not
    // give it one unless the user picks another.
    values.status = status.isEmpty() ? QStringLiteral("open") : status;
    values.lostReason = readOptionalText(lead, u"lost_reason");
    const QJsonValue close = lead.value(u"expected_close_date");
    values.closeDate = parseServiceDate(close);
    values.unreadableCloseDate = !values.closeDate && !readText(lead, u"expected_close_date").trimmed().isEmpty();
    return values;
}

QJsonObject crmLeadUpdateBody(const CrmLeadEditValues& opened, const CrmLeadEditValues& edited)
{
    const QJsonObject& stored = opened.stored;
    QJsonObject body;
    // Not compared with the opened value: a reason that is set is sent again even when unchanged,
    // and an unset one leaves the key out.
    if (edited.lostReason)
        body.insert("lost_reason", *edited.lostReason);
    crmInsertEdited(body, stored, "name", edited.name == opened.name, edited.name.trimmed());
    crmInsertEdited(body, stored, "email", edited.email == opened.email, crmTrimmedOrNull(edited.email));
    crmInsertEdited(body, stored, "phone", edited.phone == opened.phone, crmTrimmedOrNull(edited.phone));
    crmInsertEdited(body, stored, "source", edited.source == opened.source, crmTrimmedOrNull(edited.source));
    const std::optional<qint64> cents = AppMasks::parseCurrencyCents(edited.valueText);
    // Same text sends the stored value back, or no key at all when it was unreadable. Changed text
    // that parses is sent in units, so 123456 cents go as 1234.56. Changed text without an amount
    // clears the value with null, except over an unreadable one, which is left out.
    if (edited.valueText == opened.valueText) {
        if (!opened.unreadableValue)
            crmInsertEdited(body, stored, "value", true, {});
    } else if (cents)
        body.insert("value", double(*cents) / 100.0);
    else if (!opened.unreadableValue)
        body.insert("value", QJsonValue::Null);
    crmInsertEdited(body, stored, "status", edited.status == opened.status, edited.status);
    // An unreadable stored date opens as none; left at none it compares equal and the key is
    // omitted. Removing a date that was read sends null.
    if (edited.closeDate != opened.closeDate)
        body.insert("expected_close_date",
            edited.closeDate ? QJsonValue(edited.closeDate->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null));
    crmInsertEdited(body, stored, "notes", edited.notes == opened.notes, crmTrimmedOrNull(edited.notes));
    if (edited.responsibleId != opened.responsibleId) {
        const std::optional<qint64> member = crmMemberIdAsInt(edited.responsibleId);
        body.insert("assigned_user_id", member ? QJsonValue(*member) : QJsonValue(QJsonValue::Null));
    }
    // The check must come first, because the argument dereferences the stage even when it did not
    // change. An edited lead without a stage omits the key instead of clearing it.
    if (edited.stageId)
        crmInsertEdited(body, stored, "stage_id", edited.stageId == opened.stageId, *edited.stageId);
    return body;
}

} // namespace oravela
