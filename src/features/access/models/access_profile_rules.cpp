/*
 * Converts between the JSON of access profiles and the values the profile and invitation forms
 * work with, and words their notices and warnings. An option is a text key: memberAccessOptions
 * builds it, and the seed and assignment functions resolve it back through profileOfOption against
 * the given profiles. The same list should therefore serve both steps. Reading is lenient: missing
 * or mistyped fields give empty or unset values, never an error.
 */
#include "features/access/models/access_profile_rules.h"

#include "features/access/models/access_member_rules.h"
#include "features/access/models/permission_editor_state.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

// Marks the options that stand for a profile: "profile:12" leads to the id "12", while "admin" has
// no prefix and never resolves to a profile.
const QString profileOptionPrefix = QStringLiteral("profile:");

QStringList resultTexts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(jsonIdAsString(entry).value_or(QString()));
    return texts;
}

// Keeps "not given" apart from "given but empty": a missing key yields nullopt, while [] yields an
// empty list.
std::optional<QStringList> optionalTexts(const QJsonObject& result, QStringView key)
{
    const QJsonValue value = result.value(key);
    return value.isArray() ? std::optional<QStringList>(resultTexts(value)) : std::nullopt;
}

// Gives nothing both for an option without the prefix and for a profile that is not in the list;
// callers see no difference.
std::optional<QJsonObject> profileOfOption(const QString& option, const JsonList& profiles)
{
    if (!option.startsWith(profileOptionPrefix))
        return std::nullopt;
    const QString id = option.mid(profileOptionPrefix.size());
    for (const QJsonObject& profile : profiles) {
        if (jsonIdAsString(profile.value(u"id")).value_or(QString()) == id)
            return profile;
    }
    return std::nullopt;
}

} // namespace

AccessProfileFields accessProfileFieldsOf(const QJsonObject& result)
{
    AccessProfileFields fields;
    fields.name = readText(result, u"name");
    fields.permissions = resultTexts(result.value(u"permissions"));
    fields.permissionsMeta = result.value(u"permissions_meta").toObject();
    fields.allUnits = result.value(u"all_units").toBool();
    // Set only from an object, so a result without a layout leaves the field at its default.
    if (result.value(u"dashboard_layout").isObject())
        fields.dashboardLayout = result.value(u"dashboard_layout").toObject();
    return fields;
}

QString accessProfileUpdateNotice(const QJsonObject& reply)
{
    const QStringList applied = resultTexts(reply.value(u"applied_members"));
    // Members who received the change take precedence: when both lists have names, only the
    // applied ones are mentioned.
    if (!applied.isEmpty())
        return QStringLiteral("Perfil atualizado, também para ") + namesList(applied);
    const QStringList customized = resultTexts(reply.value(u"customized_members"));
    if (!customized.isEmpty()) {
        // The verb follows the number of names: one gives "Ana segue", two give "Ana e Bia
        // seguem".
        return QStringLiteral("Perfil atualizado. ") + namesList(customized)
            + (customized.size() == 1 ? QStringLiteral(" segue") : QStringLiteral(" seguem"))
            + QStringLiteral(" com os próprios ajustes");
    }
    return QStringLiteral("Perfil atualizado");
}

QString accessProfilePropagationQuestion(const QStringList& names)
{
    // Both verbs of the sentence depend on this, since one name needs "tem" and "recebe" and
    // several need "têm" and "recebem".
    const bool one = names.size() == 1;
    return namesList(names) + (one ? QStringLiteral(" tem") : QStringLiteral(" têm"))
        + QStringLiteral(" permissões ajustadas na própria ficha e não ")
        + (one ? QStringLiteral("recebe") : QStringLiteral("recebem"))
        + QStringLiteral(" o que você mudou neste perfil. Levar a mudança também? Os outros ajustes de cada um "
                         "continuam.");
}

bool dashboardCardMissing(const PermissionTreeEditorState& state)
{
    // All three must hold: the dashboard may be read, there are cards to choose from, and none is
    // on. A tree without cards is not reported.
    return state.holds(dashboardReadKey) && !state.cardIds().isEmpty() && state.enabledCardCount() == 0;
}

