/*
 * Holds the rules behind the concierge's text editor: the variables its menu offers, the timing
 * choices, the reading of number fields and the notice about the general confirmation rule. Timing
 * makes a round trip: conciergeUnitOptions and conciergeUnitValue have to build values in the same
 * form, so that the current one is found among the options, and applyConciergeUnit splits a choice
 * at the same colon.
 */
#include "features/concierge/models/concierge_editor_rules.h"

#include <QRegularExpression>

namespace oravela {

const QList<ConciergeVariable>& conciergeStandardVariables()
{
    static const QList<ConciergeVariable> variables {
        { QStringLiteral("Primeiro nome"), QStringLiteral("{primeiro_nome}") },
        { QStringLiteral("Nome completo"), QStringLiteral("{nome_completo}") },
        { QStringLiteral("Pronome (Sr./Sra.)"), QStringLiteral("{pronome_tratamento}") },
        { QStringLiteral("Data do agendamento"), QStringLiteral("{data}") },
        { QStringLiteral("Dia da semana"), QStringLiteral("{dia_semana}") },
        { QStringLiteral("Hora do agendamento"), QStringLiteral("{hora}") },
        { QStringLiteral("Todos os horários do dia"), QStringLiteral("{horarios_do_dia}") },
        { QStringLiteral("Período do dia"), QStringLiteral("{periodo_dia}") },
        { QStringLiteral("Profissional"), QStringLiteral("{profissional}") },
        { QStringLiteral("Clínica"), QStringLiteral("{clinica}") },
        { QStringLiteral("Atividade"), QStringLiteral("{atividade}") },
    };
    return variables;
}

QList<ConciergeVariable> conciergeMenuVariables(const QList<ConciergeVariable>& extra)
{
    QList<ConciergeVariable> menu;
    // Labels stay unique: a later entry with a known label only replaces the token. Two entries of
    // `extra` with one label therefore keep the first one's place and the last one's token.
    const auto add = [&menu](const ConciergeVariable& variable) {
        for (ConciergeVariable& entry : menu) {
            if (entry.label == variable.label) {
                entry.token = variable.token;
                return;
            }
        }
        menu.append(variable);
    };
    // The caller's entries have to go in first: that gives them the top places, while the standard
    // ones, added second, have the last word on tokens.
    for (const ConciergeVariable& variable : extra)
        add(variable);
    for (const ConciergeVariable& variable : conciergeStandardVariables())
        add(variable);
    return menu;
}

QList<ConciergeVariable> conciergeVariablesOf(const QList<QPair<QString, QString>>& pairs)
{
    QList<ConciergeVariable> variables;
    for (const auto& [label, token] : pairs)
        variables.append({ label, token });
    return variables;
}

QList<ConciergeVariable> conciergeFormVariables()
{
    return { { QStringLiteral("Link do formulário"), QStringLiteral("{link_formulario}") },
        { QStringLiteral("Nome do formulário"), QStringLiteral("{formulario}") } };
}

QList<ConciergeUnitOption> conciergeUnitOptions(const ConciergeMomentDef& moment)
{
    QList<ConciergeUnitOption> options;
    for (const QString& unit : moment.offsetUnits) {
        const QString label = conciergeUnitLabel(unit);
        // Outside form moments the direction is fixed by the moment, so the value is the bare
        // unit. A form moment offers each unit in both directions, so two units make four options.
        if (!moment.formMoment) {
            options.append({ unit, label + (moment.countsBefore ? u" antes" : u" depois") });
            continue;
        }
        options.append({ unit + u":before", label + u" antes" });
        options.append({ unit + u":after", label + u" depois" });
    }
    return options;
}

QString conciergeUnitValue(const ConciergeAutomation& automation, const ConciergeMomentDef& moment)
{
    QString unit = automation.offsetUnit;
    // `automation` itself is left unchanged; the substitute is only returned. Unlike first(),
    // value(0) gives an empty text when the moment has no units.
    if (!moment.offsetUnits.contains(unit))
        unit = moment.offsetUnits.value(0);
    return moment.formMoment ? unit + u':' + automation.direction : unit;
}

void applyConciergeUnit(ConciergeAutomation& automation, const QString& value)
{
    if (value.isEmpty())
        return;
    // "days:after" sets both unit and direction; a bare "days" leaves the direction as it was.
    const QStringList pieces = value.split(u':');
    automation.offsetUnit = pieces.first();
    if (pieces.size() > 1)
        automation.direction = pieces.at(1);
}

QString conciergeOffsetLabel(const ConciergeMomentDef& moment)
{
    if (moment.formMoment)
        return QStringLiteral("Quando");
    return moment.countsBefore ? QStringLiteral("Antecedência") : QStringLiteral("Depois de");
}

// A stored "auto" mode does not count while the moment does not allow it.
bool conciergeIsAuto(const ConciergeAutomation& automation, const ConciergeMomentDef& moment)
{
    return moment.autoModeAllowed && automation.mode == u"auto";
}

std::optional<qint64> readWholeNumber(const QString& text)
{
    // The limit of nine digits keeps the largest value at 999999999, so the conversion cannot
    // overflow. Leading zeros pass, and "007" gives 7.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

std::optional<QJsonObject> generalConfirmationRule(const JsonList& rules)
{
    // All three conditions have to hold, and a missing flag counts as false. With several matches
    // the list's order decides.
    for (const QJsonObject& rule : rules) {
        if (rule.value(u"type").toString() == u"confirmation" && rule.value(u"requires_response").toBool(false)
            && rule.value(u"is_active").toBool(false))
            return rule;
    }
    return std::nullopt;
}

QString generalConfirmationNotice(const QJsonObject& rule)
{
    const auto yesNo = [](bool on) { return on ? QStringLiteral("sim") : QStringLiteral("não"); };
    const bool onePerDay = rule.value(u"one_per_day").toBool(false);
    // Merging is mentioned only together with one confirmation per day: if "one_per_day" is false,
    // a true "merge_day_messages" adds nothing to the text.
    const bool merged = onePerDay && rule.value(u"merge_day_messages").toBool(false);
    return QStringLiteral("Alterar status na agenda (") + yesNo(rule.value(u"changes_status").toBool(false))
        + QStringLiteral(") e uma confirmação por dia (") + yesNo(onePerDay)
        + (merged ? QStringLiteral(", a IA junta as mensagens do dia") : QString())
        + QStringLiteral(") seguem a configuração geral da Agenda. Aqui você muda o texto, o momento e as "
                         "tentativas desta atividade.");
}

// The number is used as given, so a caller with an index from 0 has to add 1 first.
QString conciergeChargeTitle(int number) { return QString::number(number) + QStringLiteral("ª cobrança"); }

} // namespace oravela
