/*
 * Shows a question whose two segments are set anew from m_value at each change. A tap stores the
 * answer, redraws and then emits answered, while setValue stores and redraws without the signal,
 * so filling the form from code does not look like a user's answer.
 */
#include "features/patients/form/patient_yes_no_question.h"

#include "core/theme/pixel_font.h"
#include "core/widgets/navigation/app_segmented_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

PatientYesNoQuestion::PatientYesNoQuestion(const QString& question, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* text = new QLabel(question, this);
    text->setObjectName(QStringLiteral("yesNoQuestionText"));
    text->setWordWrap(true);
    // The question reads in the large body type, above the fields' labels.
    text->setFont(pixelFont(text->font(), 16));
    layout->addWidget(text, 1);
    layout->addSpacing(12);
    AppSegmentedBarOptions options;
    options.bottomSpacing = 0;
    m_segments = new AppSegmentedBar({}, options, this);
    m_segments->setObjectName(QStringLiteral("yesNoQuestionChoice"));
    layout->addWidget(m_segments);
    showValue();
}

void PatientYesNoQuestion::setValue(bool value)
{
    m_value = value;
    showValue();
}

void PatientYesNoQuestion::setYesObjectName(const QString& name)
{
    // Kept as a member because showValue passes a fresh list of items each time and must name the
    // segment again.
    m_yesName = name;
    showValue();
}

void PatientYesNoQuestion::showValue()
{
    // Each item holds its own copy of this lambda, which outlives the call. The value is stored
    // before the signal, so a listener calling value() reads the new answer.
    const auto answer = [this](bool value) {
        m_value = value;
        showValue();
        Q_EMIT answered(value);
    };
    m_segments->setItems(
        { { .label = QStringLiteral("Não"), .selected = !m_value, .onTap = [answer] { answer(false); } },
            { .label = QStringLiteral("Sim"),
                .selected = m_value,
                .onTap = [answer] { answer(true); },
                .objectName = m_yesName } });
}

} // namespace oravela

#include "moc_patient_yes_no_question.cpp"
