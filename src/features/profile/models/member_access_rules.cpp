/*
 * Turns a member's JSON record into the state of an editor, and that state back into the changes
 * to send. MemberDraft::seed and MemberTexts::of read the record, chooseAccess swaps the marks
 * when another access key is picked, memberSaveChanges builds a full set of changes, and
 * memberChangesSince cuts that set down to what differs from an earlier one. The access key ties
 * the steps together: it is either a role or a prefix followed by a profile id, and it decides the
 * starting marks, the reach over units and the profile id sent. Nothing is remembered between
 * calls except in the draft, whose pending flag is raised by chooseAccess and read by
 * memberSaveChanges.
 */
#include "features/profile/models/member_access_rules.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "features/profile/models/profile_rules.h"

#include <QJsonArray>

namespace oravela {

namespace {

// An entry that yields no text becomes an empty string instead of being dropped, so the list keeps
// the array's length and order. A value that is not an array gives an empty list.
QStringList memberTextsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(entry.isString() ? entry.toString() : jsonIdAsString(entry).value_or(QString()));
    return texts;
}

// Gives none both for a role key and for a profile id that is not in the list. When two profiles
// share an id, the first one is used.
std::optional<QJsonObject> profileOfKey(const QString& key, const JsonList& profiles)
{
    const std::optional<QString> id = accessProfileIdOfKey(key);
    if (!id)
        return std::nullopt;
    for (const QJsonObject& profile : profiles) {
        // The left side is an optional, so a profile without a readable id never matches, not even
        // the empty id of a bare prefix.
        if (jsonIdAsString(profile.value(u"id")) == *id)
            return profile;
    }
    return std::nullopt;
}

// Text made only of spaces counts as absent.
bool hasText(const QJsonObject& member, QStringView key) { return !readText(member, key).trimmed().isEmpty(); }

} // namespace

// "profile:42" gives "42" and "admin" gives none. The bare prefix gives an empty id rather than
// none, so callers that build keys leave out profiles without an id.
std::optional<QString> accessProfileIdOfKey(const QString& key)
{
    if (!key.startsWith(memberProfileKeyPrefix))
        return std::nullopt;
    return key.mid(memberProfileKeyPrefix.size());
}

QString roleOfAccessKey(const QString& key)
{
    // Any other key comes back unchanged, including a role this code does not know.
    return key.startsWith(memberProfileKeyPrefix) ? QStringLiteral("staff") : key;
}

bool roleHasFullUnitAccess(const QString& role) { return role == u"owner" || role == u"admin"; }

QString initialAccessKey(const QJsonObject& member)
{
    const QJsonValue profile = member.value(u"access_profile");
    if (profile.isObject()) {
        const QString id = readText(profile.toObject(), u"id");
        // A profile object without an id falls through to the role, since a key made of the prefix
        // alone would name no profile.
        if (!id.isEmpty())
            return memberProfileKeyPrefix + id;
    }
    const QString role = readText(member, u"role");
    return role.isEmpty() ? QStringLiteral("staff") : role;
}

// A value that is not an object gives an empty map, so callers can pass a missing field directly.
QJsonObject decodePermissionsMeta(const QJsonValue& value)
{
    QJsonObject meta;
    const QJsonObject map = value.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().isObject())
            meta.insert(it.key(), it.value().toObject());
    }
    return meta;
}

QStringList memberSeedPermissions(
    const QString& key, const JsonList& profiles, const std::optional<QJsonObject>& catalogue)
{
    // A profile key ends here even when its profile is not listed: it then gets no marks and does
    // not fall back to the staff defaults, although its role is "staff".
    if (key.startsWith(memberProfileKeyPrefix)) {
        const std::optional<QJsonObject> profile = profileOfKey(key, profiles);
        return profile ? memberTextsOf(profile->value(u"permissions")) : QStringList();
    }
    if (key == u"staff" && catalogue) {
        // Each missing level reads as an empty object, so a catalogue without these defaults
        // reaches the array check and ends in the empty list below.
        const QJsonValue defaults = catalogue->value(u"role_defaults").toObject().value(u"staff");
        if (defaults.isArray())
            return memberTextsOf(defaults);
    }
    return {};
}

