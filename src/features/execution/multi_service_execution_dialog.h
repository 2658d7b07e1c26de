#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/execution/execution_signature.h"

#include <QList>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class BusyButtonIcon;
class ExecuteAppointmentDialog;

// Several services of one patient's visit executed together: one execute page per service, kept alive
// while the dialog is open so nothing typed is lost, notes copied between them, one run that concludes
// each service on its own, optionally followed by one signature link for all their documents. Closes
// with the number of services executed, or nothing.
class MultiServiceExecutionDialog final : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("multi_service_execution");
    enum class ItemStatus { pending, running, success, error };

    MultiServiceExecutionDialog(QWidget* context, JsonList appointments, JsonList procedures);

    int serviceCount() const { return int(m_appointments.size()); }
    int currentIndex() const { return m_currentIndex; }
    ItemStatus statusOf(int index) const { return m_statuses.at(index); }
    ExecuteAppointmentDialog* servicePage(int index) const { return m_pages.at(index); }
    int successCount() const;
    // Puts service `index` on screen on the tab the current one shows.
    void showService(int index);
    // Copies a note of the service on screen to the others; asks before touching text typed there.
    QCoro::Task<> copyNoteToOthers(QString kind, QString text);
    // Concludes every service not yet concluded, one after the other.
    QCoro::Task<> concludeAll(std::optional<ExecutionSignatureDelivery> signature);

protected:
    void showEvent(QShowEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    QWidget* buildHeader(const QString& patientName);
    QWidget* buildServicesBar();
    QWidget* buildFooter();
    void appendService(const QJsonObject& appointment);
    void rebuildChips();
    void refresh();
    QCoro::Task<> concludeAndSign();
    QCoro::Task<> addService();
    QCoro::Task<> generateBatchSignatureLink(ExecutionSignatureDelivery choice);
    QCoro::Task<bool> runOne(int index);

    JsonList m_appointments;
    JsonList m_procedures;
    QList<ExecuteAppointmentDialog*> m_pages;
    QList<ItemStatus> m_statuses;
    QSet<QString> m_addedIds;
    RetriedWrite<QJsonObject> m_creates;
    int m_currentIndex = 0;
    bool m_concluding = false;
    QLabel* m_title = nullptr;
    QLabel* m_counter = nullptr;
    AppIconButton* m_close = nullptr;
    QHBoxLayout* m_chips = nullptr;
    AppIconButton* m_add = nullptr;
    QPushButton* m_copyTriage = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_sign = nullptr;
    QPushButton* m_conclude = nullptr;
    BusyButtonIcon* m_concludeBusy = nullptr;
};

// Opens the dialog; the number of services executed, or nothing when none was.
QCoro::Task<std::optional<int>> showMultiServiceExecution(QWidget* context, JsonList appointments, JsonList procedures);

} // namespace oravela
