#pragma once

#include "core/api/api_request.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class SaveAction;

// "Defender contestação": proof of the service (receipts, contracts, photos), at most 11 files, sent as the
// clinic's defence of one chargeback. The files are held in memory only while the dialog is open.
class ChargebackDisputeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("chargeback_dispute");

    ChargebackDisputeDialog(QWidget* context, QString chargebackId, const std::optional<QString>& patientName);
    ~ChargebackDisputeDialog() override;

    const QList<PickedFile>& files() const { return m_files; }
    // Set once a defence's answer was lost: it may have been received even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QCoro::Task<> pick();
    void send();
    void refresh();

    QString m_chargebackId;
    QList<PickedFile> m_files;
    QPushButton* m_attach;
    QPushButton* m_cancel;
    QPushButton* m_send;
    QVBoxLayout* m_names;
    SaveAction* m_saveAction;
};

// Saved once the defence was sent; unconfirmed when left after a lost answer (the list must be read again).
QCoro::Task<FormDialogEnd> showChargebackDisputeDialog(
    QWidget* context, QString chargebackId, std::optional<QString> patientName);

} // namespace oravela
