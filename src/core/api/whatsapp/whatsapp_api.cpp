/*
 * Builds the requests for WhatsApp numbers, templates, dispatch routes and teams, and sends them
 * through `m_api`. Most methods return the caller's task directly; `getWhatsAppInstances` is a
 * coroutine, because it awaits the full context and then picks the list out of it. Where a plain
 * object or list is not enough, a mapping function checks the answer and throws
 * `ResponseTypeError` on a wrong shape, so a malformed reply is not taken for an empty one.
 */
#include "core/api/whatsapp/whatsapp_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

QString whatsAppInstancePath(const QString& instanceId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"whatsapp", u"instances", instanceId });
    return apiPath({ u"whatsapp", u"instances", instanceId, action });
}

// Turns the service's answer into route key → number id. For example, {"routes": {"a": "5", "b":
// null}} gives just a → "5", while a numeric value under "b" throws, naming "routes.b".
QHash<QString, QString> whatsAppRoutesFrom(const QJsonValue& body)
{
    // `toObject()` on a body that is not an object yields an empty object, so the value is then
    // undefined and the check below rejects that case as well as a missing or null "routes".
    const QJsonValue routes = body.toObject().value(u"routes");
    if (!routes.isObject())
        throw ResponseTypeError(QStringLiteral("routes"));
    QHash<QString, QString> result;
    const QJsonObject map = routes.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // A route without a number follows the default, as a missing one does.
        if (it.value().isNull())
            continue;
        // Must come after the null test, since null is not a string either and would be rejected
        // here. Without this check, `toString()` would quietly turn a wrong type into an empty
        // number id.
        if (!it.value().isString())
            throw ResponseTypeError(QStringLiteral("routes.") + it.key());
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

} // namespace

const Provider<WhatsAppApi> whatsAppApiProvider { "whatsAppApiProvider", areaOnHttpClient<WhatsAppApi> };

WhatsAppApi::WhatsAppApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> WhatsAppApi::getWhatsAppInstancesContext() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"whatsapp", u"instances" })));
}

QCoro::Task<JsonList> WhatsAppApi::getWhatsAppInstances() const
{
    const QJsonObject context = co_await getWhatsAppInstancesContext();
    // `Absent::IsError` makes an answer without "instances" fail instead of looking like a clinic
    // with no numbers.
    co_return requireList(context.value(u"instances"), QStringLiteral("instances"), Absent::IsError);
}

QCoro::Task<QJsonObject> WhatsAppApi::createWhatsAppInstance(const QJsonObject& instance) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"whatsapp", u"instances" })).withBody(instance));
}

QCoro::Task<QJsonObject> WhatsAppApi::updateWhatsAppInstance(
    const QString& instanceId, const QJsonObject& instance) const
{
    return m_api.fetchObject(ApiRequest::put(whatsAppInstancePath(instanceId)).withBody(instance));
}

QCoro::Task<void> WhatsAppApi::deleteWhatsAppInstance(const QString& instanceId) const
{
    return m_api.fetchNothing(ApiRequest::del(whatsAppInstancePath(instanceId)));
}

QCoro::Task<QJsonObject> WhatsAppApi::connectWhatsAppInstance(const QString& instanceId, bool refresh) const
{
    // The request is a named object so that the body can be added conditionally. The result of
    // `withBody` is dropped, so this relies on the call changing `request` in place; being a named
    // variable, it then needs `std::move` to be handed over.
    ApiRequest request = ApiRequest::post(whatsAppInstancePath(instanceId, u"connect"));
    if (refresh)
        request.withBody(QJsonObject { { QStringLiteral("refresh"), true } });
    return m_api.fetchObject(std::move(request));
}

QCoro::Task<QJsonObject> WhatsAppApi::getWhatsAppConnectionStatus(const QString& instanceId) const
{
    return m_api.fetchObject(ApiRequest::get(whatsAppInstancePath(instanceId, u"connection-status")));
}

