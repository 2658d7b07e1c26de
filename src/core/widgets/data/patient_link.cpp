#include "core/widgets/data/patient_link.h"

#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/own_text_color.h"

#include <QMouseEvent>

namespace oravela {

bool openPatientRecordInNewTab(const QString&, const QString&) { return false; }

PatientLink::PatientLink(
    const QString& text, const std::optional<QString>& patientId, const Options& options, QWidget* parent)
    : QLabel(text, parent)
    , m_patientId(patientId)
    , m_options(options)
{
    setObjectName(QStringLiteral("patientLink"));
    setTextFormat(Qt::PlainText);
    if (!m_patientId)
        return;
    setCursor(Qt::PointingHandCursor);
    if (m_options.color) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        setOwnTextColor(this, *m_options.color);
    }
}

void PatientLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_patientId || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    if (m_options.newWindow && openPatientRecordInNewTab(*m_patientId))
        return;
    AppRouter& router = readProvider(appRouterProvider);
    if (m_options.push)
        router.push(patientRecordPath(*m_patientId));
    else
        router.go(patientRecordPath(*m_patientId));
}

} // namespace oravela

#include "moc_patient_link.cpp"
