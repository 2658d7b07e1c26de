/*
 * Answers what members did and when: the audit log, the access history, who is online and a
 * dashboard of counters. It also stores which activities a member may execute and ends a member's
 * sessions. The two paged lists work alike: the whole collection is filtered, the page is clamped
 * to what was found, and a slice is cut out. Numbers in the query are read from text, where
 * anything unreadable becomes 0 and is then lifted to the lowest allowed value. The dashboard is
 * computed from the requested period alone, without the store.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString accessAuditLogs = QStringLiteral("audit_logs");
const QString accessPresence = QStringLiteral("team_presence");

// The clinic's day of a stored instant, for the log's period filter.
QDate accessRecordDay(const DemoStore& store, const QJsonValue& instant)
{
    const QDateTime when = QDateTime::fromString(instant.toString(), Qt::ISODate);
    if (!when.isValid())
        return {};
    const QDateTime clinicNow = store.clock().clinicNow();
    // The clinic's wall-clock time is labelled as UTC, so its distance from the real now is the
    // clinic's offset. With 12:00 UTC and 09:00 at the clinic that is -10800 seconds, which puts
    // an entry of 01:30 UTC on 10 May on 9 May. The present offset is used for old entries as
    // well.
    const qint64 offset = store.clock().now().secsTo(QDateTime(clinicNow.date(), clinicNow.time(), Qt::UTC));
    return when.toUTC().addSecs(offset).date();
}

// An entry must pass every filter that is set, and an empty filter lets everything through.
bool auditLogMatches(const DemoStore& store, const QJsonObject& log, const RecordedRequest& request)
{
    const QString search = request.queryValue(QStringLiteral("search")).trimmed();
    if (!search.isEmpty()) {
        // The spaces keep the end of one field from running into the start of the next and forming
        // a word that neither holds.
        const QString haystack = log.value(u"description").toString() + u' ' + log.value(u"action").toString() + u' '
            + log.value(u"user").toObject().value(u"name").toString();
        if (!haystack.contains(search, Qt::CaseInsensitive))
            return false;
    }
    // Only the exact text "1" turns this filter on.
    if (request.queryValue(QStringLiteral("warning_only")) == u"1" && !log.value(u"warning").toBool())
        return false;
    const QString userId = request.queryValue(QStringLiteral("user_id"));
    if (!userId.isEmpty() && DemoStore::idText(log.value(u"user_id")) != userId)
        return false;
    const QDate day = accessRecordDay(store, log.value(u"created_at"));
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    // A missing or unreadable bound leaves that side open. Both bounds are included, so the same
    // day in "from" and "to" gives that one day.
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

FakeAnswer auditLogsPage(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray matching;
    for (const QJsonValue& value : store.all(accessAuditLogs)) {
        if (auditLogMatches(store, value.toObject(), request))
            matching.append(value);
    }
    // A request without a readable size gets one entry per page, and one asking for 500 gets 100.
    const qint64 perPage
        = std::clamp(request.queryValue(QStringLiteral("per_page")).toLongLong(), qint64(1), qint64(100));
    // Rounds up: 41 entries at 20 per page give (41 + 19) / 20 = 3 pages. An empty log still has
    // one page, which keeps the clamp below valid, as its upper bound may not be under 1.
    const qint64 lastPage = std::max<qint64>(1, (matching.size() + perPage - 1) / perPage);
    const qint64 page = std::clamp(request.queryValue(QStringLiteral("page")).toLongLong(), qint64(1), lastPage);
    QJsonArray logs;
    // Page 3 of those 41 entries starts at index 40 and stops at 41, not 60. A request for page 9
    // was already brought back to 3, so it shows the last page instead of an empty one.
    for (qint64 i = (page - 1) * perPage; i < std::min<qint64>(matching.size(), page * perPage); ++i)
        logs.append(matching.at(i));
    return FakeAnswer::json(QJsonObject { { "logs", logs },
        { "meta",
            QJsonObject { { "current_page", page }, { "last_page", lastPage }, { "total", matching.size() } } } });
}

FakeAnswer presenceAnswer(const DemoStore& store)
{
    QJsonArray members;
    qint64 online = 0;
    for (const QJsonValue& value : store.all(accessPresence)) {
        QJsonObject member = value.toObject();
        // One record with this mark makes the whole answer fail, whatever the others hold.
        if (member.value(u"demo_fail_reads").toBool())
            return FakeAnswer::json(QJsonObject { { "message", "Presença indisponível." } }, 503);
        // This id belongs to the presence record. The member is known by user_id, which stays in
        // the answer.
        member.remove(QStringLiteral("id"));
        online += member.value(u"is_online").toBool() ? 1 : 0;
        members.append(member);
    }
    return FakeAnswer::json(QJsonObject { { "members", members }, { "online_count", online } });
}

// Ends a member's sessions: the member shows offline, out now.
FakeAnswer presenceDisconnect(DemoStore& store, const QString& memberId)
{
    for (const QJsonValue& value : store.all(accessPresence)) {
        const QJsonObject member = value.toObject();
        if (DemoStore::idText(member.value(u"user_id")) != memberId)
            continue;
        // The path gives the member's id, but the store updates by the record's own id, so the
        // record has to be found first. Only the first match is changed.
        store.update(accessPresence, DemoStore::idText(member.value(u"id")),
            QJsonObject { { "is_online", false }, { "last_logout_at", store.clock().nowText() },
                { "last_seen_at", store.clock().nowText() } });
        return FakeAnswer::empty(204);
    }
    return DevContext::notFound();
}

FakeAnswer accessHistoryPage(const DemoStore& store, const RecordedRequest& request)
{
    const qint64 days = std::clamp(request.queryValue(QStringLiteral("days")).toLongLong(), qint64(1), qint64(366));
    // The period is counted back from this very moment, not from the start of a day: one day means
    // the last 24 hours.
    const QDateTime since = store.clock().now().addDays(-days);
    const QString type = request.queryValue(QStringLiteral("type"));
    const QString userId = request.queryValue(QStringLiteral("user_id"));
    QJsonArray matching;
    for (const QJsonValue& value : store.all(QStringLiteral("access_history"))) {
        const QJsonObject event = value.toObject();
        const QDateTime at = QDateTime::fromString(event.value(u"created_at").toString(), Qt::ISODate);
        // An event whose date cannot be read is not dropped by the period, only by the other
        // filters.
        if ((at.isValid() && at < since) || (!type.isEmpty() && event.value(u"type").toString() != type)
            || (!userId.isEmpty() && DemoStore::idText(event.value(u"user_id")) != userId))
            continue;
        matching.append(event);
    }
    constexpr qint64 perPage = 10;
    const qint64 lastPage = std::max<qint64>(1, (matching.size() + perPage - 1) / perPage);
    const qint64 page = std::clamp(request.queryValue(QStringLiteral("page")).toLongLong(), qint64(1), lastPage);
    QJsonArray events;
    for (qint64 i = (page - 1) * perPage; i < std::min<qint64>(matching.size(), page * perPage); ++i)
        events.append(matching.at(i));
    QJsonObject answer { { "events", events },
        { "meta", QJsonObject { { "current_page", page }, { "last_page", lastPage } } } };
    // The figures are added only when one member is asked for. The averages are fixed demo values
    // and do not follow the events found.
    if (!userId.isEmpty())
        answer.insert(QStringLiteral("stats"),
            QJsonObject { { "avg_first_login", "08:12" }, { "avg_last_logout", "18:40" },
                { "avg_session_minutes", 135 }, { "days_active", matching.size() } });
    return FakeAnswer::json(answer);
}

// A member without a stored list may execute every activity.
FakeAnswer memberProcedures(const DemoStore& store, const QString& memberId)
{
    // Null means no limit, whether there is no record or null was saved in it. An empty list is a
    // different answer and is returned as an empty list.
    const std::optional<QJsonObject> stored = store.find(QStringLiteral("member_procedures"), memberId);
    return FakeAnswer::json(
        QJsonObject { { "procedure_ids", stored ? stored->value(u"procedure_ids") : QJsonValue(QJsonValue::Null) } });
}

FakeAnswer saveMemberProcedures(DemoStore& store, const RecordedRequest& request)
{
    const QString memberId = request.params.value(QStringLiteral("id"));
    const QJsonValue ids = request.json().toObject().value(u"procedure_ids");
    // Null is accepted, as it lifts the limit. A body without the key gives an undefined value,
    // which is neither an array nor null, and is refused.
    if (!ids.isArray() && !ids.isNull())
        return DevContext::unprocessable(QStringLiteral("Lista de atividades inválida."));
    // The record's id is the member's id, so the first save creates it and later ones update that
    // same record.
    if (store.find(QStringLiteral("member_procedures"), memberId))
        store.update(QStringLiteral("member_procedures"), memberId, QJsonObject { { "procedure_ids", ids } });
    else
        store.create(QStringLiteral("member_procedures"), QJsonObject { { "id", memberId }, { "procedure_ids", ids } });
    // Reads the record back, so saving answers in the same form as reading.
    return memberProcedures(store, memberId);
}

// The member's counters against the period before, and the average punches; a longer period counts more.
FakeAnswer memberAuditDashboard(const RecordedRequest& request)
{
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    // Both ends count, so 1 to 7 March is 6 + 1 = 7 days. A reversed period is lifted to 1, and 30
    // days are taken when either date is missing or unreadable.
    const qint64 days = from.isValid() && to.isValid() ? std::max<qint64>(1, from.daysTo(to) + 1) : 30;
    // Seven days give 28 actions against 21 and 2838.5 connected minutes against 2660. The second
    // counter falls and the last is zero in both periods, so a client meets a rise, a drop and a
    // zero base.
    const QJsonArray counters {
        QJsonObject {
            { "label", "Ações registradas" }, { "current", 4 * days }, { "previous", 3 * days }, { "unit", "count" } },
        QJsonObject { { "label", "Atendimentos" }, { "current", 2 * days }, { "previous", 3 * days } },
        QJsonObject { { "label", "Tempo conectado" }, { "current", 405.5 * days }, { "previous", 380 * days },
            { "unit", "minutes" } },
        QJsonObject { { "label", "Exclusões" }, { "current", 0 }, { "previous", 0 } },
    };
    return FakeAnswer::json(QJsonObject { { "counters", counters },
        { "punch", QJsonObject { { "entry", "08:04" }, { "lunch", "12:10" }, { "exit", "18:02" } } } });
}

} // namespace

void registerAccessRecordRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/audit-logs",
        [&store](const RecordedRequest& request, const QJsonObject&) { return auditLogsPage(store, request); });
    context.onAuthed(
        "GET", "/v1/access/members/{id}/procedures", [&store](const RecordedRequest& request, const QJsonObject&) {
            return memberProcedures(store, request.params.value(QStringLiteral("id")));
        });
    context.onAuthed("PUT", "/v1/access/members/{id}/procedures",
        [&store](const RecordedRequest& request, const QJsonObject&) { return saveMemberProcedures(store, request); });
    // This handler captures nothing, and the member id in its path is not read: every member gets
    // the same figures for the same period.
    context.onAuthed("GET", "/v1/access/members/{id}/audit-dashboard",
        [](const RecordedRequest& request, const QJsonObject&) { return memberAuditDashboard(request); });
    context.onAuthed("GET", "/v1/access/access-history",
        [&store](const RecordedRequest& request, const QJsonObject&) { return accessHistoryPage(store, request); });
    context.onAuthed("GET", "/v1/access/presence",
        [&store](const RecordedRequest&, const QJsonObject&) { return presenceAnswer(store); });
    context.onAuthed(
        "POST", "/v1/access/members/{id}/disconnect", [&store](const RecordedRequest& request, const QJsonObject&) {
            return presenceDisconnect(store, request.params.value(QStringLiteral("id")));
        });
}

} // namespace oravela::dev
