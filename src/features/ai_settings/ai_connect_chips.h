#pragma once

#include <QWidget>

namespace oravela {

// The dashboard header's "Conectar Claude" chip: opens the assistant's directory page in the browser.
class AiConnectChips : public QWidget
{
    Q_OBJECT

public:
    explicit AiConnectChips(QWidget* parent = nullptr);
};

} // namespace oravela
