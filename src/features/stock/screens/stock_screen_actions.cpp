/*
 * Turns the stock page's gestures into dialogs, service writes and files, then reloads the page's
 * StockScreenState when the list may have changed. Most public actions start a task and give
 * whileAlive what to do with its result; viewItem and enterStock instead return tasks, so that
 * dialogs can await them. Movements from the page, the item view and a kit's window all meet in
 * runStockMovement, which loads the lots before its dialog opens. Moving and deleting share
 * m_rowDialog, which drops further requests while one is still loading. Callbacks handed to
 * dialogs mostly hold a QPointer, because a dialog's task may resume after the page is gone.
 */
#include "features/stock/screens/stock_screen_actions.h"

#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/unit/unit_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/stock/models/stock_report_json.h"
#include "features/stock/models/stock_rights.h"
#include "features/stock/models/stock_screen_state.h"
#include "features/stock/services/stock_report_pdf.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/widgets/stock_cost_dialog.h"
#include "features/stock/widgets/stock_delete_dialog.h"
#include "features/stock/widgets/stock_item_view_dialog.h"
#include "features/stock/widgets/stock_kit_dialog.h"
#include "features/stock/widgets/stock_movement_dialog.h"
#include "features/stock/widgets/stock_movements_dialog.h"
#include "features/stock/widgets/stock_report_dialog.h"
#include "features/stock/widgets/stock_sale_price_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

