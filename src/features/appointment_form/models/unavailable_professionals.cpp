/*
 * Builds the list of professionals who cannot be chosen, each with a reason, and words the tip and
 * the button label for such an entry. Entries already marked unavailable are joined by active team
 * members kept off the agenda.
 */
#include "features/appointment_form/models/unavailable_professionals.h"

#include <QSet>

namespace oravela {

namespace {

bool isOffAgendaMember(const QJsonObject& member)
{
    // has_agenda must be present and false, while a missing is_active counts as active.
    return member.value(u"has_agenda") == QJsonValue(false) && member.value(u"is_active") != QJsonValue(false);
}

} // namespace

JsonList unavailableProfessionalInfos(const JsonList& members, const JsonList& unavailable, const QStringList& offered)
{
    JsonList infos;
    // Starts with the names on offer, so nobody is listed as both available and unavailable. Blank
    // and repeated names are dropped too.
    QSet<QString> seen(offered.cbegin(), offered.cend());
    const auto add = [&infos, &seen](const QString& name, const QJsonObject& info) {
        if (name.isEmpty() || seen.contains(name))
            return;
        seen.insert(name);
        infos.append(info);
    };
    // These go in before the members, so for a name found in both this entry and its own reason
    // are kept.
    for (const QJsonObject& entry : unavailable)
        add(readText(entry, u"name"), entry);
    for (const QJsonObject& member : members) {
        if (!isOffAgendaMember(member))
            continue;
        const QString name = readText(member, u"name").trimmed();
        // The member_id key is what the tip and the label look for to speak of the team record
        // instead of the agenda settings.
        add(name,
            QJsonObject { { "member_id", member.value(u"id") }, { "role", member.value(u"role") }, { "name", name },
                { "reason", QStringLiteral("Fora da agenda") } });
    }
    return infos;
}

QString unavailableProfessionalReason(const QJsonObject& info)
{
    const QString reason = readText(info, u"reason").trimmed();
    return reason.isEmpty() ? QStringLiteral("Indisponível") : reason;
}

QString unavailableProfessionalTip(const QJsonObject& info)
{
    return info.contains(u"member_id") ? QStringLiteral(
               "Aparece na agenda está desligado no cadastro. Liga em Configurações > Equipe > Profissionais.")
                                       : QStringLiteral("Profissional inativo em Configurar agenda.");
}

QString reactivateProfessionalLabel(const QJsonObject& info)
{
    return info.contains(u"member_id") ? QStringLiteral("Ligar na agenda") : QStringLiteral("Reativar");
}

} // namespace oravela
