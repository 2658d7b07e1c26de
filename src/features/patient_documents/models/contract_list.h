#pragma once

#include "core/json/json_read.h"
#include "core/time/period_selection.h"
#include "core/utils/app_select_option.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The type filter's value for contracts without a categorised base template.
inline const QString contractWithoutTemplate = QStringLiteral("__none__");

enum class ContractBadgeTone { neutral, gold, success, danger, info };

// How far a contract has gone towards its signature, as its badge shows it.
struct ContractBadge
{
    QString label;
    ContractBadgeTone tone = ContractBadgeTone::neutral;
    QString icon;
};

// What narrows the patient's contract list.
struct ContractFilters
{
    QString search;
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<QString> creator;
    PeriodSelection period { QStringLiteral("all"), {}, {} };

    bool active() const;
};

// The status of a contract, "draft" when it has none.
QString contractStatus(const QJsonObject& contract);
// Only a draft may still be edited, sent or deleted.
bool contractIsDraft(const QJsonObject& contract);
QString contractStatusLabel(const QString& status);
QString contractCategoryLabel(const QString& category);
QString contractDeliveryLabel(const QString& method);
QList<AppSelectOption> contractStatusOptions();
QList<AppSelectOption> contractTypeOptions();

ContractBadge contractBadge(const QJsonObject& contract);

// Creator names over every loaded contract: trimmed, once each, in character-code order.
QStringList contractCreatorNames(const JsonList& contracts);
// The contracts the filters keep, newest first; creation days are the clinic's.
JsonList filterContracts(const JsonList& contracts, const ContractFilters& filters, const ClinicClock& clock);

// An instant from the service on the clinic's clock as "dd/MM/yyyy HH:mm"; "—" when absent, the text itself
// when unreadable.
QString contractDate(const QJsonValue& value, const ClinicClock& clock);
// A name cut to 22 characters with an ellipsis.
QString contractShortLabel(const QString& text);
// "Criado em … por …".
QString contractCreatedLine(const QJsonObject& contract, const ClinicClock& clock);
// Sent, received, signed and the certificate holder, in one line; empty when there is none of them.
QString contractProgressLine(const QJsonObject& contract, const ClinicClock& clock);

// The wide table of contracts: fixed columns and a "Termo" column taking what is left, at least 220 px.
namespace contract_table {

inline constexpr int fixedWidth = 1020;
// The badge of the longest stage ("Pendente de juntada") is wider than 180 px; the actions column, whose
// widest strip takes three icons, gives it the difference.
inline constexpr int statusWidth = 200;
inline constexpr int deliveryWidth = 130;
inline constexpr int dateWidth = 150;
inline constexpr int actionsWidth = 240;
inline constexpr int leastTermWidth = 220;
// A list narrower than the whole table shows compact rows: a table scrolled sideways would hide the term or the
// actions.
inline constexpr int fromWidth = fixedWidth + leastTermWidth;

int termWidth(int available);

// What a row's cells show beside the badge and the actions.
struct Cells
{
    QString term;
    QString created;
    QString delivery;
    QString sent;
    QString received;
    QString signedAt;
    // "ICP: " and the certificate holder; empty without one.
    QString signer;
};

Cells cellsOf(const QJsonObject& contract, const ClinicClock& clock);

} // namespace contract_table

} // namespace oravela
