#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace oravela {

class ClockTimer;
class OutflowConfirmationCard;
class PageScaffold;
class PatientPaymentsStatementCard;

// What one load of the tab brings: the payment configuration and the routing rules.
struct PatientPaymentsLoad
{
    QJsonObject config;
    JsonList rules;
};

// The settings tab "pagamentos": the clinic's accounts at its payment providers, opening or connecting one,
// and, once one is connected, the statement, the outflow contacts, the preferences, the routing rules and the
// webhook addresses. Every change is sent to the service and followed by a fresh load; while one runs, every
// control that changes something is disabled.
class PatientPaymentsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientPaymentsSettingsTab(QWidget* parent = nullptr);
    ~PatientPaymentsSettingsTab() override;

    // Starts a load; the newest one wins, and each re-arms the readiness poll.
    void load();
    // Runs a change: busy while it runs, then a load; on failure the notice "<context>: <reason>" and the
    // controls drawn again from what the service holds.
    void runChange(std::function<QCoro::Task<>()> change, QString failureContext = QStringLiteral("Erro"));
    // Fields the service accepted, held until the reload brings them: a change made before it answers builds
    // on them.
    void keepAccepted(const QJsonObject& fields);
    // A control that changes something: disabled while a change runs.
    QWidget* lockedWhileBusy(QWidget* control);

    bool isBusy() const { return m_busy; }
    // A load is running (the first, or a reload behind what is shown).
    bool isLoading() const { return m_loading || m_loads.isLoading(); }
    const QJsonObject& config() const { return m_config; }
    const JsonList& rules() const { return m_rules; }
    // The seconds of the armed readiness look; none when none is armed.
    std::optional<int> pollDelaySeconds() const { return m_pollDelay; }
    int pollCount() const { return m_pollCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool canManage() const;
    void loaded(std::exception_ptr error);
    void scheduleReadinessPoll();
    void setBusy(bool busy);
    void render();
    void renderContent();
    QWidget* buildIntro(QWidget* parent);
    QWidget* accountsCard(QWidget* parent);
    QWidget* accountTile(const QJsonObject& account, QWidget* parent);
    QWidget* addAccountCard(QWidget* parent);
    void keepAccountCards(bool connected);
    QCoro::Task<> rename(QJsonObject account);
    void setDefault(const QJsonObject& account);
    QCoro::Task<> deleteAccount(QJsonObject account);
    QCoro::Task<> manageDocuments(QJsonObject account);
    QCoro::Task<> openAccount();
    QCoro::Task<> connectApiKey();

    PageScaffold* m_scaffold;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_cards;
    QPointer<QWidget> m_after;
    PatientPaymentsStatementCard* m_statement = nullptr;
    OutflowConfirmationCard* m_outflow = nullptr;
    QList<QPointer<QWidget>> m_busyLocked;
    LoadState<PatientPaymentsLoad> m_loads;
    QJsonObject m_config;
    JsonList m_rules;
    // What the cards were last drawn from: a load that brings the same keeps them as they are.
    QJsonObject m_drawnConfig;
    JsonList m_drawnRules;
    bool m_hasConfig = false;
    bool m_loading = true;
    bool m_error = false;
    bool m_busy = false;
    bool m_started = false;
    std::unique_ptr<ClockTimer> m_pollTimer;
    std::optional<int> m_pollDelay;
    int m_pollCount = 0;
    QString m_pollSignature;
};

} // namespace oravela
