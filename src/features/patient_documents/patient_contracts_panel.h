#pragma once

#include "core/json/json_read.h"
#include "features/patient_documents/models/contract_list.h"

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppIconButton;
class ClinicClock;
class FilterBar;

// Who the contracts belong to, as the page holding the panel knows the patient.
struct PatientContractsInputs
{
    QString patientId;
    QString patientName;
    std::optional<QString> patientPhone;
    std::optional<QString> patientEmail;
    // A contract to mark and bring into view once (the page's "contrato" address parameter).
    std::optional<QString> highlightContractId;

    // The inputs for a patient record as the service sends it ("full_name", else "Paciente"; a blank phone or
    // e-mail is none).
    static PatientContractsInputs ofPatient(
        const QString& patientId, const QJsonObject& patient, std::optional<QString> highlightContractId = {});
};

// The patient's terms and contracts ("Compliance"): how far each went towards a signature and what can be
// done with it, drafting and sending new ones from the clinic's templates, signing in person and joining a
// signed paper copy.
class PatientContractsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientContractsPanel(PatientContractsInputs inputs, QWidget* parent = nullptr);

    const PatientContractsInputs& inputs() const { return m_inputs; }
    // The patient's phone and e-mail as read later (after the page opened, or after the record was edited).
    void setPatientContacts(std::optional<QString> phone, std::optional<QString> email)
    {
        m_inputs.patientPhone = std::move(phone);
        m_inputs.patientEmail = std::move(email);
    }
    const JsonList& contracts() const { return m_contracts; }
    const JsonList& templates() const { return m_templates; }
    const JsonList& printTemplates() const { return m_printTemplates; }
    // The print templates as the editor read them again after they were managed.
    void setPrintTemplates(JsonList printTemplates) { m_printTemplates = std::move(printTemplates); }
    JsonList shownContracts() const;
    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    bool sendsInOneLink() const { return m_sendInOneLink; }
    bool signsWithLocalA1() const { return m_localA1; }
    // Whether the VIDaaS (or BirdID) configuration offers signing.
    bool signsWithCloud(bool birdId) const { return birdId ? m_birdId : m_vidaas; }
    // A cloud provider's configuration as last read; none when the service did not give it.
    const std::optional<QJsonObject>& cloudConfig(bool birdId) const
    {
        return birdId ? m_birdIdConfig : m_vidaasConfig;
    }
    bool canManage() const;
    bool canDelete() const;
    QStringList& selectedTemplateIds() { return m_selectedTemplateIds; }
    FilterBar* filterBar() const { return m_filterBar; }
    // The row of the highlighted contract, once shown.
    QWidget* highlightedRow() const { return m_highlightRow; }

    // Reloads the lists; a newer load supersedes an older one still running.
    QCoro::Task<> load();
    void setBusy(bool busy);
    // The width of the wide table's "Termo" column as shown; 0 while the list shows compact rows.
    int shownTermWidth() const { return m_tableTermWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildFilters(QVBoxLayout* column);
    void setFilterControls();
    void redraw();
    void redrawFilters();
    void showAttachLabel();
    QWidget* buildRow(const QJsonObject& contract, QWidget* parent);
    int tableTermWidth() const;
    QWidget* buildActions(const QJsonObject& contract);
    QWidget* buildEmpty();
    void scrollToHighlight();
    void openRowMenu(const QJsonObject& contract, QWidget* anchor);
    void openLink(const QString& address, const QString& label);
    void copyLink(const QString& address, const QString& label);
    void preview(const QJsonObject& contract);
    QCoro::Task<> print(QJsonObject contract);
    QCoro::Task<> openSignedPdf(QJsonObject contract);
    QCoro::Task<> remove(QJsonObject contract);
    QCoro::Task<> loadSettings(int generation);
    QCoro::Task<> loadSigning(int generation);

    PatientContractsInputs m_inputs;
    JsonList m_contracts;
    JsonList m_templates;
    JsonList m_printTemplates;
    ContractFilters m_filters;
    QStringList m_selectedTemplateIds;
    bool m_loading = true;
    bool m_busy = false;
    bool m_sendInOneLink = false;
    bool m_localA1 = false;
    bool m_vidaas = false;
    bool m_birdId = false;
    std::optional<QJsonObject> m_vidaasConfig;
    std::optional<QJsonObject> m_birdIdConfig;
    bool m_highlightScrolled = false;
    int m_generation = 0;
    int m_tableTermWidth = 0;
    AppBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_sendNew = nullptr;
    QPushButton* m_attach = nullptr;
    FilterBar* m_filterBar = nullptr;
    QWidget* m_header = nullptr;
    AppChipSelect* m_creatorChip = nullptr;
    QProgressBar* m_progress = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_highlightRow = nullptr;
};

} // namespace oravela
