#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The words and figures the charge dialog shows of a patient charge. Billing types are "pix", "boleto",
// "credit_card" and "link"; dates are read on the clinic's clock.

// The billing type the dialog opens on for the entry's payment method: boleto, card (credit or debit) or
// else Pix; never the payment link.
QString billingTypeFromEntry(const std::optional<QString>& paymentMethod);
// "Pix", "Boleto", "Cartão", "Link de pagamento"; any other value reads as Pix.
QString billingLabel(const QJsonValue& type);
// The icon registry's name for the type (the Pix mark for anything unknown).
QString billingIconName(const QJsonValue& type);

// A number of cents (absent: 0) as money.
QString chargeMoney(const QJsonValue& cents);
// "dd/MM/yyyy" of an instant or a date alone; "-" when absent or unreadable.
QString chargeDateText(const QJsonValue& value);
// "dd/MM/yy HH:mm" of an instant ("dd/MM/yy" for a date alone); "-" when absent or unreadable.
QString chargeDateTimeText(const QJsonValue& value);
// The charge's `status`, "pending" when absent.
QString chargeStatus(const QJsonObject& charge);
// Whether a text is an address the browser may be handed (it starts with "http").
bool isWebAddress(const QString& text);

// The tile's second line: the amount, and " · 3 parcelas" above one instalment.
QString chargeAmountLine(const QJsonObject& charge);
// The collection panel's second line: type, amount and " · desde dd/MM/yyyy" when dated.
QString collectionSummaryLine(const QJsonObject& charge);
// What the collection does next: paused, finished or the next planned action with its time.
QString collectionNextLine(const QJsonObject& dunning);

// The words of a collection attempt: the schedule's and the history line's differ.
QString dunningTimelineAction(const QString& action);
QString dunningHistoryAction(const QString& action);
QString dunningTimelineStatus(const QString& status);
QString dunningHistoryStatus(const QString& status);

struct DunningTimelineRow
{
    QString date;
    QString text;
    QString state;

    bool operator==(const DunningTimelineRow&) const = default;
};

// The schedule of a charge's collection: its creation, the attempts newest first, then the planned steps
// ("Próxima" for the first unless paused, "Agendada" for the others).
QList<DunningTimelineRow> dunningTimeline(const QJsonObject& charge);

} // namespace oravela
