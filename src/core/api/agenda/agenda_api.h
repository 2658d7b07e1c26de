#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// A free/busy check of one slot. Every given text goes out, an empty one included.
struct AgendaAvailabilityQuery
{
    QString startsAt {};
    QString endsAt {};
    std::optional<QString> professionalName {};
    std::optional<QString> room {};
    std::optional<QString> ignoreAppointmentId {};
};

// The period and filters of the agenda report; empty texts are left out.
struct AgendaReportFilters
{
    QDate from {};
    QDate to {};
    std::optional<QString> procedure {};
    std::optional<QString> professional {};
    std::optional<QString> room {};
};

// The agenda page as printed: `from`, `to` and `status` go out whenever given, the professional and
// room only when not empty.
struct AgendaExportFilters
{
    std::optional<QDate> date {};
    std::optional<QDate> from {};
    std::optional<QDate> to {};
    std::optional<QString> status {};
    std::optional<QString> professionalName {};
    std::optional<QString> room {};
};

// A weekly interval of a professional given by name; `isAvailable` false makes it a weekly block.
struct WorkIntervalByName
{
    QString professionalName {};
    int dayOfWeek = 0;
    QString startTime {}; // "HH:mm"
    QString endTime {}; // "HH:mm"
    bool isAvailable = true;
    std::optional<QString> reason {};
};

// The agenda: time blocks, availability, reminders and holidays, reports and exports, panel calls,
// temporary assignments and professionals' work intervals.
class AgendaApi final
{
public:
    explicit AgendaApi(HttpClient& http);

    // Time blocks.
    QCoro::Task<JsonList> getAgendaTimeBlocks(const std::optional<QDate>& date, const QString& view,
        const std::optional<QString>& professionalName = {}, const std::optional<QString>& room = {}) const;
    QCoro::Task<JsonList> getAgendaTimeBlocksForProfessional(const QString& professionalName) const;
    QCoro::Task<JsonList> getAgendaTimeBlocksForRoom(const QString& room) const;
    QCoro::Task<QJsonObject> createAgendaTimeBlock(const QJsonObject& record) const;
    // The same post as a creation, marked as a dry run: the service lists the `conflicts` without saving.
    QCoro::Task<QJsonObject> checkAgendaTimeBlockConflicts(const QJsonObject& record) const;
    QCoro::Task<QJsonObject> updateAgendaTimeBlock(const QString& timeBlockId, const QJsonObject& record) const;
    // Deletes the block with all its occurrences.
    QCoro::Task<void> deleteAgendaTimeBlock(const QString& timeBlockId) const;
    // Removes one date from a recurring block.
    QCoro::Task<void> createAgendaTimeBlockException(const QString& timeBlockId, const QDate& date) const;

    QCoro::Task<QJsonObject> checkAgendaAvailability(const AgendaAvailabilityQuery& query) const;

    // Reminders and holidays.
    QCoro::Task<QJsonObject> getReminderCoverage(const QDate& date) const;
    QCoro::Task<JsonList> getReminderRules() const;
    QCoro::Task<QJsonObject> createReminderRule(const QJsonObject& record) const;
    QCoro::Task<QJsonObject> updateReminderRule(const QString& ruleId, const QJsonObject& record) const;
    QCoro::Task<void> deleteReminderRule(const QString& ruleId) const;
    QCoro::Task<JsonList> getAgendaHolidays() const;
    // Always the complete list.
    QCoro::Task<void> saveAgendaHolidays(const JsonList& holidays) const;

    // Reports and exports. groupBy: "none" (totals only), "procedure", "professional" or "room".
    QCoro::Task<QJsonObject> getAgendaReport(const AgendaReportFilters& filters, const QString& groupBy) const;
    QCoro::Task<QByteArray> getAgendaReportPdf(const AgendaReportFilters& filters) const;
    QCoro::Task<QByteArray> getAgendaExportPdf(const QString& view, const AgendaExportFilters& filters = {}) const;

    // Polled by the waiting-room panel.
    QCoro::Task<JsonList> getPatientCalls() const;

    QCoro::Task<JsonList> getAgendaTemporaryAssignments() const;
    QCoro::Task<QJsonObject> createAgendaTemporaryAssignment(const QJsonObject& record) const;
    QCoro::Task<void> deleteAgendaTemporaryAssignment(const QString& assignmentId) const;

    // Work intervals, by professional name or by professional user id; either kind is deleted by id.
    QCoro::Task<JsonList> getProfessionalWorkIntervalsByName(const QString& professionalName) const;
    QCoro::Task<QJsonObject> createProfessionalWorkIntervalByName(const WorkIntervalByName& interval) const;
    QCoro::Task<JsonList> getProfessionalWorkIntervals(const QString& professionalUserId) const;
    // Times as "HH:mm".
    QCoro::Task<QJsonObject> createProfessionalWorkInterval(
        const QString& professionalUserId, int dayOfWeek, const QString& startTime, const QString& endTime) const;
    QCoro::Task<void> deleteProfessionalWorkInterval(const QString& intervalId) const;

    // The clinic's booking by patients: the whole answer (settings, what may be offered, the page).
    QCoro::Task<QJsonObject> getOnlineBookingSettings() const;
    QCoro::Task<QJsonObject> saveOnlineBookingSettings(const QJsonObject& body) const;

private:
    ApiCaller m_api;
};

extern const Provider<AgendaApi> agendaApiProvider;

} // namespace oravela
