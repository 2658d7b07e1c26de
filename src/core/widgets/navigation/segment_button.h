#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>

#include <optional>

namespace oravela {

// One segment of the segmented bar: a pill-shaped click area with an optional 16 px icon and a bold
// label; filled by itself only when told (multi-select, or before the sliding highlight is measured).
class SegmentButton : public QAbstractButton
{
    Q_OBJECT

public:
    SegmentButton(const QString& label, std::optional<AppIconKind> icon, bool dark, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setFilled(bool filled);
    bool isFilled() const { return m_filled; }
    void setIconKind(std::optional<AppIconKind> icon);
    std::optional<AppIconKind> icon() const { return m_icon; }
    void setInteractive(bool interactive);
    // Less room either side of the label and icon (the compact density).
    void setDense(bool dense);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side() const;

    std::optional<AppIconKind> m_icon;
    bool m_dark;
    bool m_selected = false;
    bool m_filled = false;
    bool m_interactive = true;
    bool m_dense = false;
};

// The highlight colour of a segmented bar.
QColor segmentHighlightColor(bool dark);

} // namespace oravela
