#pragma once

#include "features/financial/models/expense_installment_plan.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppDateField;

// The instalments of a new expense: the "É parcelada?" box, the count and the editable rows, which the
// form rebuilds from its total and first due date until the user edits a row by hand.
class ExpensePlanSection : public QWidget
{
    Q_OBJECT

public:
    explicit ExpensePlanSection(QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    // The form's total or first due date changed: the rows follow unless edited by hand.
    void setInputs(qint64 totalCents, std::optional<QDate> firstDue);
    int count() const;
    QList<ExpenseInstallment> rows() const;
    QList<qint64> rowCents() const;
    bool isHandEdited() const { return m_handEdited; }
    QLineEdit* countEdit() const { return m_count; }
    QList<QLineEdit*> amountEdits() const;
    QList<AppDateField*> dateEdits() const;

Q_SIGNALS:
    void toggled(bool on);

private:
    struct Row
    {
        QLineEdit* amount;
        AppDateField* date;
    };

    void rebuild();
    void addRow(int index, const ExpenseInstallment& installment);
    void markEdited();
    void showSum();

    QCheckBox* m_switch;
    QWidget* m_body;
    QLineEdit* m_count;
    QLabel* m_hint;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_sum;
    QList<Row> m_rows;
    qint64 m_total = 0;
    std::optional<QDate> m_firstDue;
    bool m_handEdited = false;
};

} // namespace oravela
