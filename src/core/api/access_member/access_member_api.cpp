/*
 * Turns the calls about a clinic's team into HTTP requests and shapes their replies. The bodies
 * keep three cases apart: a key left out when nothing is set, a null or empty text that clears a
 * value, and a value that replaces it. Small helpers translate optionals and clear flags into
 * these cases, and JsonBody collects the result. Inviting and updating a member share putAccess,
 * so both write access rights the same way. Replies whose shape can vary go through a mapping
 * function before the caller sees them.
 */
#include "core/api/access_member/access_member_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString memberPath(qint64 memberId) { return apiPath({ u"access", u"members", QString::number(memberId) }); }

// Addresses one part or action below a member: 7 and "procedures" give the segments access,
// members, 7, procedures.
QString memberPath(qint64 memberId, QStringView section)
{
    return apiPath({ u"access", u"members", QString::number(memberId), section });
}

std::optional<QJsonValue> textList(const std::optional<QStringList>& values)
{
    // A set but empty list becomes [] and is sent, while nullopt drops the key, so callers must
    // not use one for the other. The explicit optional gives both arms of the conditional a common
    // type.
    return values ? std::optional<QJsonValue>(QJsonArray::fromStringList(*values)) : std::nullopt;
}

std::optional<QJsonValue> optionalObject(const std::optional<QJsonObject>& value)
{
    return value ? std::optional<QJsonValue>(*value) : std::nullopt;
}

// A set date as yyyy-MM-dd; else the empty text when the caller removes the date.
std::optional<QJsonValue> dateOrCleared(const std::optional<QDate>& date, bool clear)
{
    // A valid date wins over the clear flag. An invalid QDate counts as not set: it is left out,
    // or sent as a removal when clear is true.
    if (date && date->isValid())
        return QJsonValue(date->toString(QStringLiteral("yyyy-MM-dd")));
    // A QJsonValue made from QString() is an empty JSON text, not null, and being set it makes the
    // key go out.
    return clear ? std::optional<QJsonValue>(QJsonValue(QString())) : std::nullopt;
}

// Null when the caller clears the value, else the value when set.
std::optional<QJsonValue> clearedOr(const std::optional<QString>& value, bool clear)
{
    // Here the flag wins over the value, the reverse of dateOrCleared. The result is a set
    // optional holding JSON null, which sends the key, unlike nullopt, which leaves it out.
    if (clear)
        return QJsonValue(QJsonValue::Null);
    return value ? std::optional<QJsonValue>(*value) : std::nullopt;
}

// Adds the access keys to the caller's own body, so they sit beside "role" and "name" and not in a
// nested object. An allUnits of false is still a set value and is sent; only nullopt leaves it
// out.
void putAccess(JsonBody& body, const MemberAccess& access)
{
    body.opt(QStringLiteral("all_units"), access.allUnits)
        .opt(QStringLiteral("unit_ids"), textList(access.unitIds))
        .opt(QStringLiteral("disabled_modules"), textList(access.disabledModules))
        .opt(QStringLiteral("disabled_dashboard_cards"), textList(access.disabledDashboardCards))
        .opt(QStringLiteral("permissions"), textList(access.permissions))
        .opt(QStringLiteral("permissions_meta"), optionalObject(access.permissionsMeta))
        .opt(QStringLiteral("access_profile_id"), clearedOr(access.accessProfileId, access.clearAccessProfile));
}

// The ids under "procedure_ids" as texts; nullopt when the key is missing or null.
std::optional<QStringList> procedureIdsOf(const QJsonValue& body)
{
    const QJsonValue ids = requireObject(body, QStringLiteral("resposta")).value(u"procedure_ids");
    // QJsonObject::value gives Undefined for a missing key, which isNull() does not match, so both
    // tests are needed. An empty array passes on and stays a set, empty list: no procedures, the
    // opposite of nullopt.
    if (ids.isUndefined() || ids.isNull())
        return std::nullopt;
    return requireTexts(ids, QStringLiteral("procedure_ids"), Absent::IsError);
}

