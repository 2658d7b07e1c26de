/*
 * Builds the whole panel once, in the constructor, from one JSON map; there is no way to refresh
 * it, so new figures need a new panel. The three add methods append to the layout the constructor
 * has installed, reaching it through layout(), so the order of the calls is the order on the page.
 * crmActivityKeys() drives both the totals and the figures of each person, which keeps the two in
 * the same order with the same labels.
 */
#include "features/crm/widgets/crm_activity_panel.h"

#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/crm/models/crm_dashboard_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

CrmActivityPanel::CrmActivityPanel(const QJsonObject& activity, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("crmActivityPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(QStringLiteral("Atendimento e comercial"), this, "title"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Atividades no período, incluindo leads antigos. Ligações e confirmações contam para quem "
                       "registrou; leads, agendamentos e ganhos/perdas, para o responsável atual."),
        this, "muted"));
    addTotals(readMap(activity, u"totals"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Agendaram: leads com resultado Agendou ou paciente vinculado com consulta marcada no período "
                       "(exceto cancelamentos e faltas). Concluído no WhatsApp significa fechado; o histórico "
                       "começa nesta atualização. Em aberto agora é a situação atual. Origem filtra apenas leads e "
                       "ligações."),
        this, "caption"));
    column->addWidget(makeWrappedLabel(QStringLiteral("Por atendente / SDR"), this, "subtitle"));
    addPeople(readList(activity, u"by_user"));
    column->addWidget(makeWrappedLabel(QStringLiteral("Principais motivos de perda"), this, "subtitle"));
    addLossReasons(readList(activity, u"loss_reasons"));
}

// Makes one card per entry of crmActivityKeys(), whatever other fields `totals` has. m_totals
// follows that order and only points at the cards; the `cards` widget owns them.
void CrmActivityPanel::addTotals(const QJsonObject& totals)
{
    auto* cards = new QWidget(this);
    cards->setObjectName(QStringLiteral("crmActivityTotals"));
    auto* flow = new FlowLayout(cards, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [key, label] : crmActivityKeys()) {
        auto* card = new KpiCard(label, crmFigureText(totals.value(key)), AppIconKind::trendingUp, cards);
        card->setIconName(QStringLiteral("insights"));
        flow->addWidget(card);
        m_totals.append(card);
    }
    layout()->addWidget(cards);
}

// Each person gets a card with the name above the figures, in the order of the reply. An empty
// list leaves one muted line, so the subtitle above it does not stand over nothing.
void CrmActivityPanel::addPeople(const JsonList& people)
{
    if (people.isEmpty()) {
        layout()->addWidget(
            makeWrappedLabel(QStringLiteral("Nenhuma atividade registrada neste período."), this, "muted"));
        return;
    }
    for (const QJsonObject& person : people) {
        auto* card = new AppSurfaceCard(this);
        card->setObjectName(QStringLiteral("crmActivityPerson"));
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        lines->addWidget(makeWrappedLabel(readText(person, u"name"), content, "subtitle"));
        auto* figures = new QWidget(content);
        auto* flow = new FlowLayout(figures, 16, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto& [key, label] : crmActivityKeys()) {
            QLabel* figure = makeWrappedLabel(label + QStringLiteral(": ") + crmFigureText(person.value(key)), figures);
            // Without wrapping, a figure such as "Leads: 3" stays whole and the flow layout moves
            // it to the next row as one piece.
            figure->setWordWrap(false);
            flow->addWidget(figure);
        }
        lines->addWidget(figures);
        card->setContent(content);
        layout()->addWidget(card);
    }
}

// Rows keep the order of the reply: nothing is sorted, cut or summed here, so any ranking has to
// come with the data.
void CrmActivityPanel::addLossReasons(const JsonList& reasons)
{
    if (reasons.isEmpty()) {
        layout()->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma perda no período."), this, "muted"));
        return;
    }
    for (const QJsonObject& reason : reasons) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("crmActivityLossReason"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The stretch of 1 gives the reason all the spare width. A long reason wraps there, while
        // the count keeps its own width at the end of the row on a single line.
        line->addWidget(makeWrappedLabel(readText(reason, u"reason"), row), 1);
        QLabel* count = makeWrappedLabel(crmFigureText(reason.value(u"count")), row);
        count->setWordWrap(false);
        line->addWidget(count);
        layout()->addWidget(row);
    }
}

} // namespace oravela

#include "moc_crm_activity_panel.cpp"
