#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/fiscal/models/nfse_emit_prefill.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class PatientPickerField;
class SaveAction;
struct NfseEmitSetup;

// Asks the service to issue one NFS-e: the one way to issue in the program. The caller says what the
// invoice comes from (an appointment, a financial entry, a free invoice of a patient, or nothing: the
// fiscal page). The dialog loads the clinic's emitters and the patient; it issues nothing while the emitters
// have not loaded (so an invoice never goes out silently through another emitter's CNPJ), and closes only
// once the service accepted the request.
class EmitNfseDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("emit_nfse");

    EmitNfseDialog(QWidget* context, std::optional<NfseEmitPrefill> prefill, std::optional<QString> fiscalProfileId);
    ~EmitNfseDialog() override;

    // True once the service accepted the request (the notice "NFS-e enviada — processando emissão." follows),
    // or when the dialog was left after the request's answer was lost (the invoice may exist: read the list
    // again); false when it was closed otherwise.
    static QCoro::Task<bool> show(QWidget* context, std::optional<NfseEmitPrefill> prefill,
        std::optional<QString> fiscalProfileId = std::nullopt);

    bool isLoading() const { return m_loading; }
    // The request as it would be sent now.
    QJsonObject body() const;

private:
    void load();
    void loaded(NfseEmitSetup setup);
    void buildFields();
    void addEmissorField();
    void addSourceField();
    void addPatientField();
    void addDescriptionField();
    void addValueField();
    void addServiceCodeField();
    void addNotesField();
    void refreshMode();
    void submit();

    std::optional<NfseEmitPrefill> m_prefill;
    NfseSource m_source;
    std::optional<QString> m_patientId;
    std::optional<QString> m_fiscalProfileId;
    QList<EmissorSummary> m_emissores;
    bool m_loading = true;
    bool m_emissoresMissing = false;

    QWidget* m_pages = nullptr;
    QWidget* m_form = nullptr;
    QLabel* m_loadError = nullptr;
    QWidget* m_loadErrorRow = nullptr;
    AppSelectField* m_emissor = nullptr;
    PatientPickerField* m_patient = nullptr;
    QLineEdit* m_description = nullptr;
    AppFieldFrame* m_descriptionFrame = nullptr;
    QLineEdit* m_value = nullptr;
    AppFieldFrame* m_valueFrame = nullptr;
    QLineEdit* m_serviceCode = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    AppFieldFrame* m_notesFrame = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_emit = nullptr;
    SaveAction* m_save = nullptr;
};

} // namespace oravela
