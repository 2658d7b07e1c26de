/*
 * Translates one JSON record of each list into the ReceiptRow the delegate paints, without keeping
 * any state. ReceiptRowContent::row passes only the record, so a caller has to bind the other
 * arguments, such as `hidden`, itself. Amounts go through receiptsMoney together with `hidden`,
 * which keeps that decision in one place.
 */
#include "features/payment_account/widgets/receipts_rows.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "features/payment_account/models/receipts_page_texts.h"

#include <QJsonArray>

namespace oravela {

ReceiptRow openChargeRow(const QJsonObject& charge, const QString& highlightedId, bool hidden)
{
    ReceiptRow row;
    row.date = receiptsDateText(charge.value(u"due_date"));
    row.title = openChargeTitle(charge);
    row.detail = openChargeNextLine(charge);
    row.amount = receiptsMoney(charge.value(u"amount_cents"), hidden);
    // An empty highlightedId means no highlight; without that check, a charge whose id reads as
    // empty text would match it.
    const bool highlighted = !highlightedId.isEmpty() && jsonIdAsString(charge.value(u"id")) == highlightedId;
    row.highlighted = highlighted;
    row.frame = highlighted ? ReceiptRowFrame::accent : ReceiptRowFrame::card;
    return row;
}

ReceiptRow upcomingDayRow(const QJsonObject& day, bool hidden)
{
    ReceiptRow row;
    row.date = receiptsDateText(day.value(u"credit_date"));
    row.title = upcomingChargesCount(day);
    row.titleMuted = true;
    row.amount = receiptsMoney(day.value(u"net_cents"), hidden);
    // toArray() yields an empty array for a missing or non-array value, so such a day gets no
    // button either.
    if (!hidden && !day.value(u"charges").toArray().isEmpty())
        row.textAction = QStringLiteral("Antecipar");
    return row;
}

// The total is the title here, so `amount` stays empty, and with no date set the icon leads the
// row. A split needing attention changes icon, icon colour, detail and frame together.
ReceiptRow receivedSplitRow(const QJsonObject& split, bool hidden)
{
    const AppColorsExt& colors = appColors();
    const bool attention = splitNeedsAttention(split);
    ReceiptRow row;
    row.icon = attention ? QStringLiteral("warning_amber") : QStringLiteral("south_west");
    row.iconColor = attention ? colors.danger : colors.inkMuted;
    row.title = receiptsMoney(split.value(u"total_cents"), hidden);
    row.titleStrong = true;
    row.detail = splitDetailLine(split);
    row.detailDanger = attention;
    row.hint = readText(split, u"action_hint");
    row.frame = attention ? ReceiptRowFrame::danger : ReceiptRowFrame::card;
    return row;
}

ReceiptRow transferRow(const QJsonObject& transfer, bool hidden)
{
    ReceiptRow row;
    row.date = transferDateText(transfer);
    row.title = transferTitle(transfer);
    row.detail = readText(transfer, u"fail_reason");
    row.detailDanger = true;
    row.badge = transferStatusBadge(readText(transfer, u"status"));
    row.amount = receiptsMoney(transfer.value(u"amount_cents"), hidden);
    return row;
}

} // namespace oravela
