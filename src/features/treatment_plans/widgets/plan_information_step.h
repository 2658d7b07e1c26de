#pragma once

#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class PatientPickerField;
class PlanEditor;

// The first step: the patient (plans only), the plan's name, how long it is followed (months, weeks or
// days) and a description for the team.
class PlanInformationStep : public QWidget
{
    Q_OBJECT

public:
    PlanInformationStep(PlanEditor& editor, QWidget* parent = nullptr);

    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* durationEdit() const { return m_duration; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncFromState();
    void syncPatient();
    void refreshDurationTexts();
    void relayout();

    PlanEditor& m_editor;
    PatientPickerField* m_patient = nullptr;
    QLineEdit* m_title = nullptr;
    AppFieldFrame* m_titleFrame = nullptr;
    QLineEdit* m_duration = nullptr;
    AppSelectField* m_unit = nullptr;
    AppFieldFrame* m_durationFrame = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QWidget* m_patientBox = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_layoutBand = -1;
};

} // namespace oravela
