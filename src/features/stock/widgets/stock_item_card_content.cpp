/*
 * Turns a row of the stock table into the parts of a narrow-window card. stockItemCardContent
 * returns a set of functions that the card calls with a record; they look up the full row through
 * the shared cells and read its underscore keys. The kind of row in “_row” decides between the
 * item's own data and the plainer texts of the other rows. The cost and sale links are worked out
 * separately, from the item's flags and the user's rights.
 */
#include "features/stock/widgets/stock_item_card_content.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "features/stock/models/stock_rights.h"
#include "features/stock/models/stock_table_rows.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QStringList>

namespace oravela {

namespace {

bool isItemRow(const QJsonObject& row) { return row.value(u"_row").toString() == u"item"; }

bool isKitRow(const QJsonObject& row) { return isItemRow(row) && isStockKit(row.value(u"_item").toObject()); }

// "—" stands for a missing text in the table's cells; a card leaves it out instead.
QString present(const QJsonObject& row, QStringView key)
{
    const QString text = row.value(key).toString();
    return text == u"—" ? QString() : text;
}

} // namespace

// Rows that are not items give no links. A user who cannot write still sees a sale price that is
// set, but as plain text; with no price set, the link appears just for those who can write, as the
// way to set one.
QList<RecordCardLink> stockCardMoneyLinks(const QJsonObject& row)
{
    QList<RecordCardLink> links;
    if (!isItemRow(row))
        return links;
    const QJsonObject item = row.value(u"_item").toObject();
    const bool pending = item.value(u"pending_deletion").isObject();
    if (!item.value(u"costs_hidden").toBool() && stockCanEditCost()) {
        const bool clickable = !pending;
        links.append({ QStringLiteral("edit_cost"), QStringLiteral("Custo ") + row.value(u"_cost").toString(),
            clickable, clickable ? QStringLiteral("Clique para editar o custo") : QString() });
    }
    const bool priced = stockMicros(item.value(u"sale_price")).has_value();
    if (!item.value(u"prices_hidden").toBool() && (priced || stockCanWrite())) {
        const bool clickable = stockCanWrite() && !pending;
        const QString hint = priced ? QStringLiteral("Clique para alterar o valor de venda")
                                    : QStringLiteral("Clique para definir o valor de venda");
        links.append({ QStringLiteral("edit_sale"), QStringLiteral("Venda ") + row.value(u"_sale").toString(),
            clickable, clickable ? hint : QString() });
    }
    return links;
}

// Each function holds its own copy of the shared pointer, so the cells live at least as long as
// the content that reads them.
RecordCardContent stockItemCardContent(std::shared_ptr<const StockRowCells> cells, QList<RecordAction> actions)
{
    RecordCardContent content;
    content.circleColor = [cells](const QJsonObject& record, int) {
        // Rows without an item get the light tone before anything reads “_item”.
        const QJsonObject& row = cells->of(record);
        if (!row.contains(u"_item"))
            return appColors().sage300;
        // The table's orange row of a pending deletion, in the one colour a card has of its own.
        if (isItemRow(row) && row.value(u"_item").toObject().value(u"pending_deletion").isObject())
            return QColor(0xF5, 0x9E, 0x0B);
        return isKitRow(row) ? appColors().gold500 : appColors().sage500;
    };
    content.icon = [cells](const QJsonObject& row) {
        return isKitRow(cells->of(row)) ? QStringLiteral("folder") : QStringLiteral("inventory_2");
    };
    content.photo = [cells](const QJsonObject& row) {
        const QJsonObject& full = cells->of(row);
        return isItemRow(full) ? full.value(u"_item").toObject().value(u"photo_url").toString() : QString();
    };
    content.links = [cells](const QJsonObject& row) { return stockCardMoneyLinks(cells->of(row)); };
    content.title = [cells](const QJsonObject& row) { return cells->of(row).value(u"_name").toString(); };
    content.mutedTitle
        = [cells](const QJsonObject& row) { return cells->of(row).value(u"_row").toString() == u"note"; };
    content.titleBadges = [cells](const QJsonObject& row) {
        QList<RecordCardBadge> badges;
        const QJsonObject& full = cells->of(row);
        if (isItemRow(full)) {
            // An item can have several badges, worked out from its record; another kind of row has
            // at most one, taken from its status text and colour.
            for (const StockRowBadge& badge : stockItemBadges(full.value(u"_item").toObject()))
                badges.append({ badge.label, badgeToneFromColorName(badge.color) });
        } else if (full.contains(u"_status")) {
            badges.append(
                { full.value(u"_status").toString(), badgeToneFromColorName(full.value(u"_status_color").toString()) });
        }
        return badges;
    };
    // Category and stock are joined by a dot when both are there; with one missing, the other
    // stands alone without a separator.
    content.subtitle = [cells](const QJsonObject& row) {
        const QJsonObject& full = cells->of(row);
        QStringList parts;
        for (const QString& part : { present(full, u"_category"), present(full, u"_location") }) {
            if (!part.isEmpty())
                parts.append(part);
        }
        return parts.join(QStringLiteral(" · "));
    };
    content.pill = [cells](const QJsonObject& row) -> std::optional<RecordCardPill> {
        const QJsonObject& full = cells->of(row);
        // A row without a quantity has no pill at all, which differs from an empty one.
        if (!full.contains(u"_quantity"))
            return std::nullopt;
        QString label = full.value(u"_quantity").toString();
        // A quantity text of “3” with a minimum shown as “5” reads “3 · mín. 5”. The minimum
        // belongs to items, so other rows show the quantity alone.
        if (isItemRow(full))
            label += QStringLiteral(" · mín. ")
                + formatStockQuantity(full.value(u"_item").toObject().value(u"min_quantity"));
        return RecordCardPill { label, full.value(u"_low").toBool() ? appColors().danger : appColors().inkMuted };
    };
    content.actions = std::move(actions);
    return content;
}

} // namespace oravela