// Only a profile brings meta. Every role key gives an empty object, which lets chooseAccess wipe
// the meta of the previous key.
QJsonObject memberSeedPermissionsMeta(const QString& key, const JsonList& profiles)
{
    const std::optional<QJsonObject> profile = profileOfKey(key, profiles);
    return profile ? decodePermissionsMeta(profile->value(u"permissions_meta")) : QJsonObject();
}

QList<std::pair<QString, QString>> memberEditorAccessOptions(const JsonList& profiles)
{
    QList<std::pair<QString, QString>> options { { QStringLiteral("admin"), QStringLiteral("Administrador") },
        { QStringLiteral("staff"), QStringLiteral("Equipe (padrão)") } };
    for (const QJsonObject& profile : profiles) {
        const QString id = jsonIdAsString(profile.value(u"id")).value_or(QString());
        if (id.isEmpty())
            continue;
        const QString name = readText(profile, u"name");
        options.append({ memberProfileKeyPrefix + id, name.isEmpty() ? QStringLiteral("Perfil") : name });
    }
    return options;
}

QStringList memberUnitRoleNotes(const QJsonObject& member, const JsonList& units, const JsonList& profiles)
{
    QHash<QString, QString> unitNames;
    for (const QJsonObject& unit : units) {
        const QString name = readText(unit, u"name");
        // Units are keyed by id as text, to match the unit ids of the roles below. A unit listed
        // twice keeps the last name.
        unitNames.insert(
            jsonIdAsString(unit.value(u"id")).value_or(QString()), name.isEmpty() ? QStringLiteral("Clínica") : name);
    }
    const QList<std::pair<QString, QString>> options = memberEditorAccessOptions(profiles);
    QStringList notes;
    for (const QJsonValue& entry : member.value(u"unit_roles").toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject role = entry.toObject();
        const std::optional<QString> unitId = jsonIdAsString(role.value(u"unit_id"));
        // A role in a clinic that is not in the given units is left out, as there is no name to
        // show for it.
        if (!unitId || !unitNames.contains(*unitId))
            continue;
        QString label = QStringLiteral("Perfil");
        if (readText(role, u"role") == u"admin")
            label = QStringLiteral("Administrador");
        else if (const std::optional<QString> profileId = jsonIdAsString(role.value(u"access_profile_id"))) {
            // The label comes from the select's own options, so both show the same wording.
            // Profile 3 named "Recepção" at unit "Centro" gives "Centro: Recepção"; a profile that
            // is not listed keeps the general label "Perfil".
            for (const auto& [value, text] : options) {
                if (value == memberProfileKeyPrefix + *profileId)
                    label = text;
            }
        }
        notes.append(unitNames.value(*unitId) + QStringLiteral(": ") + label);
    }
    return notes;
}

bool memberIsDoctor(const QJsonObject& member)
{
    // The flag can only add: a member stored with is_doctor false but with an RQE still counts. A
    // certificate counts by being an object, whatever it holds.
    return member.value(u"is_doctor").toBool() || hasText(member, u"council_registration")
        || hasText(member, u"specialty") || hasText(member, u"rqe") || hasText(member, u"stamp_text")
        || !member.value(u"specialties").toArray().isEmpty() || member.value(u"certificate").isObject();
}

