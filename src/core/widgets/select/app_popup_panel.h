#pragma once

#include "core/widgets/dialogs/app_dialog.h"

class QVBoxLayout;

namespace oravela {

// A floating panel (select menus, chip menus): a raised surface with rounded corners that closes, with
// no result, when the user clicks outside it or presses Escape.
class AppPopupPanel : public AppDialog
{
    Q_OBJECT

public:
    explicit AppPopupPanel(QWidget* anchor);

    // The panel's content column.
    QVBoxLayout* body() const { return m_body; }
    // Places the panel's surface at `surface` (global coordinates); the shadow lies around it.
    void placeSurface(const QRect& surface);

    static constexpr int shadow = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_body;
};

} // namespace oravela
