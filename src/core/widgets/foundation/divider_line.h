#pragma once

#include "core/theme/app_colors.h"

#include <QWidget>

namespace oravela {

// A 1 px horizontal rule in a colour of the theme (the soft border unless told), optionally inset from
// both sides. The colour is read when painting, so the rule follows a switch of theme.
class DividerLine : public QWidget
{
    Q_OBJECT

public:
    explicit DividerLine(QWidget* parent = nullptr, int inset = 0, AppThemeColor color = &AppColorsExt::borderSoft);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_inset;
    AppThemeColor m_color;
};

} // namespace oravela
