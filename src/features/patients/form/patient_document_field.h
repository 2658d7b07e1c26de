#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class Debouncer;
class PatientFieldSettings;
class PatientTextField;

// The CPF or CNPJ of the patient. For a new patient a complete CPF is looked up, half a second after the
// last change, and a patient already holding it is named under the field (without blocking the save).
class PatientDocumentField : public QWidget
{
    Q_OBJECT

public:
    PatientDocumentField(bool searchesDuplicates, const PatientFieldSettings* settings, QWidget* parent);
    ~PatientDocumentField() override;

    PatientTextField* field() const { return m_field; }
    QLineEdit* edit() const;
    QString duplicateName() const { return m_duplicateName; }

Q_SIGNALS:
    void openPatientRequested(const QString& patientId);

private:
    void onChanged(const QString& text);
    void lookup(const QString& digits);
    void showDuplicate(const QString& name, const QString& patientId);

    bool m_searches;
    PatientTextField* m_field;
    QWidget* m_notice;
    QLabel* m_noticeText;
    QPushButton* m_open;
    QString m_duplicateName;
    QString m_duplicateId;
    std::unique_ptr<Debouncer> m_debounce;
};

} // namespace oravela
