/*
 * Translates agenda calls into HTTP requests and returns the lists, objects or PDF bytes of the
 * answers. Each method builds a path, adds a query or a JSON body, and hands the request to m_api
 * together with the key under which the result sits, if it is nested. Filters reach the query in
 * different ways: required values through add, optional ones through opt, date or text, where text
 * also leaves out empty strings. No state is kept between calls, so a list read earlier is not
 * refreshed by a later write.
 */
#include "core/api/agenda/agenda_api.h"

#include "core/api/area_provider.h"
#include "core/api/write_action.h"

#include <QJsonArray>

namespace oravela {

namespace {

// For a whole collection or a resource without an id, such as the report. The overload with an id
// addresses one record.
QString agendaPath(QStringView resource) { return apiPath({ u"agenda", resource }); }

// Always one record: an empty id is refused when sent, never turned into the collection.
QString agendaPath(QStringView resource, const QString& id) { return apiPath({ u"agenda", resource, id }); }

// Shared by the JSON report and its PDF, so the same filters select the same data in both. Dates
// go out as ISO text, for example 2024-03-05. Both must be set: a default QDate is null and its
// toString gives an empty string.
ApiQuery reportQuery(const AgendaReportFilters& filters)
{
    ApiQuery query;
    query.add("from", filters.from.toString(Qt::ISODate))
        .add("to", filters.to.toString(Qt::ISODate))
        .text("procedure", filters.procedure)
        .text("professional", filters.professional)
        .text("room", filters.room);
    return query;
}

} // namespace

const Provider<AgendaApi> agendaApiProvider { "agendaApiProvider", areaOnHttpClient<AgendaApi> };

AgendaApi::AgendaApi(HttpClient& http)
    : m_api(http)
{
}

// The view is required and goes out as given, while the date and both filters are optional. The
// two variants below send all=1 in place of a view and a date.
QCoro::Task<JsonList> AgendaApi::getAgendaTimeBlocks(const std::optional<QDate>& date, const QString& view,
    const std::optional<QString>& professionalName, const std::optional<QString>& room) const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"time-blocks"))
                               .withQuery(ApiQuery()
                                              .add("view", view)
                                              .date("date", date)
                                              .text("professional_name", professionalName)
                                              .text("room", room)),
        "time_blocks");
}

// The name is what defines this list, so it is a required parameter added with add and not an
// optional filter passed through text.
QCoro::Task<JsonList> AgendaApi::getAgendaTimeBlocksForProfessional(const QString& professionalName) const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"time-blocks"))
                               .withQuery(ApiQuery().add("all", 1).add("professional_name", professionalName)),
        "time_blocks");
}

// The room counterpart of the list by professional: same path and same all=1, with the room as the
// filter.
QCoro::Task<JsonList> AgendaApi::getAgendaTimeBlocksForRoom(const QString& room) const
{
    return m_api.fetchList(
        ApiRequest::get(agendaPath(u"time-blocks")).withQuery(ApiQuery().add("all", 1).add("room", room)),
        "time_blocks");
}

// Sets no idempotency key header of its own, unlike the dry run below, which posts to the same
// path.
QCoro::Task<QJsonObject> AgendaApi::createAgendaTimeBlock(const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(agendaPath(u"time-blocks")).withBody(record));
}

QCoro::Task<QJsonObject> AgendaApi::checkAgendaTimeBlockConflicts(const QJsonObject& record) const
{
    // Works on a copy, so the caller's record stays free of the mark and can be posted afterwards
    // as a real creation. The insert also replaces any "dry_run" value already in the record;
    // without it the post would be an ordinary creation.
    QJsonObject dryRun = record;
    dryRun.insert(QStringLiteral("dry_run"), true);
    // A dry run stores nothing, so it takes a key of its own: drawn from the action that checks before it
    // creates, it would take the place of a creation's key, and a retry would meet the check's answer.
    return m_api.fetchObject(ApiRequest::post(agendaPath(u"time-blocks"))
                                 .withBody(dryRun)
                                 .withHeader(idempotencyKeyHeader, newIdempotencyKey()));
}

