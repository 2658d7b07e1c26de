#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/budgets/models/budget_edit_form.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSelectField;
class BudgetItemEditor;
class BudgetPaidNote;
class BudgetStepNavigation;
class BudgetTermsFields;
class BudgetTotalsBox;
class PageHeader;

// "Editar orçamento": a stored budget changed in four steps (information, items, pricing, payment) and saved
// whole with a reason the service keeps in its edit history. Sessions already performed and what the
// patient already paid bound what may change. `close` leaves the page (after a save, or when the user
// gives up its edits).
class BudgetEditScreen : public QWidget
{
    Q_OBJECT

public:
    static inline const QString reasonDialogKey = QStringLiteral("budget_edit_reason");
    static constexpr int stepCount = 4;

    BudgetEditScreen(
        QString patientId, QString budgetId, int initialStep, std::function<void()> close, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    int step() const;
    void showStep(int step);
    BudgetEditForm form() const;
    QList<BudgetItemEditor*> itemEditors() const { return m_items; }

private:
    QCoro::Task<> load();
    void clearBody();
    void retry();
    void showLoadFailure(std::exception_ptr failure);
    void buildEditor(const QJsonObject& budget);
    QWidget* informationStep();
    QWidget* itemsStep();
    QWidget* pricingStep();
    QWidget* paymentStep(const QJsonObject& budget);
    QWidget* navigation();
    void addItem(const BudgetItemDraft& draft);
    void refresh();
    void manageProcedures();
    QCoro::Task<> leave();
    QCoro::Task<> save();
    QCoro::Task<> sendEdit(QJsonObject body);

    QString m_patientId;
    QString m_budgetId;
    int m_initialStep;
    std::function<void()> m_close;
    bool m_loading = true;
    bool m_saving = false;
    JsonList m_procedures;
    BudgetEditForm m_loaded;
    PageHeader* m_header = nullptr;
    QVBoxLayout* m_body = nullptr;
    QList<QPushButton*> m_chips;
    QStackedWidget* m_steps = nullptr;
    QLineEdit* m_name = nullptr;
    AppDateField* m_validUntil = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QVBoxLayout* m_itemsColumn = nullptr;
    QList<BudgetItemEditor*> m_items;
    BudgetTermsFields* m_terms = nullptr;
    BudgetTotalsBox* m_summary = nullptr;
    BudgetPaidNote* m_paid = nullptr;
    BudgetStepNavigation* m_navigation = nullptr;
    // The same changes sent again after a lost answer keep their key, so the history gets one entry.
    RetriedWrite<QJsonObject> m_edits;
};

// Asks the reason for a change (at least 5 characters) and saves with it, open until the save is stored;
// false when the user gives up.
QCoro::Task<bool> askBudgetEditReason(QWidget* context, std::function<QCoro::Task<>(QString)> save);

} // namespace oravela
