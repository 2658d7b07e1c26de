#include "features/stock/screens/stock_screen_actions.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/stock_rights.h"
#include "features/stock/models/stock_screen_state.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/widgets/stock_cost_dialog.h"
#include "features/stock/widgets/stock_delete_dialog.h"
#include "features/stock/widgets/stock_item_view_dialog.h"
#include "features/stock/widgets/stock_movements_dialog.h"
#include "features/stock/widgets/stock_sale_price_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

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
        m_state.forgetReferences();
        m_state.load();
    });
}

void StockScreenActions::openItemForm(bool isKit)
{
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

void StockScreenActions::openItem(const QJsonObject& item)
{
    const StockReferenceLists lists = m_state.references();
    // The form opens on the record the view holds when "Editar" is pressed.
    auto edit
        = [page = QPointer<QWidget>(m_page), self = QPointer<StockScreenActions>(this), lists](QJsonObject current) {
              StockItemFormInputs inputs;
              // Of the form's quick actions, the history and the lots lead somewhere on this page.
              inputs.quickActions = { QStringLiteral("history"), QStringLiteral("lots") };
              inputs.onQuickAction = [self, current](const QString& key) {
                  if (self && key == u"history")
                      self->showMovementsHistory(current);
                  else if (self && key == u"lots")
                      self->openItem(current);
              };
              inputs.item = std::move(current);
              inputs.isKit = isStockKit(*inputs.item);
              inputs.locations = lists.locations;
              inputs.physicalLocations = lists.physicalLocations;
              inputs.categories = lists.categories;
              inputs.units = lists.units;
              return showStockItemFormDialog(page, std::move(inputs));
          };
    whileAlive(this, showStockItemView(m_page, item, lists.units, edit), [this] { m_state.load(); });
}

void StockScreenActions::editCost(const QJsonObject& item)
{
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
    const std::set<QString>& selection = m_state.requestSelection();
    if (selection.empty())
        return;
    const QStringList ids(selection.cbegin(), selection.cend());
    whileAlive(
        this, readProvider(stockApiProvider).markStockItemsRequested(ids, true),
        [this](const QString& message) {
            m_state.clearRequestSelection();
            AppNotice::success(m_page, message.isEmpty() ? QStringLiteral("Pronto.") : message);
            m_state.load(true);
        },
        [this](const std::exception_ptr& error) {
            AppNotice::show(m_page, errorNotice(QStringLiteral("Erro ao marcar o pedido"), error));
        });
}

void StockScreenActions::unmarkRequested(const QJsonObject& item)
{
    ConfirmOptions options;
    options.title = QStringLiteral("Desmarcar solicitado");
    options.message = u'"' + item.value(u"name").toString() + u'"'
        + QStringLiteral(" deixa de aparecer como Solicitado e volta aos avisos de estoque baixo. Ele também sai "
                         "sozinho na próxima entrada.");
    options.confirmLabel = QStringLiteral("Desmarcar");
    const QString id = stockItemId(item);
    whileAlive(this, confirmAction(m_page, options), [this, id](bool confirmed) {
        if (!confirmed)
            return;
        whileAlive(
            this, readProvider(stockApiProvider).markStockItemsRequested({ id }, false),
            [this](const QString& message) {
                AppNotice::show(m_page, message.isEmpty() ? QStringLiteral("Pronto.") : message);
                m_state.load(true);
            },
            [this](const std::exception_ptr& error) {
                AppNotice::show(m_page, errorNotice(QStringLiteral("Erro ao desmarcar"), error));
            });
    });
}

void StockScreenActions::showMovementsHistory(const QJsonObject& item)
{
    whileAlive(this, showStockMovementsHistory(m_page, item), [] {});
}

void StockScreenActions::exportCsv(const StockReportExportSelection& selection)
{
    const QByteArray bytes = buildStockReportCsv(selection).toUtf8();
    const QString name = stockReportFileName(m_state.filters().kitsTab(), readProvider(clinicClockProvider).today());
    try {
        readProvider(downloadsFolderProvider).save(bytes, name, QStringLiteral(".csv"));
    } catch (...) {
        AppNotice::show(m_page,
            errorNotice(QStringLiteral("Não foi possível baixar o arquivo"), std::current_exception()),
            AppNoticeType::error);
        return;
    }
    AppNotice::success(m_page, QStringLiteral("CSV baixado."));
}

void StockScreenActions::confirmDelete(const QJsonObject& item)
{
    whileAlive(this, requestStockDeletion(m_page, stockCanDelete(), item), [this, item](StockDeletionOutcome outcome) {
        if (outcome == StockDeletionOutcome::requested)
            m_state.load();
        else if (outcome == StockDeletionOutcome::notLoaded)
            AppNotice::error(m_page, QStringLiteral("Não foi possível carregar os lotes do item para a exclusão."),
                QStringLiteral("Tentar novamente"), [this, item] { confirmDelete(item); });
    });
}

} // namespace oravela

#include "moc_stock_screen_actions.cpp"
