#include "features/agenda/models/agenda_coverage.h"

namespace oravela {

namespace {

int coverageNumber(const QJsonValue& parent, QStringView key)
{
    return parent.isObject() ? int(parent.toObject().value(key).toDouble()) : 0;
}

} // namespace

AgendaCoverageHint readAgendaCoverage(const QJsonObject& answer)
{
    const int missing = coverageNumber(answer.value(u"summary"), u"missing");
    const QJsonValue rules = answer.value(u"rules");
    AgendaCoverageHint hint;
    hint.missing = missing >= 1 ? std::optional(missing) : std::nullopt;
    hint.noRules = coverageNumber(rules, u"simple_active") + coverageNumber(rules, u"smart_active") == 0;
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
