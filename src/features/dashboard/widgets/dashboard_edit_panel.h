#pragma once

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace oravela {

class DashboardLayoutNotifier;

// Above the grid in edit mode: the hint, the hidden cards' button and the way back to the default layout.
class DashboardEditPanel final : public QWidget
{
    Q_OBJECT

public:
    DashboardEditPanel(DashboardLayoutNotifier& layout, QStringList offered, QWidget* parent);

    // "1 card oculto", "3 cards ocultos".
    static QString hiddenLabel(int count);

private:
    QCoro::Task<> reset(QPushButton* button);

    DashboardLayoutNotifier& m_layout;
};

// In place of the grid when no card is visible.
class DashboardEmptyGridCard final : public QWidget
{
    Q_OBJECT

public:
    DashboardEmptyGridCard(DashboardLayoutNotifier& layout, QStringList offered, QWidget* parent);
};

// The hidden cards to show again, one tap each, or all at once.
QCoro::Task<> showHiddenCardsDialog(QWidget* context, DashboardLayoutNotifier& layout, QStringList hidden);

} // namespace oravela
