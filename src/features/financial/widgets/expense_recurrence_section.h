/*
 * Declares the section that holds the recurrence choices and gives them out as one value, with
 * accessors to the widgets themselves, which stay owned by the section.
 */
#pragma once

#include "features/financial/models/expense_payload.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;

// How a new expense repeats: "É recorrente?", the period, until stopped or a number of times.
class ExpenseRecurrenceSection : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseRecurrenceSection(QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    ExpenseRecurrence recurrence() const;
    AppSelectField* periodField() const { return m_period; }
    AppSelectField* repeatField() const { return m_repeat; }
    QLineEdit* countEdit() const { return m_count; }

Q_SIGNALS:
    // Sent for setOn() as well as for a click, but only when the state changes.
    void toggled(bool on);

private:
    void showRepeat();

    QCheckBox* m_switch;
    QWidget* m_body;
    AppSelectField* m_period;
    AppSelectField* m_repeat;
    // Declared before m_countFrame, whose initialiser takes it: members are built in this order.
    QLineEdit* m_count;
    AppFieldFrame* m_countFrame;
    QLabel* m_note;
    QString m_periodCode = QStringLiteral("monthly");
    bool m_untilStopped = true;
};

} // namespace oravela
