/*
 * Builds the form for a plan's patient, name, follow-up time and description, and keeps it in step
 * with the shared PlanEditor. Typing and choosing write straight into the editor's state, while
 * the editor's change signal brings the state back into the widgets when everything or the patient
 * changed. The wording and the check of the follow-up time depend on the unit, so they are
 * refreshed whenever the unit or the whole state changes. The fields are rearranged in one, two or
 * three columns as the width crosses fixed limits.
 */
#include "features/treatment_plans/widgets/plan_information_step.h"

#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_record_reader.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>

namespace oravela {

namespace {

// Any unit other than weeks or days gets the months example, so an unknown unit still shows a
// placeholder.
QString durationPlaceholder(const QString& unit)
{
    if (unit == u"weeks")
        return QStringLiteral("Ex.: 16");
    if (unit == u"days")
        return QStringLiteral("Ex.: 1");
    return QStringLiteral("Ex.: 12");
}

// Falls back to the months wording in the same way as durationPlaceholder, which keeps the two
// texts in agreement.
QString durationNote(const QString& unit)
{
    if (unit == u"weeks")
        return QStringLiteral("O Cronograma conta Semana 1, 2, 3… sem separar por mês.");
    if (unit == u"days")
        return QStringLiteral("Para dose única e implante, até 7 dias. O Cronograma tem uma etapa só.");
    return QStringLiteral("O Cronograma separa por mês, com 4 semanas em cada.");
}

} // namespace

PlanInformationStep::PlanInformationStep(PlanEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("planInformationStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    column->addLayout(m_grid);
    // A template has no patient: m_patient and m_patientBox then stay null, and the code that
    // syncs, enables or lays out the fields has to check for that.
    if (!editor.isTemplate()) {
        m_patient = new PatientPickerField(QStringLiteral("Paciente"), false, this);
        m_patient->setObjectName(QStringLiteral("planPatient"));
        connect(m_patient, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& chosen) {
            m_editor.edit(
                [&chosen](PlanFormState& state) {
                    // The id is taken from the summary and not from the picker's record, so
                    // clearing the choice, or a record that gives no summary, empties both
                    // together.
                    state.chosenPatient = chosen ? planPatientSummary(*chosen) : std::nullopt;
                    state.patientId
                        = state.chosenPatient ? jsonIdAsString(state.chosenPatient->value(u"id")) : std::nullopt;
                },
                // The page's title line names the patient too.
                PlanChange::patient);
        });
        m_patientBox = m_patient;
    }
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("planTitle"));
    m_title->setPlaceholderText(QStringLiteral("Ex.: Plano de Verão"));
    m_titleFrame = new AppFieldFrame(QStringLiteral("Nome do plano *"), m_title, this);
    m_titleFrame->setValidator(
        [this]() -> std::optional<QString> {
            // Trimmed before the check, so a name made only of spaces counts as missing. The state
            // still receives the text exactly as typed.
            if (m_title->text().trimmed().isEmpty())
                return QStringLiteral("Informe o nome do plano");
            return std::nullopt;
        },
        true);
    // textEdited comes from typing only, not from text set by the program, so filling the field
    // from the state does not come back as an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit([&text](PlanFormState& state) { state.title = text; }, PlanChange::fields);
    });
    m_duration = makePlanDigitsEdit(QStringLiteral("planDuration"), this);
    m_unit = new AppSelectField(QString());
    m_unit->setObjectName(QStringLiteral("planDurationUnit"));
    m_unit->setOptions({ { QStringLiteral("months"), QStringLiteral("meses") },
        { QStringLiteral("weeks"), QStringLiteral("semanas") }, { QStringLiteral("days"), QStringLiteral("dias") } });
    // The unit sits inside the number's own box, without a box of its own (its face draws the arrow).
    if (QComboBox* dropDown = m_unit->dropDown())
        dropDown->setProperty("variant", QStringLiteral("bare"));
    m_unit->setFixedWidth(112);
    // The frame comes first, so Tab goes from the number to its unit and on, never from the unit back into the box.
    m_durationFrame = new AppFieldFrame(QStringLiteral("Tempo de acompanhamento"), m_duration, this);
    new FieldAffix(m_duration, m_unit, FieldAffix::Side::end);
    // Reads the editor's state and not the widgets, so the edit has to be stored before validate()
    // is called. With days chosen, 7 passes and 8 is refused; with weeks, 8 passes.
    m_durationFrame->setValidator([this]() -> std::optional<QString> {
        const PlanFormState& state = m_editor.state();
        if (state.durationValue() < 1)
            return QStringLiteral("Informe o tempo de acompanhamento em ") + state.durationUnitLabel();
        if (state.durationInDays() && state.durationValue() > 7)
            return QStringLiteral("Em dias, no máximo 7. Acima disso, use semanas.");
        return std::nullopt;
    });
    connect(m_duration, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit([&text](PlanFormState& state) { state.durationText = text; }, PlanChange::fields);
        m_durationFrame->validate();
    });
    connect(m_unit, &AppSelectField::valueChanged, this, [this](const QVariant& unit) {
        m_editor.edit(
            [&unit](PlanFormState& state) { changePlanDurationUnit(state, unit.toString()); }, PlanChange::fields);
        // The number is read back because changing the unit goes through changePlanDurationUnit,
        // which has the whole state in hand and not just the unit. The texts follow last, as they
        // check the number now in the state.
        setPlanEditText(m_duration, m_editor.state().durationText);
        refreshDurationTexts();
    });
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("planDescription"));
    m_description->setTabChangesFocus(true);
    m_description->setPlaceholderText(QStringLiteral("Ex.: dor lombar crônica, 3 meses de acompanhamento"));
    // Room for three lines of text plus 24 pixels: with a line spacing of 16 the box is 72 high.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 24);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* descriptionFrame = new AppFieldFrame(QStringLiteral("Descrição (opcional)"), m_description, this);
    descriptionFrame->setHelperText(
        QStringLiteral("Aparece na lista de planos, para a equipe reconhecer. O paciente não vê."), 2);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_description->toPlainText();
        // textChanged also fires when the program sets the text, unlike textEdited on the line
        // edits. The comparison keeps syncFromState from recording its own writing as an edit.
        if (text != m_editor.state().description)
            m_editor.edit([&text](PlanFormState& state) { state.description = text; }, PlanChange::fields);
    });
    column->addWidget(descriptionFrame);
    column->addStretch(1);
    // PlanChange::fields is left unanswered: this step announces its own typing that way, and its
    // widgets already show it.
    connect(&editor, &PlanEditor::changed, this, [this](PlanChange what) {
        if (what == PlanChange::everything)
            syncFromState();
        else if (what == PlanChange::patient)
            syncPatient();
    });
    connect(&editor, &PlanEditor::busyChanged, this, [this](bool busy) {
        // The patient picker is null for a template, hence the check inside the loop.
        for (QWidget* field : QList<QWidget*> { m_patient, m_title, m_duration, m_unit, m_description }) {
            if (field)
                field->setEnabled(!busy);
        }
    });
    syncFromState();
    relayout();
}

