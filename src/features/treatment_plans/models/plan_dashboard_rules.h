#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QString>

#include <utility>

namespace oravela {

// What the plan dashboard and its delivery dialog show of the service's records, widget-free.

// The financial entries' method keys ("pix", "cash", "credit_card", "bank_slip", …, and this program's own):
// their label; an unknown key is its own label, none "—".
QString planEntryMethodLabel(const std::optional<QString>& key);
// The methods of the instalments still counting, each once, in order, joined by " + ".
QString planPaymentMethodsSummary(const JsonList& installments);
// The status badge of an instalment; the partial amount hidden when the money is.
std::pair<QString, BadgeTone> planInstallmentBadge(const QJsonObject& installment, bool pricesHidden);
// "Receber" is offered for an instalment (a financial entry, with its id) not cancelled and not paid, to
// whom may receive.
bool planInstallmentReceivable(const QJsonObject& installment);
// Which group a list entry is: its first session's id, else its label.
QString planGroupKey(const QJsonObject& group);
// Whole units of a group's product still owed: 2.5 owed gives 2, as only whole units are handed over.
qint64 planDeliverableUnits(const QJsonObject& group);
// Groups of products still owed to the patient (with their stock item).
JsonList planDeliverableGroups(const JsonList& groups);
// "Sessão 2 Realizada em 05/03/2025 · Dra. Ana" / "Unidade 3 A entregar".
QString planSessionLine(const QJsonObject& group, const QJsonObject& session);
// "L1 · val. 31/03/2025 · 12 disp. · padrão".
QString planLotLabel(const QJsonObject& lot);
// Whether a lot is its item's default for deductions (the shared stock shape names it either way).
bool planLotIsDefault(const QJsonObject& lot);

} // namespace oravela