QJsonObject presenceOf(const QJsonValue& body)
{
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    // Builds a fresh object, so other keys of the reply are dropped. The count is taken from the
    // reply and not from the list: {"online_count": 3} alone gives no members and a count of 3.
    return QJsonObject { { QStringLiteral("members"), recordsUnder(reply, QStringLiteral("members"), Absent::IsEmpty) },
        { QStringLiteral("online_count"), jsonIdAsInt(reply.value(u"online_count")).value_or(0) } };
}

} // namespace

const Provider<AccessMemberApi> accessMemberApiProvider { "accessMemberApiProvider",
    areaOnHttpClient<AccessMemberApi> };

AccessMemberApi::AccessMemberApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> AccessMemberApi::getMembers() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"access", u"members" })), QStringLiteral("members"));
}

QCoro::Task<QJsonObject> AccessMemberApi::lookupMemberByEmail(const QString& email) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"access", u"members", u"lookup" }))
                                 .withQuery(ApiQuery().add(QStringLiteral("email"), email)));
}

QCoro::Task<std::optional<QStringList>> AccessMemberApi::getMemberProcedures(qint64 memberId) const
{
    return m_api.fetchMapped<std::optional<QStringList>>(
        ApiRequest::get(memberPath(memberId, u"procedures")), procedureIdsOf);
}

QCoro::Task<QJsonObject> AccessMemberApi::getTeamPresence() const
{
    return m_api.fetchMapped<QJsonObject>(ApiRequest::get(apiPath({ u"access", u"presence" })), presenceOf);
}

QCoro::Task<JsonList> AccessMemberApi::getCollaboratorDashboard() const
{
    // A reply without "collaborators" counts as an empty list.
    return m_api.fetchList(ApiRequest::get(apiPath({ u"access", u"collaborator-dashboard" })),
        QStringLiteral("collaborators"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> AccessMemberApi::inviteMember(const MemberInvitation& invitation) const
{
    JsonBody body;
    // The first three keys are sent even when their texts are empty; only the password may be left
    // out.
    body.put(QStringLiteral("email"), invitation.email)
        .put(QStringLiteral("name"), invitation.name)
        .put(QStringLiteral("role"), invitation.role)
        .opt(QStringLiteral("password"), invitation.password);
    putAccess(body, invitation.access);
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"access", u"invite" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> AccessMemberApi::acceptInvite(
    const QString& name, const QString& password, const QString& token) const
{
    // No member id is sent: the token alone tells which invitation is accepted. The three
    // parameters are all texts, so a wrong order would still compile.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"access", u"invite", u"accept" }))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("token"), token)
                                               .put(QStringLiteral("name"), name)
                                               .put(QStringLiteral("password"), password)
                                               .toObject()));
}

QCoro::Task<void> AccessMemberApi::resendMemberInvite(qint64 memberId) const
{
    return m_api.fetchNothing(ApiRequest::post(memberPath(memberId, u"resend-invite")));
}

QCoro::Task<QJsonObject> AccessMemberApi::updateMember(
    qint64 memberId, const QString& role, const MemberChanges& changes) const
{
    // The role is sent with every update, so a caller changing something else must pass the
    // member's current role. A change of phone alone sends just "role" and "phone"; default
    // changes send only "role".
    JsonBody body;
    body.put(QStringLiteral("role"), role)
        .opt(QStringLiteral("name"), changes.name)
        .opt(QStringLiteral("email"), changes.email)
        .opt(QStringLiteral("phone"), changes.phone)
        .opt(QStringLiteral("display_name"), changes.displayName)
        .opt(QStringLiteral("is_doctor"), changes.isDoctor)
        .opt(QStringLiteral("council_registration"), changes.councilRegistration)
        .opt(QStringLiteral("cbo"), changes.cbo)
        .opt(QStringLiteral("specialty"), changes.specialty)
        .opt(QStringLiteral("specialties"),
            changes.specialties ? std::optional<QJsonValue>(toJsonArray(*changes.specialties)) : std::nullopt)
        .opt(QStringLiteral("cpf"), changes.cpf)
        .opt(QStringLiteral("address"), optionalObject(changes.address))
        .opt(QStringLiteral("birth_date"), dateOrCleared(changes.birthDate, changes.clearBirthDate))
        .opt(QStringLiteral("admission_date"), dateOrCleared(changes.admissionDate, changes.clearAdmissionDate))
        .opt(QStringLiteral("member_status"), changes.memberStatus)
        .opt(QStringLiteral("rqe"), changes.rqe)
        .opt(QStringLiteral("has_agenda"), changes.hasAgenda)
        .opt(QStringLiteral("agenda_color"), changes.agendaColor)
        .opt(QStringLiteral("stamp_type"), changes.stampType)
        .opt(QStringLiteral("stamp_html"), changes.stampHtml)
        .opt(QStringLiteral("stamp_stored_file_id"), clearedOr(changes.stampStoredFileId, changes.clearStampImage))
        .opt(QStringLiteral("avatar_stored_file_id"), changes.avatarStoredFileId);
    putAccess(body, changes.access);
    // The optional must be tested before it is dereferenced. A set but empty list is still sent,
    // as an empty array.
    if (changes.unitRoles)
        body.put(QStringLiteral("unit_roles"), toJsonArray(*changes.unitRoles));
    return m_api.fetchObject(ApiRequest::put(memberPath(memberId)).withBody(body.toObject()));
}

QCoro::Task<void> AccessMemberApi::setMemberPassword(qint64 memberId, const QString& password) const
{
    return m_api.fetchNothing(ApiRequest::put(memberPath(memberId, u"password"))
                                  .withBody(JsonBody().put(QStringLiteral("password"), password).toObject()));
}

QCoro::Task<QJsonObject> AccessMemberApi::uploadMemberCertificate(
    qint64 memberId, const QString& certificateName, const QString& certificatePassword, const QString& pfxBase64) const
{
    // The file content must already be Base64 text. The certificate's password is sent even when
    // empty, unlike the name.
    return m_api.fetchObject(ApiRequest::post(memberPath(memberId, u"certificate"))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("pfx_base64"), pfxBase64)
                                               .put(QStringLiteral("password"), certificatePassword)
                                               .text(QStringLiteral("certificate_name"), certificateName)
                                               .toObject()));
}

