/*
 * Lays out one or two buttons whose clicks run the callbacks given at construction. A user who may
 * manage the company gets its button in two forms, outlined and plain text, both built at once.
 * arrange() then shows one and hides the other for the current width, at the end of construction
 * and again on each resize.
 */
#include "features/profile/widgets/notification_pref_actions.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

NotificationPrefActions::NotificationPrefActions(
    bool mayManageCompany, std::function<void()> mine, std::function<void()> company, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notificationPrefActions"));
    m_row = new QHBoxLayout(this);
    auto* row = m_row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* own = makeOutlinedButton(QStringLiteral("Minhas notificações"), this);
    own->setIcon(themedIcon(u"notifications", appColors().sage700));
    own->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(own, &QPushButton::clicked, this, [mine] { mine(); });
    row->addWidget(own);
    // Without this right both company pointers stay null, which arrange() reads as nothing to
    // switch.
    if (mayManageCompany) {
        m_company = makeOutlinedButton(QStringLiteral("Notificações da empresa"), this);
        m_company->setIcon(appIcon(AppIconKind::building, appColors().sage700, 18));
        m_shortCompany = makeTextButton(QStringLiteral("Da empresa"), this);
        // Both forms run the same callback, so a swap on resize changes the look and not the
        // action.
        for (QPushButton* button : { m_company, m_shortCompany }) {
            connect(button, &QPushButton::clicked, this, [company] { company(); });
            row->addWidget(button);
        }
    }
    row->addStretch(1);
    arrange(width());
}

void NotificationPrefActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void NotificationPrefActions::arrange(int width)
{
    if (!m_company)
        return;
    // At 560 the outlined button shows; at 559 the short one takes its place.
    const bool wide = width >= wideFrom;
    m_company->setVisible(wide);
    m_shortCompany->setVisible(!wide);
    // The short text button sits closer to its neighbour.
    m_row->setSpacing(wide ? 8 : 4);
}

} // namespace oravela

#include "moc_notification_pref_actions.cpp"
