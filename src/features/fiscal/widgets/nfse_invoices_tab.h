#pragma once

#include "features/fiscal/models/nfse_card_actions.h"
#include "features/fiscal/models/nfse_invoice.h"
#include "features/fiscal/models/nfse_period.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace oravela {

class AppChipSelect;
class EmptyState;
class FilterBar;
class NfseInvoiceList;

// What the invoices tab shows; the fiscal page holds it and hands it over after every load.
struct NfseInvoicesView
{
    QList<NfseInvoice> invoices;
    std::optional<NfseStatus> status;
    NfsePeriod period = NfsePeriod::all;
    bool hasActiveFilters = false;
    QStringList selectedDrafts;
};

// The "Notas" tab: the search and filters, the drafts picked for approval and the invoice cards. It holds
// no state: the page gives what to show and does whatever the tab asks for.
class NfseInvoicesTab : public QWidget
{
    Q_OBJECT

public:
    explicit NfseInvoicesTab(QWidget* parent = nullptr);

    void showView(const NfseInvoicesView& view);
    void clearSearchField();
    FilterBar* filterBar() const { return m_filterBar; }
    NfseInvoiceList* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

Q_SIGNALS:
    void searchRequested(const QString& text);
    void searchCleared();
    void statusChosen(std::optional<oravela::NfseStatus> status);
    void periodChosen(oravela::NfsePeriod period);
    void clearFiltersRequested();
    void actionChosen(const oravela::NfseInvoice& invoice, oravela::NfseCardAction action);
    void draftSelectionChanged(const oravela::NfseInvoice& invoice, bool selected);
    void approveSelectedRequested();

private:
    QWidget* buildData();
    EmptyState* emptyState();
    void showEmptyState();
    QWidget* buildSelectionRow(QWidget* parent);

    QStackedWidget* m_pages;
    QWidget* m_data = nullptr;
    EmptyState* m_empty = nullptr;
    QWidget* m_clearFilters = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppChipSelect* m_status = nullptr;
    AppChipSelect* m_period = nullptr;
    QWidget* m_selectionRow = nullptr;
    QLabel* m_selectionCount = nullptr;
    NfseInvoiceList* m_list = nullptr;
    bool m_showsEmpty = false;
    bool m_emptyOffersClear = false;
};

} // namespace oravela
