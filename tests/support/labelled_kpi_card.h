// The key-figure card as it was once built, of labels and layouts: the picture the painted KpiCard must keep,
// pixel for pixel, and the baseline its bench is measured against. Colours are the theme's when built.
#pragma once

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_compact_scope.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/fit_label.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela::tests {

// A rounded square with the icon in its middle. side() must stay the icon's size plus the padding
// on both sides, as paintEvent draws them: 14 + 2 × 4 = 22 when compact, 18 + 2 × 8 = 34
// otherwise.
class LabelledKpiIcon final : public QWidget
{
public:
    LabelledKpiIcon(AppIconKind icon, QString name, QColor color, QColor background, bool compact, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_name(std::move(name))
        , m_color(std::move(color))
        , m_background(std::move(background))
        , m_compact(compact)
    {
        setFixedSize(side(), side());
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
        const int size = m_compact ? 14 : 18;
        const int padding = m_compact ? 4 : 8;
        painter.drawPixmap(QRect(padding, padding, size, size),
            m_name.isEmpty() ? appIconPixmap(m_icon, m_color, size) : iconPixmap(m_name, m_color, size));
    }

private:
    int side() const { return m_compact ? 22 : 34; }

    AppIconKind m_icon;
    QString m_name;
    QColor m_color;
    QColor m_background;
    bool m_compact;
};

// Builds its whole content from the kept Setup, and builds it anew when the card turns compact or
// back, since paddings, fonts and gaps depend on that.
class LabelledKpiCard final : public AppSurfaceCard
{
public:
    struct Setup
    {
        QString label;
        QString value;
        QString subtitle;
        AppIconKind icon = AppIconKind::calendar;
        QString iconName;
        KpiCard::Look look;
        // True makes the card compact wherever it sits; false leaves it to the KpiCompactScope.
        bool compact = false;
        // Width without the shadow. Zero takes the default: 200, or no fixed width when compact. A
        // negative one is clamped to zero and so leaves the width free as well.
        int cardWidth = 0;
    };

    LabelledKpiCard(Setup setup, QWidget* parent)
        : AppSurfaceCard(parent)
        , m_setup(std::move(setup))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        build();
    }

protected:
    bool event(QEvent* event) override
    {
        // The constructor may build before the card has its final place. A new parent can change
        // what the scope says, so compactness is asked again then and at the polish before
        // showing.
        const bool placed = event->type() == QEvent::ParentChange || event->type() == QEvent::Polish;
        if (placed && shownCompact() != m_builtCompact)
            build();
        return AppSurfaceCard::event(event);
    }

private:
    bool shownCompact() const { return m_setup.compact || KpiCompactScope::of(this); }

    // An invalid colour, as a default QColor is, means that none was chosen.
    static QColor orTheme(const QColor& chosen, const QColor& theme) { return chosen.isValid() ? chosen : theme; }

    void build()
    {
        const AppColorsExt& colors = appColors();
        const KpiCard::Look& look = m_setup.look;
        const bool compact = shownCompact();
        m_builtCompact = compact;
        setPadding(compact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8));
        const int width = m_setup.cardWidth != 0 ? std::max(0, m_setup.cardWidth) : (compact ? 0 : 200);
        if (width > 0) {
            // The widget is wider than the card by the shadow on both sides.
            setFixedWidth(width + shadowMargins.left() + shadowMargins.right());
        } else {
            // Undoes an earlier build's setFixedWidth, which set both limits: a 200 wide card
            // turned compact would otherwise keep that width.
            setMinimumWidth(0);
            setMaximumWidth(QWIDGETSIZE_MAX);
        }
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* label = new FitLabel(m_setup.label);
        label->setFont(pixelFont(font(), compact ? 11 : 12, QFont::Medium));
        label->setColor(colors.inkMuted);
        column->addWidget(label);
        column->addSpacing(4);
        auto* row = new QHBoxLayout;
        row->setSpacing(compact ? 4 : 8);
        auto* value = new FitLabel(m_setup.value);
        value->setFont(pixelFont(font(), compact ? 22 : 28, QFont::Bold));
        value->setLetterSpacing(compact ? -0.25 : -0.5);
        value->setColor(orTheme(look.valueColor, colors.ink));
        // The stretch gives the value all the width the icon leaves, which keeps the icon at the
        // row's end.
        row->addWidget(value, 1);
        row->addWidget(new LabelledKpiIcon(m_setup.icon, m_setup.iconName, orTheme(look.iconColor, colors.sage800),
            orTheme(look.iconBackground, colors.sage50), compact, content));
        column->addLayout(row);
        if (!m_setup.subtitle.isEmpty()) {
            column->addItem(new QSpacerItem(0, compact ? 2 : 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
            auto* subtitle = new ElidedLabel(m_setup.subtitle);
            subtitle->setFont(pixelFont(font(), compact ? 11 : 12, QFont::Medium));
            subtitle->setColor(orTheme(look.subtitleColor, colors.inkMuted));
            // Only a card made compact by its own flag gives its subtitle a second line.
            subtitle->setMaxLines(m_setup.compact ? 2 : 1);
            column->addWidget(subtitle);
        }
        setContent(content);
    }

    Setup m_setup;
    // What build() last used; event() rebuilds only when shownCompact() differs from it.
    bool m_builtCompact = false;
};

} // namespace oravela::tests
