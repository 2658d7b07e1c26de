#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// A patient's cards of one insurer, in the service's order.
JsonList insuranceCardsOf(const JsonList& cards, const std::optional<QString>& insurerId);
// The first of them that is not inactive (an expired card counts); none when there is none.
std::optional<QString> activeInsuranceCardId(const JsonList& cards, const std::optional<QString>& insurerId);
// Once the patient's cards arrived: the card to report when the one reported does not belong to the chosen
// insurer (none drops it); nothing to report when no insurer is chosen or the choice stands.
std::optional<std::optional<QString>> syncedInsuranceCard(
    const JsonList& cards, const std::optional<QString>& insurerId, const std::optional<QString>& cardId);

// A card as the payer field lists it: number, plan, validity, "vencida", "inativa".
QString insuranceCardChoiceLabel(const QJsonObject& card);
// The second line of a card's tile: number, plan and validity.
QString insuranceCardDetails(const QJsonObject& card);
// The last day of validity, read as a calendar day.
std::optional<QDate> insuranceCardValidUntil(const QJsonObject& card);

// What the card form holds.
struct InsuranceCardFormValues
{
    QString insurerId;
    QString number;
    // The service hides the stored number from this user: a blank number keeps it.
    bool numberHidden = false;
    QString plan;
    QDate validUntil;
    bool active = true;
};

// The body of the create or update call.
QJsonObject insuranceCardBody(const InsuranceCardFormValues& values);

} // namespace oravela
