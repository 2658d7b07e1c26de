/*
 * Builds one row from a member's JSON and rearranges it as its width changes. The constructor
 * creates the text, badges and button once; arrange() then only moves those three between the
 * outer row and the inner column, while the avatar stays put. resizeEvent() decides which
 * arrangement applies, and both the button and a left click elsewhere on the row end in
 * configureRequested.
 */
#include "features/time_clock/widgets/time_clock_member_row.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/time_clock/models/time_clock_members.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int wideFrom = 600;

// The format is fixed to plain text because QLabel otherwise guesses it, and a name or e-mail that
// looks like HTML would be shown as rich text.
QLabel* plainLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

} // namespace

TimeClockMemberRow::TimeClockMemberRow(const QJsonObject& member, QWidget* parent)
    : QWidget(parent)
    , m_text(new QWidget(this))
    , m_badges(new QWidget(this))
    , m_configure(makeOutlinedButton(QStringLiteral("Configurar"), this))
{
    setObjectName(QStringLiteral("timeClockMemberRow"));
    setCursor(Qt::PointingHandCursor);
    const QString name = readText(member, u"name");
    auto* text = new QVBoxLayout(m_text);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(plainLabel(name, "subtitle", m_text));
    text->addWidget(plainLabel(readText(member, u"email"), "muted", m_text));
    auto* flow = new FlowLayout(m_badges, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const TimeClockMemberBadge& badge : timeClockMemberBadges(member)) {
        const QIcon icon = badge.icon.isEmpty() ? QIcon() : themedIcon(badge.icon, appColors().inkSoft);
        flow->addWidget(new AppBadge(badge.label, badge.active ? BadgeTone::sage : BadgeTone::neutral, icon, m_badges));
    }
    m_configure->setMinimumHeight(40);
    connect(m_configure, &QPushButton::clicked, this, &TimeClockMemberRow::configureRequested);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 4, 0, 4);
    m_row->setSpacing(12);
    m_row->addWidget(new AppSelectAvatar(name, readText(member, u"avatar_url"), 40, this), 0, Qt::AlignTop);
    m_column = new QVBoxLayout;
    m_column->setSpacing(6);
    m_row->addLayout(m_column, 1);
    // Matches the initial m_wide, whatever the real width is; the first resizeEvent() below 600 px
    // switches to the narrow arrangement.
    arrange(true);
}

void TimeClockMemberRow::arrange(bool wide)
{
    m_wide = wide;
    for (QWidget* part : { m_text, m_badges, static_cast<QWidget*>(m_configure) }) {
        // Which layout holds a part is not tracked, so each part is taken out of both.
        // removeWidget() does nothing where the part is not held, and the widget itself stays
        // alive under its parent.
        m_row->removeWidget(part);
        m_column->removeWidget(part);
    }
    if (wide) {
        m_column->addWidget(m_text);
        m_row->addWidget(m_badges, 1, Qt::AlignVCenter);
        m_row->addWidget(m_configure, 0, Qt::AlignVCenter);
    } else {
        m_column->addWidget(m_text);
        m_column->addWidget(m_badges);
        m_column->addWidget(m_configure, 0, Qt::AlignLeft);
        m_configure->setMinimumHeight(48);
    }
}

void TimeClockMemberRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the row before the release does not count. A click completed on the
    // button is consumed there, so the signal is not sent twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT configureRequested();
    QWidget::mouseReleaseEvent(event);
}

void TimeClockMemberRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= wideFrom;
    // Layouts are touched only when the threshold is crossed: going from 700 to 650 px changes
    // nothing, from 650 to 590 calls arrange(false).
    if (wide != m_wide)
        arrange(wide);
}

} // namespace oravela

#include "moc_time_clock_member_row.cpp"