namespace {

// The clinics a movement may be sent to: only when this clinic shares its stock, the other active units
// that share theirs. Any failure means none.
QCoro::Task<JsonList> stockPartnerClinics()
{
    // Cheap checks come first: with no current unit id, or fewer than two units open to the user,
    // the service is not asked at all.
    const AuthNotifier& auth = readProvider(authProvider);
    const std::optional<QJsonObject> current = auth.currentUnit();
    const std::optional<QString> currentId = current ? jsonIdAsString(current->value(u"id")) : std::nullopt;
    if (!currentId || auth.availableUnits().size() < 2)
        co_return JsonList {};
    JsonList units;
    try {
        auto awaitedUnits = co_await readProvider(unitApiProvider).getUnits();
        units = std::move(awaitedUnits);
    } catch (...) {
        co_return JsonList {};
    }
    // The sharing flag is read from the fetched list, not from the signed-in unit's record, so a
    // clinic that is absent from that list offers no partners.
    const std::optional<QJsonObject> own = recordWithId(units, currentId);
    if (!own || own->value(u"shares_stock") != QJsonValue(true))
        co_return JsonList {};
    JsonList partners;
    // The two flags treat a missing value differently. A unit without is_active counts as active,
    // but shares_stock must be exactly true: another unit with only an id and shares_stock true is
    // offered, while one lacking shares_stock is left out.
    for (const QJsonObject& unit : units) {
        if (jsonIdAsString(unit.value(u"id")) != currentId && unit.value(u"is_active") != QJsonValue(false)
            && unit.value(u"shares_stock") == QJsonValue(true))
            partners.append(unit);
    }
    co_return partners;
}

// An empty optional means the lots could not be read; an empty list means the item has none.
// Callers rely on that difference, as only the first stops the movement.
QCoro::Task<std::optional<JsonList>> stockLotsOrNone(QString itemId)
{
    try {
        co_return co_await readProvider(stockApiProvider).getStockLots(itemId);
    } catch (...) {
        co_return std::nullopt;
    }
}

const QString stockLotsNotLoaded = QStringLiteral("Não foi possível carregar os lotes do item.");

// What the stock page does with a finished movement: a sending to another clinic or a movement, each with
// the notice the service's answer makes.
QCoro::Task<> sendStockMovement(QString itemId, StockMovementSubmission submission, QPointer<QWidget> page)
{
    // The parameters are taken by value so that they live in the coroutine through its awaits. A
    // page that closes meanwhile loses only the notice, not the write. A service error is not
    // caught here and passes to whoever awaits the task.
    const StockApi& api = readProvider(stockApiProvider);
    if (submission.toClinic) {
        const QJsonObject& payload = submission.payload;
        StockTransfer transfer;
        transfer.destinationUnitId = payload.value(u"destination_unit_id").toString();
        transfer.quantity = payload.value(u"quantity").toDouble();
        transfer.lotId = optionalText(payload.value(u"lot_id"));
        transfer.reason = payload.value(u"reason").toString();
        const QJsonObject answer = co_await api.sendStockToUnit(itemId, transfer);
        if (page)
            AppNotice::show(page, readText(answer, u"message", QStringLiteral("Enviado.")));
        co_return;
    }
    const QJsonObject answer = co_await api.createStockMovement(submission.payload);
    // A sale outcome, when the answer yields one, takes the place of the general notice; the two
    // are not shown together.
    if (page)
        AppNotice::show(
            page, saleOutcomeNotice(answer.value(u"sale")).value_or(QStringLiteral("Movimentação registrada.")));
}

// `fetched` runs once the lots (and partners) are in, before the dialog opens or the movement gives up.
QCoro::Task<StockMovementOutcome> runStockMovement(
    QPointer<QWidget> page, StockMovementInputs inputs, std::function<void()> fetched = {})
{
    // The id is taken out first because inputs is moved into the dialog at the end, while the send
    // callback still needs it.
    const QString itemId = stockItemId(inputs.item);
    std::optional<JsonList> lots = co_await stockLotsOrNone(itemId);
    // Partners are fetched only after the lots arrived, and not for a kit, so a failed lot load
    // ends without a second request.
    if (lots && !isStockKit(inputs.item)) {
        JsonList partners = co_await stockPartnerClinics();
        inputs.partnerClinics = std::move(partners);
    }
    // Called before the check on the lots, so that a failed load also releases the caller's
    // m_rowDialog. Placed after that check, one failure would leave the flag set and block later
    // moves and deletions.
    if (fetched)
        fetched();
    if (!lots)
        co_return StockMovementOutcome { .notLoaded = true };
    inputs.lots = std::move(*lots);
    // The page may have been destroyed during the awaits. There is then no parent for a dialog,
    // and a default outcome is returned.
    if (!page)
        co_return StockMovementOutcome {};
    // A plain lambda that returns sendStockMovement's task, not a coroutine itself: the id and
    // page are copied into that task's own frame, so it does not depend on the lambda's captures
    // while suspended.
    auto send = [itemId, page](StockMovementSubmission submission) {
        return sendStockMovement(itemId, std::move(submission), page);
    };
    co_return co_await showStockMovementDialog(page, std::move(inputs), send);
}

// A task that is already finished, for callbacks that must return one although the actions object
// is gone.
QCoro::Task<> noStockStep() { co_return; }

// The edit form's quick actions, each on the item the form was given (a kit's form leaves "Lotes" out).
void offerStockQuickActions(StockItemFormInputs& inputs, QPointer<StockScreenActions> self, const QJsonObject& item)
{
    inputs.quickActions
        = { QStringLiteral("move"), QStringLiteral("transfer"), QStringLiteral("history"), QStringLiteral("lots") };
    // Holds its own copy of the item, since the caller moves the original into the form's inputs
    // right after. A key outside these four does nothing, and so does any key once the actions
    // object is destroyed.
    inputs.onQuickAction = [self, item](const QString& key) {
        if (self && key == u"move")
            self->moveItem(item);
        else if (self && key == u"transfer")
            self->moveItem(item, QStringLiteral("transfer"));
        else if (self && key == u"history")
            self->showMovementsHistory(item);
        else if (self && key == u"lots")
            self->openItem(item);
    };
}

// The item form opened from a kit's window; the window reloads whatever the form did.
QCoro::Task<> runStockItemForm(QPointer<QWidget> page, StockItemFormInputs inputs)
{
    if (!page)
        co_return;
    QCoro::Task<bool> form = showStockItemFormDialog(page, std::move(inputs));
    co_await std::move(form);
}

// A component's movement opened from a kit's window.
QCoro::Task<> runStockMovementStep(QPointer<QWidget> page, StockMovementInputs inputs)
{
    // No fetched callback is passed, as this path does not take m_rowDialog. Only a failed load is
    // acted on here; the page itself reloads when the kit's window ends, in openKit.
    QCoro::Task<StockMovementOutcome> move = runStockMovement(page, std::move(inputs));
    const StockMovementOutcome outcome = co_await std::move(move);
    if (outcome.notLoaded && page)
        AppNotice::error(page, stockLotsNotLoaded);
}

} // namespace

// Being a child of the page, this object is deleted with it, which is what turns the QPointers
// held by dialogs null.
StockScreenActions::StockScreenActions(QWidget* page, StockScreenState& state)
    : QObject(page)
    , m_page(page)
    , m_state(state)
{
}

bool StockScreenActions::canCreate() const { return true; }

