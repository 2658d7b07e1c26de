#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace oravela {

// A value stored by the service and the label shown for it.
using InsurerChoice = std::pair<QString, QString>;

// The three kinds of payer besides the patient, in the order every screen lists them: an operator registered
// with the ANS, another payer and a discount card.
const QList<InsurerChoice>& healthInsurerKinds();
// The kind's label; a kind outside the table shows as written.
QString healthInsurerKindLabel(const QString& kind);
// A record without a kind is an ANS operator.
QString healthInsurerKindOf(const QJsonObject& insurer);
inline const QString ansOperatorKind = QStringLiteral("ans_operator");
inline const QString discountCardKind = QStringLiteral("discount_card");

// How batches reach an ANS operator, and the TISS versions of its files.
const QList<InsurerChoice>& insurerBillingChannels();
const QList<InsurerChoice>& insurerTissVersions();

// Only `is_active` false makes an insurer inactive.
bool healthInsurerIsActive(const QJsonObject& insurer);
// How many services the insurer's table prices; 0 when the service says nothing.
qint64 healthInsurerPricesCount(const QJsonObject& insurer);
// The insurer's id as every call names it; empty without one.
QString healthInsurerId(const QJsonObject& insurer);

} // namespace oravela
