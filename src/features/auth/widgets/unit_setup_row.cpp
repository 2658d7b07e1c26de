/*
 * Lays out a row from left to right: icon, texts, switch. The constructor creates title and
 * subtitle, and the other parts are added on request. Insert positions keep the order right
 * whichever is added first.
 */
#include "features/auth/widgets/unit_setup_row.h"

#include "core/theme/badge_tone.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

UnitSetupRow::UnitSetupRow(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_titleRow(new QHBoxLayout)
    , m_title(new QLabel(title, this))
    , m_subtitle(new QLabel(this))
{
    m_row->setContentsMargins(0, 6, 0, 6);
    m_row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_titleRow->setSpacing(8);
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch();
    texts->addLayout(m_titleRow);
    m_subtitle->setProperty("textRole", QStringLiteral("muted"));
    m_subtitle->setWordWrap(true);
    // Hidden while empty, so a row without a subtitle takes no space for it.
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    m_row->addLayout(texts, 1);
}

void UnitSetupRow::setLeadingIcon(const QString& iconName, const QColor& color)
{
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(iconName, color, 22));
    icon->setAlignment(Qt::AlignTop);
    m_row->insertWidget(0, icon, 0, Qt::AlignTop);
}

void UnitSetupRow::addBadge(const QString& label)
{
    // The last item is the stretch, so badges go in front of it. With title and stretch the count
    // is 2 and the badge lands at index 1; the next one lands at 2.
    m_titleRow->insertWidget(m_titleRow->count() - 1, new AppBadge(label, BadgeTone::neutral, {}, this));
}

void UnitSetupRow::setSubtitle(const QString& text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

AppSwitch* UnitSetupRow::addSwitch(bool on)
{
    m_switch = new AppSwitch(this);
    m_switch->setChecked(on);
    // The switch is separate from the title label, so it needs the title as its accessible name.
    m_switch->setAccessibleName(m_title->text());
    m_row->addWidget(m_switch, 0, Qt::AlignVCenter);
    return m_switch;
}

} // namespace oravela

#include "moc_unit_setup_row.cpp"
