#pragma once

#include "core/api/retried_write.h"
#include "core/api/write_action.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/payment_account/charge_patient.h"
#include "features/payment_account/models/charge_patient_state.h"

#include <exception>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AsaasSeal;

// One action on the charges as the dialog runs it: the request, then on success what the answer changes and
// a reload; the answer's message (or `done`) or the failure's reason (or `fallback`) is told at the end.
struct ChargeDialogStep
{
    QString done;
    QString fallback;
    bool reload = true;
    // The callers have something to reload when it succeeds.
    bool changes = false;
    // Whether the answer's own message replaces `done`.
    bool answerSpeaks = true;
    std::function<void(const QJsonObject&)> onAnswer = {};
    // Runs whatever the outcome, before the dialog is drawn again.
    std::function<void()> finish = {};
    // Names the action (its kind and target): the same action again after a lost answer resends its keys.
    QString attempt = {};
    // When the answer was lost: whatever the dialog holds that the reload does not bring back.
    std::function<void()> onUnknown = {};
};
class BusyButtonIcon;
class ChargeSimulationCard;

// The charge dialog of one receivable. It loads the entry's charges, the payment configuration and the
// patient's saved cards; shows the charge form (or the collection panel of a charge being collected), the
// fee estimate of the choice and the charges already made; and sends the charge and the actions on the
// charges, each answer followed by a reload behind the visible content.
class ChargePatientDialog : public AppFormDialog
{
    Q_OBJECT

public:
    ChargePatientDialog(QWidget* context, ChargePatientInputs inputs);
    ~ChargePatientDialog() override;

    const ChargePatientState& state() const { return m_state; }
    QPushButton* mainButton() const { return m_main; }
    ChargeSimulationCard* simulationCard() const { return m_simulation; }

private:
    QCoro::Task<> load();
    QCoro::Task<> simulate();
    void startGenerate();
    QCoro::Task<> generate(EntryCharge charge);
    void tellUnconfirmedCharge(const EntryCharge& charge, std::exception_ptr failure);
    void surface(const QJsonObject& charge);
    void copy(const QString& text, const QString& done);

    void chooseBillingType(const QString& type);
    void chooseInstallments(int count);
    void chooseCard(const std::optional<QString>& cardId);
    void chooseAccount(const std::optional<QString>& accountId);
    void setAuthorizeOnly(bool reserve);

    // The request of `step` sent under its action's keys, then its answer told.
    QCoro::Task<> perform(std::function<QCoro::Task<QJsonObject>()> send, ChargeDialogStep step);
    QCoro::Task<> viewGuarantee(QString chargeId);
    QCoro::Task<> releaseGuarantee(QString chargeId);
    QCoro::Task<> capture(QString chargeId);
    void showDetails(const QJsonObject& charge);
    QCoro::Task<> authorizeCard(QString cardId);
    QCoro::Task<> removeCard(QString cardId);
    QCoro::Task<> addPatientCard();
    QCoro::Task<> manageAccounts();
    QCoro::Task<> setCollectionPaused(QString chargeId, bool paused);
    QCoro::Task<> advanceCollection(QString chargeId, QString nextStep);
    void openInReceipts(const QString& chargeId);

    void render();
    void renderBody();
    void renderCharges();
    void renderSimulation();
    void renderActions();
    QWidget* buildForm();
    QWidget* buildPanel(const QJsonObject& charge);
    QWidget* buildLoadFailure();
    void tell(const QString& text);
    // An HTTP failure becomes a notice with the reason (or `fallback`); any other is passed on.
    void tellRequestFailure(std::exception_ptr error, const QString& fallback);
    void run(QCoro::Task<> task);

    ChargePatientInputs m_inputs;
    ChargePatientState m_state;
    LoadState<ChargeDialogData> m_loads;
    WriteAction m_writes;
    // A charge whose answer was lost: a retry of the same choice keeps its keys.
    std::optional<EntryCharge> m_unconfirmed;
    // The actions on charges and cards (capture, collection, guarantee, card), one key set per action.
    RetriedWrite<QString> m_followUps;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_simulationHolder = nullptr;
    ChargeSimulationCard* m_simulation = nullptr;
    QWidget* m_charges = nullptr;
    AsaasSeal* m_seal = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_main = nullptr;
    BusyButtonIcon* m_mainBusy = nullptr;
};

} // namespace oravela