QCoro::Task<QJsonObject> AgendaApi::updateAgendaTimeBlock(const QString& timeBlockId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(agendaPath(u"time-blocks", timeBlockId)).withBody(record));
}

QCoro::Task<void> AgendaApi::deleteAgendaTimeBlock(const QString& timeBlockId) const
{
    return m_api.fetchNothing(ApiRequest::del(agendaPath(u"time-blocks", timeBlockId)));
}

// The date is sent as ISO text, for example {"date": "2024-05-10"}, and must be valid, since an
// invalid QDate would give an empty string. The id goes in the path before "exceptions", which is
// one segment more than agendaPath can build.
QCoro::Task<void> AgendaApi::createAgendaTimeBlockException(const QString& timeBlockId, const QDate& date) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"agenda", u"time-blocks", timeBlockId, u"exceptions" }))
                                  .withBody(QJsonObject { { "date", date.toString(Qt::ISODate) } }));
}

// The start and end are already text and go out unchanged, so their format is up to the caller.
QCoro::Task<QJsonObject> AgendaApi::checkAgendaAvailability(const AgendaAvailabilityQuery& query) const
{
    return m_api.fetchObject(ApiRequest::get(agendaPath(u"availability"))
                                 .withQuery(ApiQuery()
                                                .add("starts_at", query.startsAt)
                                                .add("ends_at", query.endsAt)
                                                .opt("professional_name", query.professionalName)
                                                .opt("room", query.room)
                                                .opt("ignore_appointment_id", query.ignoreAppointmentId)));
}

// The day is mandatory here, so it is formatted and added directly instead of going through the
// optional date helper.
QCoro::Task<QJsonObject> AgendaApi::getReminderCoverage(const QDate& date) const
{
    return m_api.fetchObject(ApiRequest::get(agendaPath(u"reminder-coverage"))
                                 .withQuery(ApiQuery().add("date", date.toString(Qt::ISODate))));
}

QCoro::Task<JsonList> AgendaApi::getReminderRules() const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"reminder-rules")), "rules");
}

QCoro::Task<QJsonObject> AgendaApi::createReminderRule(const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(agendaPath(u"reminder-rules")).withBody(record));
}

QCoro::Task<QJsonObject> AgendaApi::updateReminderRule(const QString& ruleId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(agendaPath(u"reminder-rules", ruleId)).withBody(record));
}

QCoro::Task<void> AgendaApi::deleteReminderRule(const QString& ruleId) const
{
    return m_api.fetchNothing(ApiRequest::del(agendaPath(u"reminder-rules", ruleId)));
}

QCoro::Task<JsonList> AgendaApi::getAgendaHolidays() const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"reminder-holidays")), "holidays");
}

// Writes to the same path that getAgendaHolidays reads. As the list stands for the complete set,
// start from what was read and change that; sending just a new holiday would leave out the others.
// An empty list goes out as {"holidays": []}, not as a missing key.
QCoro::Task<void> AgendaApi::saveAgendaHolidays(const JsonList& holidays) const
{
    return m_api.fetchNothing(ApiRequest::put(agendaPath(u"reminder-holidays"))
                                  .withBody(QJsonObject { { "holidays", toJsonArray(holidays) } }));
}

QCoro::Task<QJsonObject> AgendaApi::getAgendaReport(const AgendaReportFilters& filters, const QString& groupBy) const
{
    ApiQuery query = reportQuery(filters);
    // "none" is a value of this interface and is not sent: the parameter is left out to get totals
    // only. Grouping by "room" adds group_by=room to the shared filters.
    if (groupBy != u"none")
        query.add("group_by", groupBy);
    return m_api.fetchObject(ApiRequest::get(agendaPath(u"report")).withQuery(query));
}

// Takes no grouping, so the PDF request carries the period and filters alone, whatever grouping
// the JSON report was asked for.
QCoro::Task<QByteArray> AgendaApi::getAgendaReportPdf(const AgendaReportFilters& filters) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"agenda", u"report", u"pdf" })).withQuery(reportQuery(filters)));
}

