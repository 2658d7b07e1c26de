#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <optional>

namespace oravela {

// One key figure of the grid drawn by the card itself: a muted label, the value (shrunk when it does not fit,
// never cut), the icon on its tinted square and an optional subtitle ending in "…" when cut. It is measured,
// placed and drawn as the kit's key-figure card with its labels is, so the grid looks the same; the dashboard
// opens with nine of them, and their labels and layouts cost more than their drawing.
class DashboardKpiCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    DashboardKpiCard(QString label, QString value, QString iconName, QWidget* parent);

    void setSubtitle(const QString& subtitle);
    // The icon's colour and the square's (invalid: the theme's sage).
    void setIconColors(const QColor& color, const QColor& background);
    // Compact cards (the narrow strip) are smaller, give the subtitle two lines and take their natural width.
    void setCompact(bool compact);
    // A fixed width (> 0), the default (0: 200 px, natural when compact) or the width it is given (< 0).
    void setCardWidth(int width);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    bool isCompact() const { return m_compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where each part is drawn for the card's current size.
    struct Parts
    {
        QRect label;
        QRect value;
        QRect icon;
        QRect subtitle;
    };

    // The fonts and their measures for the card's font and size: layouts ask for the sizes many times while the
    // grid opens, and each paint needs them again.
    struct Measures
    {
        QFont label;
        QFont value;
        QFont subtitle;
        int labelHeight = 0;
        int valueHeight = 0;
        int subtitleHeight = 0;
        QSize hint;
        QSize minimumHint;
    };

    const Measures& measures() const;
    void remeasure();
    QMargins margins() const;
    int iconSide() const;
    int rowSpacing() const;
    int contentHeight() const;
    int subtitleLines() const;
    Parts parts() const;
    QStringList subtitleLinesAt(int width) const;
    bool subtitleCut() const;
    void applyWidth();
    void paintIcon(QPainter& painter, const QRect& area) const;
    void paintSubtitle(QPainter& painter, const QRect& area) const;

    QString m_label;
    QString m_value;
    QString m_iconName;
    QString m_subtitle;
    QColor m_iconColor;
    QColor m_iconBackground;
    bool m_compact = false;
    int m_width = 0;
    mutable std::optional<Measures> m_measures;
};

} // namespace oravela
