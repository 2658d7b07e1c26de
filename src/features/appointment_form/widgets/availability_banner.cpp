/*
 * Rebuilds the strip from scratch for each availability state: a busy bar, a single coloured line,
 * a collapsible list of issues, or nothing. showState clears the old content, adds the new and
 * then sizes the strip. The helpers leave their headline in m_text, which serves as the accessible
 * name and decides whether the strip is visible at all. The user's choice to fold or unfold the
 * issues outlives the rebuilds. Buttons only emit signals; the owner acts on them.
 */
#include "features/appointment_form/widgets/availability_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_dot_pixmap.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/collapsible_banner.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// The banner's border and padding around its details, left and right together.
constexpr int availabilityDetailInset = 26;

// Tints the box with the text's own colour: alpha 26 of 255 is about 10% for the fill and 102 is
// 40% for the border. The id selector keeps the border off the labels inside.
QString availabilityBoxStyle(const QColor& color)
{
    return QStringLiteral("#availabilityLine { color: %1; background: rgba(%2,%3,%4,26);"
                          " border: 1px solid rgba(%2,%3,%4,102); border-radius: 6px; }")
        .arg(color.name())
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

} // namespace

AvailabilityBanner::AvailabilityBanner(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("availabilityBanner"));
    m_layout->setContentsMargins(0, 0, 0, 4);
    m_layout->setSpacing(4);
}

// Empties the strip and resets what refers to its content. The fold choice in m_expanded and
// m_expandedSet is left alone.
void AvailabilityBanner::clear()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, since a button in the strip may still be
            // delivering the click that led here; hiding takes the widget off the screen
            // meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item but not its widget, so each is disposed of separately.
        delete item;
    }
    // An empty text is what hides the strip later if no helper fills it again.
    m_text.clear();
    m_details = nullptr;
}

void AvailabilityBanner::addProgress()
{
    auto* bar = new QProgressBar(this);
    // An empty range makes Qt draw a moving busy bar instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    m_layout->addWidget(bar);
    // Not drawn anywhere, but needed: without it the strip would count as empty and the bar would
    // stay hidden.
    m_text = QStringLiteral("Verificando a disponibilidade");
}

void AvailabilityBanner::addLine(const QString& text, const QColor& color, const QString& iconName)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("availabilityLine"));
    box->setStyleSheet(availabilityBoxStyle(color));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    if (!iconName.isEmpty()) {
        auto* icon = new QLabel(box);
        icon->setObjectName(QStringLiteral("availabilityLineIcon"));
        icon->setPixmap(iconPixmap(iconName, color, 16));
        icon->setFixedSize(16, 16);
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(text, box);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(color.name()));
    row->addWidget(label, 1);
    m_layout->addWidget(box);
    m_text = text;
}

// Builds the row of ways out: the day's agenda in every case, room chips when there are rooms to
// swap to, and the working hours when offered. The widget is made without a parent and gets one
// when addIssues puts it in its column.
QWidget* AvailabilityBanner::issueActions(const QStringList& swapRooms, bool offerSchedule)
{
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("availabilityActions"));
    // The actions wrap under each other where the banner is narrower than all of them.
    auto* row = new FlowLayout(actions, 8, 4);
    row->setContentsMargins(0, 0, 0, 0);
    auto* dayAgenda = makeTextButton(QStringLiteral("Ver a agenda do dia"), actions);
    dayAgenda->setObjectName(QStringLiteral("availabilityDayAgenda"));
    dayAgenda->setIcon(appIcon(AppIconKind::eventAvailable, appColors().sage700, 16));
    connect(dayAgenda, &QPushButton::clicked, this, &AvailabilityBanner::dayAgendaRequested);
    row->addWidget(dayAgenda);
    if (!swapRooms.isEmpty()) {
        auto* caption = new QLabel(QStringLiteral("Trocar para outra sala:"), actions);
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
        row->addWidget(caption);
    }
    for (const QString& room : swapRooms) {
        auto* chip = makeOutlinedButton(plainButtonText(room), actions);
        chip->setObjectName(QStringLiteral("availabilityRoomSwap"));
        // A room without a registered colour gets a plain chip with no dot.
        if (m_roomColors.contains(room)) {
            chip->setIcon(QIcon(colorDotPixmap(m_roomColors.value(room), 10, devicePixelRatioF())));
            chip->setIconSize(QSize(10, 10));
        }
        // The room is captured by value because the loop variable is gone by the time of the
        // click.
        connect(chip, &QPushButton::clicked, this, [this, room] { emit roomSwapRequested(room); });
        row->addWidget(chip);
    }
    if (offerSchedule) {
        auto* hours = makeTextButton(QStringLiteral("Configurar horários"), actions);
        hours->setObjectName(QStringLiteral("availabilityConfigureHours"));
        connect(hours, &QPushButton::clicked, this, &AvailabilityBanner::scheduleRequested);
        row->addWidget(hours);
    }
    return actions;
}

