/*
 * Translates calls about access control and its records into HTTP requests, and hands back the
 * JSON found in the answers. The usual path is the same throughout: path segments go through
 * apiPath, a query or body is added, and m_api sends the request and picks the wanted part out of
 * the reply. The object keeps nothing but that caller, so calls do not depend on one another. Most
 * methods are plain functions that finish building the request before they return the caller's
 * task. Reading the permissions catalogue is the exception: it is a coroutine, because it needs
 * the raw reply as well as the parsed one.
 */
#include "core/api/access_profile/access_profile_api.h"

#include "core/api/area_provider.h"
#include "core/json/json_member_order.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString profilesPath() { return apiPath({ u"access", u"profiles" }); }

// Turns the order tree into JSON by recursion, one level per call. Keys ["b", "a"] with a member
// "b" holding keys ["y", "x"] become {"keys": ["b", "a"], "members": {"b": {"keys": ["y", "x"],
// "members": {}}}}. The order has to sit in arrays, since a QJsonObject sorts its own keys and
// would lose it.
QJsonObject keyOrderJson(const JsonMemberOrder& order)
{
    QJsonObject members;
    // The order of this walk does not matter: the sequence is carried by each level's "keys"
    // array. A level without members ends the recursion with an empty object.
    for (auto it = order.members.begin(); it != order.members.end(); ++it)
        members.insert(it.key(), keyOrderJson(it.value()));
    return { { QStringLiteral("keys"), QJsonArray::fromStringList(order.keys) },
        { QStringLiteral("members"), members } };
}

// Member ids are integers and path segments are text, hence the conversion. Member 42 with section
// "restriction" gives the segments access, members, 42, restriction.
QString memberSectionPath(qint64 memberId, QStringView section)
{
    return apiPath({ u"access", u"members", QString::number(memberId), section });
}

// The part of the body that creating and updating share. The dashboard layout is left to the
// callers, because an update can also clear it and a creation cannot. An empty permission list
// still goes out, as an empty array.
JsonBody profileBody(const AccessProfileFields& fields)
{
    return JsonBody()
        .put(QStringLiteral("name"), fields.name)
        .put(QStringLiteral("permissions"), QJsonArray::fromStringList(fields.permissions))
        .put(QStringLiteral("permissions_meta"), fields.permissionsMeta)
        .put(QStringLiteral("all_units"), fields.allUnits);
}

// Builds a new object instead of passing the reply on, so any other field of the reply is dropped.
// A "meta" that is missing or is not an object becomes an empty object, because toObject() falls
// back to one.
QJsonObject historyOf(const QJsonValue& body)
{
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    QJsonObject history { { QStringLiteral("events"), recordsUnder(reply, QStringLiteral("events"), Absent::IsEmpty) },
        { QStringLiteral("meta"), reply.value(u"meta").toObject() } };
    const QJsonValue stats = reply.value(u"stats");
    // A missing key reads as undefined and an explicit null as null; both leave "stats" out of the
    // result. Any other value must pass requireObject.
    if (!stats.isUndefined() && !stats.isNull())
        history.insert(QStringLiteral("stats"), requireObject(stats, QStringLiteral("stats")));
    return history;
}

} // namespace

const Provider<AccessProfileApi> accessProfileApiProvider { "accessProfileApiProvider",
    areaOnHttpClient<AccessProfileApi> };

AccessProfileApi::AccessProfileApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> AccessProfileApi::getAccessProfiles() const
{
    return m_api.fetchList(ApiRequest::get(profilesPath()), QStringLiteral("profiles"));
}

QCoro::Task<QJsonObject> AccessProfileApi::createAccessProfile(const AccessProfileFields& fields) const
{
    JsonBody body = profileBody(fields);
    // Without a layout the key is absent from the body, which is different from the null that an
    // update can send.
    if (fields.dashboardLayout)
        body.put(QStringLiteral("dashboard_layout"), *fields.dashboardLayout);
    return m_api.fetchObject(ApiRequest::post(profilesPath()).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> AccessProfileApi::updateAccessProfile(
    const QString& profileId, const AccessProfileFields& fields, bool applyToCustomized, bool clearLayout) const
{
    JsonBody body = profileBody(fields);
    // Sent only when true; false leaves the key out altogether.
    if (applyToCustomized)
        body.put(QStringLiteral("apply_to_customized"), true);
    // Clearing wins over a given layout. With clearLayout set, null goes out even if
    // dashboardLayout holds a value; otherwise a given layout is sent, and with neither the key is
    // absent, so the request says nothing about the layout.
    if (clearLayout)
        body.put(QStringLiteral("dashboard_layout"), QJsonValue(QJsonValue::Null));
    else if (fields.dashboardLayout)
        body.put(QStringLiteral("dashboard_layout"), *fields.dashboardLayout);
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"access", u"profiles", profileId })).withBody(body.toObject()));
}

QCoro::Task<void> AccessProfileApi::deleteAccessProfile(const QString& profileId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"access", u"profiles", profileId })));
}

// Needs both forms of the answer: the parsed JSON for the content and the body bytes for the key
// order, which parsing into a QJsonObject loses. That is why it calls send itself and not one of
// the fetch helpers.
QCoro::Task<QJsonObject> AccessProfileApi::getPermissionsCatalog() const
{
    ApiRequest request = ApiRequest::get(apiPath({ u"access", u"permissions-catalog" }));
    const ApiResponse response = co_await m_api.send(std::move(request));
    // Checked before the order is read, so the order is only ever added to a real object. If no
    // order can be obtained, the catalogue is returned without that extra key, and readers must
    // allow for its absence.
    QJsonObject catalogue = requireObject(response.json, QStringLiteral("resposta"));
    // The root, its maps and the maps of the flat groups.
    if (const std::optional<JsonMemberOrder> order = jsonMemberOrder(response.body, 2))
        catalogue.insert(permissionsCatalogKeyOrder, keyOrderJson(*order));
    co_return catalogue;
}

