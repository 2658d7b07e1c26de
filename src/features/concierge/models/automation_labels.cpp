#include "features/concierge/models/automation_labels.h"

#include <QStringList>
#include <QUrl>

namespace oravela {

BadgeTone automationStatusTone(const QString& status)
{
    if (status == u"sent")
        return BadgeTone::success;
    if (status == u"scheduled")
        return BadgeTone::info;
    if (status == u"waiting")
        return BadgeTone::gold;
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
