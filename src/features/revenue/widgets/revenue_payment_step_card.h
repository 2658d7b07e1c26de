#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "features/budgets/revenue_payment.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppPickerField;
class AppSelectField;
class AppSwitch;
class RevenueSectionCard;

// The payment step of both revenue wizards: simple (one method, instalments with a schedule whose dates can
// be changed one by one) or hybrid (several payment forms with a running total). It edits the wizard's
// payment in place and says `changed` after every edit. Disabled, every control is inert.
class RevenuePaymentStepCard : public QWidget
{
    Q_OBJECT

public:
    RevenuePaymentStepCard(RevenuePaymentData* data, QDate today, QWidget* parent = nullptr);

    void setBankAccounts(const JsonList& accounts);
    void setTotalCents(qint64 cents);
    // Draws the payment again after it was changed from outside (a template).
    void reload();

    AppSwitch* modeSwitch() const { return m_mode; }
    AppSelectField* methodField() const { return m_method; }
    AppSelectField* accountField() const { return m_account; }
    QLineEdit* installmentsField() const { return m_installments; }
    AppPickerField* firstDueField() const { return m_firstDue; }
    QList<AppPickerField*> scheduleDateFields() const { return m_scheduleDates; }
    QLabel* totalsLabel() const { return m_remaining; }
    QPushButton* addSplitButton() const { return m_addSplit; }
    // The hybrid forms on screen, in order.
    const QList<QWidget*>& splitCards() const { return m_splitCards; }

Q_SIGNALS:
    void changed();

private:
    QWidget* buildHeader();
    QWidget* buildSimple();
    QWidget* buildHybrid();
    QWidget* buildSplitCard(int index);
    void rebuildSplits();
    void refresh();
    void refreshSchedule();
    void refreshTotals();
    void edited();
    void capSplitAmount(int index, QLineEdit* edit);
    QCoro::Task<> pickDate(QDate initial, int lastDays, std::function<void(QDate)> apply);
    QList<AppSelectOption> accountOptions(const QString& placeholder) const;

    RevenuePaymentData* m_data;
    QDate m_today;
    JsonList m_accounts;
    qint64 m_totalCents = 0;
    AppSwitch* m_mode = nullptr;
    QLabel* m_simpleLabel = nullptr;
    QLabel* m_hybridLabel = nullptr;
    QWidget* m_simple = nullptr;
    QWidget* m_hybrid = nullptr;
    AppSelectField* m_method = nullptr;
    AppSelectField* m_account = nullptr;
    QWidget* m_installmentRow = nullptr;
    QLineEdit* m_installments = nullptr;
    AppPickerField* m_firstDue = nullptr;
    QLabel* m_cardNote = nullptr;
    QWidget* m_schedule = nullptr;
    QVBoxLayout* m_scheduleRows = nullptr;
    QList<AppPickerField*> m_scheduleDates;
    QWidget* m_splitsPlace = nullptr;
    QVBoxLayout* m_splitColumn = nullptr;
    QList<QWidget*> m_splitCards;
    QPushButton* m_addSplit = nullptr;
    QLabel* m_allocated = nullptr;
    QLabel* m_remaining = nullptr;
    QLabel* m_total = nullptr;
};

} // namespace oravela
