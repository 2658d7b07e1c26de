#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace oravela {

// The words a list page uses for the three statuses of its records (forms, landing pages).
struct MarketingStatusLabels
{
    QString published;
    QString archived;
    // Any other status, an absent one included.
    QString other;
};

// What a marketing list page shows of its records: the search (trimmed) looks in `searchKeys` and in the
// status label, the status filter compares `status` exactly.
struct MarketingListFilter
{
    QString search;
    std::optional<QString> status;
    QStringList searchKeys;
    MarketingStatusLabels labels;

    bool isActive() const { return !search.isEmpty() || status.has_value(); }
};

QString marketingStatusLabel(const QJsonObject& record, const MarketingStatusLabels& labels);
// The record a reply carries under `key`, given the card's `id` when it names none; none when the reply
// holds no such record: an editor opened on nothing would save its empty fields over the stored one.
std::optional<QJsonObject> marketingReplyRecord(const QJsonObject& reply, QStringView key, const QString& id);
bool isMarketingPublished(const QJsonObject& record);

// The records the filter keeps, newest first by `updated_at`, else `created_at`; undated ones last.
JsonList filteredMarketingRecords(const JsonList& records, const MarketingListFilter& filter);
// The indices of the records in that order, for a page that filters the same records again and again.
std::vector<qsizetype> marketingNewestFirst(const JsonList& records);
// The records the filter keeps, in `order` (from marketingNewestFirst of the same records).
JsonList filteredMarketingRecords(
    const JsonList& records, const MarketingListFilter& filter, const std::vector<qsizetype>& order);

// The record as "Copiar JSON" puts it on the clipboard: every key, indented by two spaces.
QString marketingRecordJson(const QJsonObject& record);

// The public address of a record's slug: the web app's origin, the path prefix ("/f/") and the slug as one
// percent-encoded segment.
QString marketingPublicLink(const QString& webOrigin, const QString& prefix, const QString& slug);

} // namespace oravela
