#include "features/agenda/widgets/plan_final_stretch_list.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/agenda/models/plan_final_stretch.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

PlanFinalStretchList::PlanFinalStretchList(
    const JsonList& rows, bool showPatient, std::function<void(const QJsonObject&)> onTap, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    auto* column = new QVBoxLayout(this);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    for (const QJsonObject& row : rows) {
        auto* line = new QWidget(this);
        auto* flow = new FlowLayout(line, 8, 4);
        QString title = readText(row, u"activity", QStringLiteral("Atividade")) + u' '
            + row.value(u"n").toVariant().toString() + u'/' + row.value(u"total").toVariant().toString();
        if (showPatient)
            title = readText(row, u"patient_name", QStringLiteral("Paciente")) + QStringLiteral(" · ") + title;
        auto* label = new QLabel(title, line);
        label->setStyleSheet(QStringLiteral("font-weight: 600;"));
        flow->addWidget(label);
        const bool lastOfPlan = row.value(u"last_of_plan") == QJsonValue(true);
        const BadgeTone tone = PlanFinalStretch::isLast(row) ? BadgeTone::danger : BadgeTone::gold;
        flow->addWidget(new StatusBadge(PlanFinalStretch::status(row), tone,
            lastOfPlan ? themedIcon(u"bookmark", badgeColors(tone).text) : QIcon(), line));
        if (const auto when = PlanFinalStretch::when(row, clock)) {
            auto* date = new QLabel(*when, line);
            date->setProperty("textRole", QStringLiteral("caption"));
            flow->addWidget(date);
        }
        line->setProperty("stretchRow", row);
        if (m_onTap) {
            line->setCursor(Qt::PointingHandCursor);
            line->installEventFilter(this);
        }
        column->addWidget(line);
    }
}

bool PlanFinalStretchList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_onTap
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_onTap(watched->property("stretchRow").toJsonObject());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_plan_final_stretch_list.cpp"
