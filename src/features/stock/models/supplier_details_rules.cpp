/*
 * Prepares what the supplier details show and send: second lines for purchases and attachments,
 * the purchase body, and the stock items that can still be added to the catalogue. It also tells
 * apart the two places an attachment can live, an uploaded file or a web address. Nothing is
 * stored between calls; the clock for clinic times is passed in.
 */
#include "features/stock/models/supplier_details_rules.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/search_fold.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

namespace oravela {

QString supplierPurchaseSubtitle(const QJsonObject& purchase)
{
    const std::optional<QDate> date = parseServiceDate(purchase.value(u"purchase_date"));
    // An unreadable date becomes a dash, so the line is never empty and the invoice keeps its
    // second place.
    QStringList parts { date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—") };
    const QString invoice = readText(purchase, u"invoice_number");
    if (!invoice.isEmpty())
        parts.append(QStringLiteral("NF ") + invoice);
    return parts.join(QStringLiteral(" · "));
}

QJsonObject supplierPurchaseBody(const QString& description, qint64 amountCents, QDate date, const QString& invoice)
{
    const QString number = invoice.trimmed();
    return QJsonObject {
        { "description", description.trimmed() },
        { "amount_cents", amountCents },
        { "purchase_date", date.toString(Qt::ISODate) },
        { "invoice_number", number.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(number) },
    };
}

QString supplierAttachmentSubtitle(const QJsonObject& attachment, const ClinicClock& clock)
{
    QStringList parts;
    if (const std::optional<QDateTime> created = serviceClinicTime(attachment.value(u"created_at"), clock))
        parts.append(created->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // The key may be present with null, which counts as no upload.
    parts.append(attachment.contains(u"stored_file") && !attachment.value(u"stored_file").isNull()
            ? QStringLiteral("Upload")
            : QStringLiteral("URL externa"));
    return parts.join(QStringLiteral(" · "));
}

bool isImageAttachment(const QJsonObject& attachment)
{
    return readText(readMap(attachment, u"stored_file"), u"mime_type").startsWith(u"image/");
}

std::optional<QString> attachmentStoredFileId(const QJsonObject& attachment)
{
    std::optional<QString> id = jsonIdAsString(attachment.value(u"stored_file_id"));
    // An empty id names no file, so callers need to test only for a missing value.
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

bool isAttachmentWebAddress(const QString& text)
{
    // Strict mode rejects malformed text instead of repairing it. QUrl lowercases the scheme, so
    // "HTTPS" passes the comparison below, while text without a scheme fails it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

JsonList catalogCandidates(const JsonList& items, const JsonList& catalog, const QString& search)
{
    QSet<QString> linked;
    for (const QJsonObject& row : catalog)
        linked.insert(jsonIdAsString(row.value(u"stock_item_id")).value_or(QString()));
    const QString needle = foldSearchText(search);
    JsonList kept;
    for (const QJsonObject& item : items) {
        if (linked.contains(jsonIdAsString(item.value(u"id")).value_or(QString())))
            continue;
        // Joined with a blank, both names are searched as one text: "luva nitrila" finds an item
        // named "Luva" whose technical name is "Nitrila".
        const QString joined = readText(item, u"name") + u' ' + readText(item, u"technical_name");
        const QString text = foldSearchText(joined);
        if (needle.isEmpty() || text.contains(needle))
            kept.append(item);
    }
    return kept;
}

} // namespace oravela
