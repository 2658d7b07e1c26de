/*
 * Builds a tinted strip with a filter icon and wrapping message on one side and an action button
 * on the other. The caller supplies both texts through setMessage, and a click on the button
 * leaves as actionPressed. Each resize decides between a row and a column, and the layout's own
 * direction is the record of which one is in force.
 */
#include "features/agenda/widgets/agenda_filter_hides_all_banner.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace oravela {

AgendaFilterHidesAllBanner::AgendaFilterHidesAllBanner(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_message(new QLabel(this))
    , m_action(new AppCreateButton(QString(), AppIconKind::groups, AppCreateButtonStyle::primary, false, this))
{
    setObjectName(QStringLiteral("agenda-filter-hides-all"));
    const QColor primary = currentAccent().primary;
    // The selector names this frame, since QLabel is itself a QFrame and a plain type rule would
    // box the labels too. HexArgb keeps the alpha, which the default colour name drops.
    setStyleSheet(
        QStringLiteral("QFrame#agenda-filter-hides-all { background: %1; border: 1px solid %2; "
                       "border-radius: 12px; }")
            .arg(withOpacity(primary, 0.08).name(QColor::HexArgb), withOpacity(primary, 0.25).name(QColor::HexArgb)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->setContentsMargins(14, 12, 14, 12);
    m_layout->setSpacing(12);

    auto* lead = new QWidget(this);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(10);
    auto* icon = new QLabel(lead);
    icon->setPixmap(appIconPixmap(AppIconKind::filterAlt, primary, 20));
    leadRow->addWidget(icon, 0, Qt::AlignVCenter);
    m_message->setObjectName(QStringLiteral("agendaFilterBanner"));
    // It names professionals as the service does: shown as they are.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont font = m_message->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    m_message->setFont(font);
    // The stretch gives the text the width left over by the icon, so it wraps there.
    leadRow->addWidget(m_message, 1);
    m_layout->addWidget(lead, 1);

    m_action->setObjectName(QStringLiteral("agendaFilterBannerAction"));
    m_action->setButtonForm(true);
    connect(m_action, &QAbstractButton::clicked, this, &AgendaFilterHidesAllBanner::actionPressed);
    m_layout->addWidget(m_action, 0, Qt::AlignVCenter);
}

void AgendaFilterHidesAllBanner::setMessage(const QString& message, const QString& actionLabel)
{
    m_message->setText(message);
    m_action->setText(actionLabel);
}

bool AgendaFilterHidesAllBanner::isStacked() const { return m_layout->direction() == QBoxLayout::TopToBottom; }

void AgendaFilterHidesAllBanner::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Measured on the banner itself, not the window: the agenda may share the width with a side panel.
    const int inside = event->size().width() - m_layout->contentsMargins().left() - m_layout->contentsMargins().right();
    // The side margins are 14 each, so a banner 500 wide is judged by 472.
    const bool stacked = inside < AppBreakpoints::compactBelow;
    if (stacked == isStacked())
        return;
    // Reached just when the form flips. The button's alignment must change with the direction:
    // left in a column, so it keeps its own width, and vertically centred in a row.
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setAlignment(m_action, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
}

} // namespace oravela
