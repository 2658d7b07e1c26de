#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/payments/models/resplit_plan.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class SaveAction;

// Replaces the pending instalments of a series with a new plan (count, amounts, due days) that adds up to
// exactly what is open; paid and part-paid instalments stay. Closes with true once the service took it.
class ResplitInstallmentsDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("resplit_installments");

    ResplitInstallmentsDialog(QWidget* context, const QJsonObject& series);
    ~ResplitInstallmentsDialog() override;

    QList<ResplitRow> rows() const;

    // Set once a save's answer was lost: the change may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    struct RowFields
    {
        QWidget* line;
        QLineEdit* amount;
        AppDateField* due;
    };

    void showRows(const QList<ResplitRow>& rows);
    void rebuild();
    void showSum();
    void submit();

    JsonList m_open;
    qint64 m_total;
    QLineEdit* m_count;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rowsLayout;
    QList<RowFields> m_rows;
    QList<QDate> m_dues;
    QLabel* m_sum;
    QPushButton* m_submit;
    SaveAction* m_saveAction;
};

QCoro::Task<bool> showResplitInstallmentsDialog(QWidget* context, QJsonObject series);

} // namespace oravela
