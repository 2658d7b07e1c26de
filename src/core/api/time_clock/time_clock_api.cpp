/*
 * Turns time-clock calls into HTTP requests under "time-clock" and hands each one to m_api, whose
 * fetch call decides how the answer is read: a whole object, a named list, a nested object, raw
 * bytes or nothing. The small helpers above the class build the paths, the period query and the
 * bodies that several methods share, so a key renamed there changes for all of them. No method
 * awaits anything itself: it fills the request from its arguments and returns the task m_api gives
 * it. The class keeps no clock state between calls.
 */
#include "core/api/time_clock/time_clock_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// Covers paths with one segment after "time-clock", so u"status" gives the segments "time-clock"
// and "status". Longer paths, such as the export or a single entry, list their segments in apiPath
// themselves.
QString timeClockPath(QStringView part) { return apiPath({ u"time-clock", part }); }

// The report, its export and the member summary share this period, which keeps their "from" and
// "to" keys alike. The texts go on as given: neither their format nor their order is checked here.
ApiQuery timeClockPeriod(const QString& from, const QString& to) { return ApiQuery().add("from", from).add("to", to); }

// Excusing a day and restoring it must name the day in the same way, so both take their body from
// here.
QJsonObject timeClockDayBody(qint64 userId, const QString& date, const QString& reason)
{
    return JsonBody().put("user_id", userId).put("date", date).put("reason", reason).toObject();
}

// Returns the builder rather than a finished object so that the create call can still add
// "user_id" before toObject().
JsonBody timeClockEntryBody(const TimeClockEntry& entry)
{
    return JsonBody().put("punched_at", entry.punchedAt).put("type", entry.type).put("note", entry.note);
}

} // namespace

const Provider<TimeClockApi> timeClockApiProvider { "timeClockApiProvider", areaOnHttpClient<TimeClockApi> };

TimeClockApi::TimeClockApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> TimeClockApi::getTimeClockStatus() const
{
    return m_api.fetchObject(ApiRequest::get(timeClockPath(u"status")));
}

// A default TimeClockPunch leads to a body without "kind", while one with kind "lunch" adds
// "kind": "lunch". The position and the selfie are independent optionals, so one can be set
// without the others.
QCoro::Task<QJsonObject> TimeClockApi::punchTimeClock(const TimeClockPunch& punch) const
{
    JsonBody body = JsonBody()
                        .opt("selfie_stored_file_id", punch.selfieStoredFileId)
                        .opt("geo_latitude", punch.latitude)
                        .opt("geo_longitude", punch.longitude);
    // The default kind is left to the service. The test is an exact match, so an empty kind counts
    // as different from "work" and is sent as an empty text.
    if (punch.kind != u"work")
        body.put("kind", punch.kind);
    return m_api.fetchObject(ApiRequest::post(timeClockPath(u"punch")).withBody(body.toObject()));
}

// Uses put with valueOrNull where the punch uses opt: here a missing coordinate has to stay
// visible in the body as null.
QCoro::Task<QJsonObject> TimeClockApi::checkTimeClockLocation(
    std::optional<double> latitude, std::optional<double> longitude) const
{
    return m_api.fetchObject(ApiRequest::post(timeClockPath(u"check-location"))
                                 .withBody(JsonBody()
                                               .put("geo_latitude", valueOrNull(latitude))
                                               .put("geo_longitude", valueOrNull(longitude))
                                               .toObject()));
}

// "consent" is the constant true and no parameter can change it, so the member's agreement has to
// be settled before this is called.
QCoro::Task<void> TimeClockApi::enrollTimeClockFace(const QString& selfieStoredFileId) const
{
    return m_api.fetchNothing(
        ApiRequest::post(timeClockPath(u"face-enrollment"))
            .withBody(JsonBody().put("selfie_stored_file_id", selfieStoredFileId).put("consent", true).toObject()));
}

// Absent::IsEmpty makes an answer without "users" read as an empty report, whereas the other lists
// here are fetched without that choice. `reading` is taken by value and moved on, since it is not
// needed here afterwards.
QCoro::Task<ListWithRuns> TimeClockApi::getTimeClockReport(
    const QString& from, const QString& to, RecordRunReading reading) const
{
    return m_api.fetchListReadingRuns(ApiRequest::get(timeClockPath(u"report")).withQuery(timeClockPeriod(from, to)),
        QStringLiteral("users"), std::move(reading), Absent::IsEmpty);
}

QCoro::Task<QByteArray> TimeClockApi::exportTimeClockReport(const QString& from, const QString& to) const
{
    return m_api.fetchBytes(
        ApiRequest::get(apiPath({ u"time-clock", u"report", u"export" })).withQuery(timeClockPeriod(from, to)));
}

