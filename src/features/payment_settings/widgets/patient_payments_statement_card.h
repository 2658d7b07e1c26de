#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/theme/badge_tone.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppSelectField;

// What one load of the statement card brings for one period.
struct StatementLoad
{
    int period = 30;
    qint64 balanceCents = 0;
    JsonList entries;
    QJsonObject summary;
    JsonList splits;
    bool truncated = false;
};

// The badge tone of a split's status.
BadgeTone splitStatusTone(const QString& status);

// "Saldo e extrato": the balance, the statement of the last 7, 30 or 90 clinic days, the reconciliation of the
// splits and the refunds of received charges. Every figure is the service's; the answer of the newest period
// chosen is the one shown, and a failed load never leaves another period's figures under the chosen one.
class PatientPaymentsStatementCard : public QWidget
{
    Q_OBJECT

public:
    PatientPaymentsStatementCard(QWidget* parent, std::function<QCoro::Task<>()> reloadHost);

    int period() const { return m_period; }
    bool isLoading() const { return m_loading; }
    const QString& error() const { return m_error; }
    // What is shown: the load of the chosen period (the balance of the last successful one).
    const std::optional<StatementLoad>& shown() const { return m_shown; }
    AppSelectField* periodField() const { return m_periodField; }

    void load();

private:
    void loaded(std::exception_ptr error);
    void render();
    QWidget* balanceBlock(QWidget* parent) const;
    QWidget* splitReconciliation(const StatementLoad& load, QWidget* parent) const;
    QWidget* splitRow(const QJsonObject& split, QWidget* parent) const;
    QWidget* entryRow(const QJsonObject& entry, QWidget* parent);
    QCoro::Task<> refund(QJsonObject entry);

    std::function<QCoro::Task<>()> m_reloadHost;
    LoadState<StatementLoad> m_loads;
    std::optional<StatementLoad> m_shown;
    std::optional<qint64> m_balance;
    int m_period = 30;
    bool m_loading = true;
    QString m_error;
    AppSelectField* m_periodField;
    AppIconButton* m_refresh;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_body;
};

} // namespace oravela
