/*
 * Lists the notification categories and reads the stored on/off switches for them. A stored value
 * is first reduced to its boolean entries, and a category is then looked up in that map, where
 * absence counts as on.
 */
#include "features/settings/models/notification_categories.h"

namespace oravela {

const QList<NotificationCategory>& notificationCategories()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<NotificationCategory> categories {
        { QStringLiteral("appointment"), QStringLiteral("Consultas"),
            QStringLiteral("Consulta agendada, remarcada ou cancelada na sua agenda."), QStringLiteral("event") },
        { QStringLiteral("team_chat"), QStringLiteral("Chat da equipe"),
            QStringLiteral("Mensagens, menções e chamadas de atenção nas conversas."), QStringLiteral("forum") },
        { QStringLiteral("whatsapp"), QStringLiteral("WhatsApp"),
            QStringLiteral("Mensagens recebidas de pacientes no WhatsApp da clínica."), QStringLiteral("chat") },
        { QStringLiteral("financial"), QStringLiteral("Financeiro"),
            QStringLiteral("Parcelas vencidas e alertas do financeiro."), QStringLiteral("paid") },
        { QStringLiteral("stock"), QStringLiteral("Estoque"), QStringLiteral("Itens que atingiram o estoque mínimo."),
            QStringLiteral("inventory_2") },
        { QStringLiteral("task"), QStringLiteral("Tarefas"), QStringLiteral("Tarefas atribuídas a você."),
            QStringLiteral("task_alt") },
        { QStringLiteral("attention"), QStringLiteral("Chamadas de atenção"),
            QStringLiteral("Quando um gestor chama a sua atenção."), QStringLiteral("campaign") },
    };
    return categories;
}

QJsonObject notificationBoolMap(const QJsonValue& value)
{
    QJsonObject map;
    // A value that is not an object gives an empty map, which in turn reads as every category on.
    if (!value.isObject())
        return map;
    const QJsonObject given = value.toObject();
    // Entries are filtered by type and not by name: "stock": false stays, while "task": "no" is
    // dropped and so reads as on.
    for (auto it = given.begin(); it != given.end(); ++it) {
        if (it.value().isBool())
            map.insert(it.key(), it.value());
    }
    return map;
}

// The true passed to toBool is returned for a missing key and also for a value that is not a
// boolean; only a stored false switches a category off.
bool notificationCategoryOn(const QJsonObject& map, const QString& key) { return map.value(key).toBool(true); }

} // namespace oravela
