#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>

#include <optional>

namespace oravela {

// A tab drawn as a filter chip (module sub-navigation): outlined when not selected, tinted with a check
// when selected (or with its own icon in front).
class AppTabChip : public QAbstractButton
{
    Q_OBJECT

public:
    AppTabChip(const QString& label, bool selected, std::optional<AppIconKind> icon, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hasLeading() const { return m_icon.has_value() || m_selected; }

    bool m_selected;
    std::optional<AppIconKind> m_icon;
    bool m_hovered = false;
};

} // namespace oravela
