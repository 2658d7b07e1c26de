/*
 * Draws one filter as a strip: an "all" button, then a checkable chip per option between two
 * scroll arrows. Data comes in through setOptions, which rebuilds the chips when the options
 * differ, and setSelected, which stores the choice. A click does not store anything: it sets the
 * checks back to the stored choice and hands the wanted one to the callback, so the new choice
 * shows once the owner passes it to setSelected. The arrows follow the scroll bar's value and
 * range. A new choice is centred by queued passes, after the layout had a chance to run.
 */
#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/agenda/widgets/agenda_paint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>

namespace oravela {

namespace {

// The coloured dot of a chip without an avatar: 12 across in a 20 × 20 box.
QIcon chipRowDot(const QColor& color)
{
    // 40 device pixels at ratio 2 make a 20 × 20 logical box, so the drawing below counts in
    // logical units: 4 of margin, 12 of dot, 4 of margin.
    QPixmap box(40, 40);
    box.setDevicePixelRatio(2);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(4, 4, 12, 12));
    return QIcon(box);
}

// An avatar stand-in: the label's initial on the option's colour.
QIcon chipRowInitial(const QString& label, const QColor& color)
{
    // An invalid colour falls back to the theme's green, since the white letter needs a filled
    // disc behind it. An empty label leaves the disc without a letter.
    QPixmap box(40, 40);
    box.setDevicePixelRatio(2);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.isValid() ? color : appColors().sage500);
    painter.drawEllipse(QRectF(0, 0, 20, 20));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, label.left(1).toUpper());
    return QIcon(box);
}

// A professional's photo once the image cache holds it; until then (or without one) the initial.
QIcon chipRowAvatar(const QString& label, const AgendaChipOption& option)
{
    // A missing address and one of blanks only are treated alike: both go straight to the initial.
    const QString url = option.avatarUrl.value_or(QString()).trimmed();
    if (!url.isEmpty()) {
        QPixmap box(40, 40);
        box.setDevicePixelRatio(2);
        box.fill(Qt::transparent);
        QPainter painter(&box);
        painter.setRenderHint(QPainter::Antialiasing);
        // When this returns false the box is dropped and the initial stands in. refreshAvatars
        // comes back here once the cache reports an image.
        if (paintRoundPhoto(painter, QRectF(0, 0, 20, 20), url))
            return QIcon(box);
    }
    return chipRowInitial(label, option.color);
}

// Reads the theme's colours on every call, so the text differs after a theme switch; refreshChecks
// relies on that to notice one. %5 stands twice in the template and colours both border and text
// of a checked chip.
QString chipRowStyle()
{
    const AppColorsExt& colors = appColors();
    return QStringLiteral(
        "QToolButton { border: 1px solid %1; border-radius: 6px; padding: 4px 8px; background: %2; color: %3; }"
        "QToolButton:checked { background: %4; border-color: %5; color: %5; font-weight: 600; }")
        .arg(colors.border.name(), colors.surface.name(), colors.ink.name(), colors.sage100.name(),
            colors.sage700.name());
}

} // namespace

AgendaFilterChipRow::AgendaFilterChipRow(
    const QString& icon, const QString& label, const QString& allLabel, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_allLabel(allLabel)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_all = new QToolButton(this);
    m_all->setObjectName(QStringLiteral("agenda-filter-all"));
    m_all->setCheckable(true);
    m_all->setToolTip(label + QStringLiteral(": mostrar ") + allLabel.toLower());
    // Kept on the button because the icon's tint depends on the checked state: refreshChecks draws
    // it again from this name.
    m_all->setProperty("iconName", icon);
    // Qt has already flipped the button when clicked arrives. Without refreshChecks, a press on
    // "all" while it is the current choice would leave it unchecked.
    connect(m_all, &QToolButton::clicked, this, [this] {
        refreshChecks();
        if (m_onSelected)
            m_onSelected(std::nullopt);
    });
    row->addWidget(m_all);
    m_left = new QToolButton(this);
    m_left->setObjectName(QStringLiteral("agenda-filter-left"));
    m_left->setAutoRaise(true);
    m_left->setIcon(themedIcon(u"chevron_left", appColors().inkSoft));
    m_left->setToolTip(QStringLiteral("Ver os anteriores"));
    connect(m_left, &QToolButton::clicked, this, [this] { step(-1); });
    row->addWidget(m_left);
    // Dragged sideways with the mouse like the other chip strips.
    m_scroll = new HorizontalDragScrollView(this);
    m_chips = new QWidget(m_scroll->contentParent());
    m_chipLayout = new QHBoxLayout(m_chips);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    m_chipLayout->setSpacing(4);
    // The stretch stays the last item and keeps the chips to the left; rebuildChips inserts in
    // front of it.
    m_chipLayout->addStretch(1);
    m_scroll->setContent(m_chips);
    row->addWidget(m_scroll, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_right = new QToolButton(this);
    m_right->setObjectName(QStringLiteral("agenda-filter-right"));
    m_right->setAutoRaise(true);
    m_right->setIcon(themedIcon(u"chevron_right", appColors().inkSoft));
    m_right->setToolTip(QString::fromUtf8("Ver os próximos"));
    connect(m_right, &QToolButton::clicked, this, [this] { step(1); });
    row->addWidget(m_right);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &AgendaFilterChipRow::refreshArrows);
    // New chips or another width can change the maximum while the value stays put, so valueChanged
    // alone would leave the right arrow stale.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &AgendaFilterChipRow::refreshArrows);
    refreshChecks();
    refreshArrows();
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, &AgendaFilterChipRow::refreshAvatars);
}

