#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/fiscal/models/nfse_invoice.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

// What the detail sheet may do besides showing: each is given only where the invoice allows it.
struct NfseDetailActions
{
    std::function<void()> cancel = {};
    // With the channel "email" or "whatsapp"; the sheet stays open.
    std::function<void(QString channel)> send = {};
};

// Everything about one NFS-e on one sheet, with buttons for its PDF and XML (opened through the service-link
// check), for sending it and for cancelling it; the page does the sending and cancelling, the sheet only asks.
class NfseDetailSheet : public AppDialog
{
    Q_OBJECT

public:
    NfseDetailSheet(QWidget* context, NfseInvoice invoice, NfseDetailActions actions);

    // Ends when the sheet closes.
    static QCoro::Task<> show(QWidget* context, NfseInvoice invoice, NfseDetailActions actions);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addHeader(QVBoxLayout* column);
    void addVerificationCode(QVBoxLayout* column);
    void addValues(QVBoxLayout* column);
    void addValueRow(QGridLayout* grid, const QString& label, const QString& value);
    void addError(QVBoxLayout* column);
    QWidget* buildWideActions();
    QWidget* buildNarrowActions();
    void cancelInvoice();

    NfseInvoice m_invoice;
    NfseDetailActions m_actions;
    QScrollArea* m_scroll = nullptr;
};

} // namespace oravela
