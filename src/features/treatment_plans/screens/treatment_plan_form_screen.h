#pragma once

#include "core/api/write_action.h"
#include "features/treatment_plans/models/plan_form_inputs.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QResizeEvent;
class QScrollArea;

namespace oravela {

class BusyButtonIcon;

class ClockTimer;
class DraftAutosaver;
class PageHeader;
class PageScaffold;
class PlanCompositionStep;
class PlanEditor;
class PlanInformationStep;
class PlanPaymentStep;
class PlanPricingStep;
class PlanProcedureCompositions;
class PlanProtocolStep;
class PlanStepsHeader;

// Called with the saved plan's id after a save, or with none when the user closes or cancels; without it the
// editor leaves by itself (dialog mode has one).
using PlanFormSaved = std::function<void(std::optional<QString> planId)>;

// The treatment plan editor ("Novo plano de acompanhamento", "Editar plano de acompanhamento (modelo)", …):
// a patient's plan or a reusable template composed in five steps, with a local draft kept every 3 s that
// survives closing. Saving writes the plan, then its payment split; the draft goes only once both are stored.
class TreatmentPlanFormScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds autosaveInterval { 3000 };
    // ModalAnswers key of the question asked when the service's copy changed after the local draft was made.
    static inline const QString draftConflictKey = QStringLiteral("confirm");

    TreatmentPlanFormScreen(TreatmentPlanFormInputs inputs, PlanFormSaved onSaved = {}, QWidget* parent = nullptr);
    ~TreatmentPlanFormScreen() override;

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    int step() const { return m_step; }
    const PlanEditor& editor() const { return *m_editor; }
    PlanCompositionStep* compositionStep() const { return m_composition; }
    PlanProtocolStep* protocolStep() const { return m_protocol; }
    PlanPaymentStep* paymentStep() const { return m_payment; }
    // The draft's key in the preferences file (user and clinic included).
    QString draftStorageKey() const;

    // "Avançar", "Voltar" and the pills: forward moves check the steps they pass.
    void requestStep(int step);
    QCoro::Task<> save(bool asDraft = false);
    // Leaving without saving: back to the caller, or away by the fallback.
    void leave();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    QWidget* buildEditorCard();
    QWidget* buildNavigation();
    void keepClearOfRecording();
    void showLoaded();
    QCoro::Task<> open();
    QCoro::Task<bool> useDraftOver(QJsonObject record, QJsonObject draft);
    void ensurePatient(const std::optional<QString>& patientId);
    void startAutosave();
    void writeDraft();
    void useDraftKey(const QString& draftKey);
    void goToStep(int step);
    bool validateStep(int step);
    void refreshFrame();
    void refreshNavigationWidth();
    void setSaving(bool saving);
    QCoro::Task<std::optional<QString>> sendPlan(QJsonObject body, int& locked);
    void finishSave(std::optional<QString> savedId);
    void showSaveFailure(std::exception_ptr error);
    // A stored plan whose fields and payments are as it was opened.
    bool leftAsOpened() const;
    // The work kept on this computer goes once the service holds the plan as shown.
    void dropLocalDraft();

    TreatmentPlanFormInputs m_inputs;
    PlanFormSaved m_onSaved;
    PlanEditor* m_editor;
    PlanProcedureCompositions* m_compositions;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    QPointer<QWidget> m_headerAction;
    PlanStepsHeader* m_steps = nullptr;
    QWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    PlanInformationStep* m_information = nullptr;
    PlanCompositionStep* m_composition = nullptr;
    PlanProtocolStep* m_protocol = nullptr;
    PlanPricingStep* m_pricing = nullptr;
    PlanPaymentStep* m_payment = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_draft = nullptr;
    QPushButton* m_main = nullptr;
    BusyButtonIcon* m_mainBusy = nullptr;
    QWidget* m_navigation = nullptr;
    QPointer<DraftAutosaver> m_autosaver;
    QString m_draftKey;
    // The stored plan as the editor opened it: a save sends only what differs from it.
    QJsonObject m_openedBody;
    QList<QJsonObject> m_openedPayments;
    std::unique_ptr<ClockTimer> m_autosave;
    WriteAction m_writes;
    // What the save whose answer was lost sent; its retry goes under the same keys.
    std::optional<QJsonObject> m_unconfirmedBody;
    int m_step = 0;
    bool m_loading = true;
    bool m_saving = false;
    bool m_savingDraft = false;
    bool m_phoneWidth = false;
};

} // namespace oravela
