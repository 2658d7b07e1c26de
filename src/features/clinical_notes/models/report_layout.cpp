/*
 * Describes the options of the treatment plan report as fixed data: the layouts a user can choose
 * between, and the switches that show or hide each part. Both functions build their lists anew on
 * each call and hold no state, so a caller may change its copy freely. The keys identify a
 * setting; the Portuguese texts beside them are what is displayed.
 */
#include "features/clinical_notes/models/report_layout.h"

namespace oravela::report_layout {

QList<std::pair<QString, QString>> layouts()
{
    // Each pair is key first, then label. Both are plain strings, so swapping them would still
    // compile.
    return { { QStringLiteral("patient"), QStringLiteral("Para o paciente") },
        { QStringLiteral("internal"), QStringLiteral("Controle interno") } };
}

// A section has up to two levels of switches: the part key for the whole part and the option keys
// for details inside it. "show_financial" governs the part, for example, and "show_financial_bar"
// one element of it. The keys share one flat naming space, which is why the two quantities and
// lots carry their part's name: "show_composition_lot" and "show_visit_lot".
QList<ReportLayoutSection> sections()
{
    // Filled by position: part key, title, options, and within an option key, label, hint. An
    // option written with two texts gets an empty hint. The header has no part key, just seven
    // options, and the schedule has a part key with an empty option list, so code walking the
    // sections must accept both.
    return {
        { {}, QStringLiteral("Cabeçalho"),
            { { QStringLiteral("show_responsible"), QStringLiteral("Responsável pelo paciente"),
                  QStringLiteral("Médico do cadastro, com o registro do conselho ao lado") },
                { QStringLiteral("show_status"), QStringLiteral("Situação do plano") },
                { QStringLiteral("show_sold_by"), QStringLiteral("Responsável pela venda") },
                { QStringLiteral("show_sessions"), QStringLiteral("Quantidade de sessões") },
                { QStringLiteral("show_duration"), QStringLiteral("Duração") },
                { QStringLiteral("show_period"), QStringLiteral("Período") },
                { QStringLiteral("show_dates"), QStringLiteral("Datas de orçado e aprovado") } } },
        { QStringLiteral("show_financial"), QStringLiteral("Financeiro"),
            { { QStringLiteral("show_financial_method"), QStringLiteral("Forma de pagamento") },
                { QStringLiteral("show_financial_bar"), QStringLiteral("Barra de quanto já foi pago") },
                { QStringLiteral("show_financial_totals"), QStringLiteral("Total, pago, atrasado e em aberto") },
                { QStringLiteral("show_financial_installments"), QStringLiteral("Tabela de parcelas") } } },
        { QStringLiteral("show_items"), QStringLiteral("Cada item do plano"),
            { { QStringLiteral("show_item_quantity"), QStringLiteral("Quantidade no plano") },
                { QStringLiteral("show_item_frequency"), QStringLiteral("Frequência") },
                { QStringLiteral("show_item_chart"), QStringLiteral("Gráfico de pizza") },
                { QStringLiteral("show_item_bar"), QStringLiteral("Barra de progresso") },
                { QStringLiteral("show_item_dates"), QStringLiteral("Datas das realizadas e agendadas") },
                { QStringLiteral("show_item_unit_price"), QStringLiteral("Valor por sessão") },
                { QStringLiteral("show_item_total_price"), QStringLiteral("Valor total do item") } } },
        { QStringLiteral("show_schedule"), QStringLiteral("Cronograma semana a semana"), {} },
        { QStringLiteral("show_composition"), QStringLiteral("Composição do serviço"),
            { { QStringLiteral("show_composition_sold"), QStringLiteral("Separar os itens vendidos") },
                { QStringLiteral("show_composition_quantity"), QStringLiteral("Quantidade por sessão") },
                { QStringLiteral("show_composition_lot"), QStringLiteral("Lote") },
                { QStringLiteral("show_composition_unit_price"), QStringLiteral("Valor unitário") } } },
        { QStringLiteral("show_visits"), QStringLiteral("O que foi usado em cada vinda"),
            { { QStringLiteral("show_visit_quantity"), QStringLiteral("Quantidade") },
                { QStringLiteral("show_visit_lot"), QStringLiteral("Lote") },
                { QStringLiteral("show_visit_expiry"), QStringLiteral("Validade") },
                { QStringLiteral("show_visit_brand"), QStringLiteral("Marca") } } },
    };
}

} // namespace oravela::report_layout
