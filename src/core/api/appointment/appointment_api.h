#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Filters of the agenda's appointment list. `from`, `to` and `status` go out whenever given (an empty
// status included); `q`, `professionalName` and `room` only when not empty.
struct AppointmentFilters
{
    std::optional<QDate> from {};
    std::optional<QDate> to {};
    std::optional<QString> status {};
    std::optional<QString> q {};
    std::optional<QString> professionalName {};
    std::optional<QString> room {};
};

// The answer of a message the service may refuse with 409 (no automation set up, link already sent...).
// A refusal carries a normal reply body, so it completes the call instead of failing it; `httpStatus`
// tells the two apart.
struct [[nodiscard]] RefusableReply
{
    int httpStatus = 200;
    QJsonObject reply {};

    bool refused() const { return httpStatus == 409; }
};

// Appointment calls: the appointment itself, its execution and its messages, and the waitlist.
class AppointmentApi final
{
public:
    explicit AppointmentApi(HttpClient& http);

    // `date` and `view` ("day", "week", "month") as the agenda page shows them.
    QCoro::Task<JsonList> getAppointments(
        const std::optional<QDate>& date, const QString& view, const AppointmentFilters& filters = {}) const;
    QCoro::Task<QJsonObject> getAppointment(const QString& appointmentId) const;
    // `idempotencyKey`: the appointment's own key, so a retry after a lost answer never books it twice.
    QCoro::Task<QJsonObject> createAppointment(
        const QJsonObject& record, const std::optional<QByteArray>& idempotencyKey = std::nullopt) const;
    // Also every status change (check-in, confirmation, no-show...), with only the changed keys.
    QCoro::Task<QJsonObject> updateAppointment(const QString& appointmentId, const QJsonObject& record) const;
    QCoro::Task<void> deleteAppointment(const QString& appointmentId) const;
    // The slot check before saving; the instants go out as UTC ISO-8601 texts.
    QCoro::Task<QJsonObject> validateAvailability(const QDateTime& startsAt, const QDateTime& endsAt,
        std::optional<qint64> professionalUserId, const std::optional<QString>& roomId,
        const std::optional<QString>& ignoreAppointmentId = {}) const;

    // Execution.
    QCoro::Task<QJsonObject> executeAppointment(const QString& appointmentId, const QJsonObject& record) const;
    QCoro::Task<QJsonObject> getExecutionComposition(const QString& appointmentId) const;
    QCoro::Task<QJsonObject> saveExecutionDraft(const QString& appointmentId, const QJsonObject& draft) const;
    QCoro::Task<void> discardExecutionDraft(const QString& appointmentId) const;
    // The picked image's bytes under its own file name.
    QCoro::Task<QJsonObject> uploadExecutionPhoto(
        const QString& appointmentId, const QByteArray& bytes, const QString& fileName) const;
    QCoro::Task<QByteArray> getExecutionGuidePdf(
        const QString& appointmentId, const std::optional<QString>& printTemplateId) const;
    QCoro::Task<QByteArray> previewExecutionGuidePdf(const QString& appointmentId, const QJsonObject& record) const;
    QCoro::Task<QJsonObject> generateExecutionTermSignature(const QString& appointmentId) const;
    QCoro::Task<QJsonObject> generateExecutionBatchSignature(const QStringList& appointmentIds) const;
    // One request per 100 ids, one after another; the `signatures` of all answers in id order.
    QCoro::Task<JsonList> getExecutionSignatures(const QStringList& appointmentIds) const;
    QCoro::Task<QJsonObject> resendExecutionSignature(const QString& appointmentId) const;

    // Messages to the patient.
    QCoro::Task<RefusableReply> sendAppointmentConfirmation(const QString& appointmentId) const;
    QCoro::Task<QJsonObject> getAppointmentConfirmationLink(const QString& appointmentId) const;
    QCoro::Task<QJsonObject> callPatientOnPanel(const QString& appointmentId) const;
    QCoro::Task<RefusableReply> sendTelemedicineLink(const QString& appointmentId) const;

    // Waitlist.
    QCoro::Task<JsonList> getAppointmentRequests() const;
    QCoro::Task<QJsonObject> addToWaitlist(const QString& patientId, const std::optional<QString>& note = {}) const;

private:
    QCoro::Task<RefusableReply> fetchRefusable(ApiRequest request) const;
    QCoro::Task<JsonList> fetchSignatureChunks(QStringList appointmentIds) const;

    ApiCaller m_api;
};

extern const Provider<AppointmentApi> appointmentApiProvider;

} // namespace oravela
