#pragma once

#include "core/widgets/buttons/app_icon_button.h"

namespace oravela {

// The kit's round icon button drawing an icon of the registry by name, with a count in a red pill when
// asked: the record header's buttons and the small pencil and copy buttons of its dialogs.
class RecordIconButton : public AppIconButton
{
    Q_OBJECT

public:
    RecordIconButton(const QString& iconName, const QString& tooltip, int iconSize = 20, QWidget* parent = nullptr);

    // Nothing is drawn for 0.
    void setBadgeCount(int count);
    int badgeCount() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_badge = 0;
};

} // namespace oravela
