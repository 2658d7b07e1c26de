/*
 * Works out the report's date ranges and turns its JSON entries into display text. The text
 * functions keep no state and mostly read values through valueText, so an absent field becomes
 * empty text, which each caller keeps, skips or replaces.
 */
#include "features/ai_settings/models/ai_usage_report.h"

#include "core/time/service_instant.h"

#include <QJsonValue>
#include <QStringList>

namespace oravela {

namespace {

const QString shortDay = QStringLiteral("dd/MM/yy");

// Numbers get up to 15 significant digits, so 1234567 stays "1234567" where the default six would
// give "1.23457e+06". Null, arrays and objects give empty text.
QString valueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

AiUsageRange aiUsageRange(AiUsagePeriod period, QDate today, const AiUsageRange& current)
{
    switch (period) {
    case AiUsagePeriod::days30:
        // Both ends count, so 30 days means going back 29: for 16/12/2026 the range starts on
        // 17/11/2026.
        return { today.addDays(-29), today };
    case AiUsagePeriod::month:
        return { QDate(today.year(), today.month(), 1), today };
    case AiUsagePeriod::year:
        return { QDate(today.year(), 1, 1), today };
    case AiUsagePeriod::custom:
        // A custom range cannot be derived from today, so it falls through to the one already
        // chosen.
        break;
    }
    return current;
}

QString AiUsageTexts::moment(const QJsonObject& entry, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"at"), clock);
    return at ? at->toString(QStringLiteral("dd/MM/yy HH:mm")) : QString::fromUtf8("—");
}

QString AiUsageTexts::title(const QJsonObject& entry)
{
    return valueText(entry.value(u"patient_name")) + QString::fromUtf8(" · ")
        + valueText(entry.value(u"feature_label"));
}

QString AiUsageTexts::detail(const QJsonObject& entry)
{
    QStringList parts;
    for (QStringView key : { QStringView(u"detail"), QStringView(u"user_name") }) {
        const QString part = valueText(entry.value(key)).trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QString::fromUtf8(" · "));
}

QString AiUsageTexts::risk(const QJsonObject& record)
{
    const QString label = valueText(record.value(u"risk_label"));
    return QStringLiteral("Risco ") + (label.isEmpty() ? QString::fromUtf8("—") : label);
}

bool AiUsageTexts::isMediumRisk(const QJsonObject& record)
{
    // Compares the exact label, accent and capital included; other spellings do not count as
    // medium.
    return record.value(u"risk_label").toString() == QString::fromUtf8("Médio");
}

QString AiUsageTexts::total(const QJsonObject& report, QStringView key)
{
    // A missing or malformed summary reads as an empty object, so its totals show "0" as well.
    const QString text = valueText(report.value(u"summary").toObject().value(key));
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString AiUsageTexts::printTitle(const AiUsageRange& range)
{
    return QString::fromUtf8("Uso de inteligência artificial — ") + range.from.toString(shortDay)
        + QStringLiteral(" a ") + range.to.toString(shortDay);
}

QString AiUsageTexts::customChipLabel(AiUsagePeriod period, const AiUsageRange& range)
{
    if (period != AiUsagePeriod::custom)
        return QString::fromUtf8("Escolher período");
    return range.from.toString(shortDay) + QString::fromUtf8(" – ") + range.to.toString(shortDay);
}

} // namespace oravela
