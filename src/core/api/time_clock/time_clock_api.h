#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One punch of the clock. The selfie is a stored file uploaded beforehand; the position goes when known.
struct TimeClockPunch
{
    std::optional<QString> selfieStoredFileId = std::nullopt;
    std::optional<double> latitude = std::nullopt;
    std::optional<double> longitude = std::nullopt;
    QString kind = QStringLiteral("work"); // "lunch" for lunch punches; "work" is the service's default
};

// A manual punch or its correction; `note` carries the reason.
struct TimeClockEntry
{
    QString punchedAt = {};
    QString type = {};
    QString note = {};
};

// The staff time clock: state and punching, location check, face enrolment, the period report and its
// export, member totals, manual entries, excused days, member settings and enrolled faces, allowed places,
// kiosks and the import of an electronic clock's file. User ids are integers; dates are "yyyy-MM-dd" texts.
class TimeClockApi final
{
public:
    explicit TimeClockApi(HttpClient& http);

    QCoro::Task<QJsonObject> getTimeClockStatus() const;
    QCoro::Task<QJsonObject> punchTimeClock(const TimeClockPunch& punch = {}) const;
    // Both coordinates always go, null when the device gives no position.
    QCoro::Task<QJsonObject> checkTimeClockLocation(
        std::optional<double> latitude, std::optional<double> longitude) const;
    QCoro::Task<void> enrollTimeClockFace(const QString& selfieStoredFileId) const;

    // The period's members, `reading` asked of their runs as they are decoded (see ApiRequest::recordRunReading).
    QCoro::Task<ListWithRuns> getTimeClockReport(
        const QString& from, const QString& to, RecordRunReading reading = {}) const;
    // The report as CSV bytes; a failure passes through unchanged.
    QCoro::Task<QByteArray> exportTimeClockReport(const QString& from, const QString& to) const;
    QCoro::Task<QJsonObject> getTimeClockSummary(const QString& from, const QString& to, qint64 userId) const;

    QCoro::Task<QJsonObject> createTimeClockEntry(qint64 userId, const TimeClockEntry& entry) const;
    QCoro::Task<QJsonObject> updateTimeClockEntry(const QString& entryId, const TimeClockEntry& entry) const;
    QCoro::Task<void> deleteTimeClockEntry(const QString& entryId, const QString& reason) const;
    QCoro::Task<void> excuseTimeClockDay(qint64 userId, const QString& date, const QString& reason) const;
    // Removes an excuse.
    QCoro::Task<void> restoreTimeClockDay(qint64 userId, const QString& date, const QString& reason) const;

    // One settings record per member.
    QCoro::Task<JsonList> getTimeClockSettings() const;
    QCoro::Task<QJsonObject> updateTimeClockSetting(qint64 userId, const QJsonObject& setting) const;

    // The clinic's allowed punch places; a save replaces the whole set and answers it as stored. An answer
    // without a "locations" list is a shape error.
    QCoro::Task<JsonList> getTimeClockLocations() const;
    QCoro::Task<JsonList> saveTimeClockLocations(const JsonList& locations) const;
    // Forgets the member's enrolled face photo.
    QCoro::Task<void> deleteTimeClockFace(qint64 userId) const;

    QCoro::Task<JsonList> getTimeClockKiosks() const;
    QCoro::Task<QJsonObject> createTimeClockKiosk(
        const QString& name, const std::optional<QString>& unitId = std::nullopt) const;
    QCoro::Task<void> deleteTimeClockKiosk(const QString& kioskId) const;

    // An electronic clock's file (AFD), imported from the day `from`.
    QCoro::Task<QJsonObject> importTimeClockAfd(const PickedFile& file, const QString& from) const;

private:
    ApiCaller m_api;
};

extern const Provider<TimeClockApi> timeClockApiProvider;

} // namespace oravela