QCoro::Task<QJsonObject> TimeClockApi::getTimeClockSummary(const QString& from, const QString& to, qint64 userId) const
{
    return m_api.fetchObject(
        ApiRequest::get(timeClockPath(u"summary")).withQuery(timeClockPeriod(from, to).add("user_id", userId)));
}

// Sends the three entry fields plus "user_id". The update sends no user id, because there the
// entry id in the path already tells which punch is meant.
QCoro::Task<QJsonObject> TimeClockApi::createTimeClockEntry(qint64 userId, const TimeClockEntry& entry) const
{
    return m_api.fetchObject(ApiRequest::post(timeClockPath(u"entries"))
                                 .withBody(JsonBody(timeClockEntryBody(entry)).put("user_id", userId).toObject()));
}

QCoro::Task<QJsonObject> TimeClockApi::updateTimeClockEntry(const QString& entryId, const TimeClockEntry& entry) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"time-clock", u"entries", entryId }))
                                 .withBody(timeClockEntryBody(entry).toObject()));
}

// The DELETE carries a body, since the reason has no place in the path.
QCoro::Task<void> TimeClockApi::deleteTimeClockEntry(const QString& entryId, const QString& reason) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"time-clock", u"entries", entryId }))
                                  .withBody(JsonBody().put("reason", reason).toObject()));
}

QCoro::Task<void> TimeClockApi::excuseTimeClockDay(qint64 userId, const QString& date, const QString& reason) const
{
    return m_api.fetchNothing(
        ApiRequest::post(timeClockPath(u"day-excuses")).withBody(timeClockDayBody(userId, date, reason)));
}

// Same path and body as excuseTimeClockDay, with DELETE in place of POST. The path holds no id, so
// the user and date in the body are what single out the day.
QCoro::Task<void> TimeClockApi::restoreTimeClockDay(qint64 userId, const QString& date, const QString& reason) const
{
    return m_api.fetchNothing(
        ApiRequest::del(timeClockPath(u"day-excuses")).withBody(timeClockDayBody(userId, date, reason)));
}

QCoro::Task<JsonList> TimeClockApi::getTimeClockSettings() const
{
    return m_api.fetchList(ApiRequest::get(timeClockPath(u"settings")), "members");
}

// `setting` is sent untouched as the whole body; the member is named by the path, where user id 42
// becomes the segment "42".
QCoro::Task<QJsonObject> TimeClockApi::updateTimeClockSetting(qint64 userId, const QJsonObject& setting) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"time-clock", u"settings", QString::number(userId) })).withBody(setting));
}

QCoro::Task<JsonList> TimeClockApi::getTimeClockLocations() const
{
    return m_api.fetchList(ApiRequest::get(timeClockPath(u"locations")), "locations");
}

// Pass the full set of places, not just the changed ones: a place missing from `locations` is lost
// on saving. An empty list still sends "locations" as an empty array.
QCoro::Task<JsonList> TimeClockApi::saveTimeClockLocations(const JsonList& locations) const
{
    return m_api.fetchList(ApiRequest::put(timeClockPath(u"locations"))
                               .withBody(JsonBody().put("locations", toJsonArray(locations)).toObject()),
        "locations");
}

QCoro::Task<void> TimeClockApi::deleteTimeClockFace(qint64 userId) const
{
    return m_api.fetchNothing(
        ApiRequest::del(apiPath({ u"time-clock", u"settings", QString::number(userId), u"face" })));
}

QCoro::Task<JsonList> TimeClockApi::getTimeClockKiosks() const
{
    return m_api.fetchList(ApiRequest::get(timeClockPath(u"kiosks")), "kiosks");
}

// Answers the object found under "kiosk", not the whole answer around it.
QCoro::Task<QJsonObject> TimeClockApi::createTimeClockKiosk(
    const QString& name, const std::optional<QString>& unitId) const
{
    return m_api.fetchNested(ApiRequest::post(timeClockPath(u"kiosks"))
                                 .withBody(JsonBody().put("name", name).opt("unit_id", unitId).toObject()),
        "kiosk");
}

QCoro::Task<void> TimeClockApi::deleteTimeClockKiosk(const QString& kioskId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"time-clock", u"kiosks", kioskId })));
}

// Goes as a multipart form, with the file's bytes and name beside the "from" field, and names its
// call options explicitly.
QCoro::Task<QJsonObject> TimeClockApi::importTimeClockAfd(const PickedFile& file, const QString& from) const
{
    return m_api.fetchObject(ApiRequest::post(timeClockPath(u"import-afd"))
                                 .withForm(MultipartForm()
                                               .file({ QStringLiteral("file"), file.bytes, file.fileName, {} })
                                               .field(QStringLiteral("from"), from))
                                 .withOptions(CallOptions::standard()));
}

} // namespace oravela
