#pragma once

#include "core/api/write_action.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/patients/models/patient_field_settings_draft.h"
#include "features/patients/models/patient_settings_tabs.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppSegmentedBar;

// What the caller hands the hub: the tab to open on and the list's own actions (absent ones hide their tab).
struct PatientSettingsInputs
{
    using Action = std::function<QCoro::Task<>()>;

    PatientSettingsTab tab = PatientSettingsTab::cadastro;
    Action onBulkStatus;
    Action onExport;
    Action onImport;
    // Awaited after a merge or a restore changed the register.
    Action onPatientsChanged;
};

// "Configurações de Pacientes": the clinic's registration fields (staff form and public form), its option
// lists and partnerships, the register's clean-up tools and the list's bulk actions, one tab at a time.
class PatientSettingsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientSettings");

    PatientSettingsDialog(QWidget* context, PatientSettingsInputs inputs);

    // The tabs the strip offers now, and the one shown.
    QList<PatientSettingsTab> availableTabs() const;
    std::optional<PatientSettingsTab> shownTab() const;
    void selectTab(PatientSettingsTab tab);
    const PatientFieldSettingsDraft& draft() const { return m_draft; }
    bool isLoadingFields() const { return m_loading; }
    // A list action of the caller is running.
    bool isBusy() const { return m_busy; }

private:
    void redraw();
    void refreshContentOf(const QList<PatientSettingsTab>& tabs);
    void rebuildContent();
    QWidget* buildContent(std::optional<PatientSettingsTab> tab);
    QWidget* buildFieldsContent(bool publicForm);
    QWidget* buildListAction(
        const QString& text, const QString& button, QStringView icon, const PatientSettingsInputs::Action& action);
    void loadFields();
    void saveFields();
    void runListAction(PatientSettingsInputs::Action action);
    void setBusy(bool busy);
    void askBeforeLeaving();

    PatientSettingsInputs m_inputs;
    PatientSettingsTab m_current;
    PatientFieldSettingsDraft m_draft;
    // The save of the field settings, with its retries after a lost answer.
    WriteAction m_fieldWrites;
    bool m_loading = false;
    bool m_saving = false;
    bool m_busy = false;
    QString m_loadError;
    AppIconButton* m_close = nullptr;
    AppSegmentedBar* m_bar = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    std::optional<PatientSettingsTab> m_contentTab;
};

// Opens the hub and waits until it closes.
QCoro::Task<> showPatientSettingsDialog(QWidget* context, PatientSettingsInputs inputs);

} // namespace oravela