QCoro::Task<QJsonObject> WhatsAppApi::disconnectWhatsAppInstance(const QString& instanceId) const
{
    // Deletes the "connection" element under the number, whereas `deleteWhatsAppInstance` deletes
    // the number's own path.
    return m_api.fetchObject(ApiRequest::del(whatsAppInstancePath(instanceId, u"connection")));
}

QCoro::Task<bool> WhatsAppApi::getWhatsAppEvolutionConfigured() const
{
    return m_api.fetchMapped<bool>(
        ApiRequest::get(apiPath({ u"whatsapp", u"evolution", u"config" })), [](const QJsonValue& body) {
            // Absent or null is "not configured"; any other non-boolean is a reply of the wrong shape.
            const QJsonValue configured = body.toObject().value(u"configured");
            // Runs before the boolean check, which would otherwise reject a missing value. A body
            // that is not an object also ends up here as undefined, and so answers false.
            if (configured.isNull() || configured.isUndefined())
                return false;
            // `toBool()` returns false for a non-boolean, so without this check the text "true"
            // would be read as not configured.
            if (!configured.isBool())
                throw ResponseTypeError(
                    QStringLiteral("Resposta inesperada do servidor: \"configured\" não é um booleano."));
            return configured.toBool();
        });
}

QCoro::Task<JsonList> WhatsAppApi::getWhatsAppTemplates() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"whatsapp", u"templates" })), "templates");
}

QCoro::Task<QJsonObject> WhatsAppApi::createWhatsAppTemplate(const QJsonObject& messageTemplate) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"whatsapp", u"templates" })).withBody(messageTemplate), "template");
}

QCoro::Task<QJsonObject> WhatsAppApi::updateWhatsAppTemplate(
    const QString& templateId, const QJsonObject& messageTemplate) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"whatsapp", u"templates", templateId })).withBody(messageTemplate), "template");
}

QCoro::Task<void> WhatsAppApi::deleteWhatsAppTemplate(const QString& templateId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"whatsapp", u"templates", templateId })));
}

QCoro::Task<QJsonObject> WhatsAppApi::getWhatsAppDispatchRoutes() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"whatsapp", u"dispatch-routes" })));
}

QCoro::Task<QHash<QString, QString>> WhatsAppApi::updateWhatsAppDispatchRoutes(const QJsonObject& routes) const
{
    // The routes are sent as given, nulls included, because a null is how a route is cleared. The
    // result comes from the service's answer and not from the argument, so a cleared route drops
    // out of the returned hash.
    return m_api.fetchMapped<QHash<QString, QString>>(
        ApiRequest::put(apiPath({ u"whatsapp", u"dispatch-routes" }))
            .withBody(QJsonObject { { QStringLiteral("routes"), routes } }),
        whatsAppRoutesFrom);
}

QCoro::Task<QJsonObject> WhatsAppApi::getWhatsAppTeams() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"whatsapp", u"teams" })));
}

QCoro::Task<void> WhatsAppApi::saveWhatsAppTeam(const std::optional<QString>& teamId, const QJsonObject& team) const
{
    // Only an unset id creates a team. An id that is set but empty still takes the PUT branch, so
    // callers must pass `std::nullopt` for a new team.
    if (!teamId)
        return m_api.fetchNothing(ApiRequest::post(apiPath({ u"whatsapp", u"teams" })).withBody(team));
    return m_api.fetchNothing(ApiRequest::put(apiPath({ u"whatsapp", u"teams", *teamId })).withBody(team));
}

QCoro::Task<void> WhatsAppApi::deleteWhatsAppTeam(const QString& teamId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"whatsapp", u"teams", teamId })));
}

QCoro::Task<ApiResponse> WhatsAppApi::setWhatsAppAutoAssign(bool autoAssign) const
{
    // Uses `send` instead of a fetch variant, so the caller gets the response itself, with no
    // object or list extracted from it.
    return m_api.send(ApiRequest::put(apiPath({ u"whatsapp", u"teams-settings" }))
                          .withBody(QJsonObject { { QStringLiteral("auto_assign"), autoAssign } }));
}

} // namespace oravela
