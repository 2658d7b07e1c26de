#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What a member may reach: units, modules, dashboard cards, permissions and access profile. Each value is
// sent only when set; `clearAccessProfile` sends "access_profile_id" as null whatever `accessProfileId` holds.
struct MemberAccess
{
    std::optional<bool> allUnits {};
    std::optional<QStringList> unitIds {};
    std::optional<QStringList> disabledModules {};
    std::optional<QStringList> disabledDashboardCards {};
    std::optional<QStringList> permissions {};
    std::optional<QJsonObject> permissionsMeta {};
    std::optional<QString> accessProfileId {};
    bool clearAccessProfile = false;
};

// An invitation to the clinic's team; the password is sent only when set.
struct MemberInvitation
{
    QString email {};
    QString name {};
    QString role {};
    std::optional<QString> password {};
    MemberAccess access {};
};

// The changed fields of a member; each is sent only when set. `clearStampImage` sends
// "stamp_stored_file_id" as null whatever `stampStoredFileId` holds; `clearBirthDate` and
// `clearAdmissionDate` send their date as an empty text (the date removed) when no date is set.
struct MemberChanges
{
    std::optional<QString> name {};
    std::optional<QString> email {};
    std::optional<QString> phone {};
    std::optional<QString> displayName {};
    std::optional<bool> isDoctor {};
    std::optional<QString> councilRegistration {};
    std::optional<QString> cbo {};
    std::optional<QString> specialty {};
    // Each {specialty, registration}.
    std::optional<JsonList> specialties {};
    std::optional<QString> cpf {};
    std::optional<QJsonObject> address {};
    std::optional<QDate> birthDate {};
    std::optional<QDate> admissionDate {};
    std::optional<QString> memberStatus {};
    std::optional<QString> rqe {};
    std::optional<bool> hasAgenda {};
    std::optional<QString> agendaColor {};
    std::optional<QString> stampType {};
    std::optional<QString> stampHtml {};
    std::optional<QString> stampStoredFileId {};
    std::optional<QString> avatarStoredFileId {};
    MemberAccess access {};
    // Entries {unit_id, role ("staff" or "admin"), access_profile_id (text or null)}.
    std::optional<JsonList> unitRoles {};
    bool clearStampImage = false;
    bool clearBirthDate = false;
    bool clearAdmissionDate = false;
};

// The clinic's team: members, invitations, a member's profile, access, password, certificate and
// procedures, ownership, removal, sessions, presence and the collaborators' summary. Member ids are
// integers.
class AccessMemberApi final
{
public:
    explicit AccessMemberApi(HttpClient& http);

    QCoro::Task<JsonList> getMembers() const;
    QCoro::Task<QJsonObject> lookupMemberByEmail(const QString& email) const;
    // The member's procedure ids as texts; nullopt means "every procedure".
    QCoro::Task<std::optional<QStringList>> getMemberProcedures(qint64 memberId) const;
    // Exactly {members: [...], online_count: integer}; both default to empty / 0.
    QCoro::Task<QJsonObject> getTeamPresence() const;
    QCoro::Task<JsonList> getCollaboratorDashboard() const;

    QCoro::Task<QJsonObject> inviteMember(const MemberInvitation& invitation) const;
    // Answers an authentication reply ({token, user}).
    QCoro::Task<QJsonObject> acceptInvite(const QString& name, const QString& password, const QString& token) const;
    QCoro::Task<void> resendMemberInvite(qint64 memberId) const;

    QCoro::Task<QJsonObject> updateMember(
        qint64 memberId, const QString& role, const MemberChanges& changes = {}) const;
    QCoro::Task<void> setMemberPassword(qint64 memberId, const QString& password) const;
    // The name is sent only when not empty.
    QCoro::Task<QJsonObject> uploadMemberCertificate(qint64 memberId, const QString& certificateName,
        const QString& certificatePassword, const QString& pfxBase64) const;
    QCoro::Task<QJsonObject> deleteMemberCertificate(qint64 memberId) const;
    // nullopt sends null (every procedure); answers as getMemberProcedures.
    QCoro::Task<std::optional<QStringList>> updateMemberProcedures(
        qint64 memberId, const std::optional<QStringList>& procedureIds) const;

    QCoro::Task<QJsonObject> transferOwnership(qint64 memberId) const;
    // The answer map, or an empty map when the answer is empty or not an object. It may hold
    // "agenda_professional" {id, name, upcoming_count} for the caller to offer taking it off the agenda.
    QCoro::Task<QJsonObject> removeMember(qint64 memberId) const;
    QCoro::Task<void> disconnectMember(qint64 memberId) const;

private:
    ApiCaller m_api;
};

extern const Provider<AccessMemberApi> accessMemberApiProvider;

} // namespace oravela
