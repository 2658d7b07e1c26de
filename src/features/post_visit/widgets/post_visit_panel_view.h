#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace oravela {

class ClockTimer;

// The post-visit tab of the recording dialog: it reads the post-visit every 5 s while the AI prepares it,
// then shows the prescriptions, the plan and the contract with their actions.
class PostVisitPanel : public QWidget
{
    Q_OBJECT

public:
    PostVisitPanel(QString patientId, QString sessionId, std::function<void()> onLeave, QWidget* parent);
    ~PostVisitPanel() override;

    const std::optional<QJsonObject>& record() const { return m_record; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<> load();

private:
    void render();
    QWidget* statusView(bool failed);
    QWidget* introView();
    QWidget* readyView();
    QWidget* sectionTitle(const QString& icon, const QString& title, QWidget* parent);
    QWidget* prescriptionCard(const QJsonObject& prescription, QWidget* parent);
    QWidget* planCard(const QJsonObject& plan, QWidget* parent);
    QWidget* contractCard(const QJsonObject& contract, QWidget* parent);
    void setBusy(bool busy);
    void goTo(const QString& query);
    // What a change whose answer was lost leaves on screen: the record as it was (the press is offered again
    // under its key), or the record read again (a removal may be done, and a second one would be refused).
    enum class AfterLostAnswer { keepRecord, readAgain };
    // Runs one change of a prepared document with the actions locked; `work` answers false when the user
    // gave up on the way (nothing is said then).
    QCoro::Task<> runBusy(QCoro::Task<bool> work, QString success, QString fallback,
        AfterLostAnswer afterLost = AfterLostAnswer::keepRecord);
    QCoro::Task<> prepare();
    QCoro::Task<> approvePlan(QJsonObject plan);
    // The approval itself, sent under the key of the same approval whose answer was lost.
    QCoro::Task<bool> approveUnderKey(QString planId, QStringList attendanceIds);
    QCoro::Task<> sendContract(QJsonObject contract);
    QCoro::Task<> editPrescription(QJsonObject prescription);
    QCoro::Task<> deletePrescription(QJsonObject prescription);
    QCoro::Task<> signAndSend(JsonList prescriptions);
    // Signs one after another and answers the ones signed; stops at the first failure or refusal.
    QCoro::Task<JsonList> signEach(JsonList prescriptions);
    QCoro::Task<> sendSigned(JsonList signedOnes);

    // An approval as asked: asked again after a lost answer it is the retry, so the service approves the plan
    // and books its instalments once.
    struct PlanApproval
    {
        QString planId;
        QStringList attendanceIds;
        bool operator==(const PlanApproval&) const = default;
    };

    QString m_patientId;
    QString m_sessionId;
    std::function<void()> m_onLeave;
    std::optional<QJsonObject> m_record;
    std::optional<QString> m_loadError;
    bool m_preparing = false;
    bool m_busy = false;
    // A send, a signing or an approval fetching what it needs before its dialog or its busy phase: a second
    // click meanwhile starts nothing.
    bool m_opening = false;
    int m_loadTicket = 0;
    RetriedWrite<PlanApproval> m_approvalWrites;
    // Keyed by the session: a prepare whose answer was lost is retried as the same request.
    RetriedWrite<QString> m_prepareWrites;
    std::unique_ptr<ClockTimer> m_poll;
    QVBoxLayout* m_root = nullptr;
};

} // namespace oravela
