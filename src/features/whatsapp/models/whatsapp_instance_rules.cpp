/*
 * Answers the questions the screens ask about the clinic's numbers: which are connected, which one
 * to pair, what to show and which action to offer. The small predicates on status, provider and
 * delivery are the base that the selection, button and hint functions combine. The list functions
 * take their list by value and return the updated copy, matching records by whatsAppInstanceId, so
 * a caller has to store the result. Nothing is cached here.
 */
#include "features/whatsapp/models/whatsapp_instance_rules.h"

#include "core/utils/app_masks.h"

namespace oravela {

QString whatsAppInstanceId(const QJsonObject& instance)
{
    return jsonIdAsString(instance.value(u"id")).value_or(QString());
}

bool isWhatsAppInstanceConnected(const QJsonObject& instance)
{
    return instance.value(u"status") == QJsonValue(QStringLiteral("connected"));
}

bool isEvolutionInstance(const QJsonObject& instance)
{
    return instance.value(u"provider") == QJsonValue(QStringLiteral("evolution"));
}

QJsonObject instanceToConnect(const JsonList& instances, const std::optional<QString>& preferredId)
{
    // Official numbers are left out even when disconnected, since they are validated and have no
    // QR code to scan.
    const auto needsPairing = [](const QJsonObject& instance) {
        return isEvolutionInstance(instance) && !isWhatsAppInstanceConnected(instance);
    };
    // The preference holds only while that number still needs pairing. With A connected and B and
    // C waiting, preferring C gives C, while preferring A falls through to B, the first one
    // waiting.
    if (preferredId) {
        for (const QJsonObject& instance : instances) {
            if (whatsAppInstanceId(instance) == *preferredId && needsPairing(instance))
                return instance;
        }
    }
    for (const QJsonObject& instance : instances) {
        if (needsPairing(instance))
            return instance;
    }
    return {};
}

JsonList activeUnits(const JsonList& units)
{
    JsonList active;
    for (const QJsonObject& unit : units) {
        // Compared with false instead of true, so a unit whose `is_active` is missing or null
        // stays on offer.
        if (unit.value(u"is_active") != QJsonValue(false))
            active.append(unit);
    }
    return active;
}

JsonList mergeInstanceStatuses(JsonList current, const QHash<QString, QJsonObject>& fresh)
{
    // Walking `current` and not `fresh` keeps the list's order and adds no number to it. A match
    // replaces the whole record, not only its status.
    for (QJsonObject& instance : current) {
        const auto found = fresh.constFind(whatsAppInstanceId(instance));
        if (found != fresh.cend())
            instance = *found;
    }
    return current;
}

// An unknown or empty provider is not official, which steers pendingConnectionHint to its QR code
// texts.
bool isOfficialWhatsAppProvider(const QString& provider) { return provider == u"meta" || provider == u"suri"; }

QString whatsappProviderLabel(const QString& provider)
{
    if (provider == u"evolution")
        return QStringLiteral("Evolution API");
    if (provider == u"meta")
        return QStringLiteral("Meta API Oficial");
    if (provider == u"suri")
        return QStringLiteral("Suri (oficial)");
    return provider;
}

QStringList instanceUnitNames(const QJsonObject& instance)
{
    QStringList names;
    for (const QJsonObject& unit : readList(instance, u"units")) {
        const QString name = readText(unit, u"name");
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString instanceCardSubtitle(const QJsonObject& instance)
{
    QStringList parts;
    const std::optional<QString> phone = readOptionalText(instance, u"phone");
    parts.append(phone ? AppMasks::formatPhone(*phone) : QStringLiteral("Sem número"));
    parts.append(whatsappProviderLabel(readText(instance, u"provider")));
    // A record without a provider gives an empty label; dropping it avoids a trailing " · " after
    // the phone.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

bool isDeliveryFailing(const QJsonObject& instance) { return instance.value(u"delivery_failing") == QJsonValue(true); }

WhatsAppConnectAction primaryConnectAction(const QJsonObject& instance)
{
    // Tested before the status, because a number may still be reported as connected while its
    // deliveries fail; it then gets the repair instead of the disconnect.
    if (isDeliveryFailing(instance))
        return WhatsAppConnectAction::repair;
    return isWhatsAppInstanceConnected(instance) ? WhatsAppConnectAction::disconnect : WhatsAppConnectAction::connectQr;
}

QString pendingConnectionHint(const JsonList& instances, bool evolutionConfigured)
{
    bool pending = false;
    bool allOfficial = true;
    for (const QJsonObject& instance : instances) {
        if (isWhatsAppInstanceConnected(instance))
            continue;
        pending = true;
        // Connected numbers were skipped above and have no say. With one Meta and one Evolution
        // number waiting this ends false and the hint speaks of the QR code; once the Evolution
        // one connects it stays true.
        allOfficial = allOfficial && isOfficialWhatsAppProvider(readText(instance, u"provider"));
    }
    // Has to come before the test of `allOfficial`, which starts true and would give the
    // validation hint for an empty or fully connected list.
    if (!pending)
        return {};
    if (allOfficial)
        return QStringLiteral("Toque em Validar para conferir as credenciais do número oficial e liberar os envios.");
    if (evolutionConfigured)
        return QStringLiteral("Toque em Conectar para escanear o QR Code no celular.");
    return QStringLiteral("Evolution API não está configurada no servidor. Contate o suporte para habilitar a conexão "
                          "via QR Code.");
}

JsonList withInstanceReplaced(JsonList instances, const QJsonObject& fresh)
{
    const QString id = whatsAppInstanceId(fresh);
    // Positions are kept, and a `fresh` whose id is not in the list changes nothing.
    for (QJsonObject& instance : instances) {
        if (whatsAppInstanceId(instance) == id)
            instance = fresh;
    }
    return instances;
}

} // namespace oravela
