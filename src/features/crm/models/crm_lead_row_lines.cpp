/*
 * Finds which optional lines each lead row has, so that a row's height can be known from its data
 * alone. It reads leads either as QJsonObject or in place as JsonView, one overload for each, and
 * the list functions run the matching overload over every lead. Both overloads must give the same
 * answer for the same lead.
 */
#include "features/crm/models/crm_lead_row_lines.h"

#include "features/crm/models/crm_rows_in_pieces.h"

namespace oravela {

namespace {

// What readText shows is not blank. A number always shows its digits.
bool crmHasText(const QJsonValue& value)
{
    // Text of only spaces counts as no line. Whatever is neither text nor a number, such as null,
    // a missing key or a boolean, gives false below.
    if (value.isString())
        return !value.toString().trimmed().isEmpty();
    return value.isDouble() && jsonIdAsString(value).has_value();
}

// Keep in step with the overload above, or a row's height would depend on which form of the lead
// was read.
bool crmHasText(const JsonView& value)
{
    if (value.isString())
        return !value.isBlankText();
    return value.isNumber() && jsonIdAsString(value.toJsonValue()).has_value();
}

} // namespace

// Looked up by Latin-1 keys (a tenth cheaper): every lead of a long list is read before the first row shows.
CrmLeadRowLines crmLeadRowLines(const QJsonObject& lead)
{
    // toArray gives an empty array for anything that is not one, so missing or null tags count as
    // no tags line.
    return CrmLeadRowLines { .email = crmHasText(lead.value(QLatin1StringView("email"))),
        .phone = crmHasText(lead.value(QLatin1StringView("phone"))),
        .origin = crmHasText(lead.value(QLatin1StringView("source"))),
        .responsible = lead.value(QLatin1StringView("assigned_user")).isObject(),
        .tags = !lead.value(QLatin1StringView("tags")).toArray().isEmpty(),
        .conversation = lead.value(QLatin1StringView("conversation")).isObject() };
}

CrmLeadRowLines crmLeadRowLines(const JsonView& lead)
{
    // The names are bound by position: a key added or moved in the list must be added or moved in
    // the binding too.
    const auto [email, phone, source, assigned, tags, conversation]
        = lead.values<6>({ "email", "phone", "source", "assigned_user", "tags", "conversation" });
    return CrmLeadRowLines { .email = crmHasText(email),
        .phone = crmHasText(phone),
        .origin = crmHasText(source),
        .responsible = assigned.isObject(),
        .tags = tags.isArray() && tags.size() > 0,
        .conversation = conversation.isObject() };
}

std::vector<CrmLeadRowLines> crmLeadRowLinesOf(const JsonRecords& leads)
{
    return leads.readEachAs<CrmLeadRowLines>([](const JsonView& lead) { return crmLeadRowLines(lead); });
}

std::vector<CrmLeadRowLines> crmLeadRowLinesOf(const JsonList& leads)
{
    // The lambda picks the overload; the bare name would be ambiguous as an argument.
    return crmReadRowsInPieces<CrmLeadRowLines>(leads, [](const QJsonObject& lead) { return crmLeadRowLines(lead); });
}

} // namespace oravela
