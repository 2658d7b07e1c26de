#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// How the CRM indicators page reads the dashboard reply (a map with the service's keys).

// The period filter's keys with their labels; the empty key is "Todo o período" (no filter).
const QList<QPair<QString, QString>>& crmDashboardPeriods();

// The activity keys with their labels, in the order the activity panel shows them.
const QList<QPair<QString, QString>>& crmActivityKeys();
// A figure as the service sent it: a text unchanged, a number as its text form, "0" when absent.
QString crmFigureText(const QJsonValue& value);

// The distinct non-empty "source" texts of the reply's "leads_by_source", without "Sem origem", sorted by
// character code; none without a reply.
QStringList crmAvailableSources(const std::optional<QJsonObject>& reply);
// The "Origem" options: the sources of the last reply read without a source filter (a filtered reply would
// name only the chosen one), with the chosen source added when missing, sorted the same way.
QStringList crmSourceOptions(const QStringList& unfilteredSources, const std::optional<QString>& chosen);

// The key figure's rate: "25%", "12,5%" (whole numbers without decimals, else one); "0%" when unreadable.
QString crmConversionRateText(const QJsonValue& value);
// A rate with one decimal: "12,5%", "0,0%" when absent or unreadable; `numberOnly` refuses texts.
QString crmOneDecimalRateText(const QJsonValue& value, bool numberOnly = false);
// A responsible's rate: one decimal when it is a number, else "0%".
QString crmResponsibleRateText(const QJsonValue& value);
// A value in reais (number or text with a decimal comma) as money; zero reais when unreadable.
QString crmDashboardMoney(const QJsonValue& value);
// A count the page reads as a number only (0 for anything else).
qint64 crmDashboardCount(const QJsonValue& value);

// The subtitle of a follow-up: its description and its day (a calendar date, "Atrasado · " before it when
// overdue), joined by " · ".
QString crmFollowUpSubtitle(const QJsonObject& followUp);

} // namespace oravela
