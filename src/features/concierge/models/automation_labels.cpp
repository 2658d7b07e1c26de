/*
 * Turns flow and status codes into an icon name and a badge tone, and checks a typed review link.
 * The three functions are independent of each other and keep no changing state. Codes are compared
 * exactly, so one in another letter case gets the fallback.
 */
#include "features/concierge/models/automation_labels.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

namespace oravela {

QString automationFlowIcon(const QString& flow)
{
    // Built on the first call and reused by later ones.
    static const QHash<QString, QString> icons {
        { QStringLiteral("lembrete"), QStringLiteral("event_available") },
        { QStringLiteral("confirmacao"), QStringLiteral("event_available") },
        { QStringLiteral("formulario"), QStringLiteral("assignment") },
        { QStringLiteral("pre"), QStringLiteral("medical_services") },
        { QStringLiteral("pos"), QStringLiteral("medical_services") },
        { QStringLiteral("remarket"), QStringLiteral("medical_services") },
        { QStringLiteral("acompanhamento"), QStringLiteral("medical_services") },
        { QStringLiteral("avaliacao"), QStringLiteral("star_outline") },
        { QStringLiteral("reaquecimento"), QStringLiteral("local_fire_department_outlined") },
        { QStringLiteral("orcamentos"), QStringLiteral("request_quote") },
        { QStringLiteral("termos"), QStringLiteral("draw") },
        { QStringLiteral("execucao"), QStringLiteral("draw") },
        { QStringLiteral("agent"), QStringLiteral("support_agent") },
        { QStringLiteral("cadastro"), QStringLiteral("person_add_alt") },
        { QStringLiteral("aniversario"), QStringLiteral("cake") },
        { QStringLiteral("documentos"), QStringLiteral("description") },
    };
    return icons.value(flow, QStringLiteral("bolt"));
}

BadgeTone automationStatusTone(const QString& status)
{
    if (status == u"sent")
        return BadgeTone::success;
    if (status == u"scheduled")
        return BadgeTone::info;
    if (status == u"waiting")
        return BadgeTone::gold;
    // A status outside this list ends up neutral, as "paused" does, which the status filter also
    // offers.
    static const QStringList failing { QStringLiteral("overdue"), QStringLiteral("missed"), QStringLiteral("failed"),
        QStringLiteral("skipped"), QStringLiteral("disabled"), QStringLiteral("no_phone") };
    return failing.contains(status) ? BadgeTone::danger : BadgeTone::neutral;
}

std::optional<QString> reviewLinkError(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return QStringLiteral("Cole o link completo, começando com https://");
    return std::nullopt;
}

} // namespace oravela
