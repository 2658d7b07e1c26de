#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

namespace oravela {

class ClinicClock;

// The periods the AI usage report offers, in the order of its chips.
enum class AiUsagePeriod { days30, month, year, custom };

struct AiUsageRange
{
    QDate from;
    QDate to;

    bool operator==(const AiUsageRange&) const = default;
};

// The range a period covers up to `today` (the clinic's day); `custom` keeps `current`.
AiUsageRange aiUsageRange(AiUsagePeriod period, QDate today, const AiUsageRange& current);

// The texts of the report's rows.
struct AiUsageTexts
{
    // "at" on the clinic's clock as "dd/MM/yy HH:mm"; "—" when absent or unreadable.
    static QString moment(const QJsonObject& entry, const ClinicClock& clock);
    // "patient_name · feature_label", an absent part empty.
    static QString title(const QJsonObject& entry);
    // "detail · user_name" with blank parts left out; empty when both are.
    static QString detail(const QJsonObject& entry);
    // "Risco Médio", "Risco —".
    static QString risk(const QJsonObject& record);
    static bool isMediumRisk(const QJsonObject& record);
    // The summary's figure under `key`, "0" when absent.
    static QString total(const QJsonObject& report, QStringView key);
    // "Uso de inteligência artificial — 16/11/26 a 16/12/26".
    static QString printTitle(const AiUsageRange& range);
    // The custom chip's label: the range, or "Escolher período" for another period.
    static QString customChipLabel(AiUsagePeriod period, const AiUsageRange& range);
};

} // namespace oravela