// Builds its own query instead of using reportQuery, because here each date is optional and the
// professional goes under "professional_name", not "professional".
QCoro::Task<QByteArray> AgendaApi::getAgendaExportPdf(const QString& view, const AgendaExportFilters& filters) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"agenda", u"export", u"pdf" }))
                              .withQuery(ApiQuery()
                                             .add("view", view)
                                             .date("date", filters.date)
                                             .date("from", filters.from)
                                             .date("to", filters.to)
                                             .opt("status", filters.status)
                                             .text("professional_name", filters.professionalName)
                                             .text("room", filters.room)));
}

// The one list in this class fetched with Absent::IsEmpty.
QCoro::Task<JsonList> AgendaApi::getPatientCalls() const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"calls")), "calls", Absent::IsEmpty);
}

QCoro::Task<JsonList> AgendaApi::getAgendaTemporaryAssignments() const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"temporary-assignments")), "assignments");
}

// The created record is taken from under "assignment" in the reply, so callers get the record
// itself and not its wrapper.
QCoro::Task<QJsonObject> AgendaApi::createAgendaTemporaryAssignment(const QJsonObject& record) const
{
    return m_api.fetchNested(ApiRequest::post(agendaPath(u"temporary-assignments")).withBody(record), "assignment");
}

QCoro::Task<void> AgendaApi::deleteAgendaTemporaryAssignment(const QString& assignmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(agendaPath(u"temporary-assignments", assignmentId)));
}

QCoro::Task<JsonList> AgendaApi::getProfessionalWorkIntervalsByName(const QString& professionalName) const
{
    return m_api.fetchList(ApiRequest::get(agendaPath(u"professional-work-intervals"))
                               .withQuery(ApiQuery().add("professional_name", professionalName)),
        "intervals");
}

// is_available is sent even when true, so the request always says whether this is working time or
// a block. The reason goes out only when given.
QCoro::Task<QJsonObject> AgendaApi::createProfessionalWorkIntervalByName(const WorkIntervalByName& interval) const
{
    const JsonBody body = JsonBody()
                              .put("professional_name", interval.professionalName)
                              .put("day_of_week", interval.dayOfWeek)
                              .put("start_time", interval.startTime)
                              .put("end_time", interval.endTime)
                              .put("is_available", interval.isAvailable)
                              .opt("reason", interval.reason);
    return m_api.fetchNested(
        ApiRequest::post(agendaPath(u"professional-work-intervals")).withBody(body.toObject()), "interval");
}

// Here the professional is identified by user id inside the path, while the variant by name puts
// the name in the query.
QCoro::Task<JsonList> AgendaApi::getProfessionalWorkIntervals(const QString& professionalUserId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"professionals", professionalUserId, u"work-intervals" })), "intervals");
}

// This form carries neither is_available nor a reason. To make a weekly block, use
// createProfessionalWorkIntervalByName.
QCoro::Task<QJsonObject> AgendaApi::createProfessionalWorkInterval(
    const QString& professionalUserId, int dayOfWeek, const QString& startTime, const QString& endTime) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"professionals", professionalUserId, u"work-intervals" }))
                                 .withBody(QJsonObject { { "day_of_week", dayOfWeek }, { "start_time", startTime },
                                     { "end_time", endTime } }),
        "interval");
}

// The interval id is enough, so no professional is named. The segments are professionals,
// work-intervals, id, whereas listing and creating by user id put the id before "work-intervals".
QCoro::Task<void> AgendaApi::deleteProfessionalWorkInterval(const QString& intervalId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"professionals", u"work-intervals", intervalId })));
}

QCoro::Task<QJsonObject> AgendaApi::getOnlineBookingSettings() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"online-booking-settings" })));
}

// Sends the body exactly as given, with no merging of earlier settings. The path has no id, since
// reading and saving address the same single resource.
QCoro::Task<QJsonObject> AgendaApi::saveOnlineBookingSettings(const QJsonObject& body) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"online-booking-settings" })).withBody(body));
}

} // namespace oravela
