#pragma once

#include "core/utils/follow_up_timing.h"
#include "core/widgets/buttons/contract_variable_button.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSegmentedBar;

// What the concierge dialog shows of its charges: the heading and row of the first wait, the heading and row
// of the attempts and their interval, and one text per charge ("1ª cobrança", …) with its variable button.
struct ConciergeChargesSetup
{
    QString waitLabel;
    QString waitAction;
    QString waitText;
    FollowUpUnit waitUnit = FollowUpUnit::hours;
    int attempts = 1;
    int maxAttempts = 5;
    QString intervalText;
    FollowUpUnit intervalUnit = FollowUpUnit::hours;
    // The stored text of each charge: a charge field that comes back starts from its stored text again.
    QStringList storedMessages;
    QList<TextVariable> variables;
};

// The charges of the concierge dialog. The attempts field decides how many charge fields there are (its whole
// number held to 1..max, 1 when it is not a number); the wait and the interval take any whole number from 0.
class ConciergeChargesBlock : public QWidget
{
    Q_OBJECT

public:
    explicit ConciergeChargesBlock(ConciergeChargesSetup setup, QWidget* parent = nullptr);

    QLineEdit* waitField() const { return m_wait; }
    QLineEdit* countField() const { return m_count; }
    QLineEdit* intervalField() const { return m_interval; }
    FollowUpUnit waitUnit() const { return m_waitUnit; }
    FollowUpUnit intervalUnit() const { return m_intervalUnit; }
    AppSegmentedBar* intervalUnitChoice() const { return m_intervalUnitChoice; }
    int attemptCount() const { return int(m_charges.size()); }
    QList<QPlainTextEdit*> attemptFields() const { return m_charges; }
    QStringList messages() const;

private:
    QLineEdit* numberField(const QString& name, AppFieldFrame** frame);
    AppSegmentedBar* unitChoice(const QString& name, FollowUpUnit* unit);
    void showUnits(AppSegmentedBar* choice, FollowUpUnit* unit);
    void syncCharges();

    ConciergeChargesSetup m_setup;
    FollowUpUnit m_waitUnit;
    FollowUpUnit m_intervalUnit;
    QLineEdit* m_wait = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_interval = nullptr;
    AppSegmentedBar* m_waitUnitChoice = nullptr;
    AppSegmentedBar* m_intervalUnitChoice = nullptr;
    QVBoxLayout* m_chargeList = nullptr;
    QList<QPlainTextEdit*> m_charges;
    QList<QWidget*> m_chargeRows;
};

} // namespace oravela