// Passes Absent::IsEmpty, as the approvers do, while the list of profiles does not.
QCoro::Task<JsonList> AccessProfileApi::getIncomingAccessRequests() const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"access", u"requests", u"incoming" })), QStringLiteral("requests"), Absent::IsEmpty);
}

QCoro::Task<JsonList> AccessProfileApi::getAccessApprovers() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"access", u"requests", u"approvers" })),
        QStringLiteral("approvers"), Absent::IsEmpty);
}

QCoro::Task<void> AccessProfileApi::requestAccess(const QString& moduleKey, qint64 approverId, const QString& level,
    const QString& duration, const QString& message) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"access", u"requests" }))
                                  .withBody(JsonBody()
                                                .put(QStringLiteral("module_key"), moduleKey)
                                                .put(QStringLiteral("approver_id"), approverId)
                                                .put(QStringLiteral("level"), level)
                                                .put(QStringLiteral("duration"), duration)
                                                .text(QStringLiteral("message"), message)
                                                .toObject()));
}

QCoro::Task<void> AccessProfileApi::decideAccessRequest(const QString& requestId, bool approve,
    const std::optional<QString>& level, const std::optional<QString>& duration) const
{
    JsonBody body;
    body.put(QStringLiteral("decision"), approve ? QStringLiteral("approve") : QStringLiteral("deny"));
    // Level and duration given along with a denial are ignored: approve false with level "ver"
    // sends just {"decision": "deny"}.
    if (approve)
        body.opt(QStringLiteral("level"), level).opt(QStringLiteral("duration"), duration);
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"access", u"requests", requestId, u"decide" })).withBody(body.toObject()));
}

QCoro::Task<void> AccessProfileApi::checkAccessRestriction() const
{
    return m_api.fetchNothing(ApiRequest::get(apiPath({ u"access", u"restriction", u"check" })));
}

QCoro::Task<QJsonObject> AccessProfileApi::getMemberAccessRestriction(qint64 memberId) const
{
    return m_api.fetchObject(ApiRequest::get(memberSectionPath(memberId, u"restriction")));
}

// Both keys go out on each call. To change devicesOnly alone, pass the current schedule too, or
// null is sent in its place.
QCoro::Task<QJsonObject> AccessProfileApi::updateMemberAccessRestriction(
    qint64 memberId, const std::optional<QJsonObject>& schedule, bool devicesOnly) const
{
    const QJsonValue scheduleValue = schedule ? QJsonValue(*schedule) : QJsonValue(QJsonValue::Null);
    return m_api.fetchObject(ApiRequest::put(memberSectionPath(memberId, u"restriction"))
                                 .withBody(QJsonObject { { QStringLiteral("schedule"), scheduleValue },
                                     { QStringLiteral("devices_only"), devicesOnly } }));
}

QCoro::Task<QJsonObject> AccessProfileApi::getAccessDevices() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"access", u"devices" })));
}

QCoro::Task<void> AccessProfileApi::authorizeCurrentDevice(const QString& name) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"access", u"devices" }))
                                  .withBody(QJsonObject { { QStringLiteral("name"), name } }));
}

QCoro::Task<void> AccessProfileApi::revokeAccessDevice(const QString& deviceId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"access", u"devices", deviceId })));
}

// The reply goes through historyOf, so callers get its fixed shape and not the raw answer. With
// days 30, page 1 and no filters, the query carries page=1 and days=30.
QCoro::Task<QJsonObject> AccessProfileApi::getAccessHistory(
    qint64 days, qint64 page, const std::optional<QString>& eventType, const std::optional<qint64>& userId) const
{
    return m_api.fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"access", u"access-history" }))
                                              .withQuery(ApiQuery()
                                                             .add(QStringLiteral("page"), page)
                                                             .opt(QStringLiteral("user_id"), userId)
                                                             .add(QStringLiteral("days"), days)
                                                             .text(QStringLiteral("type"), eventType)),
        historyOf);
}

// Default filters ask for page=1 and per_page=20. Paging is up to the caller: each call fetches
// the one page named in the filters.
QCoro::Task<QJsonObject> AccessProfileApi::getAuditLogs(const AuditLogFilters& filters) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"audit-logs" }))
                                 .withQuery(ApiQuery()
                                                .add(QStringLiteral("page"), filters.page)
                                                .add(QStringLiteral("per_page"), filters.perPage)
                                                .opt(QStringLiteral("user_id"), filters.userId)
                                                .date(QStringLiteral("from"), filters.from)
                                                .date(QStringLiteral("to"), filters.to)
                                                .flag(QStringLiteral("warning_only"), filters.warningOnly)
                                                .text(QStringLiteral("search"), filters.search)));
}

// The two dates are independent, so a period may be left open at either end.
QCoro::Task<QJsonObject> AccessProfileApi::getMemberAuditDashboard(
    qint64 memberId, const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    return m_api.fetchObject(
        ApiRequest::get(memberSectionPath(memberId, u"audit-dashboard"))
            .withQuery(ApiQuery().date(QStringLiteral("from"), from).date(QStringLiteral("to"), to)));
}

} // namespace oravela
