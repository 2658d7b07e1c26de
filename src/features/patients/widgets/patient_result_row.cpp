/*
 * Builds one patient as a small tree of widgets, with the avatar beside the name and an optional
 * subtitle, and emits chosen when the pointer goes down on it. The children draw the content,
 * while paintEvent only tints the background behind them. The tint follows two separate flags, one
 * set by the owner through setHighlighted and one by the pointer entering and leaving.
 */
#include "features/patients/widgets/patient_result_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/select_on_pointer_down.h"
#include "features/patients/utils/patient_options.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

PatientResultRow::PatientResultRow(const QJsonObject& patient, bool maskCpf, QWidget* parent)
    : QWidget(parent)
    , m_patient(patient)
{
    setObjectName(QStringLiteral("patientResultRow"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(PatientAvatar::fromMap(patient, 12, false, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ElidedLabel(patientName(patient), this));
    // A missing or empty subtitle adds no label, so no blank line or spacing is left under the
    // name.
    if (const auto subtitle = patientSubtitle(patient, maskCpf); subtitle && !subtitle->isEmpty()) {
        auto* line = new QLabel(*subtitle, this);
        line->setProperty("textRole", QStringLiteral("caption"));
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    new SelectOnPointerDown(this, [this] { Q_EMIT chosen(); });
}

QString PatientResultRow::patientName(const QJsonObject& patient)
{
    // A full_name that is missing, null, not a string or empty falls back to "Paciente"; one made
    // only of spaces is shown as it is.
    const QJsonValue name = patient.value(u"full_name");
    return name.isString() && !name.toString().isEmpty() ? name.toString() : QStringLiteral("Paciente");
}

void PatientResultRow::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void PatientResultRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void PatientResultRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void PatientResultRow::paintEvent(QPaintEvent*)
{
    if (!m_highlighted && !m_hovered)
        return;
    QPainter painter(this);
    // The highlight wins over the hover and the two do not add up: a highlighted row under the
    // pointer is painted at 0.14, not 0.21.
    painter.fillRect(rect(), withOpacity(appColors().sage500, m_highlighted ? 0.14 : 0.07));
}

} // namespace oravela

#include "moc_patient_result_row.cpp"
