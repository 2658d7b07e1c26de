#include "core/widgets/page/page_header.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/app_settings_button.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// Room the wide header always leaves to the title block beside its actions.
constexpr int titleReserve = 256;

// Moves a part into a container that is yet to show, to show with it; a part the page hid on purpose stays
// hidden.
void place(QLayout* layout, QWidget* part, Qt::Alignment alignment = {})
{
    part->setParent(layout->parentWidget());
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->addWidget(part, 0, alignment);
    else
        layout->addWidget(part);
}

// Moves a part into its new container and shows it there, unless the page hid it on purpose.
void adopt(QLayout* layout, QWidget* part, Qt::Alignment alignment = {})
{
    const bool hiddenOnPurpose = part->isHidden() && part->testAttribute(Qt::WA_WState_ExplicitShowHide);
    place(layout, part, alignment);
    if (!hiddenOnPurpose)
        part->show();
}

template <typename Layout> Layout* bare(Layout* layout, int spacing)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QFont headlineSmall(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(24);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A hidden child styled while still empty: styling its parent then passes over it, and what it holds is styled
// once it moves out.
QWidget* emptyStyledHolder(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->hide();
    holder->ensurePolished();
    return holder;
}

bool isIconButton(const QWidget* action) { return qobject_cast<const AppIconButton*>(action) != nullptr; }

bool isFlexible(const QWidget* widget) { return widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag; }

} // namespace

PageHeader::PageHeader(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_root(bare(new QVBoxLayout(this), 0))
    , m_waiting(emptyStyledHolder(this))
    , m_titleLabel(new ElidedLabel(title, m_waiting))
    , m_subtitleLabel(new ElidedLabel({}, m_waiting))
{
    setObjectName(QStringLiteral("pageHeader"));
    m_titleLabel->setObjectName(QStringLiteral("pageHeaderTitle"));
    m_subtitleLabel->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    m_subtitleLabel->setMaxLines(2);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(14);
    m_subtitleLabel->setFont(subtitleFont);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Given before the header is first polished, as the style sheet only keeps a font set before it applies.
    applyTitleFont();
    applyColors();
    rebuild();
}

PageHeader::~PageHeader() = default;

QWidget* PageHeader::partsParent() { return m_waiting ? m_waiting.data() : this; }

void PageHeader::setTitle(const QString& title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void PageHeader::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    m_subtitleLabel->setText(subtitle);
    // Every arrangement holds the subtitle's line: a new text shows or hides it rather than building the header
    // again, which would lay the page out once more after its next frame.
    showSubtitle();
}

void PageHeader::showSubtitle()
{
    const bool shown = !m_subtitle.isEmpty();
    if (m_subtitleGap) {
        m_subtitleGap->changeSize(0, shown ? 4 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_titleColumn->invalidate();
    }
    // Shown while it waits for the first arrangement, it would be styled there and again once placed: that
    // arrangement shows it.
    if (!shown || !m_waiting)
        m_subtitleLabel->setVisible(shown);
    updateGeometry();
}

void PageHeader::setTitleFont(std::optional<QFont> font)
{
    m_titleFont = std::move(font);
    applyTitleFont();
    rebuild();
}

void PageHeader::setCompactTitleLines(int lines)
{
    m_compactTitleLines = std::max(1, lines);
    rebuild();
}

void PageHeader::setAbove(QWidget* above) { replace(m_above, above); }

void PageHeader::setMiddle(QWidget* middle) { replace(m_middle, middle); }

void PageHeader::setLeading(QWidget* leading) { replace(m_leading, leading); }

void PageHeader::setTrailing(QWidget* trailing) { replace(m_trailing, trailing); }

void PageHeader::replace(QPointer<QWidget>& slot, QWidget* part)
{
    if (slot != part)
        delete slot;
    slot = part;
    if (part)
        part->setParent(partsParent());
    rebuild();
}

void PageHeader::setActions(const QList<QWidget*>& actions)
{
    for (const auto& action : std::as_const(m_actions)) {
        if (action && !actions.contains(action.data()))
            delete action;
    }
    m_actions.clear();
    for (QWidget* action : actions) {
        action->setParent(partsParent());
        m_actions.append(action);
    }
    rebuild();
}

QList<QWidget*> PageHeader::actions() const
{
    QList<QWidget*> result;
    for (const auto& action : m_actions) {
        if (action)
            result.append(action);
    }
    return result;
}

void PageHeader::setInlineCompactActions(bool inlineActions)
{
    m_inlineCompactActions = inlineActions;
    rebuild();
}

void PageHeader::setWideFrom(int width)
{
    m_wideFrom = width;
    rebuild();
}

bool PageHeader::isWide() const { return width() >= m_wideFrom; }

QList<QWidget*> PageHeader::stripActions() const
{
    if (m_placement != ActionPlacement::strip)
        return {};
    const QList<QWidget*> all = actions();
    return all.mid(0, all.size() - pinnedCount(all));
}

QList<QWidget*> PageHeader::pinnedActions() const
{
    if (m_placement != ActionPlacement::strip)
        return {};
    const QList<QWidget*> all = actions();
    return all.mid(all.size() - pinnedCount(all));
}

bool PageHeader::isPinnable(const QWidget* action)
{
    if (isIconButton(action))
        return true;
    const auto* settings = qobject_cast<const AppSettingsButton*>(action);
    return settings && settings->text().isEmpty();
}

int PageHeader::pinnedCount(const QList<QWidget*>& actions)
{
    int count = 0;
    for (auto it = actions.crbegin(); it != actions.crend() && isPinnable(*it); ++it)
        ++count;
    return (count == 1 || count == 2) && count < actions.size() ? count : 0;
}

QSize PageHeader::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (width() > 0 && hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), heightForWidth(width())));
    return hint;
}

void PageHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_builtWide != isWide())
        arrange();
    else
        updateWidthLimits();
    // The height the page gives is capped at the hint: actions wrapping at this width need it asked again.
    if (hasHeightForWidth() && heightForWidth(width()) > height())
        updateGeometry();
}

void PageHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_builtWide)
        arrange();
}

void PageHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void PageHeader::applyTitleFont() { m_titleLabel->setFont(m_titleFont.value_or(headlineSmall(font()))); }

void PageHeader::applyColors() { m_subtitleLabel->setColor(appColors().inkMuted); }

// Takes every part back from the containers of the previous arrangement, then drops the containers.
void PageHeader::releaseParts()
{
    QList<QWidget*> parts { m_titleLabel, m_subtitleLabel };
    for (QWidget* part : { m_above.data(), m_middle.data(), m_leading.data(), m_trailing.data() }) {
        if (part)
            parts.append(part);
    }
    parts.append(actions());
    for (QWidget* part : parts) {
        if (part->parentWidget() != this)
            part->setParent(this);
    }
    delete m_frame;
    m_frame = nullptr;
    m_wrappedActions = nullptr;
    m_middleBox = nullptr;
    m_titleColumn = nullptr;
    m_subtitleGap = nullptr;
}

// Until its first showing the header's width is a guess: it is put together once, for the width its page's
// layout gives it (the resize that comes with showing).
void PageHeader::rebuild()
{
    if (m_builtWide || isVisible())
        arrange();
}

// Showing the new frame lays out the parents, which may resize this header across its breakpoint: the
// nested request waits until the frame in hand is complete, or it would delete the frame being shown.
void PageHeader::arrange()
{
    if (m_building) {
        m_rebuildAsked = true;
        return;
    }
    m_building = true;
    build();
    // Once more, bounded: a header whose parents keep resizing it settles on the next resize.
    if (std::exchange(m_rebuildAsked, false))
        build();
    m_rebuildAsked = false;
    m_building = false;
    // The new arrangement may need another height for the same width (actions wrapping onto a second
    // row): the page's layout has to ask again.
    updateGeometry();
}

void PageHeader::build()
{
    releaseParts();
    delete m_waiting;
    const bool wide = isWide();
    m_builtWide = wide;
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("pageHeaderFrame"));
    m_root->addWidget(m_frame);
    if (wide)
        buildWide();
    else
        buildCompact();
    m_titleLabel->show();
    showSubtitle();
    // Shown now rather than on the next turn of the event loop, so the new arrangement is complete at once.
    m_frame->show();
    updateWidthLimits();
}

QWidget* PageHeader::buildTitleBlock(bool wide)
{
    auto* block = new QWidget(m_frame);
    auto* column = bare(new QVBoxLayout(block), 0);
    if (m_above) {
        adopt(column, m_above, Qt::AlignLeft);
        column->addSpacing(8);
    }
    column->addWidget(buildTitleRow(wide, block));
    m_titleColumn = column;
    m_subtitleGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(m_subtitleGap);
    adopt(column, m_subtitleLabel);
    return block;
}

