/*
 * Shows a one-line hint on how the reminder for the chosen activity goes out. Each load hides the
 * line and starts a read, and the line returns only if that read is still the latest and yields a
 * flow.
 */
#include "features/appointment_form/widgets/confirmation_line.h"

#include "core/api/network/network_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/appointment_form/models/activity_cascade.h"
#include "features/appointment_form/models/confirmation_line.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

ConfirmationLine::ConfirmationLine(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentConfirmationLine"));
    const QColor muted = appColors().inkMuted;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bell = new QLabel(this);
    bell->setPixmap(iconPixmap(u"notifications", muted, 14));
    layout->addWidget(bell);
    m_text = new QLabel(this);
    // The label text is shown literally, so markup characters in it are not interpreted.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(muted.name()));
    layout->addWidget(m_text, 1);
    hide();
}

void ConfirmationLine::load(const ActivityChoice& choice)
{
    // Raised before the early return too, so clearing the activity also voids a pending read. With
    // A loaded as 1 and B as 2, A's late answer compares 1 with 2 and is dropped.
    const int ticket = ++m_ticket;
    hide();
    if (!choice.procedureId || choice.pendingCategoryId)
        return;
    // A failed read shows nothing: the line is only a hint.
    whileAlive(
        this, readProvider(networkApiProvider).getProcedureConciergeResolved(*choice.procedureId),
        [this, ticket](const JsonList& flows) {
            const std::optional<QJsonObject> flow = confirmationFlowOf(flows);
            if (ticket != m_ticket || !flow)
                return;
            m_text->setText(confirmationFlowLabel(*flow));
            show();
        },
        [](std::exception_ptr) {});
}

} // namespace oravela

#include "moc_confirmation_line.cpp"
