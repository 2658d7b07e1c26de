#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

namespace oravela {

class AppTabChipBar;

// The chip row under a module family's title that switches between the family's pages.
class ModuleSubNav : public QWidget
{
    Q_OBJECT

public:
    ModuleSubNav(const QString& title, const QString& location, const QList<AppNavItem>& items,
        bool hideTitleWhenCompact, std::function<void(const QString&)> go, QWidget* parent = nullptr);

    // The labels of the selected chips.
    QStringList selectedLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeTitle();

    QLabel* m_title;
    AppTabChipBar* m_bar;
    QList<AppNavItem> m_items;
    QString m_location;
    bool m_hideTitleWhenCompact;
};

} // namespace oravela
