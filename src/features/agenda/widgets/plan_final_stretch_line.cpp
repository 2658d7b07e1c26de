/*
 * Builds one row from a JSON record: a bold title, a status badge and, when there is one, the day,
 * in a layout that wraps. What is left, whether it is the last and the day's text come from
 * PlanFinalStretch. A tappable row also gets a hover background, a focus ring and the tapped
 * signal.
 */
#include "features/agenda/widgets/plan_final_stretch_line.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "features/agenda/models/plan_final_stretch.h"

#include <QPainter>

namespace oravela {

namespace {

// The numbers go through QVariant because QJsonValue::toString gives an empty text for a number.
// With n 9, total 10 and no names the title is "Atividade 9/10", or "Paciente · Atividade 9/10"
// with the patient shown.
QString planStretchTitle(const QJsonObject& row, bool showPatient)
{
    const QString title = readText(row, u"activity", QStringLiteral("Atividade")) + u' '
        + row.value(u"n").toVariant().toString() + u'/' + row.value(u"total").toVariant().toString();
    return showPatient ? readText(row, u"patient_name", QStringLiteral("Paciente")) + QStringLiteral(" · ") + title
                       : title;
}

AppBadge* planStretchBadge(const QJsonObject& row, QWidget* parent)
{
    const BadgeTone tone = PlanFinalStretch::isLast(row) ? BadgeTone::danger : BadgeTone::gold;
    // The flag follows its own field, apart from the tone, and only a JSON true counts: a 1 or the
    // text "true" gives no icon.
    const QIcon icon
        = row.value(u"last_of_plan") == QJsonValue(true) ? themedIcon(u"flag", badgeColors(tone).text) : QIcon();
    auto* badge = new AppBadge(PlanFinalStretch::status(row), tone, icon, parent);
    badge->setObjectName(QStringLiteral("planFinalStretchStatus"));
    return badge;
}

} // namespace

PlanFinalStretchLine::PlanFinalStretchLine(const QJsonObject& row, bool showPatient, bool tappable, QWidget* parent)
    : PressableWidget(parent)
    , m_tappable(tappable)
{
    setObjectName(QStringLiteral("planFinalStretchLine"));
    auto* flow = new FlowLayout(this, 8, 8);
    flow->setContentsMargins(8, 6, 8, 6);
    auto* title = new MeasuredWrapLabel(planStretchTitle(row, showPatient), this);
    title->setObjectName(QStringLiteral("planFinalStretchTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    flow->addWidget(title);
    flow->addWidget(planStretchBadge(row, this));
    if (const std::optional<QString> when = PlanFinalStretch::when(row, readProvider(clinicClockProvider))) {
        auto* day = new MeasuredWrapLabel(*when, this, "caption");
        day->setObjectName(QStringLiteral("planFinalStretchWhen"));
        flow->addWidget(day);
    }
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
        // Hover tracking makes Qt repaint the line when the mouse enters or leaves; paintEvent
        // needs that for its background to appear and go.
        setAttribute(Qt::WA_Hover);
        setFocusRing(currentAccent().primary);
        connect(this, &PressableWidget::clicked, this, &PlanFinalStretchLine::tapped);
    }
}

void PlanFinalStretchLine::paintEvent(QPaintEvent* event)
{
    // The background goes first so that the base class paints over it. The painter lives only
    // inside this block, which ends it before the base class may open its own on the same widget.
    if (m_tappable && underMouse()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors().borderSoft);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    PressableWidget::paintEvent(event);
}

} // namespace oravela

#include "moc_plan_final_stretch_line.cpp"
