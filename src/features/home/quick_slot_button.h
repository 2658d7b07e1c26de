#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <memory>
#include <optional>

namespace oravela {

class ClockTimer;

// One quick slot of the top bar. Empty: pins the page shown now. Filled: opens its page, and offers
// "Fixar esta tela aqui" / "Remover atalho" on a right click, a long press or a 600 ms rest of the pointer.
class QuickSlotButton : public QToolButton
{
    Q_OBJECT

public:
    QuickSlotButton(int index, QWidget* parent);
    ~QuickSlotButton() override;

    void setSlot(const std::optional<QString>& location, const QList<AppNavItem>& items);
    const std::optional<QString>& location() const { return m_location; }
    void openMenu();

Q_SIGNALS:
    void pinRequested(int index);
    void clearRequested(int index);
    void openRequested(const QString& location);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press();

    int m_index;
    std::optional<QString> m_location;
    std::unique_ptr<ClockTimer> m_hoverTimer;
    std::unique_ptr<ClockTimer> m_longPressTimer;
    // Cleared by the menu's own deletion, also while this button is being destroyed.
    QPointer<QMenu> m_menu;
};

} // namespace oravela
