/*
 * Reads the dispatch routes out of a service answer and builds the choices of the selects that
 * edit them. Both work on the JSON as received and keep no state. dispatchRouteOptions labels its
 * entries, and the default named in its first one, through dispatchInstanceLabel.
 */
#include "features/whatsapp/models/whatsapp_dispatch_rules.h"

namespace oravela {

WhatsAppDispatchRoutes readWhatsAppDispatchRoutes(const QJsonValue& routes)
{
    WhatsAppDispatchRoutes read;
    // toObject gives an empty map for anything that is not an object, so the loop then adds
    // nothing.
    const QJsonObject map = routes.toObject();
    for (auto it = map.begin(); it != map.end(); ++it)
        read.insert(it.key(), it.value().isString() ? std::optional(it.value().toString()) : std::nullopt);
    return read;
}

QString dispatchInstanceLabel(const QJsonObject& instance)
{
    const QString name = readText(instance, u"name").trimmed();
    const QString phone = readText(instance, u"phone").trimmed();
    if (!name.isEmpty() && !phone.isEmpty())
        return name + QStringLiteral(" — ") + phone;
    if (!name.isEmpty())
        return name;
    if (instance.contains(u"phone"))
        return phone;
    return QStringLiteral("Número");
}

QList<AppSelectOption> dispatchRouteOptions(
    const JsonList& instances, bool forDefault, const std::optional<QString>& defaultInstanceId)
{
    QString first = QStringLiteral("Primeiro número conectado");
    if (!forDefault) {
        first = QStringLiteral("Usar o padrão");
        // The parentheses appear only when the default id is found in the list; otherwise the
        // plain "Usar o padrão" stays.
        const std::optional<QJsonObject> chosen
            = defaultInstanceId ? recordWithId(instances, defaultInstanceId) : std::nullopt;
        if (chosen)
            first += QStringLiteral(" (") + dispatchInstanceLabel(*chosen) + u')';
    }
    // The invalid QVariant stands for no number, distinct from the text values of the entries
    // below.
    QList<AppSelectOption> options { { QVariant(), first } };
    for (const QJsonObject& instance : instances) {
        QString label = dispatchInstanceLabel(instance);
        if (instance.value(u"status") != QJsonValue(QStringLiteral("connected")))
            label += QStringLiteral(" — desconectado");
        options.append({ jsonIdAsString(instance.value(u"id")).value_or(QString()), label });
    }
    return options;
}

} // namespace oravela
