#pragma once

#include "core/api/retried_write.h"
#include "core/screens/screen_registry.h"
#include "core/state/load_state.h"
#include "features/patient_record/models/patient_invoice_rows.h"

#include <QStringList>
#include <QWidget>

namespace oravela {

class PageBody;

// What the invoices tab loads: the patient's invoices and whether the clinic can issue new ones.
struct PatientInvoicesData
{
    JsonList invoices;
    bool readyToEmit = true;
};

// The service invoices issued for one patient: open their PDF or XML, resend the issued ones by e-mail,
// issue a new one, or go to the fiscal page to set issuing up.
class PatientFiscalInvoicesPanel : public QWidget
{
    Q_OBJECT

public:
    PatientFiscalInvoicesPanel(QString patientId, NavigateTo go, QWidget* parent = nullptr);

    void load();
    const LoadState<PatientInvoicesData>& state() const { return m_state; }
    const PatientInvoiceSelection& selection() const { return m_selection; }

private:
    void redraw();
    // A free invoice of this patient, through the one emission dialog; the list reloads once it was accepted.
    void issueInvoice();
    void resendSelected();
    QWidget* buildActions(QWidget* parent);
    QWidget* buildRow(const QJsonObject& invoice, QWidget* parent);
    QWidget* buildEmpty(QWidget* parent);
    void openInvoiceFile(const QString& url);
    void activateRow(const QJsonObject& invoice);

    QString m_patientId;
    NavigateTo m_go;
    LoadState<PatientInvoicesData> m_state;
    PatientInvoiceSelection m_selection;
    bool m_resending = false;
    // The same invoices resent again after a lost answer go under the first key: the patient gets one e-mail.
    RetriedWrite<QStringList> m_resends;
    PageBody* m_body;
};

} // namespace oravela
