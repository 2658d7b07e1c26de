/*
 * Shows the pipes as a scrolling row of chips, members first and thematic ones after a divider,
 * next to a fixed button for a new pipe. setPipes builds the whole row again on each call, with
 * the selection fixed into the chips, so a click does not mark a chip by itself: it emits
 * pipeSelected, and the mark moves when the owner calls setPipes with the new id. Renaming,
 * archiving and deleting leave as signals in the same way, from a menu beside the selected
 * thematic pipe.
 */
#include "features/tasks/widgets/task_pipe_chip_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/page/page_gutter_scope.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/tasks/models/task_records.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace oravela {

namespace {

// A pipe's chip: the person's initials or a board icon, then the name; filled while selected.
class TaskPipeChip : public QAbstractButton
{
public:
    // The selection is given once and has no setter; another selection means another chip. The
    // font is set here because sizeHint measures the name with it, and the selected chip's heavier
    // weight makes it wider.
    TaskPipeChip(const QJsonObject& pipe, bool memberPipe, bool selected, QWidget* parent)
        : QAbstractButton(parent)
        , m_name(taskPipeName(pipe, QStringLiteral("Pipeline")))
        , m_memberPipe(memberPipe)
        , m_selected(selected)
    {
        setText(m_name);
        setAccessibleName(m_name);
        setCheckable(false);
        // The selected chip ignores clicks, so it does not show the pointing hand.
        setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        QFont chipFont = font();
        chipFont.setPixelSize(14);
        chipFont.setWeight(selected ? QFont::DemiBold : QFont::Medium);
        setFont(chipFont);
    }

    bool isSelected() const { return m_selected; }

    // Left margin, avatar or icon, gap, name and right margin. A member's pipe with a name 100 px
    // wide asks for 10 + 24 + 8 + 100 + 14 = 156 px. The leading sizes must match those in
    // paintEvent.
    QSize sizeHint() const override
    {
        const int leading = m_memberPipe ? 24 : 20;
        return { 10 + leading + 8 + fontMetrics().horizontalAdvance(m_name) + 14, 36 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        const AccentPalette& accent = currentAccent();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that the 1 px outline falls on whole pixels and is not
        // cut off at the edge.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(m_selected ? accent.primary : colors.border, 1));
        painter.setBrush(m_selected ? accent.primaryContainer : (underMouse() ? colors.sage50 : colors.surface));
        // A radius of half the height makes the ends round: at 36 px the pill is 35 px high and
        // the radius 17.5.
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        int x = 10;
        if (m_memberPipe) {
            paintAvatar(painter, QRectF(x, (height() - 24) / 2.0, 24, 24), m_name, {});
            x += 24;
        } else {
            const QPixmap icon = iconPixmap(u"view_kanban", m_selected ? accent.primary : colors.inkMuted, 20);
            painter.drawPixmap(QRect(x, (height() - 20) / 2, 20, 20), icon);
            x += 20;
        }
        x += 8;
        painter.setPen(m_selected ? accent.onPrimaryContainer : colors.ink);
        // The text stops 12 px before the edge, while sizeHint reserves 14. In the 156 px example
        // the name starts at 42 and has 102 px for its 100, so rounding does not cut it; a
        // narrower chip ends in an ellipsis.
        painter.drawText(QRect(x, 0, width() - x - 12, height()), Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(m_name, Qt::ElideRight, width() - x - 12));
        if (hasFocus()) {
            painter.setPen(QPen(accent.focus, 2));
            painter.setBrush(Qt::NoBrush);
            // The focus ring is drawn 1 px further in, with the radius reduced by the same amount
            // so that its curve stays parallel to the outline.
            painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), pill.height() / 2 - 1, pill.height() / 2 - 1);
        }
    }

    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // The fill depends on underMouse(), so entering and leaving must each ask for a repaint.
        update();
    }

    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    QString m_name;
    bool m_memberPipe;
    bool m_selected;
};

QWidget* taskPipeDivider(QWidget* parent)
{
    auto* line = new DividerLine(parent, 0, &AppColorsExt::border);
    line->setObjectName(QStringLiteral("taskPipeDivider"));
    // Shorter than the 36 px chips, so the line does not reach their full height.
    line->setFixedSize(1, 24);
    return line;
}

} // namespace

