#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class PlanEditor;

// The fifth step: the optional payment split (configured in the plan payments dialog) with its balance against
// the plan's final value and, for a patient's plan, the service-invoice options.
class PlanPaymentStep : public QWidget
{
    Q_OBJECT

public:
    // `pagesReachable`: the fiscal page can be pushed over the editor (not from the editor as a dialog).
    PlanPaymentStep(PlanEditor& editor, bool pagesReachable, QWidget* parent = nullptr);

    // Fetches the active bank accounts (the editor is locked meanwhile) and opens the payments dialog; a
    // saved split replaces the plan's.
    QCoro::Task<> configurePayment();

private:
    void redraw();
    QWidget* buildPaymentBlock();
    QWidget* buildInvoiceSection();
    QWidget* buildHospitalEquivalence();
    void manageIssuers();

    PlanEditor& m_editor;
    bool m_pagesReachable;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
};

} // namespace oravela
