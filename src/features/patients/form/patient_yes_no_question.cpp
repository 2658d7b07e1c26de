#include "features/patients/form/patient_yes_no_question.h"

#include "core/theme/pixel_font.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

PatientYesNoQuestion::PatientYesNoQuestion(const QString& question, QWidget* parent)
    : QWidget(parent)
    , m_no(new QPushButton(QStringLiteral("Não"), this))
    , m_yes(new QPushButton(QStringLiteral("Sim"), this))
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
    auto* group = new QButtonGroup(this);
    for (QPushButton* segment : { m_no, m_yes }) {
        segment->setCheckable(true);
        segment->setObjectName(QStringLiteral("segmentButton"));
        group->addButton(segment);
        layout->addWidget(segment);
    }
    m_no->setChecked(true);
    connect(m_no, &QPushButton::clicked, this, [this] { Q_EMIT answered(false); });
    connect(m_yes, &QPushButton::clicked, this, [this] { Q_EMIT answered(true); });
}

bool PatientYesNoQuestion::value() const { return m_yes->isChecked(); }

void PatientYesNoQuestion::setValue(bool value) { (value ? m_yes : m_no)->setChecked(true); }

} // namespace oravela

#include "moc_patient_yes_no_question.cpp"
