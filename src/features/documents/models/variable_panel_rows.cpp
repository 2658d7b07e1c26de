/*
 * Builds the rows of the variable panel from a fixed table and works out where the panel sits.
 * Each call to rows filters the table afresh, by group or by search text, and joins each
 * definition with the current document's values. The resulting rows feed firstAvailableKey, which
 * skips those marked unavailable. No state is kept apart from the constant tables.
 */
#include "features/documents/models/variable_panel_rows.h"

#include "core/utils/search_fold.h"

#include <algorithm>

namespace oravela::variable_panel {

namespace {

// The group is a position in variableGroups(). Raw UTF-16 pointers let the table be constexpr; a
// QString is made only when a row is built.
struct VariableDefinition
{
    int group;
    const char16_t* label;
    const char16_t* key;
};

// The order is part of the data: definitions refer to these names by index, so a name inserted in
// the middle would move the later groups' rows under the wrong heading.
const QStringList& variableGroups()
{
    static const QStringList names { QStringLiteral("Paciente"), QStringLiteral("Profissional"),
        QStringLiteral("Clínica"), QStringLiteral("Consulta"), QStringLiteral("Data") };
    return names;
}

// Rows appear in this order within a group. The first number must stay within 0 to 4, the valid
// indexes of variableGroups().
constexpr VariableDefinition variableDefinitions[] = {
    { 0, u"Nome, CPF, RG, nascimento e endereço", u"identificacao_paciente" },
    { 0, u"Nome do paciente", u"nome_paciente" },
    { 0, u"Primeiro nome", u"primeiro_nome" },
    { 0, u"CPF", u"cpf_paciente" },
    { 0, u"RG", u"rg_paciente" },
    { 0, u"Data de nascimento", u"data_nascimento" },
    { 0, u"Idade", u"idade" },
    { 0, u"Sexo", u"sexo_paciente" },
    { 0, u"Telefone", u"telefone_paciente" },
    { 0, u"E-mail", u"email_paciente" },
    { 0, u"Endereço completo", u"endereco_completo" },
    { 1, u"Nome, registro, RQE e especialidade", u"identificacao_medico" },
    { 1, u"Nome do profissional", u"nome_medico" },
    { 1, u"Registro (CRM/CRO…)", u"crm_medico" },
    { 1, u"CPF", u"cpf_medico" },
    { 1, u"RQE", u"rqe_medico" },
    { 1, u"Especialidade", u"especialidade_medico" },
    { 1, u"Telefone", u"telefone_medico" },
    { 1, u"E-mail", u"email_medico" },
    { 2, u"Nome da clínica", u"nome_clinica" },
    { 2, u"Telefone da clínica", u"telefone_clinica" },
    { 2, u"E-mail da clínica", u"email_clinica" },
    { 2, u"CNPJ", u"cnpj_clinica" },
    { 2, u"Endereço da clínica", u"endereco_clinica" },
    { 2, u"Cidade da clínica", u"cidade_clinica" },
    { 2, u"Estado (UF)", u"estado_clinica" },
    { 3, u"Data da consulta", u"data_consulta" },
    { 3, u"Data da consulta por extenso", u"data_consulta_extenso" },
    { 3, u"Horário (das 14:00 às 15:00)", u"horario_consulta" },
    { 3, u"Hora de início", u"hora_consulta" },
    { 3, u"Hora de término", u"hora_fim_consulta" },
    { 4, u"Data de hoje", u"data_hoje" },
    { 4, u"Data por extenso", u"data_hoje_extenso" },
    { 4, u"Dia da semana", u"dia_semana" },
    { 4, u"Hora atual", u"hora_atual" },
    { 4, u"Mês atual", u"mes_atual" },
};

VariablePanelRow variableRow(
    const VariableDefinition& definition, const std::optional<VariableValues>& values, bool disableEmpty)
{
    VariablePanelRow row;
    row.group = variableGroups().at(definition.group);
    row.label = QString::fromUtf16(definition.label);
    row.key = QString::fromUtf16(definition.key);
    // Trimming comes first so that outer line breaks leave no stray separator: "Rua A\nCentro\n"
    // becomes "Rua A · Centro". A key without a value gives an empty example.
    if (values)
        row.example = values->value(row.key).trimmed().replace(u'\n', QStringLiteral(" · "));
    // While the values are not known at all, no row is held back.
    row.unavailable = disableEmpty && values && row.example.isEmpty();
    return row;
}

} // namespace

QStringList groups() { return variableGroups(); }

QList<VariablePanelRow> rows(
    const QString& query, int group, const std::optional<VariableValues>& values, bool disableEmpty)
{
    const QString folded = foldSearchText(query.trimmed());
    QList<VariablePanelRow> result;
    for (const VariableDefinition& definition : variableDefinitions) {
        // The group counts only without a query; a query of spaces alone is trimmed to nothing and
        // counts as none.
        if (folded.isEmpty() && definition.group != group)
            continue;
        VariablePanelRow row = variableRow(definition, values, disableEmpty);
        // Both sides are folded the same way, so the text compared matches in form.
        if (!folded.isEmpty() && !foldSearchText(row.label).contains(folded)
            && !foldSearchText(row.example).contains(folded))
            continue;
        result.append(row);
    }
    return result;
}

std::optional<QString> firstAvailableKey(const QList<VariablePanelRow>& rows)
{
    const auto it
        = std::find_if(rows.cbegin(), rows.cend(), [](const VariablePanelRow& row) { return !row.unavailable; });
    // Empty when there are no rows or when all of them are unavailable.
    return it == rows.cend() ? std::nullopt : std::optional<QString>(it->key);
}

QRect geometry(const QSize& window, const QRect& button, int contentHeight)
{
    // For a 1000 x 700 window and a button at x 900, y 100, 40 high, the width is 440, with 548
    // free below and 88 above. Content 600 high is cut to 480 and goes below at y 144, and x is
    // pulled left to 552.
    const int width = std::clamp(window.width() - 16, 260, 440);
    const int buttonBottom = button.y() + button.height();
    const int below = window.height() - buttonBottom - 12;
    const int above = button.top() - 12;
    const int maxHeight = std::clamp(std::max(below, above), 240, 480);
    const int height = std::min(contentHeight, maxHeight);
    // With the button at y 500 only 148 is free below, so content 300 high goes above, at y 196.
    // The floor of 8 keeps the top edge visible when the space above is too short.
    const int y = height <= below ? buttonBottom + 4 : std::max(button.top() - 4 - height, 8);
    const int x = std::max(std::min(button.left(), window.width() - width - 8), 8);
    return QRect(x, y, width, height);
}

} // namespace oravela::variable_panel
