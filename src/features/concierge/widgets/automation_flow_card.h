#pragma once

#include <QFrame>
#include <QJsonObject>

class QPushButton;

namespace oravela {

class AppSwitch;

// What a flow card may change: flows and the review link ("concierge.write"), reminder rules
// ("agenda.write"); `busy` while any change of the page runs.
struct AutomationFlowCardRights
{
    bool canEdit = false;
    bool canEditRules = false;
    bool busy = false;
};

// One automation flow of the automations page: its switch (or its reminder rules), the number it sends
// through, its 24-hour counters and buttons. Holds no state: every change is a signal to the page.
class AutomationFlowCard : public QFrame
{
    Q_OBJECT

public:
    AutomationFlowCard(const QJsonObject& flow, AutomationFlowCardRights rights, QWidget* parent = nullptr);

    QString flowKey() const { return m_key; }

Q_SIGNALS:
    void toggleRequested(const QString& flow, bool enabled);
    void toggleRuleRequested(const QString& ruleId, bool active);
    void coverageRequested();
    void filterRequested(const QString& flow);
    void reviewLinkRequested(const QString& current);

private:
    void addTitle();
    void addInstanceLine();
    void addReconnectLine();
    void addReviewLine();
    void addRules();
    void addCounters();
    void addButtons();
    AppSwitch* makeSwitch(bool checked, bool enabled, const QString& key);
    QWidget* locked(QWidget* control, const QString& key);

    QJsonObject m_flow;
    QString m_key;
    AutomationFlowCardRights m_rights;
    bool m_rulesKind;
};

} // namespace oravela
