/*
 * Prepares marketing records for display: sorts them by date, filters them by status and search
 * text, and formats single ones as labels, JSON text or public links. Sorting yields indexes
 * instead of moved records, so a caller can compute the order once and pass it to several filter
 * calls over the same list. Records stay raw JSON throughout, and the functions keep no state.
 */
#include "features/marketing/models/marketing_record_list.h"

#include "core/async/runs_on_threads.h"
#include "core/routing/route_location.h"
#include "core/time/service_instant.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

namespace oravela {

namespace {

qint64 marketingRecordMsecs(const QJsonObject& record)
{
    // The update date wins; the creation date is used only when the first cannot be parsed. With
    // neither, the record counts as 1970 and sorts after later dates.
    for (const char16_t* key : { u"updated_at", u"created_at" }) {
        if (const std::optional<qint64> instant = parseServiceInstantMsecs(record.value(QStringView(key))))
            return *instant;
    }
    return 0;
}

// The query must arrive trimmed and in lower case, since only the record's side is lowered here.
// Status and search must both match.
bool marketingRecordMatches(const QJsonObject& record, const MarketingListFilter& filter, const QString& query)
{
    if (filter.status && readText(record, u"status") != *filter.status)
        return false;
    if (query.isEmpty())
        return true;
    for (const QString& key : filter.searchKeys) {
        if (readText(record, key).toLower().contains(query))
            return true;
    }
    // The label shown for the status is searched too, so typing the word seen on screen finds the
    // record.
    return marketingStatusLabel(record, filter.labels).toLower().contains(query);
}

} // namespace

QString marketingStatusLabel(const QJsonObject& record, const MarketingStatusLabels& labels)
{
    const QString status = readText(record, u"status");
    if (status == u"published")
        return labels.published;
    if (status == u"archived")
        return labels.archived;
    // Drafts, unknown values and a missing status all end up here.
    return labels.other;
}

std::optional<QJsonObject> marketingReplyRecord(const QJsonObject& reply, QStringView key, const QString& id)
{
    const QJsonValue value = reply.value(key);
    if (!value.isObject())
        return std::nullopt;
    QJsonObject record = value.toObject();
    // A reply whose record has no usable id gets the given one, so later code can still address
    // the record.
    if (!jsonIdAsString(record.value(u"id")))
        record.insert(QStringLiteral("id"), id);
    return record;
}

bool isMarketingPublished(const QJsonObject& record) { return readText(record, u"status") == u"published"; }

std::vector<qsizetype> marketingNewestFirst(const JsonList& records)
{
    // Compared as milliseconds: comparing date-times works out each side's instant on every comparison.
    // Thousands of dates are read in runs on a few threads.
    std::vector<std::pair<qint64, qsizetype>> dated(std::size_t(records.size()));
    // The vector already has its full size and each index has its own slot, so the runs write
    // without a lock. The sort below needs every slot filled, so the call must not return before
    // all runs are done.
    runOnThreads(records.size(), [&records, &dated](qsizetype from, qsizetype to) {
        for (qsizetype index = from; index < to; ++index)
            dated[std::size_t(index)] = { marketingRecordMsecs(records.at(index)), index };
    });
    // Stable, so records with the same date keep the order they came in.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<qsizetype> order;
    order.reserve(dated.size());
    for (const auto& [date, index] : dated)
        order.push_back(index);
    return order;
}

JsonList filteredMarketingRecords(
    const JsonList& records, const MarketingListFilter& filter, const std::vector<qsizetype>& order)
{
    const QString query = filter.search.trimmed().toLower();
    JsonList shown;
    shown.reserve(records.size());
    for (const qsizetype index : order) {
        // An order computed for a longer list may hold indexes past the end of this one; those are
        // skipped.
        if (index < records.size() && marketingRecordMatches(records.at(index), filter, query))
            shown.append(records.at(index));
    }
    return shown;
}

JsonList filteredMarketingRecords(const JsonList& records, const MarketingListFilter& filter)
{
    return filteredMarketingRecords(records, filter, marketingNewestFirst(records));
}

QString marketingRecordJson(const QJsonObject& record)
{
    // Qt indents by four; a line of the document starts with its indentation only (texts keep their line
    // breaks escaped), so halving the leading blanks gives two per level.
    const QStringList lines = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Indented)).split(u'\n');
    QStringList halved;
    halved.reserve(lines.size());
    for (const QString& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == u' ')
            ++blanks;
        // A line indented by 8 blanks comes out with 4; blanks further along the line are
        // untouched.
        halved.append(QString(blanks / 2, u' ') + line.mid(blanks));
    }
    return halved.join(u'\n').trimmed();
}

QString marketingPublicLink(const QString& webOrigin, const QString& prefix, const QString& slug)
{
    QString origin = webOrigin;
    // Drops every trailing slash, so the prefix must bring its own leading one. Only the slug is
    // encoded; the prefix goes in as given.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin + prefix + encodePathSegment(slug);
}

} // namespace oravela