void StockScreenActions::showSettings(StockSettingsTab tab)
{
    whileAlive(this, showStockSettingsDialog(m_page, tab), [this] {
        // The reference lists are dropped before the load, as the settings may have changed them.
        // In the opposite order the load would start with the old lists still held.
        m_state.forgetReferences();
        m_state.load();
    });
}

void StockScreenActions::openItemForm(bool isKit)
{
    // A reference is enough here because the lists are copied into the inputs before the dialog
    // starts. A new item has no record yet, so no quick actions are offered.
    const StockReferenceLists& lists = m_state.references();
    StockItemFormInputs inputs;
    inputs.isKit = isKit;
    inputs.locations = lists.locations;
    inputs.physicalLocations = lists.physicalLocations;
    inputs.categories = lists.categories;
    inputs.units = lists.units;
    whileAlive(this, showStockItemFormDialog(m_page, std::move(inputs)), [this](bool saved) {
        if (saved)
            m_state.load();
    });
}

QCoro::Task<> StockScreenActions::viewItem(QJsonObject item)
{
    // A copy, not a reference: the edit callback runs later, when the state may hold other lists
    // or be gone.
    const StockReferenceLists lists = m_state.references();
    // The form opens on the record the view holds when "Editar" is pressed.
    auto edit
        = [page = QPointer<QWidget>(m_page), self = QPointer<StockScreenActions>(this), lists](QJsonObject current) {
              StockItemFormInputs inputs;
              // The order matters: the quick actions copy the record before it is moved into the
              // inputs, and the kit check then reads it from its new place. After the move,
              // current must not be read.
              offerStockQuickActions(inputs, self, current);
              inputs.item = std::move(current);
              inputs.isKit = isStockKit(*inputs.item);
              inputs.locations = lists.locations;
              inputs.physicalLocations = lists.physicalLocations;
              inputs.categories = lists.categories;
              inputs.units = lists.units;
              return showStockItemFormDialog(page, std::move(inputs));
          };
    // "Registrar entrada" is the page's own movement: the partner clinics offered, the sale told, the page reloaded.
    auto entry = [self = QPointer<StockScreenActions>(this)](
                     QJsonObject current) { return self ? self->enterStock(std::move(current)) : noStockStep(); };
    return showStockItemView(
        m_page, std::move(item), lists.units, edit, lists.locations, lists.physicalLocations, entry);
}

QCoro::Task<> StockScreenActions::enterStock(QJsonObject item)
{
    // Taken before the first await. After it, members are reached only through self, since the
    // object may have been deleted while the dialog was open.
    const QPointer<StockScreenActions> self(this);
    StockMovementInputs inputs = movementInputs(item, QStringLiteral("in"), std::nullopt, std::nullopt);
    // Runs without a fetched callback because it does not hold m_rowDialog. A component handed
    // over below does go through moveItem, and so takes the flag there.
    QCoro::Task<StockMovementOutcome> move = runStockMovement(m_page, std::move(inputs));
    const StockMovementOutcome outcome = co_await std::move(move);
    if (!self)
        co_return;
    if (outcome.notLoaded)
        AppNotice::error(self->m_page, stockLotsNotLoaded);
    else if (outcome.component)
        self->moveItem(*outcome.component, std::nullopt, jsonIdAsString(outcome.component->value(u"location_id")),
            jsonIdAsString(outcome.component->value(u"physical_location_id")));
    else if (outcome.moved)
        self->m_state.load();
}

void StockScreenActions::openItem(const QJsonObject& item)
{
    if (isStockKit(item)) {
        openKit(item);
        return;
    }
    // The view's task carries no result to tell whether something was edited or moved, so the page
    // reloads whenever it ends.
    whileAlive(this, viewItem(item), [this] { m_state.load(); });
}

