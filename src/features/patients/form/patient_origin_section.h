#pragma once

#include "core/json/json_read.h"
#include "features/patients/form/patient_form_section.h"

#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace oravela {

class AppSelectField;
class AppSwitch;
class PatientFieldSettings;
class PatientReferralBlock;
class PatientTagChips;
class PatientTextField;
class RichTextController;
class RichTextEditor;
struct PatientFormValues;

// "Origem": how the patient found the clinic (with who referred them), status, clinical notes, the
// consent to AI, tags and free notes.
class PatientOriginSection : public PatientFormSection
{
    Q_OBJECT

public:
    PatientOriginSection(QWidget* parent);

    void applySettings(const PatientFieldSettings& settings);
    void setHowFoundOptions(const QStringList& options);
    void setTagOptions(const QStringList& options);
    void setManageLists(std::function<void()> onManage, bool enabled);
    PatientReferralBlock* referral() const { return m_referral; }
    void write(const PatientFormValues& values);
    void read(PatientFormValues& values) const;
    QList<QObject*> textFields() const;

    AppSwitch* aiSwitch() const { return m_ai; }
    // The editor's text surface, watched for unsaved changes like the other text fields.
    QTextEdit* notes() const;
    // Loads the stored notes (HTML or plain text) into the editor's document.
    void setNotes(const QString& stored);
    // The notes as HTML, none when the document holds no text.
    std::optional<QString> notesHtml() const;

Q_SIGNALS:
    void aiAllowedChanged(bool allowed);

private:
    void buildClinical();
    void buildConsent();
    void buildNotes();
    void updateReferralShown();

    AppSelectField* m_howFound;
    AppSelectField* m_status;
    PatientReferralBlock* m_referral;
    AppSelectField* m_bloodType = nullptr;
    PatientTextField* m_allergies = nullptr;
    PatientTextField* m_medications = nullptr;
    PatientTextField* m_importantNotes = nullptr;
    AppSwitch* m_ai = nullptr;
    std::optional<bool> m_aiAnswer;
    QLabel* m_aiSubtitle = nullptr;
    PatientTagChips* m_tags = nullptr;
    RichTextController* m_notesController = nullptr;
    RichTextEditor* m_notes = nullptr;
    std::optional<QString> m_howFoundValue;
    std::optional<QString> m_bloodTypeValue;
    QString m_statusValue = QStringLiteral("Ativo");
    bool m_howFoundVisible = true;
};

} // namespace oravela