void AgendaFilterChipRow::refreshAvatars()
{
    // Button i belongs to option i, as rebuildChips appends in option order. Both bounds are
    // checked because setOptions replaces the options before the buttons.
    for (qsizetype i = 0; i < m_chipButtons.size() && i < m_options.size(); ++i) {
        if (m_options.at(i).showAvatar)
            m_chipButtons.at(i)->setIcon(chipRowAvatar(shownLabel(m_options.at(i).name), m_options.at(i)));
    }
}

void AgendaFilterChipRow::setOptions(const QList<AgendaChipOption>& options, LabelFor labelFor)
{
    // Both comparisons must come before m_options is overwritten. A changed count scrolls back to
    // the selection; a new colour or name among equally many options leaves the scroll position
    // alone.
    const bool countChanged = options.size() != m_options.size();
    const bool same = options == m_options;
    m_options = options;
    m_labelFor = std::move(labelFor);
    if (same) {
        // Every load redraws the page: keep the chips, only their labels may read differently now.
        for (QToolButton* chip : std::as_const(m_chipButtons))
            chip->setText(plainButtonText(shownLabel(chip->property("optionName").toString())));
        return;
    }
    rebuildChips();
    if (countChanged)
        revealSelection();
}

void AgendaFilterChipRow::setSelected(const std::optional<QString>& selected)
{
    // Setting the same choice again renews the checks but does not scroll, so a reload won't pull
    // the strip away from where the user moved it. The callback is not called from here, so an
    // owner may call this from inside it.
    const bool changed = selected != m_selected;
    m_selected = selected;
    refreshChecks();
    if (changed)
        revealSelection();
}

void AgendaFilterChipRow::setOnSelected(std::function<void(const std::optional<QString>&)> onSelected)
{
    m_onSelected = std::move(onSelected);
}

// The label function may decline a name by returning an empty result; the option's own name is
// shown then.
QString AgendaFilterChipRow::shownLabel(const QString& name) const
{
    if (m_labelFor) {
        if (auto label = m_labelFor(name))
            return *label;
    }
    return name;
}