// Leaves the picker alone when it already holds the state's patient, and does nothing for a
// template.
void PlanInformationStep::syncPatient()
{
    if (m_patient && m_patient->patient() != m_editor.state().chosenPatient)
        m_patient->setPatient(m_editor.state().chosenPatient);
}

// Brings the whole state into the widgets, at construction and whenever the editor reports that
// everything changed. The duration texts come last because they look at the number just written.
void PlanInformationStep::syncFromState()
{
    const PlanFormState& state = m_editor.state();
    syncPatient();
    setPlanEditText(m_title, state.title);
    setPlanEditText(m_duration, state.durationText);
    m_unit->setValue(state.durationUnit);
    if (m_description->toPlainText() != state.description)
        m_description->setPlainText(state.description);
    refreshDurationTexts();
}

void PlanInformationStep::refreshDurationTexts()
{
    const QString unit = m_editor.state().durationUnit;
    m_duration->setPlaceholderText(durationPlaceholder(unit));
    m_durationFrame->setHelperText(durationNote(unit), 2);
    // An empty number is not checked here, so a new form does not open with a complaint. Once the
    // user types in the field it is checked even when emptied.
    if (!m_duration->text().isEmpty())
        m_durationFrame->validate();
}

void PlanInformationStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PlanInformationStep::relayout()
{
    // Band 2 starts at 900, band 1 covers 600 to 899 and band 0 is anything narrower; a width of
    // 750 gives band 1. m_layoutBand starts at -1, so the first call lays the fields out whatever
    // the width.
    const int band = width() >= 900 ? 2 : (width() >= 600 ? 1 : 0);
    if (band == m_layoutBand)
        return;
    m_layoutBand = band;
    // removeWidget only takes a field out of the grid and does not delete it, so the same widgets
    // can be placed again below.
    for (QWidget* field : QList<QWidget*> { m_patientBox, m_titleFrame, m_durationFrame }) {
        if (field)
            m_grid->removeWidget(field);
    }
    // A grid keeps its column stretches when its widgets leave. Without this reset, going from
    // three columns to one would leave the empty columns claiming width.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 0);
    // A template has only two fields to place, so even at 900 or more it goes on to the two-column
    // arrangement below.
    if (band == 2 && m_patientBox) {
        m_grid->addWidget(m_patientBox, 0, 0, Qt::AlignTop);
        m_grid->addWidget(m_titleFrame, 0, 1, Qt::AlignTop);
        m_grid->addWidget(m_durationFrame, 0, 2, Qt::AlignTop);
        for (int c = 0; c < 3; ++c)
            m_grid->setColumnStretch(c, 1);
        return;
    }
    int row = 0;
    // The patient takes a full row: one column in band 0, both columns in band 1.
    if (m_patientBox)
        m_grid->addWidget(m_patientBox, row++, 0, 1, band == 0 ? 1 : 2);
    if (band == 0) {
        m_grid->addWidget(m_titleFrame, row++, 0, Qt::AlignTop);
        m_grid->addWidget(m_durationFrame, row, 0, Qt::AlignTop);
        m_grid->setColumnStretch(0, 1);
        return;
    }
    // Row 1 under a patient, row 0 for a template. The name gets two thirds of the stretch and the
    // duration one third.
    m_grid->addWidget(m_titleFrame, row, 0, Qt::AlignTop);
    m_grid->addWidget(m_durationFrame, row, 1, Qt::AlignTop);
    m_grid->setColumnStretch(0, 2);
    m_grid->setColumnStretch(1, 1);
}

} // namespace oravela

#include "moc_plan_information_step.cpp"
