/*
 * Holds the fixed table of placeholders that a term editor can insert, grouped as its menu shows
 * them. The table is pure data: a menu builder walks the groups in order, shows the labels and
 * inserts the chosen variable by its key, which token() wraps as in {{cpf_paciente}}. A label is
 * only display text, but a changed key makes a different placeholder from the one already sitting
 * in existing documents.
 */
#include "features/documents/models/term_document_variables.h"

namespace oravela {

// Hands out a reference to one shared constant list, so callers may iterate over it without
// copying and the reference stays valid after the call.
const QList<TermDocumentVariableGroup>& termDocumentVariableGroups()
{
    // Built on the first call and reused afterwards; the language makes that first initialisation
    // thread-safe. The key of the last entry must stay equal to termSignatureKey, which the
    // separate signature button inserts, or the menu and the button would place different marks.
    // These keys are not interchangeable with those of the variable panel: the birth date is
    // nascimento_paciente here and data_nascimento there.
    static const QList<TermDocumentVariableGroup> groups {
        { QStringLiteral("Dados do Paciente"),
            { { QStringLiteral("Nome do Paciente"), QStringLiteral("nome_paciente") },
                { QStringLiteral("CPF"), QStringLiteral("cpf_paciente") },
                { QStringLiteral("RG"), QStringLiteral("rg_paciente") },
                { QStringLiteral("Data de Nascimento"), QStringLiteral("nascimento_paciente") },
                { QStringLiteral("Idade"), QStringLiteral("idade_paciente") },
                { QStringLiteral("Sexo"), QStringLiteral("sexo_paciente") },
                { QStringLiteral("Telefone"), QStringLiteral("telefone_paciente") },
                { QStringLiteral("E-mail"), QStringLiteral("email_paciente") },
                { QStringLiteral("Endereço Completo"), QStringLiteral("endereco_paciente") } } },
        { QStringLiteral("Médico responsável"),
            { { QStringLiteral("Médico responsável"), QStringLiteral("medico_responsavel") },
                { QStringLiteral("Nome do Profissional"), QStringLiteral("nome_profissional") },
                { QStringLiteral("CRM"), QStringLiteral("crm_profissional") },
                { QStringLiteral("CRM + UF"), QStringLiteral("crm_uf_profissional") },
                { QStringLiteral("RQE"), QStringLiteral("rqe_profissional") },
                { QStringLiteral("Especialidade"), QStringLiteral("especialidade_profissional") },
                { QStringLiteral("Telefone"), QStringLiteral("telefone_profissional") },
                { QStringLiteral("E-mail"), QStringLiteral("email_profissional") } } },
        { QStringLiteral("Dados da Clínica"),
            { { QStringLiteral("Nome da Clínica"), QStringLiteral("nome_clinica") },
                { QStringLiteral("Endereço da Clínica"), QStringLiteral("endereco_clinica") },
                { QStringLiteral("Telefone da Clínica"), QStringLiteral("telefone_clinica") },
                { QStringLiteral("E-mail da Clínica"), QStringLiteral("email_clinica") },
                { QStringLiteral("Site da Clínica"), QStringLiteral("site_clinica") },
                { QStringLiteral("CNPJ"), QStringLiteral("cnpj_clinica") },
                { QStringLiteral("Cidade da Clínica"), QStringLiteral("cidade_clinica") },
                { QStringLiteral("Estado da Clínica"), QStringLiteral("estado_clinica") } } },
        { QStringLiteral("Data e Hora"),
            { { QStringLiteral("Data de Hoje"), QStringLiteral("data_hoje") },
                { QStringLiteral("Data por Extenso"), QStringLiteral("data_hoje_extenso") },
                { QStringLiteral("Hora Atual"), QStringLiteral("hora_atual") },
                { QStringLiteral("Dia da Semana"), QStringLiteral("dia_semana") },
                { QStringLiteral("Mês"), QStringLiteral("mes_atual") } } },
        { QStringLiteral("Assinatura"), { { QStringLiteral("Local da Assinatura"), QStringLiteral("assinatura") } } },
    };
    return groups;
}

} // namespace oravela