QString accessProfileName(const QJsonObject& profile)
{
    const QString name = readText(profile, u"name");
    return name.isEmpty() ? QStringLiteral("Perfil") : name;
}

QList<std::pair<QString, QString>> memberAccessOptions(const JsonList& profiles)
{
    QList<std::pair<QString, QString>> options { { QStringLiteral("admin"), QStringLiteral("Administrador") } };
    for (const QJsonObject& profile : profiles) {
        const QJsonValue id = profile.value(u"id");
        // The option key is made from the id, so a profile without a non-empty text id gets no
        // option.
        if (!id.isString() || id.toString().isEmpty())
            continue;
        options.append({ profileOptionPrefix + id.toString(), accessProfileName(profile) });
    }
    return options;
}

QStringList seedPermissionsFor(const QString& option, const JsonList& profiles)
{
    // "admin" and unknown profiles give an empty seed, not an error.
    const std::optional<QJsonObject> profile = profileOfOption(option, profiles);
    return profile ? resultTexts(profile->value(u"permissions")) : QStringList();
}

QJsonObject seedPermissionsMetaFor(const QString& option, const JsonList& profiles)
{
    const std::optional<QJsonObject> profile = profileOfOption(option, profiles);
    QJsonObject meta;
    if (!profile)
        return meta;
    const QJsonObject stored = profile->value(u"permissions_meta").toObject();
    // Copies entry by entry to drop values that are not objects, so readers of the result find an
    // object under each key.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it.value().isObject())
            meta.insert(it.key(), it.value());
    }
    return meta;
}

bool canAssignAccessOption(const QString& option, const JsonList& profiles, bool viewerIsAdmin)
{
    if (option == u"admin")
        return viewerIsAdmin;
    if (!option.startsWith(profileOptionPrefix))
        return true;
    const std::optional<QJsonObject> profile = profileOfOption(option, profiles);
    // Only an explicit false refuses the choice. A missing flag is undefined, which differs from
    // false, and so counts as assignable.
    return !profile || profile->value(u"assignable_by_me") != QJsonValue(false);
}

QString sensitiveSeedWarning(const QStringList& seed)
{
    // Each sensitive permission adds its own phrase, joined by " e " when both are present; with
    // neither there is no warning.
    QStringList parts;
    if (seed.contains(QStringLiteral("medical_records.read")))
        parts.append(QStringLiteral("o prontuário dos pacientes"));
    if (seed.contains(QStringLiteral("patients.view_sensitive_data")))
        parts.append(QStringLiteral("os dados sensíveis da ficha"));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Este perfil já vem com ") + parts.join(QStringLiteral(" e "))
        + QStringLiteral(" marcado. Se o acesso for para contador, marketing ou fornecedor, desmarque em "
                         "Permissões, abaixo.");
}

bool isValidMemberEmail(const QString& text)
{
    static const QRegularExpression email(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return email.match(text.trimmed()).hasMatch();
}

MemberInvitation memberInvitationOf(const QJsonObject& result)
{
    MemberInvitation invitation;
    invitation.email = readText(result, u"email");
    invitation.name = readText(result, u"name");
    invitation.role = readText(result, u"role");
    invitation.password = readOptionalText(result, u"password");
    MemberAccess& access = invitation.access;
    // The type is tested first so that an absent value leaves the field at its default instead of
    // turning into false.
    if (result.value(u"all_units").isBool())
        access.allUnits = result.value(u"all_units").toBool();
    access.unitIds = optionalTexts(result, u"unit_ids");
    access.disabledModules = optionalTexts(result, u"disabled_modules");
    access.disabledDashboardCards = optionalTexts(result, u"disabled_dashboard_cards");
    access.permissions = optionalTexts(result, u"permissions");
    if (result.value(u"permissions_meta").isObject())
        access.permissionsMeta = result.value(u"permissions_meta").toObject();
    // Unlike the fields above, an absent value here simply means false: the profile is cleared
    // only on an explicit true.
    access.clearAccessProfile = result.value(u"clear_access_profile").toBool();
    access.accessProfileId = jsonIdAsString(result.value(u"access_profile_id"));
    return invitation;
}

} // namespace oravela