QCoro::Task<QJsonObject> AccessMemberApi::deleteMemberCertificate(qint64 memberId) const
{
    return m_api.fetchObject(ApiRequest::del(memberPath(memberId, u"certificate")));
}

QCoro::Task<std::optional<QStringList>> AccessMemberApi::updateMemberProcedures(
    qint64 memberId, const std::optional<QStringList>& procedureIds) const
{
    // Null is sent explicitly, so that "every procedure" is a value of its own: nullopt gives
    // {"procedure_ids": null}, an empty list gives [], and "3" with "8" gives ["3","8"]. The reply
    // goes through procedureIdsOf, which reads these forms back the same way.
    const QJsonValue ids
        = procedureIds ? QJsonValue(QJsonArray::fromStringList(*procedureIds)) : QJsonValue(QJsonValue::Null);
    return m_api.fetchMapped<std::optional<QStringList>>(
        ApiRequest::put(memberPath(memberId, u"procedures"))
            .withBody(QJsonObject { { QStringLiteral("procedure_ids"), ids } }),
        procedureIdsOf);
}

QCoro::Task<QJsonObject> AccessMemberApi::transferOwnership(qint64 memberId) const
{
    // The member who is to become owner is named only by the path; the request has no body.
    return m_api.fetchObject(ApiRequest::post(memberPath(memberId, u"transfer-ownership")));
}

QCoro::Task<QJsonObject> AccessMemberApi::removeMember(qint64 memberId) const
{
    // Shares its path with updateMember and differs only in the verb. objectOrEmpty accepts a
    // reply without an object, so a removal answered with no content still completes normally.
    return m_api.fetchMapped<QJsonObject>(ApiRequest::del(memberPath(memberId)), objectOrEmpty);
}

QCoro::Task<void> AccessMemberApi::disconnectMember(qint64 memberId) const
{
    return m_api.fetchNothing(ApiRequest::post(memberPath(memberId, u"disconnect")));
}

} // namespace oravela
