#pragma once

#include "core/theme/app_breakpoints.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

// Builds its content for the breakpoint of its own width (not the window's) and builds it again only
// when that breakpoint changes.
class ResponsiveLayout : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget*(Breakpoint)>;

    explicit ResponsiveLayout(Builder builder, QWidget* parent = nullptr);

    std::optional<Breakpoint> breakpoint() const { return m_breakpoint; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Builder m_builder;
    std::optional<Breakpoint> m_breakpoint;
    QPointer<QWidget> m_content;
};

} // namespace oravela