void StockScreenActions::openKit(const QJsonObject& kit)
{
    const StockReferenceLists lists = m_state.references();
    const auto form = [page = QPointer<QWidget>(m_page), self = QPointer<StockScreenActions>(this), lists](
                          QJsonObject current, bool duplicate) {
        StockItemFormInputs inputs;
        // A duplicate leaves inputs.item unset and passes its source in duplicateOf. It gets no
        // quick actions, which would act on the source item and not on the new one.
        if (duplicate) {
            inputs.duplicateOf = std::move(current);
        } else {
            // Must come before the move on the next line, because the quick actions keep their own
            // copy of the record.
            offerStockQuickActions(inputs, self, current);
            inputs.item = std::move(current);
        }
        inputs.isKit = true;
        inputs.locations = lists.locations;
        inputs.physicalLocations = lists.physicalLocations;
        inputs.categories = lists.categories;
        inputs.units = lists.units;
        return runStockItemForm(page, std::move(inputs));
    };
    StockKitDialogInputs inputs;
    inputs.item = kit;
    inputs.items = m_state.items();
    inputs.onEdit = [form](QJsonObject current) { return form(std::move(current), false); };
    inputs.onDuplicate = [form](QJsonObject current) { return form(std::move(current), true); };
    inputs.onOpenItem = [self = QPointer<StockScreenActions>(this)](
                            QJsonObject item) { return self ? self->viewItem(std::move(item)) : noStockStep(); };
    inputs.onMoveItem = [page = QPointer<QWidget>(m_page), lists](QJsonObject item) {
        StockMovementInputs movement;
        // Both location ids are read before item is moved into the inputs below; afterwards the
        // parameter no longer holds the record.
        movement.initialLocationId = jsonIdAsString(item.value(u"location_id"));
        movement.initialPhysicalLocationId = jsonIdAsString(item.value(u"physical_location_id"));
        movement.item = std::move(item);
        movement.locations = lists.locations;
        movement.physicalLocations = lists.physicalLocations;
        movement.units = lists.units;
        return runStockMovementStep(page, std::move(movement));
    };
    whileAlive(this, showStockKitDialog(m_page, std::move(inputs)), [this] { m_state.load(); });
}

void StockScreenActions::editCost(const QJsonObject& item)
{
    // Items and lots are separate rights, so a user may hold one without the other; the dialog
    // receives both.
    const StockCostRights rights { stockCanEditResource(QStringLiteral("items")),
        stockCanEditResource(QStringLiteral("lots")) };
    whileAlive(this, showStockCostDialog(m_page, item, rights), [this](bool saved) {
        if (saved)
            m_state.load();
    });
}

void StockScreenActions::editSalePrice(const QJsonObject& item)
{
    whileAlive(this, showStockSalePriceDialog(m_page, item), [this](bool saved) {
        if (saved)
            m_state.load();
    });
}

void StockScreenActions::submitRequested()
{
    // An empty selection or a send already under way ends here, so a second press does not start a
    // parallel request.
    StockRequestMarks& marks = m_state.requests();
    if (marks.selection().empty() || marks.isSending())
        return;
    // A snapshot of the ticks. The same list identifies the write at begin and at failed, so it
    // must not follow later changes to the selection.
    const QStringList ids(marks.selection().cbegin(), marks.selection().cend());
    marks.setSending(true);
    // Declared outside the block so that the task outlives the guard. The request is started while
    // the guard is in force, and the guard is gone before the answer is awaited.
    std::optional<QCoro::Task<QString>> marking;
    {
        // Sending the same ticks again after a lost answer is the same request to the service.
        const WriteActionGuard keys(m_requestWrites.begin(ids));
        marking.emplace(readProvider(stockApiProvider).markStockItemsRequested(ids, true));
    }
    whileAlive(
        this, std::move(*marking),
        [this](const QString& message) {
            m_state.requests().clear();
            AppNotice::success(m_page, message.isEmpty() ? QStringLiteral("Pronto.") : message);
            m_state.load(true);
        },
        [this, ids](const std::exception_ptr& error) {
            // Reported under the same ids that begin was given, with the error, so that the next
            // send of these ticks is matched to this attempt.
            m_requestWrites.failed(ids, error);
            m_state.requests().setSending(false);
            AppNotice::show(m_page, errorNotice(QStringLiteral("Erro ao marcar o pedido"), error));
            // The marks may be stored: the list shows them, and the ticks stay for another send.
            if (isOutcomeUnknown(error))
                m_state.load(true);
        });
}