void AvailabilityBanner::addIssues(const AvailabilityVerdict& verdict, const QStringList& swapRooms)
{
    // Conflicts outrank the other warnings: one is enough for the danger look, the room chips and
    // a banner that starts open.
    const bool conflict = !verdict.conflicts.isEmpty();
    const QColor accent = conflict ? appColors().danger : appColors().gold600;
    CollapsibleBannerLook look;
    look.iconName = conflict ? QStringLiteral("event_busy") : QStringLiteral("warning");
    look.foreground = accent;
    look.background = conflict ? QColor(accent.red(), accent.green(), accent.blue(), 20) : appColors().gold50;
    look.border = conflict ? QColor(accent.red(), accent.green(), accent.blue(), 102) : appColors().gold200;
    // One box for the details: the banner places each detail at its preferred width, too narrow for
    // wrapped lines, so the box is given the banner's width in fitHeight.
    m_details = new QWidget;
    auto* column = new QVBoxLayout(m_details);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QString& message : verdict.messages()) {
        auto* line = new QLabel(QStringLiteral("\u2022 ") + message, m_details);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // Room swaps are passed on only for a conflict; the hours button needs both the owner's leave
    // and a warning about the professional's hours.
    column->addWidget(
        issueActions(conflict ? swapRooms : QStringList(), m_scheduleOffered && verdict.professionalHours));
    auto* hint
        = new QLabel(QStringLiteral("Você pode agendar assim mesmo \u2014 vamos pedir uma confirmação."), m_details);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    column->addWidget(hint);
    const QString title = availabilityBannerTitle(verdict);
    auto* banner = new CollapsibleBanner(title, look, {}, { m_details }, this);
    // Until the user toggles the banner, conflicts start open and warnings folded. After that the
    // last choice wins: a conflict folded by hand stays folded when the next check finds another.
    banner->setExpanded(m_expandedSet ? m_expanded : conflict);
    connect(banner, &CollapsibleBanner::toggleRequested, this, [this, banner] {
        m_expandedSet = true;
        m_expanded = !banner->isExpanded();
        banner->setExpanded(m_expanded);
    });
    m_layout->addWidget(banner);
    m_text = title;
}

void AvailabilityBanner::showState(
    const AvailabilityState& state, const std::optional<QString>& room, const QStringList& swapRooms)
{
    // Goes first so that a state which adds nothing, such as a free slot with no room chosen, ends
    // with an empty text and a hidden strip.
    clear();
    switch (state.status()) {
    case AvailabilityStatus::checking:
        addProgress();
        break;
    case AvailabilityStatus::failed:
        // Never let an unanswered check pass for a free slot.
        addLine(QStringLiteral("Não foi possível verificar a disponibilidade deste horário."), appColors().inkMuted);
        break;
    case AvailabilityStatus::issues:
        addIssues(*state.verdict, swapRooms);
        break;
    case AvailabilityStatus::free:
        if (room && !room->isEmpty())
            addLine(
                QStringLiteral("Sala disponível neste horário."), appColors().success, QStringLiteral("check_circle"));
        break;
    case AvailabilityStatus::notChecked:
        break;
    }
    // Children added to a shown widget stay hidden until the next pass; their height is needed now.
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget* widget = m_layout->itemAt(i)->widget())
            widget->show();
    setAccessibleName(m_text);
    setVisible(!m_text.isEmpty());
    // The ways out are made anew on each check: Tab walks them where the banner stands, not after the form.
    keepTabStopsInPlace(this);
    // Comes last because it measures the children, which must already be in place and shown.
    fitHeight();
}

void AvailabilityBanner::resizeEvent(QResizeEvent* event)
{
    // A new width changes where the lines wrap, and with it the height needed.
    QWidget::resizeEvent(event);
    fitHeight();
}

// The form's grid sizes rows once; wrapped lines need their height for the width they really get.
void AvailabilityBanner::fitHeight()
{
    // Must precede the measuring below, as the wrapped height depends on this width. A strip 400
    // wide gives the details 374; one narrower than the inset gives 0 rather than a negative
    // width.
    if (m_details && this->width() > 0)
        m_details->setFixedWidth(std::max(0, this->width() - availabilityDetailInset));
    m_layout->activate();
    // Before the first layout the width can be 0, so the preferred width stands in for it.
    const int width = this->width() > 0 ? this->width() : sizeHint().width();
    const int height
        = m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(width) : m_layout->sizeHint().height();
    // Changing the minimum height can trigger another resize and bring control back here; skipping
    // an equal height ends that round.
    if (height != minimumHeight()) {
        setMinimumHeight(height);
        updateGeometry();
    }
}

} // namespace oravela

#include "moc_availability_banner.cpp"
