/*
 * Turns an alert's type key into the sector and icon it is presented with, and lists the alert
 * options for the settings. One table gives the sector and icon of a type, while the sector order,
 * the sector labels and the settings categories are separate lists tied to it only by equal
 * strings. An unknown type or sector gets a fallback instead of an error. The lists returned by
 * reference are built on first call and last until the program ends.
 */
#include "features/dashboard/models/dashboard_alert_catalog.h"

#include <QHash>

namespace oravela {

namespace {

struct DashboardAlertType
{
    const char* type;
    const char* sector;
    const char* icon;
};

// Lookups take the first row that matches, so a type belongs here once. A sector named here also
// needs a place in sectorOrder() and a text in sectorLabel(); nothing checks that the three agree.
const DashboardAlertType dashboardAlertTypes[] = {
    { "patient_unconfirmed", "agenda", "event_available" },
    { "appointment_requests", "agenda", "warning_amber" },
    { "confirmation_pending", "agenda", "mark_chat_unread" },
    { "plan_last_session", "agenda", "flag" },
    { "appointment_forgotten", "agenda", "event_busy" },
    { "unfinished_drafts", "medico", "edit_note" },
    { "exam_pending_result", "medico", "biotech" },
    { "exam_partial_result", "medico", "rule" },
    { "pending_signatures", "medico", "draw" },
    { "document_expiring", "medico", "description" },
    { "plan_adrift", "tratamento", "sailing" },
    { "plan_delivery_due", "tratamento", "local_shipping" },
    { "overdue_financial", "financeiro", "credit_card" },
    { "payment_promised", "financeiro", "handshake" },
    { "low_stock", "estoque", "inventory_2" },
    { "expiring_stock", "estoque", "schedule" },
    { "task_overdue", "tarefas", "assignment_late" },
    { "task_pending", "tarefas", "checklist" },
    { "whatsapp_handoff", "atendimento", "support_agent" },
};

} // namespace

namespace DashboardAlertCatalog {

// The fallback is a sector that sectorOrder() lists, so a type without a row still has a group:
// "something_new" goes to "atendimento".
QString sectorOf(const QString& type)
{
    for (const DashboardAlertType& known : dashboardAlertTypes) {
        if (type == QLatin1String(known.type))
            return QString::fromLatin1(known.sector);
    }
    return QStringLiteral("atendimento");
}

const QStringList& sectorOrder()
{
    static const QStringList order { "agenda", "medico", "tratamento", "financeiro", "estoque", "tarefas",
        "atendimento" };
    return order;
}

// A sector without a label comes back as its own key, so a non-empty key never gives an empty
// heading.
QString sectorLabel(const QString& sector)
{
    static const QHash<QString, QString> labels {
        { "agenda", "Agenda" },
        { "medico", QString::fromUtf8("Médico") },
        { "tratamento", "Tratamento" },
        { "financeiro", "Financeiro" },
        { "estoque", "Estoque" },
        { "tarefas", "Tarefas" },
        { "atendimento", "Atendimento" },
    };
    return labels.value(sector, sector);
}

// A type without a row gets the warning icon, the same one appointment_requests has.
QString iconNameFor(const QString& type)
{
    for (const DashboardAlertType& known : dashboardAlertTypes) {
        if (type == QLatin1String(known.type))
            return QString::fromLatin1(known.icon);
    }
    return QStringLiteral("warning_amber");
}

// This grouping is independent of the sectors: pending_signatures has the sector "medico" but
// stands under "Documentos". appointment_requests has a row in the type table but no option here.
// An option's type must be spelled as in that table, or sectorOf() and iconNameFor() answer with
// their fallbacks.
const QList<Category>& settingsCategories()
{
    static const QList<Category> categories {
        { "Tarefas", "checklist",
            { { "task_overdue", "Tarefas atrasadas" }, { "task_pending", "Tarefas pendentes" } } },
        { "Estoque", "inventory_2",
            { { "low_stock", QString::fromUtf8("Estoque em nível de alerta") },
                { "expiring_stock", "Lotes vencendo" } } },
        { "Agenda", "calendar_month",
            { { "patient_unconfirmed", QString::fromUtf8("Paciente não confirmado (hoje e amanhã)") },
                { "confirmation_pending", QString::fromUtf8("Confirmações sem resposta") },
                { "plan_last_session", QString::fromUtf8("Sessões finais de plano na semana") },
                { "appointment_forgotten", "Agendamentos esquecidos" } } },
        { "Planos", "sailing",
            { { "plan_adrift", QString::fromUtf8("Pacientes à deriva") },
                { "plan_delivery_due", "Entrega de itens para tratamento" } } },
        { "Financeiro", "payments",
            { { "overdue_financial", QString::fromUtf8("Cobranças vencidas / vencendo hoje") },
                { "payment_promised", "Pagamentos prometidos" } } },
        { "Documentos", "description",
            { { "document_expiring", "Documentos expirando" }, { "pending_signatures", "Assinaturas pendentes" },
                { "unfinished_drafts", QString::fromUtf8("Rascunhos não finalizados") } } },
        { "Exames", "biotech",
            { { "exam_pending_result", "Exames sem resultado anexado" },
                { "exam_partial_result", "Exames com resultado parcial" } } },
        { "WhatsApp", "support_agent", { { "whatsapp_handoff", "Atendimentos aguardando humano" } } },
    };
    return categories;
}

} // namespace DashboardAlertCatalog

} // namespace oravela
