#pragma once

#include "core/api/access_member/access_member_api.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

class ClinicClock;

// Access keys of the member editor: a role ("owner", "admin", "staff", or whatever the service stored) or
// "profile:" and an access profile id.
inline const QString memberProfileKeyPrefix = QStringLiteral("profile:");

// The id of an access key that names a profile; none for a role.
std::optional<QString> accessProfileIdOfKey(const QString& key);
// The role sent for an access key: a profile is worn by "staff".
QString roleOfAccessKey(const QString& key);
// Owners and administrators reach every clinic and carry no permission marks.
bool roleHasFullUnitAccess(const QString& role);

// The key a member starts on: the profile it wears, else its role ("staff" when none).
QString initialAccessKey(const QJsonObject& member);
// Only the entries whose value is a map, each copied.
QJsonObject decodePermissionsMeta(const QJsonValue& value);
// The marks an access key starts with: the profile's, the catalogue's staff defaults, or none.
QStringList memberSeedPermissions(
    const QString& key, const JsonList& profiles, const std::optional<QJsonObject>& catalogue);
QJsonObject memberSeedPermissionsMeta(const QString& key, const JsonList& profiles);

// The access select's choices after the owner's: administrator, default team, then each profile with an id.
QList<std::pair<QString, QString>> memberEditorAccessOptions(const JsonList& profiles);
// "<clinic>: <profile>" for each of the member's other-clinic roles whose clinic is listed.
QStringList memberUnitRoleNotes(const QJsonObject& member, const JsonList& units, const JsonList& profiles);

// A health professional: flagged so, or holding anything only a professional fills in.
bool memberIsDoctor(const QJsonObject& member);
// A stored date as dd/MM/yyyy, read as a plain day; empty when absent or unreadable.
QString memberDateToBr(const QJsonValue& stored);
// What is wrong with a typed date (empty is fine: it clears the date); strict, four-digit year.
std::optional<QString> memberDateError(const QString& text);

// The certificate's line: its name, and its validity on the clinic's calendar when known.
QString memberCertificateStatus(const QJsonObject& certificate, const ClinicClock& clock);

// The editor's values that are not texts of a field.
struct MemberDraft
{
    qint64 memberId = 0;
    QString accessKey;
    bool allUnits = false;
    QSet<QString> selectedUnitIds;
    QStringList disabledModules;
    QStringList disabledDashboardCards;
    QStringList permissions;
    QJsonObject permissionsMeta;
    // Marks or profile changed since the last full save.
    bool pending = false;
    JsonList specialties;
    bool isDoctor = false;
    QString cbo;
    QString stampType = QStringLiteral("text");
    QString status = QStringLiteral("ativo");
    bool hasAgenda = true;
    QString agendaColor = QStringLiteral("#3B82F6");
    std::optional<QString> pendingStampFileId;
    bool stampRemoved = false;
    std::optional<QString> pendingPhotoFileId;
    QString avatarPreviewUrl;
    QString stampPreviewUrl;
    std::optional<QJsonObject> certificate;

    static MemberDraft seed(
        const QJsonObject& member, const JsonList& profiles, const std::optional<QJsonObject>& catalogue);

    QString role() const { return roleOfAccessKey(accessKey); }
    bool fullUnitAccess() const { return roleHasFullUnitAccess(role()); }
    bool lacksUnits() const { return !fullUnitAccess() && !allUnits && selectedUnitIds.isEmpty(); }
    // A new access key: its seed marks, and every clinic for a full-access role.
    void chooseAccess(const QString& key, const JsonList& profiles, const std::optional<QJsonObject>& catalogue);
};

// The typed texts of the information form.
struct MemberTexts
{
    QString name;
    QString email;
    QString phone;
    QString displayName;
    QString council;
    QString specialty;
    QString cpf;
    QString birth;
    QString admission;
    QString rqe;

    static MemberTexts of(const QJsonObject& member);
};

// What the editor holds beside the draft and the texts when it saves.
struct MemberSaveInputs
{
    std::optional<QJsonObject> address {};
    QString stampHtml {};
    // The tree is shown and its marks are sent when pending.
    bool showTree = false;
    // The tree editor's meta when it is built.
    std::optional<QJsonObject> editorMeta {};
};

// Everything the editor would send, as one comparable value (what changed since the last save).
QJsonObject memberEditFingerprint(const MemberDraft& draft, const MemberTexts& texts, const MemberSaveInputs& inputs);

MemberChanges memberSaveChanges(const MemberDraft& draft, const MemberTexts& texts, const MemberSaveInputs& inputs);

// What of `now` differs from `saved` (what the editor would have sent as it opened, or at its last save): the
// rest is left out, so fields the user did not touch keep the member's values as stored (an empty CPF or
// date stays absent rather than becoming an empty text). What a member may reach goes whole or not at all.
MemberChanges memberChangesSince(const MemberChanges& saved, MemberChanges now);

} // namespace oravela
