#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace oravela {

class FlowLayout;

// The user's shortcuts, in their order, with the editor that chooses and orders them.
class QuickAccessSection final : public AppSurfaceCard
{
    Q_OBJECT

public:
    QuickAccessSection(std::optional<QJsonObject> user, std::function<void(const QString&)> navigate, QWidget* parent);

    // Below this width the shortcuts keep one line that scrolls sideways.
    static constexpr int wrapWidth = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QCoro::Task<> openEditor();

    std::optional<QJsonObject> m_user;
    std::function<void(const QString&)> m_navigate;
    FlowLayout* m_shortcuts = nullptr;
    QScrollArea* m_strip = nullptr;
    QHBoxLayout* m_stripRow = nullptr;
    bool m_narrow = false;
};

// Ticks and orders the shortcuts; closes with the chosen keys in order, or nullopt.
QCoro::Task<std::optional<QStringList>> showQuickAccessEditor(QWidget* context, QStringList order, QStringList checked);

} // namespace oravela