void StockScreenActions::unmarkRequested(const QJsonObject& item)
{
    const QString id = stockItemId(item);
    // An id stays in m_unmarking from the click until cancel, success or failure. If item 12 is
    // clicked twice, the second insert reports false and nothing opens. A new way out must erase
    // the id too, or that item could not be unmarked again while the page lives.
    if (!m_unmarking.insert(id).second)
        return;
    ConfirmOptions options;
    options.title = QStringLiteral("Desmarcar solicitado");
    options.message = u'"' + item.value(u"name").toString() + u'"'
        + QStringLiteral(" deixa de aparecer como Solicitado e volta aos avisos de estoque baixo. Ele também sai "
                         "sozinho na próxima entrada.");
    options.confirmLabel = QStringLiteral("Desmarcar");
    whileAlive(this, confirmAction(m_page, options), [this, id](bool confirmed) {
        if (!confirmed) {
            m_unmarking.erase(id);
            return;
        }
        std::optional<QCoro::Task<QString>> unmarking;
        {
            // Keyed by the single id and kept apart from m_requestWrites, so marking and unmarking
            // the same item are not taken for one request.
            const WriteActionGuard keys(m_unmarkWrites.begin(id));
            unmarking.emplace(readProvider(stockApiProvider).markStockItemsRequested({ id }, false));
        }
        whileAlive(
            this, std::move(*unmarking),
            [this, id](const QString& message) {
                m_unmarking.erase(id);
                AppNotice::show(m_page, message.isEmpty() ? QStringLiteral("Pronto.") : message);
                m_state.load(true);
            },
            [this, id](const std::exception_ptr& error) {
                m_unmarkWrites.failed(id, error);
                m_unmarking.erase(id);
                AppNotice::show(m_page, errorNotice(QStringLiteral("Erro ao desmarcar"), error));
                // With an unknown outcome the service may have removed the mark, so the list is
                // read again. After a definite failure it is left as it is.
                if (isOutcomeUnknown(error))
                    m_state.load(true);
            });
    });
}

void StockScreenActions::showMovementsHistory(const QJsonObject& item)
{
    whileAlive(this, showStockMovementsHistory(m_page, item), [] {});
}

StockMovementInputs StockScreenActions::movementInputs(const QJsonObject& item,
    const std::optional<QString>& initialType, const std::optional<QString>& initialLocationId,
    const std::optional<QString>& initialPhysicalLocationId) const
{
    const StockReferenceLists& lists = m_state.references();
    StockMovementInputs inputs;
    // The lots and partner clinics are left unset here; runStockMovement fills them in.
    inputs.item = item;
    inputs.locations = lists.locations;
    inputs.physicalLocations = lists.physicalLocations;
    inputs.units = lists.units;
    inputs.initialType = initialType;
    inputs.initialLocationId = initialLocationId;
    inputs.initialPhysicalLocationId = initialPhysicalLocationId;
    // A kit's own place is used only when the caller gave neither location. For a kit kept at
    // location 3, physical location 8, passing none gives 3 and 8; passing only location 5 gives 5
    // and no physical location, so the two are not mixed.
    if (isStockKit(item) && !initialLocationId && !initialPhysicalLocationId) {
        inputs.initialLocationId = jsonIdAsString(item.value(u"location_id"));
        inputs.initialPhysicalLocationId = jsonIdAsString(item.value(u"physical_location_id"));
    }
    return inputs;
}

void StockScreenActions::moveItem(const QJsonObject& item, const std::optional<QString>& initialType,
    const std::optional<QString>& initialLocationId, const std::optional<QString>& initialPhysicalLocationId)
{
    // The flag covers the wait between the click and the dialog, when the page can still be
    // clicked. It is shared with confirmDelete, so a move and a deletion cannot both be loading.
    if (m_rowDialog)
        return;
    m_rowDialog = true;
    StockMovementInputs inputs = movementInputs(item, initialType, initialLocationId, initialPhysicalLocationId);
    // Copies the arguments, which are references that end with this call, so that a retry repeats
    // the same movement.
    const auto again = [this, item, initialType, initialLocationId, initialPhysicalLocationId] {
        moveItem(item, initialType, initialLocationId, initialPhysicalLocationId);
    };
    // Once the dialog is up it holds the page itself.
    const auto fetched = [self = QPointer<StockScreenActions>(this)] {
        // Runs on a failed load too, before the outcome is delivered. That is why the retry, and
        // the hand-over to a component, find the flag cleared when they call moveItem again.
        if (self)
            self->m_rowDialog = false;
    };
    whileAlive(this, runStockMovement(m_page, std::move(inputs), fetched), [this, again](StockMovementOutcome outcome) {
        // A kit handed over to one of its components moves that item from where it is kept.
        if (outcome.notLoaded)
            AppNotice::error(m_page, stockLotsNotLoaded, QStringLiteral("Tentar novamente"), again);
        else if (outcome.component)
            moveItem(*outcome.component, std::nullopt, jsonIdAsString(outcome.component->value(u"location_id")),
                jsonIdAsString(outcome.component->value(u"physical_location_id")));
        else if (outcome.moved)
            m_state.load();
    });
}