void AgendaFilterChipRow::rebuildChips()
{
    // A chip's own click may have led here: let it finish before it goes.
    for (QToolButton* chip : std::as_const(m_chipButtons)) {
        // Deletion waits for the event loop, so the old chip is taken out of the layout and hidden
        // at once; otherwise it would still take space beside its successors.
        m_chipLayout->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chipButtons.clear();
    for (const AgendaChipOption& option : std::as_const(m_options)) {
        auto* chip = new QToolButton(m_chips);
        const QString label = shownLabel(option.name);
        // Names come from the clinic's records: an "&" is shown, never taken for a shortcut.
        chip->setText(plainButtonText(label));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setIcon(option.showAvatar ? chipRowAvatar(label, option) : chipRowDot(option.color));
        chip->setIconSize(QSize(20, 20));
        chip->setCheckable(true);
        chip->setStyleSheet(chipRowStyle());
        chip->setObjectName(QStringLiteral("agenda-filter-chip"));
        // The raw name identifies the chip in refreshChecks and chipOf; its text may be a
        // different label.
        chip->setProperty("optionName", option.name);
        const QString name = option.name;
        connect(chip, &QToolButton::clicked, this, [this, name] {
            // A press on the selected chip clears the filter. With "A" stored, pressing "A"
            // reports no choice and pressing "B" reports "B".
            const std::optional<QString> next = m_selected == name ? std::nullopt : std::optional(name);
            refreshChecks();
            if (m_onSelected)
                m_onSelected(next);
        });
        // With the stretch alone the count is 1, so the first chip goes to index 0, the next to 1,
        // and the stretch moves along behind them.
        m_chipLayout->insertWidget(m_chipLayout->count() - 1, chip);
        // Shown now: a chip added to a strip already on screen would otherwise wait for a queued show.
        chip->show();
        m_chipButtons.append(chip);
    }
    refreshChecks();
    // The strip's own size hint may not count chips laid out later: read their heights, or it stays
    // zero pixels high.
    int height = m_all->sizeHint().height();
    for (const QToolButton* chip : std::as_const(m_chipButtons))
        height = std::max(height, chip->sizeHint().height());
    m_scroll->setFixedHeight(height);
}

void AgendaFilterChipRow::refreshChecks()
{
    // A stored name that matches no chip leaves "all" unchecked and every chip unchecked too.
    // setChecked does not emit clicked, so nothing is reported from here.
    const bool all = !m_selected.has_value();
    // The same sheet given again would style the button all over again: only a new theme's.
    if (const QString style = chipRowStyle(); m_all->styleSheet() != style)
        m_all->setStyleSheet(style);
    m_all->setChecked(all);
    const AppColorsExt& colors = appColors();
    m_all->setIcon(themedIcon(m_all->property("iconName").toString(), all ? colors.sage700 : colors.inkMuted));
    for (QToolButton* chip : std::as_const(m_chipButtons))
        chip->setChecked(m_selected == chip->property("optionName").toString());
}

// Returns the first match, or null when the selected option is not among the chips.
QToolButton* AgendaFilterChipRow::chipOf(const QString& name) const
{
    for (QToolButton* chip : m_chipButtons) {
        if (chip->property("optionName").toString() == name)
            return chip;
    }
    return nullptr;
}

int AgendaFilterChipRow::scrollOffset() const { return m_scroll->horizontalScrollBar()->value(); }

// When all the chips fit, minimum and maximum are equal and both arrows disappear.
void AgendaFilterChipRow::refreshArrows()
{
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    m_left->setVisible(bar->value() > bar->minimum());
    m_right->setVisible(bar->value() < bar->maximum());
}

void AgendaFilterChipRow::step(int direction)
{
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    // One step is 70% of the visible width, so some chips stay in view. At value 100 with a 400
    // wide viewport and a maximum of 300, right aims for 380 and is held at 300; left aims for
    // -180 and is held at the minimum.
    const int target = std::clamp(
        bar->value() + int(direction * m_scroll->viewport()->width() * 0.7), bar->minimum(), bar->maximum());
    if (!m_stepAnimation) {
        m_stepAnimation = new QVariantAnimation(this);
        m_stepAnimation->setDuration(250);
        m_stepAnimation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_stepAnimation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    }
    // A press during a running step starts again from where the strip is now, and its target was
    // counted from there too, not from the earlier target.
    m_stepAnimation->stop();
    m_stepAnimation->setStartValue(bar->value());
    m_stepAnimation->setEndValue(target);
    m_stepAnimation->start();
}

void AgendaFilterChipRow::revealSelection(int remainingPasses)
{
    if (!m_selected)
        return;
    // Centred again on the next turns too: the chips' widths settle over a few layouts.
    QMetaObject::invokeMethod(
        this,
        [this, remainingPasses] {
            // Looked up when the queued call runs, since the choice or the chips may have changed
            // meanwhile. A hidden row ends the passes; showEvent starts them anew.
            QToolButton* chip = m_selected ? chipOf(*m_selected) : nullptr;
            if (!chip || !isVisible())
                return;
            QScrollBar* bar = m_scroll->horizontalScrollBar();
            // Measured in the content's coordinates, so the current scroll position doesn't
            // matter. A chip centred at 500 in a 300 wide viewport gives 350; one at 60 gives -90
            // and is held at the minimum.
            const int centre
                = chip->mapTo(m_scroll->widget(), chip->rect().center()).x() - m_scroll->viewport()->width() / 2;
            bar->setValue(std::clamp(centre, bar->minimum(), bar->maximum()));
            // Started with 2, this centres three times: with 2, 1 and 0 passes left.
            if (remainingPasses > 0)
                revealSelection(remainingPasses - 1);
        },
        Qt::QueuedConnection);
}

void AgendaFilterChipRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A choice made while the row was hidden (the narrow layout, a pane not yet shown) is brought in now.
    revealSelection();
}

void AgendaFilterChipRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

// The chips' colours are baked into style sheets and icons: a theme switch draws them again.
void AgendaFilterChipRow::restyle()
{
    const AppColorsExt& colors = appColors();
    m_left->setIcon(themedIcon(u"chevron_left", colors.inkSoft));
    m_right->setIcon(themedIcon(u"chevron_right", colors.inkSoft));
    const QString style = chipRowStyle();
    for (QToolButton* chip : std::as_const(m_chipButtons))
        chip->setStyleSheet(style);
    // Restyles the "all" button as well: its sheet no longer equals the new theme's, and its icon
    // is tinted again.
    refreshChecks();
}

void AgendaFilterChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides how many chips fit, so the arrows are checked again after each resize.
    refreshArrows();
}

} // namespace oravela

#include "moc_agenda_filter_chip_row.cpp"
