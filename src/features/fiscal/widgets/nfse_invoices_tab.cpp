/*
 * Shows the fiscal invoices under a filter bar, or an empty state in their place, on the two pages
 * of a stack. State comes in through showView(), which sets the filters, the selection row and the
 * list from one view object; what the user does goes out as signals, and the tab applies no filter
 * itself. The empty page is built late, so showView() records what it should show in m_showsEmpty
 * and m_emptyOffersClear, and showEvent() picks that up if the tab was hidden at the time.
 */
#include "features/fiscal/widgets/nfse_invoices_tab.h"

#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/fiscal/widgets/nfse_invoice_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

QList<AppSelectOption> nfseStatusFilterOptions()
{
    // The null value stands for no status filter. showView() selects it when the view has no
    // status, and the valueChanged handler turns it back into std::nullopt.
    QList<AppSelectOption> options { AppSelectOption { QVariant(), QStringLiteral("Todas as situações") } };
    for (const NfseStatus status : nfseFilterStatuses())
        options.append(AppSelectOption { int(status), nfseStatusLabel(status) });
    return options;
}

QList<AppSelectOption> nfsePeriodOptions()
{
    QList<AppSelectOption> options;
    // Unlike the statuses, the periods have no null option, so a period is chosen from a fixed set
    // of values.
    for (const NfsePeriod period : nfsePeriods())
        options.append(AppSelectOption { int(period), nfsePeriodLabel(period) });
    return options;
}

} // namespace

NfseInvoicesTab::NfseInvoicesTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("nfseInvoicesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // The list comes first, so the page a stack shows (and polishes) as it is filled is the one that shows.
    m_data = buildData();
    m_pages->addWidget(m_data);
}

// Made the first time it shows: a page with invoices never needs it.
EmptyState* NfseInvoicesTab::emptyState()
{
    // Later calls return the same page. The first one also sets m_clearFilters, so that pointer
    // may be used only after this method has run.
    if (m_empty)
        return m_empty;
    m_empty = new EmptyState(QStringLiteral("Nenhuma nota encontrada"),
        QStringLiteral("Emita uma NFS-e ou ajuste os filtros para ver as notas."), PageStateIconKind::inbox, m_pages);
    m_empty->setIconName(QStringLiteral("receipt"));
    auto* clear = new AppActionChip(QStringLiteral("Limpar filtros"), AppIconKind::filterOff);
    clear->setObjectName(QStringLiteral("nfseEmptyClearFilters"));
    // The filter bar is on the data page and hidden along with it, so the empty page needs its own
    // way to clear the filters.
    connect(clear, &AppActionChip::clicked, this, &NfseInvoicesTab::clearFiltersRequested);
    m_empty->setAction(clear);
    m_clearFilters = clear;
    // Adding a page to a stack that already has one doesn't switch to it; showEmptyState() does
    // that.
    m_pages->addWidget(m_empty);
    return m_empty;
}

QWidget* NfseInvoicesTab::buildData()
{
    auto* data = new QWidget(m_pages);
    auto* column = new QVBoxLayout(data);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Número, descrição ou paciente"), data);
    m_filterBar->setObjectName(QStringLiteral("nfseFilterBar"));
    connect(m_filterBar, &FilterBar::searchRequested, this, &NfseInvoicesTab::searchRequested);
    // Both of the bar's search signals lead to the same request, so the owner handles one.
    connect(m_filterBar, &FilterBar::submitted, this, &NfseInvoicesTab::searchRequested);
    connect(m_filterBar, &FilterBar::clearRequested, this, &NfseInvoicesTab::searchCleared);
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, &NfseInvoicesTab::clearFiltersRequested);
    m_status = new AppChipSelect(QStringLiteral("Situação"));
    m_status->setObjectName(QStringLiteral("nfseStatusFilter"));
    m_status->setFixedWidth(200);
    m_status->setOptions(nfseStatusFilterOptions());
    // The option values are the enum's integers, cast back here. They must stay in line with
    // nfseStatusFilterOptions() and with the value showView() sets.
    connect(m_status, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        Q_EMIT statusChosen(value.isNull() ? std::nullopt : std::optional(NfseStatus(value.toInt())));
    });
    m_period = new AppChipSelect(QStringLiteral("Período"));
    m_period->setObjectName(QStringLiteral("nfsePeriodFilter"));
    m_period->setFixedWidth(200);
    m_period->setOptions(nfsePeriodOptions());
    connect(m_period, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // A null value means nothing was picked, and periodChosen() has no way to say that, so it
        // is dropped.
        if (!value.isNull())
            Q_EMIT periodChosen(NfsePeriod(value.toInt()));
    });
    m_filterBar->setFilters({ m_status, m_period });
    m_filterBar->setClearFiltersEnabled(true);
    column->addWidget(m_filterBar);
    column->addWidget(buildSelectionRow(data));
    m_list = new NfseInvoiceList(data);
    connect(m_list, &NfseInvoiceList::actionChosen, this, &NfseInvoicesTab::actionChosen);
    connect(m_list, &NfseInvoiceList::draftSelectionChanged, this, &NfseInvoicesTab::draftSelectionChanged);
    column->addWidget(m_list);
    // The list is only as tall as its cards; the stretch takes the remaining height and keeps the
    // rows at the top.
    column->addStretch(1);
    return data;
}

