/*
 * Supplies the fixed choices for an insurer as pairs of stored code and label, and reads fields of
 * its record with a fallback for what is missing. Each list is built on the first call and lives
 * until the program ends, so the returned references stay valid.
 */
#include "features/convenios/models/health_insurer_record.h"

#include "core/json/json_read.h"

namespace oravela {

const QList<InsurerChoice>& healthInsurerKinds()
{
    static const QList<InsurerChoice> kinds { { ansOperatorKind, QStringLiteral("Operadora da ANS") },
        { QStringLiteral("other"), QStringLiteral("Outro pagador") },
        { discountCardKind, QStringLiteral("Cartão de desconto") } };
    return kinds;
}

QString healthInsurerKindLabel(const QString& kind)
{
    for (const InsurerChoice& entry : healthInsurerKinds()) {
        if (entry.first == kind)
            return entry.second;
    }
    // An unknown kind shows its bare code instead of an empty label.
    return kind;
}

QString healthInsurerKindOf(const QJsonObject& insurer)
{
    const QString kind = readText(insurer, u"kind");
    // A record without a kind counts as an ANS operator, the same default the form starts with.
    return kind.isEmpty() ? ansOperatorKind : kind;
}

const QList<InsurerChoice>& insurerBillingChannels()
{
    static const QList<InsurerChoice> channels {
        { QStringLiteral("portal_upload"), QStringLiteral("Upload do arquivo no portal") },
        { QStringLiteral("portal_typing"), QStringLiteral("Digitação no portal") },
        { QStringLiteral("webservice"), QStringLiteral("Webservice") },
        { QStringLiteral("invoice"), QStringLiteral("Fatura ou relatório") },
    };
    return channels;
}

const QList<InsurerChoice>& insurerTissVersions()
{
    // healthInsurerFormValuesOf() repeats the first code as its own fallback text, so the two have
    // to change together.
    static const QList<InsurerChoice> versions { { QStringLiteral("4.03.00"), QStringLiteral("4.03.00") },
        { QStringLiteral("4.02.00"), QStringLiteral("4.02.00") },
        { QStringLiteral("4.01.00"), QStringLiteral("4.01.00") } };
    return versions;
}

// Only an explicit false makes an insurer inactive; a missing or null flag counts as active.
bool healthInsurerIsActive(const QJsonObject& insurer) { return insurer.value(u"is_active") != QJsonValue(false); }

qint64 healthInsurerPricesCount(const QJsonObject& insurer)
{
    return jsonWholePart(insurer.value(u"prices_count")).value_or(0);
}

// A record without a usable id gives an empty text, so callers get no separate sign that it was
// missing.
QString healthInsurerId(const QJsonObject& insurer) { return jsonIdAsString(insurer.value(u"id")).value_or(QString()); }

} // namespace oravela
