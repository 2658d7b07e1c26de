/*
 * Holds the fixed catalogue of dashboard shortcuts and the rules for choosing among them. Saved
 * keys are cleaned by sanitizeQuickAccess, quickAccessAvailable decides whether a user gets an
 * item, and quickAccessEditorOrder arranges the items offered for editing. Shortcuts are
 * identified by key throughout, so a key that is renamed or removed drops out of saved selections.
 */
#include "features/dashboard/models/quick_access_catalog.h"

#include "core/navigation/permissions.h"

namespace oravela {

// The key need not match the label or the route: "marketing" is shown as Personalização and opens
// that settings tab. Row order matters too, as the editor appends unsaved items in the order it is
// given.
const QList<QuickAccessItem>& quickAccessCatalog()
{
    static const QList<QuickAccessItem> catalog {
        { "agenda", "Agenda", "/agenda", "agenda", "calendar_month" },
        { "novo_paciente", "Novo paciente", "/pacientes/novo", "pacientes", "person_add_alt" },
        { "pacientes", "Pacientes", "/pacientes", "pacientes", "medical_information" },
        { "crm", "CRM", "/crm", "crm", "handshake" },
        { "tarefas", "Tarefas", "/tarefas", "tarefas", "task_alt" },
        { "whatsapp", "WhatsApp", "/whatsapp", "whatsapp", "chat" },
        { "planos", "Modelos de plano", "/configuracoes?tab=planos-modelos", "planos", "content_copy" },
        { "financeiro", "Financeiro", "/financeiro", "financeiro", "payments" },
        { "fiscal", "Fiscal", "/fiscal", "fiscal", "receipt_long" },
        { "estoque", "Estoque", "/estoque", "estoque", "inventory_2" },
        { "marketing", QString::fromUtf8("Personalização"), "/configuracoes?tab=personalizacao", "", "palette" },
        { "documentos", "Documentos", "/documentos", "documentos", "description" },
        { "assinaturas", "Assinaturas", "/assinaturas", "assinaturas", "draw" },
        { "equipe", "Equipe", "/configuracoes?tab=profissionais", "gestao_acesso", "group" },
        { "configuracoes", QString::fromUtf8("Configurações"), "/configuracoes", "", "settings" },
    };
    return catalog;
}

std::optional<QuickAccessItem> quickAccessItem(const QString& key)
{
    for (const QuickAccessItem& item : quickAccessCatalog()) {
        if (item.key == key)
            return item;
    }
    return std::nullopt;
}

// Each of these must exist in the catalogue. They are not filtered by module here, so availability
// has to be checked separately.
const QStringList& quickAccessDefaultKeys()
{
    static const QStringList keys { "agenda", "novo_paciente", "documentos", "assinaturas", "equipe", "marketing",
        "configuracoes" };
    return keys;
}

// ["crm", "x", "crm", "agenda"] becomes ["crm", "agenda"]: unknown keys go and the first of each
// duplicate stays.
QStringList sanitizeQuickAccess(const QStringList& keys)
{
    QStringList clean;
    for (const QString& key : keys) {
        if (quickAccessItem(key) && !clean.contains(key))
            clean << key;
    }
    return clean;
}

bool quickAccessAvailable(const QuickAccessItem& item, const std::optional<QJsonObject>& user)
{
    // An item without a module is available even when there is no user, as canViewModule is not
    // asked.
    return item.module.isEmpty() || canViewModule(user, item.module);
}

// Saved [crm, agenda] with [agenda, pacientes, crm] available gives [crm, agenda, pacientes].
QStringList quickAccessEditorOrder(const QStringList& current, const QList<QuickAccessItem>& available)
{
    QStringList order;
    for (const QString& key : current) {
        for (const QuickAccessItem& item : available) {
            if (item.key == key && !order.contains(key))
                order << key;
        }
    }
    for (const QuickAccessItem& item : available) {
        if (!order.contains(item.key))
            order << item.key;
    }
    return order;
}

} // namespace oravela
