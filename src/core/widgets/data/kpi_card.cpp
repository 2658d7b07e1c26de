#include "core/widgets/data/kpi_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/kpi_compact_scope.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/fit_label.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

namespace oravela {

namespace {

std::array<QColor, 4> kpiThemeColors(const AppColorsExt& colors)
{
    return { colors.inkMuted, colors.ink, colors.sage800, colors.sage50 };
}

} // namespace

// The icon on its tinted rounded square.
class KpiIcon final : public QWidget
{
public:
    KpiIcon(AppIconKind icon, QString iconName, const QColor& color, const QColor& background, bool compact,
        QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_iconName(std::move(iconName))
        , m_color(color)
        , m_background(background)
        , m_compact(compact)
    {
        const int side = iconSize() + 2 * padding();
        setFixedSize(side, side);
    }

    void setIcon(AppIconKind icon, const QString& iconName)
    {
        m_icon = icon;
        m_iconName = iconName;
        update();
    }
    void setColors(const QColor& color, const QColor& background)
    {
        m_color = color;
        m_background = background;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        const double radius = m_compact ? 8 : 12;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        const QRect target(padding(), padding(), iconSize(), iconSize());
        painter.drawPixmap(target,
            m_iconName.isEmpty() ? appIconPixmap(m_icon, m_color, iconSize())
                                 : iconPixmap(m_iconName, m_color, iconSize()));
    }

private:
    int iconSize() const { return m_compact ? 14 : 18; }
    int padding() const { return m_compact ? 4 : 8; }

    AppIconKind m_icon;
    QString m_iconName;
    QColor m_color;
    QColor m_background;
    bool m_compact;
};

KpiCard::KpiCard(const QString& label, const QString& value, AppIconKind icon, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_label(label)
    , m_value(value)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("kpiCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rebuild();
}

// The setters change the parts already built: a card set up through several of them is built once.
void KpiCard::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    m_labelView->setText(m_label);
}

void KpiCard::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_valueView->setText(m_value);
}

void KpiCard::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    showSubtitle();
}

void KpiCard::setLook(const Look& look)
{
    m_look = look;
    applyLook();
}

void KpiCard::setIconName(const QString& name)
{
    if (name == m_iconName)
        return;
    m_iconName = name;
    m_iconView->setIcon(m_icon, m_iconName);
}

void KpiCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    const bool wasCompact = isCompact();
    m_compact = compact;
    if (isCompact() != wasCompact)
        rebuild();
    else {
        // Only a card made compact by its own flag gives its subtitle a second line.
        showSubtitle();
        applyWidth();
    }
}

void KpiCard::setCardWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    applyWidth();
}

bool KpiCard::isCompact() const { return m_compact || KpiCompactScope::of(this); }

QString KpiCard::label() const { return m_label; }

QString KpiCard::value() const { return m_value; }

QString KpiCard::subtitle() const { return m_subtitle; }

bool KpiCard::event(QEvent* event)
{
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Polish) && isCompact() != m_shownCompact)
        rebuild();
    else if (event->type() == QEvent::PaletteChange && !m_rebuildQueued)
        queueThemeRebuild();
    return AppSurfaceCard::event(event);
}

// The texts carry the theme's colours, so a theme switch colours them again; later, because the palette is
// still being handed down to the current texts.
void KpiCard::queueThemeRebuild()
{
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        // A palette handed down by a new parent is no theme switch: the texts already have these colours.
        if (kpiThemeColors(appColors()) != m_builtColors)
            applyLook();
    });
}

void KpiCard::applyWidth()
{
    const int width = m_width != 0 ? std::max(0, m_width) : (m_shownCompact ? 0 : 200);
    if (width > 0) {
        setFixedWidth(width + shadowMargins.left() + shadowMargins.right());
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void KpiCard::applyLook()
{
    const AppColorsExt& colors = appColors();
    m_builtColors = kpiThemeColors(colors);
    m_labelView->setColor(colors.inkMuted);
    m_valueView->setColor(m_look.valueColor.isValid() ? m_look.valueColor : colors.ink);
    m_iconView->setColors(m_look.iconColor.isValid() ? m_look.iconColor : colors.sage800,
        m_look.iconBackground.isValid() ? m_look.iconBackground : colors.sage50);
    if (m_subtitleView)
        m_subtitleView->setColor(m_look.subtitleColor.isValid() ? m_look.subtitleColor : colors.inkMuted);
}

void KpiCard::showSubtitle()
{
    if (m_subtitle.isEmpty()) {
        if (m_subtitleSpacing) {
            m_column->removeItem(m_subtitleSpacing);
            delete m_subtitleSpacing;
            m_subtitleSpacing = nullptr;
        }
        delete m_subtitleView;
        m_subtitleView = nullptr;
        // The card's own layout holds the content's old size until told.
        m_column->parentWidget()->updateGeometry();
        return;
    }
    if (!m_subtitleView) {
        const bool compact = m_shownCompact;
        m_subtitleSpacing = new QSpacerItem(0, compact ? 2 : 4, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_column->addItem(m_subtitleSpacing);
        m_subtitleView = new ElidedLabel(m_subtitle);
        m_subtitleView->setObjectName(QStringLiteral("kpiSubtitle"));
        m_subtitleView->setFont(pixelFont(font(), compact ? 11 : 12, QFont::Medium));
        m_subtitleView->setColor(m_look.subtitleColor.isValid() ? m_look.subtitleColor : appColors().inkMuted);
        m_column->addWidget(m_subtitleView);
        // A card on screen would show it only on a later turn of the event loop.
        m_subtitleView->show();
        m_column->parentWidget()->updateGeometry();
    }
    m_subtitleView->setText(m_subtitle);
    // Only a card made compact by its own flag gives its subtitle a second line.
    m_subtitleView->setMaxLines(m_compact ? 2 : 1);
}

void KpiCard::rebuild()
{
    const AppColorsExt& colors = appColors();
    m_builtColors = kpiThemeColors(colors);
    const bool compact = isCompact();
    m_shownCompact = compact;
    setPadding(compact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8));
    applyWidth();

    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_labelView = new FitLabel(m_label);
    m_labelView->setObjectName(QStringLiteral("kpiLabel"));
    m_labelView->setFont(pixelFont(font(), compact ? 11 : 12, QFont::Medium));
    m_labelView->setColor(colors.inkMuted);
    m_column->addWidget(m_labelView);
    m_column->addSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(compact ? 4 : 8);
    m_valueView = new FitLabel(m_value);
    m_valueView->setObjectName(QStringLiteral("kpiValue"));
    m_valueView->setFont(pixelFont(font(), compact ? 22 : 28, QFont::Bold));
    m_valueView->setLetterSpacing(compact ? -0.25 : -0.5);
    m_valueView->setColor(m_look.valueColor.isValid() ? m_look.valueColor : colors.ink);
    row->addWidget(m_valueView, 1);
    m_iconView = new KpiIcon(m_icon, m_iconName, m_look.iconColor.isValid() ? m_look.iconColor : colors.sage800,
        m_look.iconBackground.isValid() ? m_look.iconBackground : colors.sage50, compact, content);
    row->addWidget(m_iconView);
    m_column->addLayout(row);

    m_subtitleView = nullptr;
    m_subtitleSpacing = nullptr;
    showSubtitle();
    setContent(content);
}

} // namespace oravela

#include "moc_kpi_card.cpp"
