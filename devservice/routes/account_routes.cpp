/*
 * Registers the account area's routes on the development service and answers them from the demo
 * store. The last function is the entry point: it loads the area's data, adds the routes defined
 * here for the changelog mark, team list, banner ads and units, then calls the registrars of the
 * related route groups. The handlers share no state but the store, which they hold by reference,
 * so a change made by one request is seen by the next. Refusals are returned before anything is
 * written.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString unitsCollection = QStringLiteral("units");
FakeAnswer wrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

// The id is read as an integer and turned into the decimal text used as the record's key, so 7
// becomes "7".
QString userIdOf(const QJsonObject& user) { return QString::number(user.value(u"id").toInteger()); }

void registerProfileRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "PUT", "/v1/profile/changelog-seen", [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonValue date = request.json().toObject().value(u"date");
            // A missing, null or numeric date is refused, which keeps the last stored mark in
            // place.
            if (!date.isString())
                return DevContext::unprocessable(QStringLiteral("Informe a data."));
            store.update("users", userIdOf(user), { { "last_seen_changelog", date } });
            return FakeAnswer::empty(204);
        });
}

// The team. "fail_reads" of the "members" record of demo_switches makes the list fail, for the screens that
// must not act on a team they could not read.
void registerMemberListRoute(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/access/members", [&store](const RecordedRequest&, const QJsonObject&) {
        // The switch is looked up on each request, so changing its record takes effect at once,
        // without registering the routes again. With no such record the list is served normally.
        const auto switches = store.find(QStringLiteral("demo_switches"), QStringLiteral("members"));
        if (switches && switches->value(u"fail_reads").toBool())
            return FakeAnswer::json(QJsonObject { { "message", "Equipe indisponível no momento." } }, 503);
        return wrapped("members", store.all(QStringLiteral("members")));
    });
}

// The partner banner's advertisement of a slot, counting its impressions and clicks.
void registerExperienceAdRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/experience/ads", [&store](const RecordedRequest& r, const QJsonObject&) {
        // The first advertisement stored for the slot wins, and later ones with the same slot are
        // not reached.
        for (const QJsonValue& ad : store.all(QStringLiteral("sidebar_ads"))) {
            if (ad.toObject().value(u"slot").toString() == r.queryValue("slot"))
                return wrapped("ad", ad);
        }
        // A slot without an advertisement is a normal answer with "ad" as null, not an error.
        return wrapped("ad", QJsonValue::Null);
    });
    for (const char* counter : { "impression", "click" }) {
        // The stored field is the plural of the path's last word: "click" counts in "clicks". The
        // handler captures it by value because this variable ends with each turn of the loop, long
        // before a request comes.
        const QString field = QLatin1String(counter) + QStringLiteral("s");
        context.onAuthed("POST", QStringLiteral("/v1/experience/ads/{id}/") + QLatin1String(counter),
            [&store, field](const RecordedRequest& r, const QJsonObject&) {
                const auto ad = store.find(QStringLiteral("sidebar_ads"), r.params.value("id"));
                if (!ad)
                    return DevContext::notFound();
                // A counter not yet on the record reads as 0, so the first call writes 1.
                store.update(QStringLiteral("sidebar_ads"), r.params.value("id"),
                    QJsonObject { { field, ad->value(field).toInteger() + 1 } });
                return FakeAnswer::empty(204);
            });
    }
}

// Copies are one-off: a topic already copied into the unit is refused, and each copy is noted on the
// unit under "duplicated" so the client can tell where it came from.
FakeAnswer duplicateUnit(DemoStore& store, const QString& targetId, const QJsonObject& body)
{
    const auto target = store.find(unitsCollection, targetId);
    if (!target)
        return DevContext::notFound();
    // Going through a variant lets the client send the id as a number or as text; both 3 and "3"
    // become "3", which can then be compared with the id from the path.
    const QString sourceId = body.value(u"source_unit_id").toVariant().toString();
    const auto source = store.find(unitsCollection, sourceId);
    if (!source || sourceId == targetId)
        return DevContext::unprocessable(QStringLiteral("Escolha outra clínica para copiar."));
    const QJsonArray topics = body.value(u"topics").toArray();
    if (topics.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Escolha o que copiar."));
    // The notes are gathered in a local copy and stored only after the whole list passes. If the
    // second of two topics was copied before, the first is not noted either. A topic listed twice
    // in one request is refused too, since its first mention is already in the copy.
    QJsonObject duplicated = target->value(u"duplicated").toObject();
    // One record serves all topics of the request, so they carry the same source name and time.
    const QJsonObject record { { "from_unit_name", source->value(u"name") }, { "at", store.clock().nowText() } };
    for (const QJsonValue& topic : topics) {
        if (duplicated.contains(topic.toString()))
            return DevContext::unprocessable(QStringLiteral("Este item já foi copiado para esta clínica."));
        duplicated.insert(topic.toString(), record);
    }
    // What is written is the note of each copy; the other fields of both units stay as they are.
    store.update(unitsCollection, targetId, { { "duplicated", duplicated } });
    return FakeAnswer::json(QJsonObject { { "message",
        QStringLiteral("Cópia concluída: %1 item(ns) de %2.")
            .arg(topics.size())
            .arg(source->value(u"name").toString()) } });
}

void registerUnitRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/units/{id}/duplicate", [&store](const RecordedRequest& request, const QJsonObject&) {
        return duplicateUnit(store, request.params.value(QStringLiteral("id")), request.json().toObject());
    });
    context.onAuthed("POST", "/v1/units/switch", [&store](const RecordedRequest& request, const QJsonObject& user) {
        const QString unitId = request.json().toObject().value(u"unit_id").toVariant().toString();
        // "all" is a scope and not a unit id, so it is handled before the lookup, which would not
        // find it. Only the scope is sent to the update, with no new current unit.
        if (unitId == u"all")
            return wrapped("user", store.update("users", userIdOf(user), { { "unit_scope", "all" } }).value_or(user));
        const auto target = store.find(unitsCollection, unitId);
        if (!target)
            return DevContext::notFound();
        // The current unit's id, its small map and the scope are changed together so the user map
        // agrees with itself. The id comes from the stored unit, which keeps its stored JSON type
        // even when the client sent text.
        const QJsonObject changes { { "current_unit_id", target->value(u"id") },
            { "unit", QJsonObject { { "id", target->value(u"id") }, { "name", target->value(u"name") } } },
            { "unit_scope", "single" } };
        // If the update returns no user, the answer falls back to the session's map as it was
        // before the switch.
        return wrapped("user", store.update("users", userIdOf(user), changes).value_or(user));
    });
}

} // namespace

// The area is loaded once, ahead of the routes. The unit, brand and mentor registrars load no area
// themselves and count on this call.
void registerAccountRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("account"));
    registerProfileRoutes(context);
    registerOwnProfileRoutes(context);
    registerMemberListRoute(context);
    registerExperienceAdRoutes(context);
    registerUnitRoutes(context);
    registerAccountUnitRoutes(context);
    registerAccountBrandRoutes(context);
    registerAccountMentorRoutes(context);
    registerAccessTeamRoutes(context);
}

} // namespace oravela::dev
