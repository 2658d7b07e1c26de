#pragma once

#include "core/widgets/foundation/measured_wrap_label.h"
#include "features/dashboard/widgets/dashboard_wrap_measure.h"

#include <optional>

namespace oravela {

// A card's wrapped plain text whose hints and heights are remembered with its text and font (DashboardWrapMeasure)
// while it is a bare label (no margin, indent, frame or minimum size, not selectable); otherwise measured as the
// kit's label, which forgets its hints on every change and lays the text out for each one.
class DashboardWrapLabel final : public MeasuredWrapLabel
{
    Q_OBJECT

public:
    DashboardWrapLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    const DashboardWrapMeasure* measure() const;

    mutable std::optional<DashboardWrapMeasure> m_measure;
};

} // namespace oravela
