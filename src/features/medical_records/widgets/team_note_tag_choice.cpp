/*
 * Fills and reads the select field for a note's tag, translating between an optional tag id and
 * the field's value, where a null value means no tag. `showTeamNoteTags` returns the id that
 * survived the new list, and the caller has to keep that answer in place of the one it passed.
 */
#include "features/medical_records/widgets/team_note_tag_choice.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_select_field.h"
#include "features/medical_records/medical_record_hooks.h"

#include <algorithm>

namespace oravela {

namespace {

// A tag without an id gets an empty string, which `teamNoteTagOf` reads as no tag.
QString tagIdOf(const QJsonObject& tag) { return jsonIdAsString(tag.value(u"id")).value_or(QString()); }

} // namespace

AppSelectField* makeTeamNoteTagChoice(QWidget* parent)
{
    auto* choice = new AppSelectField(QStringLiteral("Tag"), parent);
    choice->setObjectName(QStringLiteral("teamNoteTag"));
    return choice;
}

std::optional<QString> showTeamNoteTags(AppSelectField* choice, const JsonList& tags, std::optional<QString> chosen)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Sem tag"), QVariant()) };
    for (const QJsonObject& tag : tags)
        options.append(labeledValueOption(readText(tag, u"name"), tagIdOf(tag)));
    // With tags 3 and 5 offered, a chosen 5 stays and a chosen 7 becomes none.
    if (chosen
        && std::none_of(tags.begin(), tags.end(), [&chosen](const QJsonObject& t) { return tagIdOf(t) == *chosen; }))
        chosen.reset();
    choice->setOptions(std::move(options));
    choice->setValue(chosen ? QVariant(*chosen) : QVariant());
    return chosen;
}

std::optional<QString> teamNoteTagOf(const AppSelectField* choice)
{
    // The null value of "Sem tag" turns into an empty string, hence the test for emptiness.
    const QString id = choice->value().toString();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

std::optional<AppSelectManage> teamNoteTagManage(std::function<void()> onTap)
{
    if (!readProvider(medicalRecordHooksProvider).manageRecordTags)
        return std::nullopt;
    // The permission does not decide whether an entry is returned; it travels inside it as a flag.
    return AppSelectManage { std::move(onTap),
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar tags") };
}

} // namespace oravela
