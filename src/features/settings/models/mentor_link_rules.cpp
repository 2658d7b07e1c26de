/*
 * Turns the service's mentor link and consent records into what the settings page shows. The
 * link's status selects the tone, the second line and the actions, and the link code is appended
 * to that line whatever the status. The consent's scopes are read twice in the same order, once as
 * a flat list of keys and once as labels gathered under their groups.
 */
#include "features/settings/models/mentor_link_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

// Gives an empty text unless "code" is an object, so the caller can append the result
// unconditionally; a code named "Norte" with code "AB1" gives " · Norte (AB1)".
QString mentorCodeSuffix(const QJsonObject& link)
{
    const QJsonValue code = link.value(u"code");
    if (!code.isObject())
        return {};
    const QJsonObject map = code.toObject();
    return QStringLiteral(" · ") + readText(map, u"name") + QStringLiteral(" (") + readText(map, u"code")
        + QStringLiteral(")");
}

} // namespace

QString mentorNameOf(const QJsonObject& link)
{
    return readOptionalText(readMap(link, u"mentor"), u"name").value_or(QStringLiteral("a mentoria"));
}

QString mentorLinkDate(const QJsonValue& value, const ClinicClock& clock)
{
    const std::optional<QDate> day = serviceClinicDay(value, clock);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

MentorLinkView mentorLinkView(const QJsonObject& link, const ClinicClock& clock)
{
    const QString status = readText(link, u"status");
    MentorLinkView view;
    // Falls back to the raw status, so a status not handled below still has a badge when the
    // service sends no label.
    view.badge = readOptionalText(link, u"status_label").value_or(status);
    QString line;
    // Each branch sets only what differs from the view's defaults. Revoked, rejected and unknown
    // statuses therefore keep the neutral tone, offer no button and have deliverables off.
    if (status == u"active") {
        view.tone = BadgeTone::success;
        line = QStringLiteral("Vinculado desde ") + mentorLinkDate(link.value(u"since"), clock);
        view.deliverables = true;
        view.revokeLabel = QStringLiteral("Romper vínculo");
    } else if (status == u"pending_mentor") {
        view.tone = BadgeTone::info;
        line = QStringLiteral("Solicitado em ") + mentorLinkDate(link.value(u"requested_at"), clock);
        view.deliverables = true;
        view.revokeLabel = QStringLiteral("Cancelar pedido");
    } else if (status == u"pending_tenant") {
        view.tone = BadgeTone::gold;
        line = QStringLiteral("Convite recebido. Revise e aceite.");
        view.reviewInvitation = true;
    } else if (status == u"revoked") {
        line = QStringLiteral("Rompido em ") + mentorLinkDate(link.value(u"ended_at"), clock);
        // The suffix is added only when "ended_by" is exactly the text "mentor"; a missing value
        // or another party leaves the line with the date alone.
        if (link.value(u"ended_by") == QJsonValue(QStringLiteral("mentor")))
            line += QStringLiteral(" pela mentoria");
    } else if (status == u"rejected") {
        line = QStringLiteral("Recusado em ") + mentorLinkDate(link.value(u"ended_at"), clock);
    }
    view.line = line + mentorCodeSuffix(link);
    return view;
}

QStringList mentorScopeKeys(const QJsonObject& consent)
{
    QStringList keys;
    for (const QJsonObject& scope : readList(consent, u"scopes"))
        keys.append(readText(scope, u"key"));
    return keys;
}

QString mentorTermsVersion(const QJsonObject& consent) { return readText(consent, u"terms_version"); }

// Scopes of one group need not be adjacent: groups A, B, A give two entries, A with two labels and
// B with one.
QList<MentorScopeGroup> mentorScopeGroups(const QJsonObject& consent)
{
    QList<MentorScopeGroup> groups;
    for (const QJsonObject& scope : readList(consent, u"scopes")) {
        const QString group = readText(scope, u"group");
        auto found = std::find_if(
            groups.begin(), groups.end(), [&group](const MentorScopeGroup& shown) { return shown.group == group; });
        if (found == groups.end()) {
            groups.append({ group, {} });
            // Appending may move the list's storage and invalidate the earlier iterator, so it is
            // taken again from the new end before the label is added.
            found = groups.end() - 1;
        }
        found->labels.append(readText(scope, u"label"));
    }
    return groups;
}

} // namespace oravela
