#pragma once

#include "features/agenda/batch/batch_item.h"

#include <QColor>
#include <QWidget>

namespace oravela {

// The 14-pixel mark of a batch item's status, painted in its chip's colour.
class BatchStatusIcon final : public QWidget
{
    Q_OBJECT

public:
    BatchStatusIcon(BatchItemStatus status, const QColor& color, QWidget* parent = nullptr);

    BatchItemStatus status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BatchItemStatus m_status;
    QColor m_color;
};

} // namespace oravela
