/*
 * Moves the form's banners between a slot above the tabs and one under them, and hides a slot that
 * has nothing to show. Visibility follows the banners themselves through an event filter, so the
 * form only shows or hides a banner.
 */
#include "features/appointment_form/widgets/form_banner_slots.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace oravela {

namespace {

// Returns the slot without a parent and hands its layout back through the reference.
QWidget* bannerSlot(const QString& name, QVBoxLayout*& layout)
{
    auto* slot = new QWidget;
    slot->setObjectName(name);
    layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return slot;
}

// Hidden by the form; a banner merely not shown yet, before the dialog opens, is not.
bool hiddenByForm(const QWidget* banner)
{
    // Qt sets this attribute once show or hide has been called on the widget.
    return banner->isHidden() && banner->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

FormBannerSlots::FormBannerSlots(QList<QWidget*> banners, QObject* parent)
    : QObject(parent)
    , m_banners(std::move(banners))
{
    m_aboveTabs = bannerSlot(QStringLiteral("bannersAboveTabs"), m_aboveLayout);
    m_underTabs = bannerSlot(QStringLiteral("bannersUnderTabs"), m_underLayout);
    for (QWidget* banner : m_banners) {
        m_aboveLayout->addWidget(banner);
        banner->installEventFilter(this);
    }
    showSlots();
}

void FormBannerSlots::place(bool compact)
{
    if (compact == m_compact)
        return;
    // Updated before the moves, because they can send show and hide events that reach showSlots
    // midway.
    m_compact = compact;
    QVBoxLayout* target = compact ? m_underLayout : m_aboveLayout;
    for (QWidget* banner : m_banners) {
        // A banner the form hid stays hidden where it goes.
        const bool hidden = hiddenByForm(banner);
        // Adding to the other layout changes the banner's parent, which can disturb its
        // visibility; hence the state read before.
        target->addWidget(banner);
        banner->setHidden(hidden);
    }
    showSlots();
}

bool FormBannerSlots::eventFilter(QObject* watched, QEvent* event)
{
    // These events are sent even while the dialog itself is not visible.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        showSlots();
    return QObject::eventFilter(watched, event);
}

void FormBannerSlots::showSlots()
{
    const bool anyShown = std::ranges::any_of(m_banners, [](const QWidget* banner) { return !hiddenByForm(banner); });
    m_aboveTabs->setHidden(m_compact || !anyShown);
    m_underTabs->setHidden(!m_compact || !anyShown);
}

} // namespace oravela
