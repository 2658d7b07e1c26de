#pragma once

#include "features/fiscal/models/nfse_card_actions.h"
#include "features/fiscal/models/nfse_invoice.h"
#include "features/fiscal/widgets/nfse_invoice_card_delegate.h"

#include <QStringList>
#include <QWidget>

class QListView;

namespace oravela {

class ListContentFit;
class NfseInvoiceListModel;

// The invoice cards in one list view (no widget per card), as tall as its cards inside the page that
// scrolls. A click on a card asks for its detail, on a draft's box for its selection, on "Ações" for the
// menu of the card's actions. Keys: Enter opens the detail, Space picks a draft, the menu key opens
// "Ações".
class NfseInvoiceList : public QWidget
{
    Q_OBJECT

public:
    explicit NfseInvoiceList(QWidget* parent = nullptr);

    void setInvoices(QList<NfseInvoice> invoices, QStringList selectedDrafts);
    QListView* view() const { return m_view; }
    // Where the box and the menu button of the card of `row` are, in the view's viewport.
    QRect checkboxRect(int row) const;
    QRect menuButtonRect(int row) const;

Q_SIGNALS:
    void actionChosen(const oravela::NfseInvoice& invoice, oravela::NfseCardAction action);
    void draftSelectionChanged(const oravela::NfseInvoice& invoice, bool selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(int row, NfseInvoiceCardDelegate::Part part, const QRect& where);
    void openMenu(int row, QPoint at);
    void toggle(int row);

    NfseInvoiceListModel* m_model;
    QListView* m_view;
    NfseInvoiceCardDelegate* m_delegate;
    ListContentFit* m_fit;
};

} // namespace oravela
