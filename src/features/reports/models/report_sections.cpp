/*
 * Holds the fixed catalogue of report shortcuts, grouped by module, and the two rules the reports
 * screen applies to it: which sections a user sees and how many cards stand in a row. Two small
 * builders make the entries, one for reports opened by route and one for tabs of the agenda
 * report. ReportsScreen takes the filtered list, draws its entries and decides by agendaTab how
 * each one opens.
 */
#include "features/reports/models/report_sections.h"

#include "core/navigation/permissions.h"

namespace oravela {

namespace {

// Leaves agendaTab unset, which is what sends ReportsScreen::open to the path. Titles,
// descriptions and hints are read as UTF-8 for their accents and "›"; icon names and paths are
// plain ASCII, so Latin-1 is enough.
ReportEntry reportRoute(
    const char* title, const char* description, const char* icon, const char* hint, const char* path)
{
    return { QString::fromUtf8(title), QString::fromUtf8(description), QString::fromLatin1(icon),
        QString::fromUtf8(hint), QString::fromLatin1(path), std::nullopt };
}

// The counterpart of reportRoute: the path stays empty and the tab is set. Tab 0 counts as set
// too, since the optional is tested for having a value, not for being non-zero.
ReportEntry reportAgendaTab(const char* title, const char* description, const char* icon, const char* hint, int tab)
{
    return { QString::fromUtf8(title), QString::fromUtf8(description), QString::fromLatin1(icon),
        QString::fromUtf8(hint), QString(), tab };
}

} // namespace

// Makes a new list at each call, so callers may change or keep theirs freely. The order written
// here is the order of the tabs and cards.
QList<ReportSection> reportSections()
{
    // The third text of a section is the module key handed to the permission check, and it can
    // differ from the label: "Conversas" is checked as "atendimento", "Sistema" as
    // "configuracoes". The agenda tab numbers 0, 1 and 2 reach the agenda report dialog unchanged,
    // so they have to follow its tab order.
    return {
        { QStringLiteral("Agenda"), QStringLiteral("calendar_month"), QStringLiteral("agenda"),
            { reportAgendaTab("Relatório da agenda",
                  "Produção do período, faltas, tempo de espera e o ranking de atividade, profissional e sala.",
                  "insights", "Agenda › botão Relatório", 0),
                reportAgendaTab("Relatório de envios",
                    "Quem recebeu e quem NÃO recebeu a mensagem da consulta, com o motivo e a resposta do paciente.",
                    "mark_chat_read", "Agenda › Relatório › aba Envios", 1),
                reportAgendaTab("Faltaram e não remarcaram",
                    "Quem faltou ou cancelou no período e não tem consulta marcada depois, com o Chamar no WhatsApp e "
                    "a "
                    "mensagem pronta.",
                    "event_repeat", "Agenda › Relatório › aba Remarcar", 2) } },
        { QStringLiteral("Financeiro"), QStringLiteral("payments"), QStringLiteral("financeiro"),
            { reportRoute("Relatório de vendas",
                  "O que foi vendido no período, aberto por categoria, atividade e paciente.", "sell",
                  "Financeiro › Receitas › Relatório", "/financeiro?relatorio=vendas"),
                reportRoute("Relatório de despesas", "Quanto saiu por categoria de despesa no período.", "receipt_long",
                    "Financeiro › Despesas › Relatório", "/financeiro?relatorio=despesas"),
                reportRoute("DRE", "Receita, despesa e resultado do período, mês a mês.", "account_balance",
                    "Financeiro › DRE", "/financeiro?relatorio=dre") } },
        { QStringLiteral("Planos"), QStringLiteral("assignment"), QStringLiteral("planos"),
            { reportRoute("Planos em andamento",
                "Todos os planos da clínica, com busca por paciente e filtro Ativo, Concluído e Cancelado.",
                "assignment_turned_in", "Relatórios › Planos", "/planos/lista?status=active") } },
        { QStringLiteral("Estoque"), QStringLiteral("inventory_2"), QStringLiteral("estoque"),
            { reportRoute("Relatório de estoque",
                "Entrou, saiu, média de uso e valor por item, com movimentações e vencimentos no período.",
                "inventory_2", "Estoque › botão Relatórios", "/estoque?relatorio=1") } },
        { QStringLiteral("CRM"), QStringLiteral("handshake"), QStringLiteral("crm"),
            { reportRoute("Dashboard do CRM", "Leads por origem, conversão e evolução do funil.", "leaderboard",
                  "CRM › Dashboard", "/crm/dashboard"),
                reportRoute("Funil de pacientes", "Em que etapa cada paciente está e quantos param em cada uma.",
                    "groups", "CRM › Funil Paciente", "/crm/funil-paciente") } },
        { QStringLiteral("Conversas"), QStringLiteral("forum"), QStringLiteral("atendimento"),
            { reportRoute("Métricas de atendimento",
                "Volume de conversas, tempo de primeira resposta e quem atendeu cada uma.", "query_stats",
                "CRM › Métricas", "/atendimento/metricas") } },
        { QStringLiteral("Ponto"), QStringLiteral("punch_clock"), QStringLiteral("ponto"),
            { reportRoute("Relatório de ponto", "Horas por colaborador e por dia, atrasos e faltas.", "table_chart",
                "Ponto › Relatório", "/ponto/relatorio") } },
        { QStringLiteral("Sistema"), QStringLiteral("settings"), QStringLiteral("configuracoes"),
            { reportRoute("Relatório de uso de IA",
                "O que a IA fez no período, por paciente — o documento da fiscalização do CRM (Resolução CFM "
                "2.454/2026).",
                "auto_awesome", "Configurações › Uso de IA", "/configuracoes?tab=uso-de-ia") } },
    };
}

// A section is kept or dropped whole, by its module key alone; entries have no check of their own.
// The order is kept, and the result is empty when no module passes, a case the screen answers with
// its empty state.
QList<ReportSection> visibleReportSections(const std::optional<QJsonObject>& user)
{
    QList<ReportSection> shown;
    for (const ReportSection& section : reportSections()) {
        if (canViewModule(user, section.moduleKey))
            shown.append(section);
    }
    return shown;
}

// The lower bounds are inclusive: 699 gives 1, 700 and 1099 give 2, 1100 gives 3. The result is at
// least 1 even for a width of 0, which matters because the screen divides by it. A fourth column
// would also need the stretch loop in ReportsScreen::fillGrid widened, as that stops at three.
int reportGridColumns(int width)
{
    if (width >= 1100)
        return 3;
    return width >= 700 ? 2 : 1;
}

} // namespace oravela
