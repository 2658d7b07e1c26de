/*
 * Reads the JSON of one audited action into the texts, icon and colour of its card, and opens the
 * detail dialog or dashboard page it leads to. The helpers keep no state: they read the event
 * afresh at each call. auditEventCardContent() gathers them into the callbacks a card list runs
 * for each record, so a change in a helper changes the cards too.
 */
#include "features/access/widgets/audit_event.h"

#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/access/audit_time.h"
#include "features/access/widgets/audit_detail_dialog.h"

#include <QPointer>
#include <QUrl>

namespace oravela {

QString auditCategoryIconName(const QString& category)
{
    if (category == u"destructive")
        return QStringLiteral("remove_circle_outline");
    if (category == u"appointment")
        return QStringLiteral("event_available");
    if (category == u"payment")
        return QStringLiteral("payments");
    if (category == u"security")
        return QStringLiteral("lock");
    if (category == u"create")
        return QStringLiteral("add_circle_outline");
    return QStringLiteral("history");
}

QColor auditCategoryColor(const QString& category)
{
    const AppColorsExt& colors = appColors();
    const AccentPalette& accent = currentAccent();
    if (category == u"destructive")
        return colors.danger;
    if (category == u"appointment")
        return colors.info;
    if (category == u"payment")
        return colors.success;
    if (category == u"security")
        return accent.tertiary;
    if (category == u"create")
        return accent.primary;
    return accent.secondary;
}

QString auditEventTitle(const QJsonObject& event)
{
    // An empty description gives way to the action, and an empty action to the fixed text, so the
    // title is never empty.
    QString title = readText(event, u"description");
    if (title.isEmpty())
        title = readText(event, u"action");
    return title.isEmpty() ? QStringLiteral("Ação registrada") : title;
}

QString auditEventActor(const QJsonObject& event)
{
    const QString name = readText(readMap(event, u"user"), u"name");
    return name.isEmpty() ? QStringLiteral("Sistema") : name;
}

QString auditEventSubtitle(const QJsonObject& event)
{
    return auditEventActor(event) + QStringLiteral(" · ") + auditRelativeOrDate(readText(event, u"created_at"));
}

bool auditEventWarned(const QJsonObject& event)
{
    // The text "true" or the number 1 is no JSON boolean, so neither marks the action as warned.
    const QJsonValue warning = event.value(u"warning");
    return warning.isBool() && warning.toBool();
}

RecordCardContent auditEventCardContent()
{
    RecordCardContent content;
    content.circleColor
        = [](const QJsonObject& event, int) { return auditCategoryColor(readText(event, u"category")); };
    content.icon = [](const QJsonObject& event) { return auditCategoryIconName(readText(event, u"category")); };
    content.tintedCircle = true;
    content.circleTintAlpha = 0.12f;
    content.title = auditEventTitle;
    content.subtitle = auditEventSubtitle;
    content.pill = [](const QJsonObject& event) -> std::optional<RecordCardPill> {
        if (!auditEventWarned(event))
            return std::nullopt;
        return RecordCardPill { QStringLiteral("Advertência"), badgeColors(BadgeTone::gold).text };
    };
    // An action without the warning badge shows that it opens its detail.
    content.trailingIcon = [](const QJsonObject& event) {
        return auditEventWarned(event) ? QString() : QStringLiteral("chevron_right");
    };
    return content;
}

// The event is taken by value because a coroutine can outlive its caller's argument: the frame
// owns it until it is moved into the dialog. The task ends when the dialog's own task does, and
// the dialog's result is dropped.
QCoro::Task<> showAuditDetailSheet(QWidget* context, QJsonObject event)
{
    auto* dialog = new AuditDetailDialog(std::move(event), context);
    const QString key = AuditDetailDialog::dialogKey;
    QCoro::Task<std::optional<QVariant>> shown = runAppDialog(dialog, key);
    co_await std::move(shown);
}

void openAuditModule(QWidget* context, const QString& module)
{
    // All leading slashes go before a single one is put back: " //agenda/hoje" ends as
    // "/agenda/hoje". A module of only spaces or slashes counts as empty and opens nothing.
    QString path = module.trimmed();
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.isEmpty())
        return;
    // The module is only ever a path of the dashboard: set as a decoded path, a "?", "#", "//" or another
    // scheme in it stays part of the path instead of reaching another address.
    QUrl url(BuildConfig::webOrigin());
    // A module "agenda?x=1" becomes the path "/agenda%3Fx=1", with no query.
    url.setPath(QStringLiteral("/") + path, QUrl::DecodedMode);
    // The link is tried even without a context; a null context only means that a failure shows no
    // notice.
    if (!openServiceLink(url.toString(QUrl::FullyEncoded)) && context)
        AppNotice::info(context, QStringLiteral("Não foi possível abrir ") + module + QStringLiteral("."));
}

} // namespace oravela