QWidget* NfseInvoicesTab::buildSelectionRow(QWidget* parent)
{
    m_selectionRow = new QWidget(parent);
    m_selectionRow->setObjectName(QStringLiteral("nfseSelectionRow"));
    auto* line = new QHBoxLayout(m_selectionRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    m_selectionCount = new QLabel(m_selectionRow);
    m_selectionCount->setTextFormat(Qt::PlainText);
    m_selectionCount->setObjectName(QStringLiteral("nfseSelectionCount"));
    line->addWidget(m_selectionCount);
    auto* approve
        = new AppActionChip(QStringLiteral("Emitir selecionadas"), AppIconKind::checklist, {}, m_selectionRow);
    approve->setObjectName(QStringLiteral("nfseApproveSelected"));
    approve->setIconName(QStringLiteral("task"));
    connect(approve, &AppActionChip::clicked, this, &NfseInvoicesTab::approveSelectedRequested);
    line->addWidget(approve);
    line->addStretch(1);
    // Starts hidden, since no draft is selected until showView() brings a selection.
    m_selectionRow->hide();
    return m_selectionRow;
}

void NfseInvoicesTab::showView(const NfseInvoicesView& view)
{
    m_status->setValue(view.status ? QVariant(int(*view.status)) : QVariant());
    m_period->setValue(int(view.period));
    m_filterBar->setHasActiveFilters(view.hasActiveFilters);
    // Both flags are kept because the empty page may be built later, in showEvent(), when the view
    // object is no longer at hand.
    m_showsEmpty = view.invoices.isEmpty();
    m_emptyOffersClear = view.hasActiveFilters;
    if (m_showsEmpty) {
        // Drops the old cards even when the data page stays current, so a hidden tab doesn't come
        // up with invoices from an earlier view.
        m_list->setInvoices({}, {});
        // A page opening hands over no invoices while it loads, hidden: the empty state waits to be seen.
        if (m_empty || isVisible())
            showEmptyState();
        return;
    }
    // Needed when the previous view was empty and left the stack on the other page.
    m_pages->setCurrentWidget(m_data);
    m_selectionCount->setText(countedText(view.selectedDrafts.size(), QStringLiteral("pré-pronta selecionada"),
        QStringLiteral("pré-prontas selecionadas")));
    // With nothing selected the row goes away, and its button for issuing the selected drafts with
    // it.
    m_selectionRow->setVisible(!view.selectedDrafts.isEmpty());
    m_list->setInvoices(view.invoices, view.selectedDrafts);
}

void NfseInvoicesTab::showEmptyState()
{
    // Must come before the next line, as this call creates the chip m_clearFilters points to.
    EmptyState* empty = emptyState();
    m_clearFilters->setVisible(m_emptyOffersClear);
    m_pages->setCurrentWidget(empty);
}

void NfseInvoicesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers a tab that received an empty view while hidden. If invoices arrive before it is
    // shown, m_showsEmpty is false again and the empty page isn't built. Once m_empty exists,
    // showView() switches pages itself, even while hidden, so nothing is left to do here.
    if (m_showsEmpty && !m_empty)
        showEmptyState();
}

void NfseInvoicesTab::clearSearchField() { m_filterBar->clearSearch(); }

} // namespace oravela

#include "moc_nfse_invoices_tab.cpp"
