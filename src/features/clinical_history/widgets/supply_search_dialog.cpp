/*
 * Typing in the field starts a search coroutine against the stock API, its reply refills the list,
 * and choosing a row closes the dialog with that row's supply map, which pickSupplyBySearch turns
 * back into JSON. Several searches can be in flight at once. A generation number decides whose
 * reply is kept, and a separate counter keeps the progress bar up until the last one ends.
 */
#include "features/clinical_history/widgets/supply_search_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/stock/stock_item_record.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SupplySearchDialog::SupplySearchDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Adicionar insumo"), FormDialogSizing { .requestedWidth = 420 })
    , m_search(new QLineEdit)
    , m_progress(new QProgressBar)
    , m_results(new QListWidget)
    , m_empty(new QLabel(QStringLiteral("Digite para buscar.")))
{
    setObjectName(QStringLiteral("supplySearchDialog"));
    auto* area = new QWidget;
    area->setMinimumHeight(380);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    m_search->setObjectName(QStringLiteral("supplySearchField"));
    m_search->setPlaceholderText(QStringLiteral("Buscar item do estoque..."));
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    ignoreForUnsavedChanges(m_search);
    m_search->setClearButtonEnabled(true);
    column->addWidget(m_search);
    // An empty range makes QProgressBar show a busy animation, as a search has no measurable
    // progress.
    m_progress->setRange(0, 0);
    m_progress->setMaximumHeight(4);
    m_progress->setTextVisible(false);
    m_progress->hide();
    column->addWidget(m_progress);
    m_results->setObjectName(QStringLiteral("supplySearchResults"));
    m_results->hide();
    column->addWidget(m_results, 1);
    m_empty->setObjectName(QStringLiteral("supplySearchEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);
    fields()->addFullWidthField(area);
    // The trimmed length counts, so "a " starts nothing and "ab" does. Going back under two
    // characters leaves the earlier results in place and does not stop a running search.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().size() >= 2)
            search(text.trimmed());
    });
    // itemActivated brings in the keyboard's Enter; itemClicked below lets one click choose where
    // the platform activates on a double click.
    connect(m_results, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { closeWith(item->data(Qt::UserRole)); });
    connect(m_results, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { closeWith(item->data(Qt::UserRole)); });
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &SupplySearchDialog::reject);
    setActions({ cancel });
    m_search->setFocus();
}

QCoro::Task<> SupplySearchDialog::search(QString text)
{
    const QPointer<SupplySearchDialog> self(this);
    // Taken before the await, to be compared after it. If "lu" is search 1 and "luva" search 2,
    // the reply to 1 is dropped whether it comes before or after the reply to 2.
    const int generation = ++m_generation;
    m_lastSearched = text;
    ++m_searching;
    m_progress->show();
    StockListFilter filter;
    filter.q = text;
    filter.excludeHiddenCategories = true;
    // Stays empty when the request fails, which leaves m_items untouched below.
    std::optional<JsonList> found;
    try {
        QCoro::Task<QJsonObject> asking = readProvider(stockApiProvider).getStockItems(filter);
        const QJsonObject reply = co_await std::move(asking);
        found = readList(reply, u"items");
    } catch (...) {
        // The earlier results stay; the user may type on.
    }
    // The dialog may be destroyed during the await, so no member may be touched before this check.
    // A failed request also comes through here; otherwise the counter would stay raised and the
    // bar would keep running.
    if (!self)
        co_return;
    --m_searching;
    m_progress->setVisible(m_searching > 0);
    // An older search answering late never replaces a newer one.
    if (found && generation == m_generation)
        m_items = *found;
    showResults();
}

// Rebuilds the rows from m_items, also after a failed or outdated search, when the same items are
// simply drawn again.
void SupplySearchDialog::showResults()
{
    m_results->clear();
    for (const QJsonObject& item : std::as_const(m_items)) {
        const QString subtitle = stockItemPickerSubtitle(item);
        const QString name = readText(item, u"name");
        auto* row = new QListWidgetItem(subtitle.isEmpty() ? name : name + u'\n' + subtitle, m_results);
        row->setToolTip(name);
        // The row carries the finished supply line, so closing needs no lookup in m_items. It is
        // stored as a variant map because item data and dialog answers are QVariants.
        const QJsonObject supply { { "stock_item_id", item.value(u"id") }, { "item_name", item.value(u"name") },
            { "unit", item.value(u"unit") } };
        row->setData(Qt::UserRole, supply.toVariantMap());
    }
    m_results->setVisible(!m_items.isEmpty());
    m_empty->setVisible(m_items.isEmpty());
    m_empty->setText(
        m_lastSearched.isEmpty() ? QStringLiteral("Digite para buscar.") : QStringLiteral("Nenhum item encontrado."));
}

QCoro::Task<std::optional<QJsonObject>> pickSupplyBySearch(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new SupplySearchDialog(context), SupplySearchDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // toMap() gives an empty map for an answer that holds none, so such an answer counts as a
    // cancel.
    if (!answer || answer->toMap().isEmpty())
        co_return std::nullopt;
    co_return QJsonObject::fromVariantMap(answer->toMap());
}

} // namespace oravela

#include "moc_supply_search_dialog.cpp"