void StockScreenActions::exportCsv(const StockReportExportSelection& selection)
{
    const QByteArray bytes = buildStockReportCsv(selection).toUtf8();
    // The day for the file name comes from the clinic's clock, and the tab from the filters at the
    // moment of export.
    const QString name = stockReportFileName(m_state.filters().kitsTab(), readProvider(clinicClockProvider).today());
    saveDownloadOrNotice(m_page, bytes,
        { .name = name,
            .extension = QStringLiteral(".csv"),
            .success = QStringLiteral("CSV baixado."),
            .failureContext = QStringLiteral("Não foi possível baixar o arquivo"),
            .open = true });
}

void StockScreenActions::openReport()
{
    const StockReferenceLists& lists = m_state.references();
    StockReportArgs args;
    // The dialog keeps the tab it was opened on, while the print and export handlers read the
    // filters again when they are used.
    args.kitsTab = m_state.filters().kitsTab();
    args.onPrint = [self = QPointer<StockScreenActions>(this)](const StockReportExportSelection& selection) {
        if (self)
            self->printReport(selection);
    };
    args.onExportCsv = [self = QPointer<StockScreenActions>(this)](const StockReportExportSelection& selection) {
        if (self)
            self->exportCsv(selection);
    };
    args.onExportJson = [self = QPointer<StockScreenActions>(this)](const StockReportExportSelection& selection) {
        if (self)
            self->exportJson(selection);
    };
    args.stockCategories = lists.categories;
    args.stockLocations = lists.locations;
    args.physicalLocations = lists.physicalLocations;
    args.stockUnits = lists.units;
    whileAlive(this, showStockReportDialog(m_page, std::move(args)), [] {});
}

void StockScreenActions::printReport(const StockReportExportSelection& selection)
{
    const bool kits = m_state.filters().kitsTab();
    // The tab and selection are captured by value because the preview may call the loader after
    // this method has returned. The loader ignores its argument, and the template selector is
    // hidden below.
    PdfLoader loader = [kits, selection](std::optional<QString>) {
        return requestStockReportPdf(readProvider(stockRegisterApiProvider), kits, selection);
    };
    // The category names the report when one is chosen: "Luvas" gives "Relatório de estoque —
    // Luvas". Without one, the tab does, as "Kits" or "Insumos".
    const QString title = QStringLiteral("Relatório de estoque — ")
        + selection.categoryName.value_or(kits ? QStringLiteral("Kits") : QStringLiteral("Insumos"));
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    // The preview goes over the report, the window the user is looking at.
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_page;
    whileAlive(this, DocumentPrintPreviewDialog::show(over, std::move(loader), title, options), [] {});
}

void StockScreenActions::exportJson(const StockReportExportSelection& selection)
{
    // One clock serves both the time inside the payload and the day in the file name.
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const bool kits = m_state.filters().kitsTab();
    const StockReportJsonPayload payload = buildStockReportJsonPayload(stockReportClinicNow(clock), kits, selection);
    const QByteArray bytes = stockReportJsonText(payload).toUtf8();
    // Any save notice belongs over the active modal window, usually the report; the page is the
    // fallback when none is open.
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_page;
    saveDownloadOrNotice(over, bytes,
        { .name = stockReportFileName(kits, clock.today()),
            .extension = QStringLiteral(".json"),
            .success = QStringLiteral("JSON baixado."),
            .failureContext = QStringLiteral("Não foi possível baixar o arquivo"),
            .open = true });
}

void StockScreenActions::confirmDelete(const QJsonObject& item)
{
    // The same flag as in moveItem, so a deletion is ignored while a movement is still loading,
    // and the reverse.
    if (m_rowDialog)
        return;
    m_rowDialog = true;
    // requestStockDeletion has to call this even when its load fails; otherwise the flag stays
    // set, and the retry below would return at once.
    const auto fetched = [self = QPointer<StockScreenActions>(this)] {
        if (self)
            self->m_rowDialog = false;
    };
    whileAlive(this, requestStockDeletion(m_page, stockCanDelete(), item, fetched),
        [this, item](StockDeletionOutcome outcome) {
            // Both outcomes reload, so the list shows what the service now holds and not what the
            // deletion was expected to do. Outcomes not named here leave the page as it is.
            if (outcome == StockDeletionOutcome::requested || outcome == StockDeletionOutcome::unconfirmed)
                m_state.load();
            else if (outcome == StockDeletionOutcome::notLoaded)
                AppNotice::error(m_page, QStringLiteral("Não foi possível carregar os lotes do item para a exclusão."),
                    QStringLiteral("Tentar novamente"), [this, item] { confirmDelete(item); });
        });
}

} // namespace oravela

#include "moc_stock_screen_actions.cpp"
