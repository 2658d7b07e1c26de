/*
 * Describes how a supplier is drawn as a card and carries out its removal. supplierCardContent()
 * bundles small functions that the card list applies to each record. Removal has two layers:
 * deleteSupplierAsked() asks, deletes and tells the user of a failure, while deleteSupplierOnce()
 * wraps it for lists and uses a set of ids to keep one supplier from being removed twice at the
 * same time.
 */
#include "features/stock/widgets/supplier_rows.h"

#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/supplier_display.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace oravela {

namespace {

// There is no default case, so compilers that check enum switches can point out a tone added
// later. Neutral leaves the switch and shares the final return, which also gives any unlisted
// value a result.
BadgeTone toneOf(SupplierBadgeTone tone)
{
    switch (tone) {
    case SupplierBadgeTone::info:
        return BadgeTone::info;
    case SupplierBadgeTone::success:
        return BadgeTone::success;
    case SupplierBadgeTone::danger:
        return BadgeTone::danger;
    case SupplierBadgeTone::neutral:
        break;
    }
    return BadgeTone::neutral;
}

} // namespace

QList<RecordCardBadge> supplierCardBadges(const QJsonObject& supplier)
{
    QList<RecordCardBadge> badges;
    for (const SupplierBadge& badge : supplierBadges(supplier))
        badges.append({ badge.label, toneOf(badge.tone) });
    return badges;
}

RecordCardContent supplierCardContent(bool withBadges, bool withEmail)
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("store"); };
    content.title = [](const QJsonObject& supplier) { return readText(supplier, u"name"); };
    // `withEmail` is captured by value because the function is called long after this one has
    // returned.
    content.subtitle = [withEmail](const QJsonObject& supplier) { return supplierContactLine(supplier, withEmail); };
    if (withBadges)
        content.titleBadges = supplierCardBadges;
    // `edit` and `delete` are the keys SuppliersManagerDialog compares when an action is
    // triggered, so they must change together.
    content.actions = { RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    return content;
}

// The parameters are taken by value because the coroutine pauses at the question and at the
// request, when a caller's reference could already be dangling.
QCoro::Task<SupplierRemoval> deleteSupplierAsked(
    QWidget* context, QJsonObject supplier, QString consequence, bool inErrorColour)
{
    // Becomes null if the widget is destroyed during a pause; the raw pointer would not show that.
    const QPointer<QWidget> guard(context);
    // `consequence` is joined on after arg(), so a percent sign in it is left as it is. With the
    // default, a supplier named Central gives: Excluir "Central"?
    const ConfirmOptions question { QStringLiteral("Excluir fornecedor"),
        QStringLiteral("Excluir \"%1\"").arg(readText(supplier, u"name")) + consequence, QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), inErrorColour };
    const bool confirmed = co_await confirmAction(context, question);
    // If the widget vanished while the question was open, nothing is deleted, even after a yes.
    if (!confirmed || !guard)
        co_return SupplierRemoval::kept;
    const QString id = jsonIdAsString(supplier.value(u"id")).value_or(QString());
    try {
        QCoro::Task<void> removal = readProvider(supplierApiProvider).deleteSupplier(id);
        co_await std::move(removal);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // No answer does not mean no removal: the service may have carried it out. The result is
        // therefore `unconfirmed` and not `kept`, so that callers read the list again.
        if (isOutcomeUnknown(error)) {
            if (guard)
                AppNotice::warning(guard, unconfirmedSaveText(error));
            co_return SupplierRemoval::unconfirmed;
        }
        if (guard)
            AppNotice::info(guard, QStringLiteral("Não foi possível excluir o fornecedor."));
        co_return SupplierRemoval::kept;
    }
    co_return SupplierRemoval::deleted;
}

// The id enters the set before the question opens and leaves it on either ending, so a second
// click is ignored in between and a later one can ask again. It leaves before `done` runs, so
// `done` already sees the removal as finished. If the task itself throws, `done` is not called.
void deleteSupplierOnce(QWidget* owner, QSet<QString>& removing, const QJsonObject& supplier,
    std::function<void(SupplierRemoval)> done, QString consequence, bool inErrorColour)
{
    const QString id = jsonIdAsString(supplier.value(u"id")).value_or(QString());
    if (removing.contains(id))
        return;
    removing.insert(id);
    // `removing` belongs to `owner`, which outlives every callback whileAlive runs.
    whileAlive(
        owner, deleteSupplierAsked(owner, supplier, std::move(consequence), inErrorColour),
        [&removing, id, done = std::move(done)](SupplierRemoval removal) {
            removing.remove(id);
            done(removal);
        },
        [&removing, id](std::exception_ptr) { removing.remove(id); });
}

} // namespace oravela
