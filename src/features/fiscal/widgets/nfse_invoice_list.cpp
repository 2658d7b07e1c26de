/*
 * Hosts the invoice cards in a QListView and turns clicks and keys into two signals: an action
 * chosen for an invoice, or a draft's selection to change. Mouse input arrives from the delegate's
 * partClicked() and goes through clicked(); key presses are caught by an event filter on the view,
 * and both end in the same toggle() and openMenu(). The widget doesn't change the selection
 * itself: the owner answers by calling setInvoices() with the new state.
 */
#include "features/fiscal/widgets/nfse_invoice_list.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/card_list_view.h"
#include "core/widgets/data/list_content_fit.h"
#include "features/fiscal/widgets/nfse_invoice_card_delegate.h"
#include "features/fiscal/widgets/nfse_invoice_list_model.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

// The members are built in the order the header declares them, and that order matters: the
// delegate needs the model and the view, and the fit needs the view.
NfseInvoiceList::NfseInvoiceList(QWidget* parent)
    : QWidget(parent)
    , m_model(new NfseInvoiceListModel(this))
    , m_view(new QListView(this))
    , m_delegate(new NfseInvoiceCardDelegate(m_model, readProvider(clinicClockProvider), m_view))
    , m_fit(new ListContentFit(m_view, this))
{
    setObjectName(QStringLiteral("nfseInvoiceList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("nfseInvoiceListView"));
    // The cards draw their own surface: the list is only the page behind them.
    setUpCardListView(m_view);
    // The view may measure one card and use its size for the rest, which holds because the
    // delegate's sizeHint() ignores the index.
    m_view->setUniformItemSizes(true);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->installEventFilter(this);
    m_fit->setEnabled(true);
    connect(m_delegate, &NfseInvoiceCardDelegate::partClicked, this,
        [this](int row, NfseInvoiceCardDelegate::Part part, const QRect& where) {
            // After the view is done with the click: what follows may replace the rows.
            QTimer::singleShot(0, this, [this, row, part, where] { clicked(row, part, where); });
        });
}

void NfseInvoiceList::setInvoices(QList<NfseInvoice> invoices, QStringList selectedDrafts)
{
    // The keyboard keeps its card through a tick or a reload that still lists it.
    const QModelIndex current = m_view->currentIndex();
    // The id is copied out before the model is touched, since the reset below drops both the
    // current index and the invoice it pointed to. If the card moves from row 2 to row 0, row 0
    // becomes current; if its id is gone, rowOf() gives -1 and no card is made current.
    const std::optional<QString> currentId
        = current.isValid() ? std::optional(m_model->invoice(current.row()).id) : std::nullopt;
    m_model->setSelectedDrafts(std::move(selectedDrafts));
    m_model->setInvoices(std::move(invoices));
    if (const int row = currentId ? m_model->rowOf(*currentId) : -1; row >= 0)
        m_view->setCurrentIndex(m_model->index(row));
    // Comes last, as the height to fit depends on the rows just set.
    m_fit->refit();
}

QRect NfseInvoiceList::checkboxRect(int row) const
{
    return m_delegate->partRect(m_view->visualRect(m_model->index(row)), row, NfseInvoiceCardDelegate::Part::checkbox);
}

QRect NfseInvoiceList::menuButtonRect(int row) const
{
    return m_delegate->partRect(m_view->visualRect(m_model->index(row)), row, NfseInvoiceCardDelegate::Part::menu);
}

void NfseInvoiceList::clicked(int row, NfseInvoiceCardDelegate::Part part, const QRect& where)
{
    // This runs one event loop turn after the click, so the list may have become shorter in
    // between.
    if (row >= m_model->rowCount())
        return;
    if (part == NfseInvoiceCardDelegate::Part::checkbox)
        toggle(row);
    else if (part == NfseInvoiceCardDelegate::Part::menu)
        openMenu(row, m_view->viewport()->mapToGlobal(where.bottomLeft()));
    else
        Q_EMIT actionChosen(m_model->invoice(row), NfseCardAction::detail);
}

void NfseInvoiceList::openMenu(int row, QPoint at)
{
    const NfseInvoice invoice = m_model->invoice(row);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("nfseCardMenu"));
    // popup() returns at once, so the menu must live on the heap past this call; this attribute
    // frees it when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const NfseCardAction action : nfseCardActions(invoice)) {
        // The invoice is copied: the list may be replaced while the menu is open.
        menu->addAction(
            nfseCardActionLabel(action), this, [this, invoice, action] { Q_EMIT actionChosen(invoice, action); });
    }
    menu->popup(at);
}

void NfseInvoiceList::toggle(int row)
{
    const NfseInvoice& invoice = m_model->invoice(row);
    if (invoice.status != NfseStatus::draft)
        return;
    // Sends the state asked for, not the present one: an unticked draft sends true. The tick
    // itself changes when the owner passes the new selection to setInvoices().
    Q_EMIT draftSelectionChanged(invoice, !m_model->isSelected(row));
}

bool NfseInvoiceList::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the key before the view does, and returning true keeps the view from also
    // acting on it, such as Space changing its own selection. Other keys, like the arrows, pass
    // through and move the current card.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_view->currentIndex();
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // The menu key, or Shift+F10 on keyboards without one, as on the kit's painted cards.
        const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier);
        if (current.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Q_EMIT actionChosen(m_model->invoice(current.row()), NfseCardAction::detail);
            return true;
        }
        if (current.isValid() && key == Qt::Key_Space) {
            toggle(current.row());
            return true;
        }
        if (current.isValid() && menuKey) {
            openMenu(current.row(), m_view->viewport()->mapToGlobal(menuButtonRect(current.row()).bottomLeft()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_nfse_invoice_list.cpp"
