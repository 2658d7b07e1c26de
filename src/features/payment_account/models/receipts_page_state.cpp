/*
 * Turns the decoded answers of the page's requests into the state the page draws. A main load
 * replaces the balance, the upcoming credits, the account status and the transfers; a further page
 * merges its transfers into the held list and moves the paging on. Failures leave the figures
 * alone and touch only flags and texts. The free functions order or merge lists and choose the
 * banner's wording, without keeping anything between calls.
 */
#include "features/payment_account/models/receipts_page_state.h"

#include "core/api/request_failure.h"
#include "core/utils/money_text.h"
#include "features/payment_account/models/missing_payment_account.h"

#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

std::optional<QString> receiptsTextOrNone(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QString transferIdOf(const QJsonObject& transfer)
{
    const QJsonValue id = transfer.value(u"id");
    if (!id.isString())
        throw ResponseTypeError(QStringLiteral("a transfer without a text id"));
    return id.toString();
}

// A page's transfers, read apart from its object when the answer allowed it.
JsonList transfersOf(const ObjectWithRecords& page)
{
    return page.records ? *page.records : readList(page.object, u"items");
}

} // namespace

void ReceiptsPageState::applyLoad(const ReceiptsLoad& load)
{
    const QJsonObject& page = load.transfersPage.object;
    balanceCents = load.balanceCents;
    upcoming = load.upcoming;
    // The first page replaces the list without going through `mergedTransfers`, so a transfer
    // without a text id is refused only when a further page is merged with it.
    transfers = transfersOf(load.transfersPage);
    // Compared with a JSON true: a missing field, null, 1 or "true" all mean that there are no
    // more pages.
    transfersHasMore = page.value(u"has_more") == QJsonValue(true);
    transfersOffset = jsonWholePart(page.value(u"next_offset"));
    transfersNotice = receiptsTextOrNone(page, u"sync_warning");
    // Kept as none because `accountStatusBanner` would read an empty object as an account not yet
    // approved.
    accountStatus = load.accountStatus.isEmpty() ? std::nullopt : std::optional(load.accountStatus);
    amountsHidden = pricesHidden(load.upcoming) || pricesHidden(page);
    accountMissing = false;
    loadError.reset();
    loading = false;
}

void ReceiptsPageState::applyLoadFailure(std::exception_ptr error)
{
    // A missing account is a state of its own, not an error, so the two never show together.
    accountMissing = isMissingPatientPaymentAccount(error);
    if (accountMissing)
        loadError.reset();
    else
        loadError = QStringLiteral("Não foi possível carregar os recebimentos. Tente de novo.");
    loading = false;
}

void ReceiptsPageState::applyTransfersPage(const ObjectWithRecords& answer)
{
    const QJsonObject& page = answer.object;
    // This comes first because it can throw: the list is assigned only once the merge is whole,
    // and the paging below still belongs to the old list until then.
    transfers = mergedTransfers(transfers, transfersOf(answer));
    transfersHasMore = page.value(u"has_more") == QJsonValue(true);
    transfersOffset = jsonWholePart(page.value(u"next_offset"));
    transfersNotice = receiptsTextOrNone(page, u"sync_warning");
}

void ReceiptsPageState::applyTransfersPageFailure()
{
    // Takes the place of any sync warning until the next successful load. The offset and
    // `transfersHasMore` stay, so the same page can be asked for again.
    transfersNotice = QStringLiteral("Não foi possível carregar mais transferências.");
}

bool ReceiptsPageState::canMoveMoney() const { return !amountsHidden && balanceCents.value_or(0) > 0; }

JsonList ReceiptsPageState::upcomingDays() const { return readList(upcoming, u"days"); }

JsonList mergedTransfers(const JsonList& held, const JsonList& page)
{
    JsonList merged;
    // Id to index in `merged`. The indexes stay right because the list only grows at its end: held
    // A, B with page B2, C gives A, B2, C.
    QHash<QString, qsizetype> placeOf;
    merged.reserve(held.size() + page.size());
    for (const JsonList* list : { &held, &page }) {
        for (const QJsonObject& transfer : *list) {
            const QString id = transferIdOf(transfer);
            const auto place = placeOf.constFind(id);
            if (place != placeOf.constEnd()) {
                merged[*place] = transfer;
                continue;
            }
            placeOf.insert(id, merged.size());
            merged.append(transfer);
        }
    }
    return merged;
}

JsonList openChargesInOrder(const JsonList& charges, const QString& chargeId)
{
    JsonList ordered = charges;
    if (chargeId.isEmpty())
        return ordered;
    // Stable, so both groups keep their order; an id that matches no charge leaves the list as it
    // was.
    std::stable_partition(ordered.begin(), ordered.end(),
        [&chargeId](const QJsonObject& charge) { return jsonIdAsString(charge.value(u"id")) == chargeId; });
    return ordered;
}

JsonList receivedSplitsInOrder(const JsonList& splits)
{
    JsonList ordered = splits;
    std::stable_partition(ordered.begin(), ordered.end(),
        [](const QJsonObject& split) { return split.value(u"needs_attention") == QJsonValue(true); });
    return ordered;
}

std::optional<QString> accountStatusBanner(const QJsonObject& status)
{
    if (status.value(u"ready") == QJsonValue(true))
        return std::nullopt;
    const std::optional<QString> documentation = receiptsTextOrNone(status, u"documentation");
    // Checked before the commercial data, so an account with both problems is told only about its
    // documents. An absent or non-text value falls through to the general text.
    if (documentation && *documentation != u"APPROVED")
        return QStringLiteral("A conta de recebimento ainda precisa de documentos no Asaas. Enquanto isso, saque e "
                              "alguns recebimentos podem ficar retidos.");
    QString text = QStringLiteral("A conta de recebimento ainda não foi aprovada");
    if (status.value(u"commercial_info") == QJsonValue(QStringLiteral("REJECTED")))
        text += QStringLiteral(" — os dados comerciais foram recusados");
    return text + QStringLiteral(". Saque e alguns recebimentos podem ficar retidos até a aprovação.");
}

} // namespace oravela