QWidget* PageHeader::buildTitleRow(bool wide, QWidget* parent)
{
    applyTitleFont();
    m_titleLabel->setMaxLines(wide ? 1 : m_compactTitleLines);
    auto* row = new QWidget(parent);
    if (!wide && !m_leading && m_trailing && !isFlexible(m_trailing)) {
        // Narrow: the trailing part follows the title and wraps under it when both do not fit.
        auto* flow = new FlowLayout(row, 8, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        adopt(flow, m_titleLabel);
        adopt(flow, m_trailing);
        return row;
    }
    auto* line = bare(new QHBoxLayout(row), 8);
    if (m_leading)
        adopt(line, m_leading);
    adopt(line, m_titleLabel);
    if (m_trailing)
        adopt(line, m_trailing);
    line->addStretch(1);
    return row;
}

QWidget* PageHeader::buildWrappedActions()
{
    auto* box = new QWidget(m_frame);
    box->setObjectName(QStringLiteral("pageHeaderActions"));
    auto* flow = new FlowLayout(box, 8, 8, Qt::AlignRight);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* action : actions())
        adopt(flow, action);
    m_wrappedActions = box;
    return box;
}

QWidget* PageHeader::buildInlineActions()
{
    auto* box = new QWidget(m_frame);
    box->setObjectName(QStringLiteral("pageHeaderActions"));
    auto* row = bare(new QHBoxLayout(box), 4);
    for (QWidget* action : actions())
        adopt(row, action, Qt::AlignVCenter);
    return box;
}

// Narrow widths: the actions in a draggable strip, with up to two trailing icon actions pinned.
QWidget* PageHeader::buildActionStrip()
{
    const QList<QWidget*> all = actions();
    const int pinned = pinnedCount(all);
    auto* box = new QWidget(m_frame);
    box->setObjectName(QStringLiteral("pageHeaderActionStrip"));
    auto* row = bare(new QHBoxLayout(box), 4);
    auto* strip = new HorizontalDragScrollView(box);
    // The strip shows its content once it holds it: an action shown in the content before that would be
    // styled again as the content moves into the strip.
    auto* content = new QWidget;
    auto* items = bare(new QHBoxLayout(content), 8);
    for (QWidget* action : all.mid(0, all.size() - pinned))
        place(items, action, Qt::AlignVCenter);
    // Packed from the start: a strip wider than its actions must not spread them over the line.
    items->addStretch(1);
    strip->setContent(content);
    row->addWidget(strip, 1);
    for (QWidget* action : all.mid(all.size() - pinned))
        adopt(row, action, Qt::AlignVCenter);
    return box;
}

void PageHeader::buildWide()
{
    auto* row = bare(new QHBoxLayout(m_frame), 16);
    row->addWidget(buildTitleBlock(true), 1);
    const bool hasActions = !actions().isEmpty();
    if (m_middle) {
        m_middleBox = new QWidget(m_frame);
        adopt(bare(new QVBoxLayout(m_middleBox), 0), m_middle);
        row->addWidget(m_middleBox, 0, Qt::AlignVCenter);
    }
    m_placement = hasActions ? ActionPlacement::wrapped : ActionPlacement::none;
    if (hasActions)
        row->addWidget(buildWrappedActions(), m_middle ? 1 : 0, Qt::AlignVCenter);
}

void PageHeader::buildCompact()
{
    const QList<QWidget*> all = actions();
    const bool allIcons = std::all_of(all.begin(), all.end(), isIconButton);
    const bool inlineActions = !all.isEmpty() && (m_inlineCompactActions || (!m_middle && all.size() <= 2 && allIcons));
    auto* column = bare(new QVBoxLayout(m_frame), 8);
    if (inlineActions) {
        auto* row = bare(new QHBoxLayout, 8);
        row->addWidget(buildTitleBlock(false), 1);
        row->addWidget(buildInlineActions(), 0, Qt::AlignVCenter);
        column->addLayout(row);
    } else {
        column->addWidget(buildTitleBlock(false));
    }
    if (m_middle)
        adopt(column, m_middle, Qt::AlignHCenter);
    if (all.isEmpty())
        m_placement = ActionPlacement::none;
    else if (inlineActions)
        m_placement = ActionPlacement::inlineRow;
    else {
        m_placement = ActionPlacement::strip;
        column->addWidget(buildActionStrip());
    }
}

void PageHeader::updateWidthLimits()
{
    if (m_wrappedActions) {
        const int room = std::max(0, width() - titleReserve);
        m_wrappedActions->setMaximumWidth(room);
        // One line of actions before the title block takes more than its reserve: otherwise the row shares the
        // deficit out and the actions wrap while the title still had room to give.
        const int middle = m_middleBox ? m_middleBox->sizeHint().width() + 16 : 0;
        const int oneLine = m_wrappedActions->layout()->sizeHint().width();
        m_wrappedActions->setMinimumWidth(std::clamp(room - middle, 0, oneLine));
    }
    if (m_middleBox)
        m_middleBox->setMaximumWidth(width() / 2);
}

} // namespace oravela

#include "moc_page_header.cpp"