// Sets up the parts that stay: the scroll view, which takes the spare width, and the create button
// outside it, which therefore remains in view while the chips scroll. The chips come later, with
// setPipes.
TaskPipeChipRow::TaskPipeChipRow(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new HorizontalDragScrollView(this))
{
    setObjectName(QStringLiteral("taskPipeChipRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_scroll, 1);
    // The row runs into the page's gutters (the page holds it in a PageHorizontalBleed): the chips start in
    // line with the page and slide under the gutter as they scroll; "Nova pipeline" keeps to the page's edge.
    m_scroll->setBleed(true);
    auto* create
        = new AppActionChip(AppBreakpoints::isCompact(this) ? QStringLiteral("Nova") : QStringLiteral("Nova pipeline"),
            AppIconKind::add, currentAccent().primary, this);
    create->setObjectName(QStringLiteral("taskPipeCreate"));
    create->setIconPixels(18);
    create->setToolTip(QStringLiteral("Nova pipeline"));
    connect(create, &QAbstractButton::clicked, this, &TaskPipeChipRow::createRequested);
    row->addWidget(create);
    m_create = create;
    // "Nova" on a compact window, also when the window crosses the breakpoint after the pipes came.
    new WindowResizeWatcher(this, [this] { fitCreateLabel(); });
}

// Runs on window resizes and on each setPipes, since the label chosen in the constructor may no
// longer fit the window the row ends up in.
void TaskPipeChipRow::fitCreateLabel()
{
    m_create->setText(AppBreakpoints::isCompact(this) ? QStringLiteral("Nova") : QStringLiteral("Nova pipeline"));
}

// The right margin follows the page's gutter. It is read again when the gutter changes and when
// the row gets another parent, as the scope is looked up from where the row sits. Without a scope,
// or with a negative value, the margin is 0. The event still goes on to QWidget.
bool TaskPipeChipRow::event(QEvent* event)
{
    if (event->type() == PageGutterScope::changedEventType() || event->type() == QEvent::ParentChange)
        layout()->setContentsMargins(0, 0, std::max(0, PageGutterScope::maybeOf(this).value_or(0)), 0);
    return QWidget::event(event);
}

// Finds the chip by its object name, so that name must keep the form makeChip gives it. Searching
// just the current content keeps chips of an earlier row out. Null before the first setPipes or
// for an unknown id.
QWidget* TaskPipeChipRow::chipOf(const QString& pipeId) const
{
    return m_content ? m_content->findChild<QWidget*>(QStringLiteral("taskPipeChip_") + pipeId) : nullptr;
}

void TaskPipeChipRow::setPipes(const JsonList& pipes, const std::optional<QString>& selectedPipeId)
{
    // Compared before m_selected is overwritten. The first call counts as a change even when
    // nothing is selected, as both sides would then be none and look equal.
    const bool selectionChanged = !m_everShown || selectedPipeId != m_selected;
    // Must be set before the chips are made: makeChip and the menu button's test compare against
    // it.
    m_selected = selectedPipeId;
    m_everShown = true;
    fitCreateLabel();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    JsonList members;
    JsonList thematic;
    // Splits the pipes by kind and keeps the given order within each group.
    for (const QJsonObject& pipe : pipes)
        (isMemberPipe(pipe) ? members : thematic).append(pipe);
    for (const QJsonObject& pipe : members)
        row->addWidget(makeChip(pipe, true, content));
    // The divider needs a group on both sides; with one kind alone it would stand at the edge of
    // the row.
    if (!members.isEmpty() && !thematic.isEmpty()) {
        row->addSpacing(8);
        row->addWidget(taskPipeDivider(content));
        row->addSpacing(8);
    }
    // The menu button stands right after the selected chip. Member pipes get none, and neither do
    // thematic pipes that are not selected.
    for (const QJsonObject& pipe : thematic) {
        row->addWidget(makeChip(pipe, false, content));
        if (taskRecordId(pipe) == m_selected)
            row->addWidget(makeMenuButton(pipe, content));
    }
    row->addStretch(1);
    m_scroll->setContent(content);
    m_content = content;
    setVisible(!pipes.isEmpty());
    // Waits for the event loop, so that the new chips have their positions before the offset is
    // worked out. A reload with the same selection skips it and does not pull the row back to the
    // selected chip.
    if (selectionChanged)
        QTimer::singleShot(0, this, &TaskPipeChipRow::scrollSelectedIntoView);
}

QWidget* TaskPipeChipRow::makeChip(const QJsonObject& pipe, bool memberPipe, QWidget* parent)
{
    const QString id = taskRecordId(pipe);
    auto* chip = new TaskPipeChip(pipe, memberPipe, id == m_selected, parent);
    chip->setObjectName(QStringLiteral("taskPipeChip_") + id);
    // The id is captured by value, as the pipe is a reference into the caller's list that may be
    // gone by the time of the click.
    connect(chip, &QAbstractButton::clicked, this, [this, chip, id] {
        // The chip shown already asks for nothing.
        if (!chip->isSelected())
            emit pipeSelected(id);
    });
    return chip;
}

QWidget* TaskPipeChipRow::makeMenuButton(const QJsonObject& pipe, QWidget* parent)
{
    auto* button = new AppIconButton(AppIconKind::dropDown, QStringLiteral("Ações desta pipeline"), parent, 20, 32);
    button->setObjectName(QStringLiteral("taskPipeMenu"));
    // Holds a copy of the whole pipe, which the signals pass on, so the owner gets the record as
    // it was when the row was built.
    connect(button, &AppIconButton::clicked, this, [this, button, pipe] {
        auto* menu = new QMenu(button);
        // A new menu is made on each click; without this the closed ones would pile up under the
        // button.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(themedIcon(u"edit", appColors().inkMuted), QStringLiteral("Renomear"), this,
            [this, pipe] { emit renameRequested(pipe); });
        menu->addAction(themedIcon(u"archive", appColors().inkMuted), QStringLiteral("Arquivar"), this,
            [this, pipe] { emit archiveRequested(pipe); });
        menu->addAction(themedIcon(u"delete", appColors().inkMuted), QStringLiteral("Excluir"), this,
            [this, pipe] { emit deleteRequested(pipe); });
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

// Does nothing without a selection, when no chip has the selected id, or while the row is hidden.
void TaskPipeChipRow::scrollSelectedIntoView()
{
    QWidget* chip = m_selected ? chipOf(*m_selected) : nullptr;
    if (!chip || !isVisible())
        return;
    // Leaves a tenth of the visible width before the chip, so the one to its left can still show.
    // With a viewport of 800 px and a chip at 500 the target offset is 500 - 80 = 420; for the
    // first chips it comes out negative.
    m_scroll->scrollToOffset(chip->x() - int(m_scroll->viewport()->width() * 0.1), 220);
}

} // namespace oravela

#include "moc_task_pipe_chip_row.cpp"
