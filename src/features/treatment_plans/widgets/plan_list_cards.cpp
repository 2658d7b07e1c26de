/*
 * Describes the cards of plan templates and of plans as sets of callbacks that read the JSON row
 * when the card asks for them. A template has a fixed icon and colour, while a plan's circle,
 * muted title and progress bar follow its status and numbers.
 */
#include "features/treatment_plans/widgets/plan_list_cards.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "features/treatment_plans/models/plan_list_rules.h"

namespace oravela {

RecordCardContent planTemplateCardContent(QList<RecordAction> actions)
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject&, int) { return appColors().sage500; };
    content.icon = [](const QJsonObject&) { return QStringLiteral("content_copy"); };
    content.title = [](const QJsonObject& planTemplate) { return readText(planTemplate, u"title"); };
    content.subtitle = planTemplateLine;
    content.actions = std::move(actions);
    return content;
}

RecordCardContent planRowCardContent(QList<RecordAction> actions)
{
    // One test serves both the circle's colour and the muted title, so the two always agree on
    // what counts as expired.
    const auto expired = [](const QJsonObject& plan) { return readText(plan, u"status") == u"expired"; };
    RecordCardContent content;
    content.circleColor = [expired](const QJsonObject& plan, int) {
        return expired(plan) ? appColors().inkMuted : appColors().sage500;
    };
    content.circleText
        = [](const QJsonObject& plan) { return QStringLiteral("%1%").arg(readInt(plan, u"progress_percent")); };
    content.title = [](const QJsonObject& plan) { return readText(plan, u"title"); };
    content.subtitle = planRowLine;
    content.progress = [](const QJsonObject& plan) -> std::optional<double> {
        // A plan without sessions has no bar at all, which differs from a bar at zero.
        if (readInt(plan, u"total_sessions") < 1)
            return std::nullopt;
        // The bar takes a fraction: 45 percent gives 0.45 here and "45%" in the circle.
        return double(readInt(plan, u"progress_percent")) / 100.0;
    };
    content.mutedTitle = expired;
    content.actions = std::move(actions);
    return content;
}

} // namespace oravela
