/*
 * Turns the service's coverage answer into a small hint and words that hint in Portuguese for the
 * agenda. readAgendaCoverage does the parsing and keeps nothing between calls; the label and
 * tooltip functions work from such values and put a disconnected WhatsApp before everything else.
 */
#include "features/agenda/models/agenda_coverage.h"

#include "core/json/json_read.h"

#include <limits>

namespace oravela {

namespace {

// A count of appointments or rules; a number no count can be (negative, fractional past an int) reads as 0.
int coverageNumber(const QJsonValue& parent, QStringView key)
{
    if (!parent.isObject())
        return 0;
    const std::optional<qint64> whole = jsonWholePart(parent.toObject().value(key));
    return whole && *whole >= 0 && *whole <= std::numeric_limits<int>::max() ? int(*whole) : 0;
}

} // namespace

AgendaCoverageHint readAgendaCoverage(const QJsonObject& answer)
{
    const int missing = coverageNumber(answer.value(u"summary"), u"missing");
    const QJsonValue rules = answer.value(u"rules");
    AgendaCoverageHint hint;
    hint.missing = missing >= 1 ? std::optional(missing) : std::nullopt;
    // The sum is widened to 64 bits because each count may be as large as an int, and two such
    // would overflow.
    hint.noRules = qint64(coverageNumber(rules, u"simple_active")) + coverageNumber(rules, u"smart_active") == 0;
    // Only an explicit false counts as down: a missing key is undefined, which does not equal
    // false.
    hint.whatsappDown = answer.value(u"whatsapp_connected") == QJsonValue(false);
    return hint;
}

std::optional<QString> agendaCoverageGapLabel(int missing, bool whatsappDown)
{
    if (whatsappDown)
        return QStringLiteral("WhatsApp desconectado");
    if (missing < 1)
        return std::nullopt;
    return QString::number(missing) + QStringLiteral(" sem lembrete");
}

QString agendaCoverageTooltip(const AgendaCoverageHint& hint)
{
    if (hint.whatsappDown)
        return QString::fromUtf8(
            "Confirmações e lembretes não saem com o WhatsApp desconectado. Abre a tela para reconectar");
    if (hint.noRules)
        return QString::fromUtf8("O envio automático está desligado. Abre quem não recebeu o lembrete neste dia");
    return QString::fromUtf8("Abre quem não recebeu o lembrete neste dia");
}

} // namespace oravela
