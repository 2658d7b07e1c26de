#pragma once

#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/app_icons.h"

#include <QColor>

#include <array>

class QSpacerItem;
class QVBoxLayout;

namespace oravela {

class ElidedLabel;
class FitLabel;
class KpiIcon;

// One key figure: a muted label, a large value (already formatted by the caller), an icon on a tinted
// square and an optional subtitle. 200 px wide unless told or compact; compact cards (set here or by a
// KpiCompactScope above them) are smaller and take their natural width.
class KpiCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    struct Look
    {
        QColor iconColor;
        QColor iconBackground;
        QColor valueColor;
        QColor subtitleColor;
    };

    KpiCard(const QString& label, const QString& value, AppIconKind icon, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setSubtitle(const QString& subtitle);
    void setLook(const Look& look);
    // An icon of the registry by name in place of the kind (empty: the kind again).
    void setIconName(const QString& name);
    void setCompact(bool compact);
    // A fixed width (> 0), the default (0: 200 px, natural when compact) or the width it is given (< 0).
    void setCardWidth(int width);
    // Compact by its own flag or by a KpiCompactScope above it.
    bool isCompact() const;

    QString label() const;
    QString value() const;
    QString subtitle() const;

protected:
    bool event(QEvent* event) override;

private:
    void applyLook();
    void applyWidth();
    void showSubtitle();
    void rebuild();
    void queueThemeRebuild();

    QString m_label;
    QString m_value;
    QString m_subtitle;
    AppIconKind m_icon;
    QString m_iconName;
    Look m_look;
    bool m_compact = false;
    bool m_shownCompact = false;
    bool m_rebuildQueued = false;
    int m_width = 0;
    // The theme colours the shown texts were built with (muted ink, ink, icon, icon ground).
    std::array<QColor, 4> m_builtColors;
    QVBoxLayout* m_column = nullptr;
    FitLabel* m_labelView = nullptr;
    FitLabel* m_valueView = nullptr;
    KpiIcon* m_iconView = nullptr;
    QSpacerItem* m_subtitleSpacing = nullptr;
    ElidedLabel* m_subtitleView = nullptr;
};

} // namespace oravela