QString memberDateToBr(const QJsonValue& stored)
{
    const std::optional<QDate> day = parseServiceDate(stored);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QString> memberDateError(const QString& text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // The mask asks for the year in full: a two-digit year is not taken as this century.
    if (AppMasks::strip(value).size() != 8)
        return QStringLiteral("Data incompleta: digite dia, mês e ano, por exemplo 28/02/2027.");
    // The length is checked first, so a partly typed date is told that it is incomplete and not
    // that the day does not exist.
    if (!AppMasks::brDateToIso(value))
        return QStringLiteral("Essa data não existe: confira o dia e o mês.");
    return std::nullopt;
}

QString memberCertificateStatus(const QJsonObject& certificate, const ClinicClock& clock)
{
    QString name = readText(certificate, u"certificate_cn");
    if (name.isEmpty())
        name = readText(certificate, u"certificate_name");
    if (name.isEmpty())
        name = QStringLiteral("Certificado");
    const QJsonValue validUntil = certificate.value(u"valid_until");
    // A validity that is absent, null or not a string reads as empty here, and the line is then
    // the name alone.
    const QString validText = validUntil.toString();
    if (validText.isEmpty())
        return name;
    const std::optional<QDateTime> clinic = serviceClinicTime(validUntil, clock);
    // A validity that cannot be read as an instant is shown as it was stored, so the information
    // is not lost.
    const QString shown = clinic ? clinic->date().toString(QStringLiteral("dd/MM/yyyy")) : validText;
    return name + QStringLiteral(" · válido até ") + shown;
}

MemberDraft MemberDraft::seed(
    const QJsonObject& member, const JsonList& profiles, const std::optional<QJsonObject>& catalogue)
{
    MemberDraft draft;
    draft.memberId = jsonIdAsInt(member.value(u"id")).value_or(0);
    draft.accessKey = initialAccessKey(member);
    // Only a real true grants every unit; a missing or differently typed value leaves the member
    // limited to the listed ones.
    draft.allUnits = member.value(u"all_units") == QJsonValue(true);
    const QStringList units = memberTextsOf(member.value(u"unit_ids"));
    draft.selectedUnitIds = QSet<QString>(units.begin(), units.end());
    draft.disabledModules = memberTextsOf(member.value(u"disabled_modules"));
    draft.disabledDashboardCards = memberTextsOf(member.value(u"disabled_dashboard_cards"));
    draft.permissions = memberTextsOf(member.value(u"permissions"));
    // Needs accessKey, set above. A member whose own list is empty starts with the marks of its
    // key, so an empty stored list and a missing one look the same. The draft is not marked
    // pending by this.
    if (draft.permissions.isEmpty())
        draft.permissions = memberSeedPermissions(draft.accessKey, profiles, catalogue);
    draft.permissionsMeta = decodePermissionsMeta(member.value(u"permissions_meta"));
    draft.specialties = specialtiesOfUser(member);
    draft.isDoctor = memberIsDoctor(member);
    draft.cbo = readText(member, u"cbo");
    const auto textOr = [&member](QStringView key, const QString& fallback) {
        const QString text = readText(member, key);
        return text.isEmpty() ? fallback : text;
    };
    draft.status = textOr(u"member_status", QStringLiteral("ativo"));
    // The opposite default to all_units: a missing value means the member has an agenda, and only
    // an explicit false turns it off.
    draft.hasAgenda = member.value(u"has_agenda") != QJsonValue(false);
    draft.agendaColor = textOr(u"agenda_color", QStringLiteral("#3B82F6"));
    draft.stampType = textOr(u"stamp_type", QStringLiteral("text"));
    draft.avatarPreviewUrl = readText(member, u"avatar_url");
    draft.stampPreviewUrl = readText(member, u"stamp_url");
    if (member.value(u"certificate").isObject())
        draft.certificate = member.value(u"certificate").toObject();
    return draft;
}

// Replaces marks and meta outright, so earlier edits to them are lost even when the same key is
// chosen again.
void MemberDraft::chooseAccess(
    const QString& key, const JsonList& profiles, const std::optional<QJsonObject>& catalogue)
{
    accessKey = key.isEmpty() ? QStringLiteral("staff") : key;
    permissions = memberSeedPermissions(accessKey, profiles, catalogue);
    permissionsMeta = memberSeedPermissionsMeta(accessKey, profiles);
    // Without this flag memberSaveChanges would leave the new marks out of the access it builds.
    pending = true;
    // Reads the accessKey assigned above, so it has to come after it. The unit selection is
    // emptied for good: going on to a narrower key does not bring it back.
    if (fullUnitAccess()) {
        allUnits = true;
        selectedUnitIds.clear();
    }
}

MemberTexts MemberTexts::of(const QJsonObject& member)
{
    // The values are matched to the fields by position, and all are strings, so a swapped pair
    // would still compile. Keep this order equal to the declaration of MemberTexts.
    return { readText(member, u"name"), readText(member, u"email"), readText(member, u"phone"),
        readText(member, u"display_name"), readText(member, u"council_registration"), readText(member, u"specialty"),
        maskedCpf(readText(member, u"cpf")), memberDateToBr(member.value(u"birth_date")),
        memberDateToBr(member.value(u"admission_date")), readText(member, u"rqe") };
}

QJsonObject memberEditFingerprint(const MemberDraft& draft, const MemberTexts& texts, const MemberSaveInputs& inputs)
{
    QStringList units(draft.selectedUnitIds.begin(), draft.selectedUnitIds.end());
    // A set has no fixed order; without sorting, the same units could give two different
    // fingerprints.
    units.sort();
    // Null stands for no file waiting, which keeps it distinct from an empty id.
    const auto optionalText
        = [](const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null); };
    return QJsonObject { { "texts",
                             QJsonArray { texts.name, texts.email, texts.phone, texts.displayName, texts.council,
                                 texts.cpf, texts.birth, texts.admission, texts.rqe } },
        { "access", draft.accessKey }, { "all_units", draft.allUnits },
        { "unit_ids", QJsonArray::fromStringList(units) }, { "pending", draft.pending },
        { "specialties", toJsonArray(draft.specialties) }, { "is_doctor", draft.isDoctor }, { "cbo", draft.cbo },
        { "stamp_type", draft.stampType }, { "status", draft.status }, { "has_agenda", draft.hasAgenda },
        { "agenda_color", draft.agendaColor }, { "stamp_file", optionalText(draft.pendingStampFileId) },
        { "stamp_removed", draft.stampRemoved }, { "photo_file", optionalText(draft.pendingPhotoFileId) },
        { "address", inputs.address ? QJsonValue(*inputs.address) : QJsonValue(QJsonValue::Null) },
        { "stamp_html", inputs.stampHtml } };
}

