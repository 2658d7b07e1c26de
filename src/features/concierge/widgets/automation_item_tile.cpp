/*
 * Describes an automation item's card as a set of functions that take the item's JSON, so one
 * content object serves every row and texts are worked out when they are asked for. The actions
 * also consult the tile's `canAct` and `busy`, which lets rights and running changes take effect
 * without building the content again. Both must be set before content() is called, because it
 * copies them.
 */
#include "features/concierge/widgets/automation_item_tile.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "features/concierge/models/automation_labels.h"
#include "features/concierge/models/automation_page_rules.h"

namespace oravela {

namespace {

// The key has two jobs: it names the action and is looked up in the item's "actions" list. An item
// listing "pause" and "stop" therefore shows "Pausar" and "Interromper" but not "Retomar". The
// functions are copied out of the tile, so the action stays usable after the tile is gone.
RecordAction itemAction(
    const QString& key, const QString& icon, const QString& label, const AutomationItemTile& tile, bool danger = false)
{
    RecordAction action { key, icon, label, danger };
    action.shownFor = [key, canAct = tile.canAct](
                          const QJsonObject& item) { return canAct() && readTexts(item, u"actions").contains(key); };
    // A busy item keeps its buttons in place but disabled, with the tooltip below as the reason;
    // `shownFor` does not look at `busy`.
    action.enabledFor = [busy = tile.busy](const QJsonObject& item) { return !busy(readText(item, u"id")); };
    action.disabledTooltip = QStringLiteral("Aplicando a ação…");
    return action;
}

} // namespace

QString automationItemTime(const QJsonObject& item)
{
    const QDateTime at = QDateTime::fromString(readText(item, u"at"), Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    return readProvider(clinicClockProvider).at(at).toString(QStringLiteral("dd/MM HH:mm"));
}

RecordCardContent AutomationItemTile::content() const
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject&, int) { return appColors().sage600; };
    content.icon = [](const QJsonObject& item) { return automationFlowIcon(readText(item, u"flow")); };
    content.title = [](const QJsonObject& item) { return automationContactName(item, QStringLiteral("Sem contato")); };
    content.titleBadges = [](const QJsonObject& item) {
        const QString status = readText(item, u"status");
        // A status without a label shows its raw code, while the tone is always chosen from the
        // code.
        QList<RecordCardBadge> badges { { readText(item, u"status_label", status), automationStatusTone(status) } };
        // A missing count is read as 1, and the badge starts at 2: an item with 3 repeats gets
        // "3x", a single one gets nothing.
        if (const qint64 times = readInt(item, u"times", 1); times > 1)
            badges.append({ QString::number(times) + u'x', BadgeTone::neutral });
        return badges;
    };
    content.subtitle = [](const QJsonObject& item) {
        QString line = readText(item, u"flow_label") + QStringLiteral(" · ") + readText(item, u"subject");
        // The dash is added only with a detail that is not blank, so the line does not end in a
        // loose " — ".
        if (const QString detail = readText(item, u"detail").trimmed(); !detail.isEmpty())
            line += QStringLiteral(" — ") + detail;
        return line;
    };
    content.pill = [](const QJsonObject& item) -> std::optional<RecordCardPill> {
        const QString time = automationItemTime(item);
        // No valid time means no pill at all, rather than a clock icon without text.
        if (time.isEmpty())
            return std::nullopt;
        return RecordCardPill { time, appColors().inkMuted, QStringLiteral("schedule") };
    };
    // Only the last action, the one that stops the item, is flagged as dangerous.
    content.actions = { itemAction(QStringLiteral("pause"), QStringLiteral("pause"), QStringLiteral("Pausar"), *this),
        itemAction(QStringLiteral("resume"), QStringLiteral("play_circle"), QStringLiteral("Retomar"), *this),
        itemAction(QStringLiteral("stop"), QStringLiteral("stop"), QStringLiteral("Interromper"), *this, true) };
    return content;
}

} // namespace oravela
