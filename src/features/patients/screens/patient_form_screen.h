#pragma once

#include "core/api/api_request.h"
#include "core/api/retried_write.h"
#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/models/patient_form_values.h"
#include "features/patients/patient_form_inputs.h"

#include <QHash>
#include <QJsonValue>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;

namespace oravela {

class BusySpinner;
class LookupFill;
class PageHeader;
class PageLeaveGuard;
class PageScaffold;
class PatientAddressSection;
class PatientCustomFieldsSection;
class PatientFormActions;
class PatientIdentityDocumentBlock;
class PatientInsuranceSection;
class PatientOriginSection;
class PatientPersonalSection;
class PatientResponsibleSection;

// Registers or edits a patient, as a routed page or inside a dialog. Reads the clinic's field rules and
// lists (and the patient when editing), then sends the whole record in one request, files included.
class PatientFormScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PatientFormScreen(PatientFormInputs inputs, QWidget* parent = nullptr);
    ~PatientFormScreen() override;

    bool isEditing() const { return m_inputs.patientId.has_value(); }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    // The record as it would be sent now.
    QJsonObject payload() const;
    const PatientFieldSettings& fieldSettings() const { return m_settings; }
    // The text inputs the unsaved-changes guard watches, in form order.
    QList<QObject*> textFields() const;

Q_SIGNALS:
    void navigationRequested(const QString& path);
    // Dialog mode: the saved patient's id, or none when the form was left without saving.
    void finished(const std::optional<QString>& patientId);
    // Dialog mode: the typed data went out as a registration link, so nothing is left to keep.
    void linkSent();
    // The patient to edit arrived and fills the form.
    void patientLoaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildHeader();
    void buildForm();
    void startLoads();
    void loadMembers();
    void loadFormOptions();
    void loadFieldConfig();
    void loadPartnerships();
    void wireSettingsHooks();
    void loadPatient();
    void showPatient(const QJsonObject& patient);
    void applySettings();
    void writeValues(const PatientFormValues& values);
    PatientFormValues currentValues() const;
    void setLoading(bool loading);
    void setSaving(bool saving);
    void updateButtons();
    void showSubmitRing(bool busy);
    void submit();
    QCoro::Task<> save(QPointer<PatientFormScreen> self);
    void finishSave(const std::optional<QString>& id, const QString& photoProblem);
    void saveFailed(std::exception_ptr error);
    void showServiceFieldErrors(const QHash<QString, QString>& errors);
    void generateLink();
    QCoro::Task<> runLinkFlow(QPointer<PatientFormScreen> self, QJsonObject patient);
    void onPhotoChanged(const std::optional<PickedFile>& photo);
    QCoro::Task<> runPhotoWork(QPointer<PatientFormScreen> self, std::optional<PickedFile> photo);
    void chooseIdentityDocument();
    QCoro::Task<> runIdentityDocumentChoice(QPointer<PatientFormScreen> self);
    void readIdentityDocument();
    void fillFromDocument(const QJsonObject& fields);
    void updateIdentityBlock();
    void exit(const std::optional<QString>& id = std::nullopt);
    void goBack();
    // Page mode: leaves for `location` once typed changes were discarded (or there were none).
    QCoro::Task<> leaveAsking(
        QPointer<PatientFormScreen> self, std::optional<QString> location, bool backFirst = false);
    bool canAttachDocuments() const;

    PatientFormInputs m_inputs;
    PatientFieldSettings m_settings;
    JsonList m_definitions;
    QStringList m_insuranceOptions;
    QString m_loadedNotes;
    PatientFormValues m_loadedValues;
    // The loaded patient as the form showed it: an edit sends only what differs from it.
    PatientFormValues m_openedValues;
    // The record's id as read (a number or a text), sent back in its own form.
    QJsonValue m_storedId;
    LookupFill* m_documentFill = nullptr;
    std::optional<PickedFile> m_pendingPhoto;
    std::optional<QString> m_storedPhotoUrl;
    std::optional<PickedFile> m_identityDocument;
    QString m_identityMessage;
    bool m_photoBusy = false;
    bool m_loading = false;
    bool m_saving = false;
    bool m_readingDocument = false;
    WriteAction m_writes;
    // The link asked for again with the same data after a lost answer is the same link.
    RetriedWrite<QJsonObject> m_linkWrites;
    // The notices of this form's saves replace one another.
    const QString m_saveTopic = QUuid::createUuid().toString(QUuid::WithoutBraces);
    BusySpinner* m_submitRing = nullptr;
    PageLeaveGuard* m_leaveGuard = nullptr;

    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    QPushButton* m_readDocument = nullptr;
    PatientIdentityDocumentBlock* m_identityBlock = nullptr;
    PatientPersonalSection* m_personal = nullptr;
    PatientAddressSection* m_address = nullptr;
    PatientResponsibleSection* m_responsible = nullptr;
    PatientInsuranceSection* m_insurance = nullptr;
    PatientOriginSection* m_origin = nullptr;
    PatientCustomFieldsSection* m_custom = nullptr;
    PatientFormActions* m_actions = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace oravela
