/*
 * Turns the JSON maps of team members into select options and display names. The option builders
 * share one base option and differ in what they take as its value, some of them then replacing the
 * label or clearing the subtitle. The list builders put a value-less option first. The name
 * lookups scan the members in order and stop at the first one whose stored name matches.
 */
#include "core/utils/member_options.h"

#include <QRegularExpression>

namespace oravela {

namespace {

// The common part of the member options: the caller picks the value, and label, subtitle and
// avatar come from the same fields each time. Callers that want another label or no subtitle
// change the result afterwards.
AppSelectOption personOption(const QJsonObject& member, QVariant value)
{
    AppSelectOption option;
    option.value = std::move(value);
    option.label = memberLabel(member);
    option.subtitle = readText(member, u"email");
    option.avatarUrl = readText(member, u"avatar_url");
    option.showAvatar = true;
    return option;
}

// An invalid QVariant stands for a missing id, so that it stays distinct from an id of empty text.
QVariant idAsText(const QJsonObject& member)
{
    const auto id = jsonIdAsString(member.value(u"id"));
    return id ? QVariant(*id) : QVariant();
}

QString nameOf(const QJsonObject& member) { return member.value(u"name").toString(); }

} // namespace

QString memberLabel(const QJsonObject& member)
{
    // Trimmed before the test, so a display name of blanks only falls through to the stored name.
    const QString displayName = member.value(u"display_name").toString().trimmed();
    if (!displayName.isEmpty())
        return displayName;
    // Tests the type, not the content: a "name" of empty text ends the search here and gives an
    // empty label even when an email exists. Callers that need visible text check for that.
    if (member.value(u"name").isString())
        return nameOf(member);
    if (member.value(u"email").isString())
        return member.value(u"email").toString();
    return QStringLiteral("Membro");
}

QString memberLabelOf(const std::optional<QJsonObject>& member) { return member ? memberLabel(*member) : QString(); }

AppSelectOption memberOption(const QJsonObject& member) { return personOption(member, idAsText(member)); }

AppSelectOption memberOptionInt(const QJsonObject& member)
{
    // An id that cannot be read as an integer leaves the option without a value; the member is
    // still listed.
    const auto id = jsonIdAsInt(member.value(u"id"));
    return personOption(member, id ? QVariant(*id) : QVariant());
}

AppSelectOption memberOptionRequired(const QJsonObject& member)
{
    const auto id = jsonIdAsString(member.value(u"id"));
    return personOption(member, id.value_or(QString()));
}

AppSelectOption memberOptionUserId(const QJsonObject& member)
{
    // A member without "user_id" gets an invalid value, because an undefined JSON value converts
    // to an invalid QVariant.
    AppSelectOption option = personOption(member, member.value(u"user_id").toVariant());
    option.subtitle.clear();
    return option;
}

AppSelectOption memberOptionByName(const QJsonObject& member)
{
    const QString name = nameOf(member);
    const QString displayName = member.value(u"display_name").toString().trimmed();
    AppSelectOption option = personOption(member, name.isEmpty() ? QVariant() : QVariant(name));
    // Replaces the label of the base option, which could fall back to the email. Without a name
    // the label is "Membro" even when a display name is there.
    option.label = name.isEmpty() ? QStringLiteral("Membro") : (displayName.isEmpty() ? name : displayName);
    option.subtitle.clear();
    return option;
}

QList<AppSelectOption> memberSelectOptions(const JsonList& members, const QString& emptyLabel)
{
    // The value-less option goes in first, so the list has one entry even when there are no
    // members.
    QList<AppSelectOption> options { labeledValueOption(emptyLabel, {}) };
    for (const QJsonObject& member : members)
        options.append(memberOption(member));
    return options;
}

QList<AppSelectOption> memberSelectOptionsInt(const JsonList& members, const QString& emptyLabel)
{
    QList<AppSelectOption> options { labeledValueOption(emptyLabel, {}) };
    for (const QJsonObject& member : members)
        options.append(memberOptionInt(member));
    return options;
}

QString shortProfessionalName(const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Titles are listed in lower case and without dots, the form the first word is brought to
    // before the comparison. A new title must be written the same way or it will not match.
    static const QStringList titles {
        QStringLiteral("dr"),
        QStringLiteral("dra"),
        QStringLiteral("drª"),
        QStringLiteral("enf"),
        QStringLiteral("enfa"),
        QStringLiteral("enfª"),
        QStringLiteral("enfº"),
        QStringLiteral("enf°"),
        QStringLiteral("tec"),
        QStringLiteral("téc"),
        QStringLiteral("tecn"),
        QStringLiteral("prof"),
        QStringLiteral("profa"),
        QStringLiteral("profª"),
        QStringLiteral("esp"),
        QStringLiteral("nutri"),
        QStringLiteral("psic"),
        QStringLiteral("ft"),
    };
    // Runs of blanks become one space before the split, so that double spaces yield no empty words
    // and the word count below is right.
    const QString cleaned = name.trimmed().replace(spaces, QStringLiteral(" "));
    const QStringList words = cleaned.split(u' ');
    // One or two words are already short. This also covers empty text, which splits into one empty
    // word.
    if (words.size() <= 2)
        return cleaned;
    // "Dra. Ana Souza" gives "dra", a known title, so the result is "Dra. Ana" with the dot kept
    // from the original word. "Ana Maria Souza" starts with no title and stays whole.
    const QString title = words.first().toLower().remove(u'.');
    return titles.contains(title) ? words.at(0) + u' ' + words.at(1) : cleaned;
}

QString professionalDisplayName(const JsonList& members, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const QJsonObject& member : members) {
        // The sought name was trimmed but the member's name is compared as stored, with case and
        // blanks counting.
        if (nameOf(member) != trimmed)
            continue;
        const QString displayName = member.value(u"display_name").toString().trimmed();
        return displayName.isEmpty() ? trimmed : displayName;
    }
    return trimmed;
}

std::optional<QString> avatarUrlForMemberName(const JsonList& members, const QString& name)
{
    for (const QJsonObject& member : members) {
        // The first member of that name decides, even when it has no avatar; a later member of the
        // same name is not tried.
        if (nameOf(member) == name)
            return readOptionalText(member, u"avatar_url");
    }
    return std::nullopt;
}

QString unassignedTaskLabel(const JsonList& members)
{
    JsonList owners;
    for (const QJsonObject& member : members) {
        if (member.value(u"role").toString() == u"owner")
            owners.append(member);
    }
    // The label can name an owner only when there is exactly one; with none or several the general
    // text is used, as it is when the one owner's label is empty.
    if (owners.size() == 1) {
        const QString label = memberLabel(owners.first());
        if (!label.isEmpty())
            return QStringLiteral("Quadro do dono (") + label + u')';
    }
    return QStringLiteral("Quadro do dono da clínica");
}

} // namespace oravela
