/*
 * Declares the calls behind the panels of one patient's record, together with the filters for
 * listing notes. Apart from the constructor, each method takes the patient's id first and returns
 * a QCoro task, so a caller awaits the result. All of them are const and share only the ApiCaller,
 * so the class itself asks for no order of calls. Code obtains the class through the provider
 * declared at the end.
 */
#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Filters of a patient's notes; each is sent only when set.
struct PatientNoteFilters
{
    // A plain bool, so false and "not set" are the same thing and the parameter is then left out.
    bool includeArchived = false;
    // Holds one id, so a request filters by a single tag at most.
    std::optional<QString> tagId;
    std::optional<QString> authorId;
    // Independent of `to`: giving just one of them leaves the range open at the other end.
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// The panels of a patient's record: notes and diary, follow-ups, timeline, vitals and health data, credit
// and payments, insurance cards, reminder group, charging automation, forms, post-visits, record sharing
// and appointments.
class PatientRecordApi final
{
public:
    explicit PatientRecordApi(HttpClient& http);

    // Answers {"notes": [...], "archived_count": n}.
    QCoro::Task<QJsonObject> getPatientNotes(const QString& patientId, const PatientNoteFilters& filters = {}) const;
    // Answers the created note itself, not the reply around it. Colour and tag may be left out
    // separately; to give only a tag, pass an empty optional for the colour.
    QCoro::Task<QJsonObject> createPatientNote(const QString& patientId, const QString& body,
        const std::optional<QString>& color = {}, const std::optional<QString>& tagId = {}) const;
    // `changes` is not looked at on the way, so a misspelt key is not caught here.
    QCoro::Task<QJsonObject> updatePatientNote(
        const QString& patientId, const QString& noteId, const QJsonObject& changes) const;
    QCoro::Task<void> deletePatientNote(const QString& patientId, const QString& noteId) const;

    QCoro::Task<JsonList> getPatientDiary(const QString& patientId) const;
    // Takes the bare text, while the update takes an object of changes.
    QCoro::Task<QJsonObject> createPatientDiaryEntry(const QString& patientId, const QString& text) const;
    QCoro::Task<QJsonObject> updatePatientDiaryEntry(
        const QString& patientId, const QString& entryId, const QJsonObject& changes) const;
    QCoro::Task<void> deletePatientDiaryEntry(const QString& patientId, const QString& entryId) const;

    QCoro::Task<JsonList> getPatientFollowUps(const QString& patientId) const;
    // Passing false reopens a follow-up that was resolved.
    QCoro::Task<void> resolvePatientFollowUp(const QString& patientId, const QString& followUpId, bool resolved) const;
    QCoro::Task<JsonList> getPatientTimeline(const QString& patientId) const;
    QCoro::Task<QJsonObject> patientRecordVitals(const QString& patientId) const;
    // Health data the patient sends from a phone.
    QCoro::Task<QJsonObject> patientHealth(const QString& patientId, qint64 days, const QString& type) const;

    QCoro::Task<QJsonObject> getPatientCredit(const QString& patientId) const;
    // Answers the service's whole reply, as receivePatientPayment does.
    QCoro::Task<QJsonObject> applyPatientCredit(const QString& patientId, const JsonList& allocations) const;
    QCoro::Task<QJsonObject> receivePatientPayment(const QString& patientId, const QJsonObject& payment) const;
    QCoro::Task<QJsonObject> getPatientFinancialSummary(const QString& patientId) const;

    QCoro::Task<JsonList> getPatientInsuranceCards(const QString& patientId) const;
    QCoro::Task<QJsonObject> createPatientInsuranceCard(const QString& patientId, const QJsonObject& card) const;
    QCoro::Task<QJsonObject> updatePatientInsuranceCard(
        const QString& patientId, const QString& cardId, const QJsonObject& card) const;
    QCoro::Task<void> deletePatientInsuranceCard(const QString& patientId, const QString& cardId) const;

    QCoro::Task<QJsonObject> getPatientReminderGroup(const QString& patientId) const;
    // No conversation id unlinks the group.
    QCoro::Task<QJsonObject> updatePatientReminderGroup(
        const QString& patientId, const std::optional<QString>& conversationId) const;

    // The running charging automation, or nullopt.
    QCoro::Task<std::optional<QJsonObject>> getActivePatientAutomation(const QString& patientId) const;
    // Does not look for a running automation first; getActivePatientAutomation is the call that
    // tells.
    QCoro::Task<QJsonObject> startPatientAutomation(const QString& patientId) const;

    QCoro::Task<JsonList> getPatientFormularios(const QString& patientId) const;
    // Gives the PDF's bytes; without a print template the service picks the layout.
    QCoro::Task<QByteArray> getPatientFormularioPdf(const QString& patientId, const QString& formularioId,
        const std::optional<QString>& printTemplateId = {}) const;
    QCoro::Task<QJsonObject> createPatientFormLink(const QString& patientId, const QString& formId) const;
    QCoro::Task<QJsonObject> sendPatientForm(const QString& patientId, const QString& formId) const;
    // Records a send made from this computer.
    QCoro::Task<void> registerFormDelivery(
        const QString& patientId, const QString& channel, const QString& formId) const;
    QCoro::Task<JsonList> getPatientPostVisits(const QString& patientId) const;

    QCoro::Task<QJsonObject> getPatientRecordAccess(const QString& patientId) const;
    // Replaces the exclusive user and the shared list together. Neither has a default, so a caller
    // has to decide on both; read them first with getPatientRecordAccess.
    QCoro::Task<QJsonObject> updatePatientRecordAccess(const QString& patientId,
        const std::optional<qint64>& exclusiveToUserId, const QList<qint64>& sharedUserIds) const;

    QCoro::Task<JsonList> getPatientAppointments(const QString& patientId) const;

private:
    ApiCaller m_api;
};

// Defined in the .cpp file. Don't use it while another file's globals are being initialised, since
// C++ sets no order between source files.
extern const Provider<PatientRecordApi> patientRecordApiProvider;

} // namespace oravela