namespace {

// An emptied optional means the field is left out of the changes. A value that was cleared by the
// user, such as "" against a saved "Ana", differs and so stays in.
template <typename T> void keepIfChanged(std::optional<T>& now, const std::optional<T>& saved)
{
    if (now == saved)
        now.reset();
}

// Compares field by field. A field added to MemberAccess must be added here too, or a change to it
// alone would be taken for no change and dropped.
bool sameMemberAccess(const MemberAccess& a, const MemberAccess& b)
{
    return a.allUnits == b.allUnits && a.unitIds == b.unitIds && a.disabledModules == b.disabledModules
        && a.disabledDashboardCards == b.disabledDashboardCards && a.permissions == b.permissions
        && a.permissionsMeta == b.permissionsMeta && a.accessProfileId == b.accessProfileId
        && a.clearAccessProfile == b.clearAccessProfile;
}

} // namespace

// Both sides should be full sets as memberSaveChanges builds them; `now` is a copy, so the
// caller's own set stays whole and can serve as the next `saved`.
MemberChanges memberChangesSince(const MemberChanges& saved, MemberChanges now)
{
    keepIfChanged(now.name, saved.name);
    keepIfChanged(now.email, saved.email);
    keepIfChanged(now.phone, saved.phone);
    keepIfChanged(now.displayName, saved.displayName);
    keepIfChanged(now.isDoctor, saved.isDoctor);
    keepIfChanged(now.councilRegistration, saved.councilRegistration);
    keepIfChanged(now.cbo, saved.cbo);
    keepIfChanged(now.specialty, saved.specialty);
    keepIfChanged(now.specialties, saved.specialties);
    keepIfChanged(now.cpf, saved.cpf);
    keepIfChanged(now.address, saved.address);
    // The date and its clear flag are judged as a pair. Emptying a saved date leaves no date but
    // turns the flag from false to true, so the flag is kept and the date is erased. If the field
    // was empty before and still is, both match and the flag is lowered, so no erasure is sent.
    if (now.birthDate == saved.birthDate && now.clearBirthDate == saved.clearBirthDate) {
        now.birthDate.reset();
        now.clearBirthDate = false;
    }
    if (now.admissionDate == saved.admissionDate && now.clearAdmissionDate == saved.clearAdmissionDate) {
        now.admissionDate.reset();
        now.clearAdmissionDate = false;
    }
    keepIfChanged(now.memberStatus, saved.memberStatus);
    keepIfChanged(now.rqe, saved.rqe);
    keepIfChanged(now.hasAgenda, saved.hasAgenda);
    keepIfChanged(now.agendaColor, saved.agendaColor);
    keepIfChanged(now.stampType, saved.stampType);
    keepIfChanged(now.stampHtml, saved.stampHtml);
    // If only one unit was added, the profile, modules and cards still go along with it, because
    // the access is never split.
    if (sameMemberAccess(now.access, saved.access))
        now.access = {};
    if (now.unitRoles == saved.unitRoles)
        now.unitRoles.reset();
    // The stamp and photo file ids and the stamp removal flag are not compared with `saved`: they
    // pass through as they are in `now`.
    return now;
}

