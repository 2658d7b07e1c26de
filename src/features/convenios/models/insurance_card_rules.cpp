/*
 * Filters a patient's cards by insurer, picks the card to use, and turns cards into display text
 * and form values into a request body. The functions work on their arguments alone and keep no
 * state. Picking goes in steps: the cards of one insurer, the first active one among them, then
 * whether that differs from the card already reported.
 */
#include "features/convenios/models/insurance_card_rules.h"

#include "core/time/service_instant.h"
#include "features/convenios/models/tiss_vocabulary.h"

#include <QStringList>

namespace oravela {

JsonList insuranceCardsOf(const JsonList& cards, const std::optional<QString>& insurerId)
{
    JsonList found;
    // Two empty optionals compare equal, so without this check a missing insurer would match the
    // cards whose own insurer id reads as none.
    if (!insurerId)
        return found;
    for (const QJsonObject& card : cards) {
        if (jsonIdAsString(card.value(u"health_insurer_id")) == insurerId)
            found.append(card);
    }
    return found;
}

std::optional<QString> activeInsuranceCardId(const JsonList& cards, const std::optional<QString>& insurerId)
{
    for (const QJsonObject& card : insuranceCardsOf(cards, insurerId)) {
        // Only a literal false skips a card; a missing or null `is_active` counts as active.
        if (card.value(u"is_active") != QJsonValue(false))
            return jsonIdAsString(card.value(u"id"));
    }
    return std::nullopt;
}

std::optional<std::optional<QString>> syncedInsuranceCard(
    const JsonList& cards, const std::optional<QString>& insurerId, const std::optional<QString>& cardId)
{
    if (!insurerId)
        return std::nullopt;
    // A reported card of this insurer stands even when it is inactive and another one is active.
    for (const QJsonObject& card : insuranceCardsOf(cards, insurerId)) {
        if (cardId && jsonIdAsString(card.value(u"id")) == cardId)
            return std::nullopt;
    }
    const std::optional<QString> active = activeInsuranceCardId(cards, insurerId);
    if (active == cardId)
        return std::nullopt;
    // The outer optional says whether to report, the inner one which card. With "5" reported and
    // "9" the first active card this gives "9"; with no active card it gives a filled outer
    // optional holding none, which drops "5".
    return active;
}

QString insuranceCardChoiceLabel(const QJsonObject& card)
{
    QStringList parts { readText(card, u"card_number") };
    const QString plan = readText(card, u"plan_name");
    if (!plan.trimmed().isEmpty())
        parts.append(plan);
    if (card.contains(u"valid_until") && !card.value(u"valid_until").isNull())
        parts.append(QStringLiteral("validade ") + tissDate(card.value(u"valid_until")));
    if (card.value(u"is_expired") == QJsonValue(true))
        parts.append(QStringLiteral("vencida"));
    if (card.value(u"is_active") == QJsonValue(false))
        parts.append(QStringLiteral("inativa"));
    return parts.join(QStringLiteral(" · "));
}

std::optional<QDate> insuranceCardValidUntil(const QJsonObject& card)
{
    return parseServiceDate(card.value(u"valid_until"));
}

QString insuranceCardDetails(const QJsonObject& card)
{
    QStringList parts { QStringLiteral("Carteirinha ") + readText(card, u"card_number") };
    const QString plan = readText(card, u"plan_name").trimmed();
    if (!plan.isEmpty())
        parts.append(QStringLiteral("Plano ") + plan);
    if (const std::optional<QDate> valid = insuranceCardValidUntil(card))
        parts.append(QStringLiteral("Validade ") + valid->toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(QStringLiteral(" · "));
}

QJsonObject insuranceCardBody(const InsuranceCardFormValues& values)
{
    QJsonObject body { { "health_insurer_id", values.insurerId } };
    const QString number = values.number.trimmed();
    // A blank number is left out only when the stored one is hidden; otherwise the empty text
    // itself is sent.
    if (!(values.numberHidden && number.isEmpty()))
        body.insert("card_number", number);
    const QString plan = values.plan.trimmed();
    // An empty plan or date goes as null instead of being left out, so clearing it in the form
    // reaches the service.
    body.insert("plan_name", plan.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(plan));
    body.insert("valid_until",
        values.validUntil.isValid() ? QJsonValue(values.validUntil.toString(Qt::ISODate))
                                    : QJsonValue(QJsonValue::Null));
    body.insert("is_active", values.active);
    return body;
}

} // namespace oravela
