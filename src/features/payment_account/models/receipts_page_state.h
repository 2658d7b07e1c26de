#pragma once

#include "core/api/api_caller.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// The four requests the page waits for together. The account status is optional: empty when it failed.
struct ReceiptsLoad
{
    qint64 balanceCents = 0;
    QJsonObject upcoming;
    ObjectWithRecords transfersPage;
    QJsonObject accountStatus;
};

// What the "Recebimentos" page holds and shows: the balance and the account's state from the main load, the
// optional blocks from their own loads, and the transfers with their paging.
struct ReceiptsPageState
{
    bool loading = true;
    bool accountMissing = false;
    std::optional<QString> loadError;
    // None until a load succeeded.
    std::optional<qint64> balanceCents;
    QJsonObject upcoming;
    JsonList transfers;
    // None when its request failed or answered nothing.
    std::optional<QJsonObject> accountStatus;
    bool loadingMoreTransfers = false;
    bool transfersHasMore = false;
    std::optional<qint64> transfersOffset;
    std::optional<QString> transfersNotice;
    bool amountsHidden = false;
    // None when its request failed: the card is left out.
    std::optional<bool> autoAnticipation;
    bool togglingAutoAnticipation = false;
    JsonList receivedSplits;
    JsonList openCharges;

    void applyLoad(const ReceiptsLoad& load);
    // A failed main load keeps every figure it held.
    void applyLoadFailure(std::exception_ptr error);
    // A further page of transfers, merged into the held ones by id. Throws (and changes nothing) when a
    // transfer of the page has no text id.
    void applyTransfersPage(const ObjectWithRecords& page);
    void applyTransfersPageFailure();
    // Money may move only from a visible, positive balance.
    bool canMoveMoney() const;
    JsonList upcomingDays() const;
    // The offset the next page of transfers is asked from (0 without one).
    qint64 nextTransfersOffset() const { return transfersOffset.value_or(0); }
};

// `held` then `page` by id in their order: a transfer already held takes the page's data in its place, a new
// id comes at the end. Throws when a transfer of either list has no text id.
JsonList mergedTransfers(const JsonList& held, const JsonList& page);

// The charges whose id is `chargeId` first, then the others, each group in the service's order.
JsonList openChargesInOrder(const JsonList& charges, const QString& chargeId);

// The splits that need attention first, each group in the service's order.
JsonList receivedSplitsInOrder(const JsonList& splits);

// The banner of an account that is not ready yet; none for a ready one.
std::optional<QString> accountStatusBanner(const QJsonObject& status);

} // namespace oravela