MemberChanges memberSaveChanges(const MemberDraft& draft, const MemberTexts& texts, const MemberSaveInputs& inputs)
{
    MemberChanges changes;
    changes.name = texts.name.trimmed();
    changes.email = texts.email.trimmed();
    changes.phone = texts.phone.trimmed();
    changes.displayName = texts.displayName.trimmed();
    changes.isDoctor = draft.isDoctor;
    changes.councilRegistration = texts.council.trimmed();
    changes.cbo = draft.cbo;
    changes.specialty = texts.specialty.trimmed();
    changes.specialties = draft.specialties;
    // The field holds the masked form that MemberTexts::of put there, so the mask is taken off
    // before sending.
    changes.cpf = AppMasks::strip(texts.cpf);
    changes.address = inputs.address;
    changes.birthDate = AppMasks::parseDate(texts.birth);
    // Looks at the typed text and not at the parsed date, so text that fails to parse is not
    // mistaken for a wish to erase the date.
    changes.clearBirthDate = texts.birth.trimmed().isEmpty();
    changes.admissionDate = AppMasks::parseDate(texts.admission);
    changes.clearAdmissionDate = texts.admission.trimmed().isEmpty();
    changes.memberStatus = draft.status;
    changes.rqe = texts.rqe.trimmed();
    changes.hasAgenda = draft.hasAgenda;
    changes.agendaColor = draft.agendaColor;
    changes.stampType = draft.stampType;
    changes.stampHtml = inputs.stampHtml;
    changes.clearStampImage = draft.stampRemoved;
    changes.stampStoredFileId = draft.pendingStampFileId;
    changes.avatarStoredFileId = draft.pendingPhotoFileId;
    const bool full = draft.fullUnitAccess();
    MemberAccess& access = changes.access;
    // A full-access role reaches every unit whatever the draft says, and the list of ids then
    // stays empty.
    access.allUnits = full || draft.allUnits;
    QStringList unitIds;
    if (!full && !draft.allUnits) {
        unitIds = QStringList(draft.selectedUnitIds.begin(), draft.selectedUnitIds.end());
        // Sorted because sameMemberAccess compares the lists in order, and the set's order could
        // otherwise pass for a change.
        unitIds.sort();
    }
    access.unitIds = unitIds;
    access.disabledModules = draft.disabledModules;
    access.disabledDashboardCards = draft.disabledDashboardCards;
    // Marks are filled in only when the tree is shown and something changed; otherwise both fields
    // keep their default values.
    if (inputs.showTree && draft.pending) {
        access.permissions = draft.permissions;
        // The tree editor's meta wins when there is one, even if it is empty; the draft's copy
        // serves when the editor was not built.
        access.permissionsMeta = inputs.editorMeta.value_or(draft.permissionsMeta);
    }
    access.accessProfileId = accessProfileIdOfKey(draft.accessKey);
    // Exactly one of the two is set: "profile:42" gives id "42" and no clearing, while "admin"
    // gives no id and asks for the worn profile to be removed.
    access.clearAccessProfile = !access.accessProfileId;
    return changes;
}

} // namespace oravela
