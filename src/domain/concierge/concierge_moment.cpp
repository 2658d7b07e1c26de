/*
 * Holds the fixed tables that describe when a concierge automation may run and where its list
 * belongs among the flows. The four procedure moments and the separate form moment carry the flags
 * that shape an automation's record, and conciergeMomentByKey searches both. A second table ties
 * each moment key to a flow, which conciergeFlowOf looks up. The tables are built on first use and
 * shared by reference, and their keys are matched exactly, so a renamed key has to change in every
 * table and comparison that uses it.
 */
#include "domain/concierge/concierge_moment.h"

namespace oravela {

// Takes the title up to the first space: "Confirmação de agendamento" gives "Confirmação", while
// "Pré-execução" has no space and is returned whole.
QString ConciergeMomentDef::tabLabel() const { return title.section(u' ', 0, 0); }

// The first entry of `offsetUnits` is the unit a new automation starts with, so reordering the
// units changes that default. Reading and writing automations also test for "confirmacao" and
// "remarket" by name.
const QList<ConciergeMomentDef>& procedureConciergeMoments()
{
    static const QList<ConciergeMomentDef> moments {
        { .key = QStringLiteral("confirmacao"),
            .title = QStringLiteral("Confirmação de agendamento"),
            .description
            = QStringLiteral("Mensagens que a Zurodivir IA envia para confirmar o agendamento desta atividade."),
            .editorTitle = QStringLiteral("Automação de confirmação"),
            .offsetUnits = { QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("weeks") },
            .countsBefore = true,
            .agendaConfirmation = true,
            .updatesAppointmentStatus = true,
            .confirmationResponses = true },
        { .key = QStringLiteral("pre"),
            .title = QStringLiteral("Pré-execução"),
            .description = QStringLiteral("Adicione um comportamento para sua Zurodivir IA realizar antes da execução "
                                          "desta atividade."),
            .editorTitle = QStringLiteral("Automação de pré-execução"),
            .offsetUnits
            = { QStringLiteral("hours"), QStringLiteral("minutes"), QStringLiteral("days"), QStringLiteral("weeks") },
            .countsBefore = true,
            .autoModeAllowed = true },
        { .key = QStringLiteral("pos"),
            .title = QStringLiteral("Pós-execução"),
            .description = QStringLiteral("Comportamentos após a execução e o que fazer quando o paciente responde."),
            .editorTitle = QStringLiteral("Automação de pós-execução"),
            .offsetUnits = { QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("weeks") },
            .postResponses = true },
        { .key = QStringLiteral("remarket"),
            .title = QStringLiteral("Remarket"),
            .description
            = QStringLiteral("Retomada de contato depois da execução. Quando o paciente responde, a equipe "
                             "é notificada para continuar a venda."),
            .editorTitle = QStringLiteral("Automação de remarket"),
            .offsetUnits = { QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months") } },
    };
    return moments;
}

// Kept out of the procedure list, so code that walks that list does not meet the form moment and
// has to ask for it here.
const ConciergeMomentDef& formConciergeMoment()
{
    static const ConciergeMomentDef moment { .key = QStringLiteral("formulario"),
        .title = QStringLiteral("Formulários"),
        .description = QStringLiteral("Envie o link de um formulário, cobre o preenchimento e notifique a equipe se o "
                                      "paciente não preencher."),
        .editorTitle = QStringLiteral("Automação de formulário"),
        .offsetUnits = { QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("weeks") },
        .countsBefore = true,
        .formMoment = true };
    return moment;
}

// Returns a copy of the definition, or nullopt for an unknown key, which the caller must check
// before use.
std::optional<ConciergeMomentDef> conciergeMomentByKey(const QString& key)
{
    for (const ConciergeMomentDef& moment : procedureConciergeMoments()) {
        if (moment.key == key)
            return moment;
    }
    if (formConciergeMoment().key == key)
        return formConciergeMoment();
    return std::nullopt;
}

// "pos" and "remarket" share the flow "acompanhamento", so the flow alone does not identify a
// moment; the third value tells their lists apart.
const QList<ConciergeFlowSlot>& conciergeFlowSlots()
{
    static const QList<ConciergeFlowSlot> flowSlots {
        { QStringLiteral("confirmacao"), QStringLiteral("confirmacao"), QStringLiteral("automations") },
        { QStringLiteral("pre"), QStringLiteral("pre"), QStringLiteral("automations") },
        { QStringLiteral("pos"), QStringLiteral("acompanhamento"), QStringLiteral("pos_automations") },
        { QStringLiteral("remarket"), QStringLiteral("acompanhamento"), QStringLiteral("remarket_automations") },
        { QStringLiteral("formulario"), QStringLiteral("formulario"), QStringLiteral("automations") },
    };
    return flowSlots;
}

QString conciergeFlowOf(const QString& momentKey)
{
    for (const ConciergeFlowSlot& slot : conciergeFlowSlots()) {
        if (slot.moment == momentKey)
            return slot.flow;
    }
    // A key without a slot serves as its own flow name, so the result is empty only for an empty
    // key.
    return momentKey;
}

// The labels are plural Portuguese words for display; the English keys are what the records store.
QString conciergeUnitLabel(const QString& unit)
{
    static const QList<std::pair<QString, QString>> labels { { QStringLiteral("minutes"), QStringLiteral("minutos") },
        { QStringLiteral("hours"), QStringLiteral("horas") }, { QStringLiteral("days"), QStringLiteral("dias") },
        { QStringLiteral("weeks"), QStringLiteral("semanas") }, { QStringLiteral("months"), QStringLiteral("meses") } };
    for (const auto& [key, label] : labels) {
        if (key == unit)
            return label;
    }
    // An unknown unit is shown as it stands, so a summary still has some text in its place.
    return unit;
}

} // namespace oravela
