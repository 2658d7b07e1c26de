#pragma once

#include "core/api/retried_write.h"
#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/execution/models/execution_form.h"

#include <QJsonObject>
#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace oravela {

class AppDialogTitle;
class AppIconButton;
class AppTabBar;
class ExecutionActionBar;
class ExecutionControlTab;
class ExecutionDraftSaver;
class ExecutionHistoryPage;
class ExecutionMainTab;
class ExecutionMaterialsTab;
class ExecutionNotesTab;
class ExecutionPhotosSection;
class ExecutionServicesRow;
class ExecutionSummaryCard;

// How a dialog runs as one page of several services executed together: no frame or buttons of its own,
// the owner concludes it with `submitForBatch`.
struct ExecutionEmbedding
{
    bool embedded = false;
    // Booked during this visit: moved to in progress with the performer as its professional.
    bool addedInSession = false;
    // "Copiar para os outros" of the triage and evolution tabs: "triage" or "evolution", and the text.
    std::function<void(QString kind, QString text)> onCopyNote {};
};

// Records that an appointment's service was performed: materials with their lots and kits, the dose,
// triage and evolution, notes, services added during the visit and who performed it. The work is kept
// as a draft on the service while it is filled in. Closes with true once the execution was stored.
class ExecuteAppointmentDialog final : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("execute_appointment");
    enum Tab { execution, history, triage, evolution, materials, control, tabCount };

    ExecuteAppointmentDialog(
        QWidget* context, QJsonObject appointment, JsonList procedures, ExecutionEmbedding embedding = {});
    ~ExecuteAppointmentDialog() override;

    // Checks, moves the appointment to "in_progress", posts the execution and the added services.
    // True once stored; never closes the dialog.
    QCoro::Task<bool> submitForBatch();
    int currentTabIndex() const;
    void goToTab(int index);
    const ExecutionForm& form() const { return m_form; }
    const QJsonObject& appointment() const { return m_appointment; }
    QString triageText() const { return m_form.texts.triage; }
    QString evolutionText() const { return m_form.texts.evolution; }
    // A note copied from another service of the visit replaces this one's.
    void applyTriage(const QString& text);
    void applyEvolution(const QString& text);
    // Who performed it, as the "Controle" tab shows; the same choice handed to the other services.
    std::optional<qint64> performer() const { return m_form.performer(); }
    void setPerformer(std::optional<qint64> userId);
    // The composition arrived and the tabs are shown.
    bool isLoaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent* event) override;
    // The window it opens over: the dialog follows its size.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildFrame();
    QWidget* buildLoadingPage();
    QWidget* buildFailurePage();
    QWidget* buildWorkPage();
    QCoro::Task<> loadComposition();
    QCoro::Task<> loadMembers();
    void showComposition(const ExecutionComposition& composition);
    void buildTabs();
    void connectTabs();
    void keepPagesInTabOrder();
    void rebuildControl();
    void edited();
    void refresh();
    void refreshStatus();
    bool mayExecute() const;
    QCoro::Task<> addMaterials();
    // The template editor for a new triage or evolution template, then the lists again.
    QCoro::Task<> manageTemplates(bool triage);
    QCoro::Task<> submit();
    QCoro::Task<> submitAndSign();
    // Picks one image, uploads it and keeps it with the photos of `moment`.
    QCoro::Task<> addPhoto(QString moment);
    void setUploadingPhoto(bool uploading);
    void photosChanged();
    // "Visualizar guia": the control guide rendered from what is on screen now.
    QCoro::Task<> previewGuide();
    QCoro::Task<> leave();
    QCoro::Task<bool> confirmMissingDose();
    bool blockedBeforeSending();
    void failSubmission(const QString& message);
    void applySizing();

    QJsonObject m_appointment;
    JsonList m_procedures;
    ExecutionEmbedding m_embedding;
    ExecutionForm m_form;
    ExecutionDraftSaver* m_saver;
    AppDialogTitle* m_title = nullptr;
    ExecutionServicesRow* m_services = nullptr;
    QWidget* m_permission = nullptr;
    QStackedWidget* m_states = nullptr;
    QLabel* m_failure = nullptr;
    AppTabBar* m_tabs = nullptr;
    AppIconButton* m_previous = nullptr;
    AppIconButton* m_next = nullptr;
    QWidget* m_statusRow = nullptr;
    QLabel* m_statusMark = nullptr;
    QLabel* m_status = nullptr;
    QStackedWidget* m_pages = nullptr;
    ExecutionMainTab* m_main = nullptr;
    ExecutionHistoryPage* m_history = nullptr;
    ExecutionSummaryCard* m_summary = nullptr;
    QList<ExecutionPhotosSection*> m_photoSections;
    ExecutionMaterialsTab* m_materials = nullptr;
    ExecutionNotesTab* m_triage = nullptr;
    ExecutionNotesTab* m_evolution = nullptr;
    ExecutionControlTab* m_control = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_stockWarning = nullptr;
    ExecutionActionBar* m_actions = nullptr;
    std::optional<JsonList> m_catalogue;
    bool m_loaded = false;
    bool m_submitting = false;
    bool m_leaving = false;
    bool m_executed = false;
    bool m_uploadingPhoto = false;
    bool m_openingTemplates = false;
    RetriedWrite<std::pair<QString, QByteArray>> m_photoUploads;
    // The execution and its status moves: a retry after a lost answer sends them under the keys they had.
    WriteAction m_executeWrites;
};

// Opens the dialog for one appointment; true once its execution was stored.
QCoro::Task<bool> showExecuteAppointmentDialog(QWidget* context, QJsonObject appointment, JsonList procedures);
// The same for a caller without the procedure catalogue: it is loaded first (empty when that fails).
QCoro::Task<bool> executeAppointmentWithCatalogue(QWidget* context, QJsonObject appointment);

} // namespace oravela
