#pragma once

#include "features/financial/financial_category_manage.h"
#include "features/financial/financial_screens.h"
#include "features/financial/models/financial_schedule_rules.h"
#include "features/financial/services/financial_page_loader.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QWidget;

namespace oravela {

struct FinancialEntryInputs;

// What the financial page does to one entry: create (the "Novo" choices and the reading of a bill), edit,
// take its payment, and the row menu's status changes, cancelling and deleting. Every step after a wait goes
// on only while the page is open; each change ends by loading the page again.
class FinancialEntryActions : public QObject
{
    Q_OBJECT

public:
    using PageData = std::function<FinancialPageData()>;

    FinancialEntryActions(QWidget* page, FinancialPaymentHooks hooks, PageData data, std::function<void()> reload);

    void startNew();
    void edit(const QJsonObject& entry);
    // Receives an income or pays an expense.
    void takePayment(const QJsonObject& entry);
    bool canReceive() const { return bool(m_hooks.receivePayment); }
    // Charges a receivable to its patient through the clinic's payment account.
    void chargePatient(const QJsonObject& entry);
    QList<ScheduleMenuItem> menuItems(const QJsonObject& entry) const;
    void runMenuAction(const QJsonObject& entry, const QString& value);
    void confirmDelete(const QJsonObject& entry);
    // Turns the entry's appointment into a done session of the plan the service offers for it.
    void linkToPlan(const QJsonObject& entry);
    // A receivable or payable typed into its form (also what a bill read by the service prefills).
    void openNewEntry(FinancialEntryInputs inputs);
    // Pays a boleto from the payment account's balance: the payable's, or with an empty entry one the schedule
    // does not hold.
    void payBill(const QJsonObject& entry);

signals:
    // An appointment became a session of a plan: its receivable leaves the list of pendencies.
    void linkedToPlan();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startRevenueFlow();
    void chooseExpenseWay();
    void scanDocument();
    void openExpenseForm(const FinancialEntryInputs& prefill);
    void openOver(const QString& path);
    void payExpense(const QJsonObject& entry);
    void receiveIncome(const QString& id);
    void receiveFailed(std::exception_ptr error);
    void toggleStatus(const QJsonObject& entry);
    void cancelEntry(const QJsonObject& entry);
    void writeStatus(const QString& id, const QString& status, const QString& done, const QString& failure);
    // The end of a write of one entry: told, and the page loaded again (after a lost answer too, as the
    // entry may have changed).
    void changed(const QString& done);
    void tellFailure(const QString& context, std::exception_ptr error);
    JsonList categoriesOf(const QString& type) const;
    FinancialCategoryManage categoryManage() const;
    static QCoro::Task<JsonList> manageCategories(
        QWidget* over, bool canDelete, QPointer<QWidget> page, std::function<void()> reload);
    static QCoro::Task<> registerCardMachine(QPointer<QWidget> page, JsonList bankAccounts);

    QWidget* m_page;
    FinancialPaymentHooks m_hooks;
    PageData m_data;
    std::function<void()> m_reload;
    bool m_reloadOnReturn = false;
    // From the click on "Receber" until its payment dialog closes.
    bool m_receiving = false;
    // Entries whose status change, cancel, delete or link is asked or under way: a second press does nothing.
    QSet<QString> m_writing;
};

} // namespace oravela
