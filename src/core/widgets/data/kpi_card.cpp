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

// The icon on its tinted rounded square.
class KpiIcon : public QWidget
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

} // namespace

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

void KpiCard::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    rebuild();
}

void KpiCard::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    rebuild();
}

void KpiCard::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    rebuild();
}

void KpiCard::setLook(const Look& look)
{
    m_look = look;
    rebuild();
}

void KpiCard::setIconName(const QString& name)
{
    m_iconName = name;
    rebuild();
}

void KpiCard::setCompact(bool compact)
{
    m_compact = compact;
    rebuild();
}

void KpiCard::setCardWidth(int width)
{
    m_width = width;
    rebuild();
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

// The texts carry the theme's colours, so a theme switch rebuilds them; later, because the palette is
// still being handed down to the current texts.
void KpiCard::queueThemeRebuild()
{
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        // A palette handed down by a new parent is no theme switch: the texts already have these colours.
        if (kpiThemeColors(appColors()) != m_builtColors)
            rebuild();
    });
}

void KpiCard::rebuild()
{
    const AppColorsExt& colors = appColors();
    m_builtColors = kpiThemeColors(colors);
    const bool compact = isCompact();
    m_shownCompact = compact;
    setPadding(compact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8));
    const int width = m_width != 0 ? std::max(0, m_width) : (compact ? 0 : 200);
    if (width > 0) {
        setFixedWidth(width + shadowMargins.left() + shadowMargins.right());
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new FitLabel(m_label);
    label->setObjectName(QStringLiteral("kpiLabel"));
    label->setFont(pixelFont(font(), compact ? 11 : 12, QFont::Medium));
    label->setColor(colors.inkMuted);
    column->addWidget(label);
    column->addSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(compact ? 4 : 8);
    auto* value = new FitLabel(m_value);
    value->setObjectName(QStringLiteral("kpiValue"));
    value->setFont(pixelFont(font(), compact ? 22 : 28, QFont::Bold));
    value->setLetterSpacing(compact ? -0.25 : -0.5);
    value->setColor(m_look.valueColor.isValid() ? m_look.valueColor : colors.ink);
    row->addWidget(value, 1);
    row->addWidget(new KpiIcon(m_icon, m_iconName, m_look.iconColor.isValid() ? m_look.iconColor : colors.sage800,
        m_look.iconBackground.isValid() ? m_look.iconBackground : colors.sage50, compact, content));
    column->addLayout(row);

    if (!m_subtitle.isEmpty()) {
        column->addSpacing(compact ? 2 : 4);
        auto* subtitle = new ElidedLabel(m_subtitle);
        subtitle->setObjectName(QStringLiteral("kpiSubtitle"));
        subtitle->setFont(pixelFont(font(), compact ? 11 : 12, QFont::Medium));
        subtitle->setColor(m_look.subtitleColor.isValid() ? m_look.subtitleColor : colors.inkMuted);
        // Only a card made compact by its own flag gives its subtitle a second line.
        subtitle->setMaxLines(m_compact ? 2 : 1);
        column->addWidget(subtitle);
    }
    setContent(content);
}

} // namespace oravela

#include "moc_kpi_card.cpp"
