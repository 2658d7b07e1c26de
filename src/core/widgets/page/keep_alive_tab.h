#pragma once

#include <QWidget>

namespace oravela {

// A tab page that keeps its state while another tab is shown. Tab views of this program (QStackedWidget,
// QTabWidget) hide pages instead of destroying them, so holding the child is all it takes; the class
// marks the pages that rely on it.
class KeepAliveTab : public QWidget
{
    Q_OBJECT

public:
    explicit KeepAliveTab(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

private:
    QWidget* m_child;
};

} // namespace oravela
