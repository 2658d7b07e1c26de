#pragma once

#include "core/widgets/buttons/reorder_handle.h"

namespace oravela {

// The drag handle at the left of an option row; the keys it takes ask to move its row one place.
class OptionRowHandle final : public ReorderHandle
{
    Q_OBJECT

public:
    OptionRowHandle(const QString& entry, qsizetype index, QWidget* parent);

    qsizetype index() const { return m_index; }

signals:
    void moveAsked(qsizetype from, qsizetype to);

private:
    qsizetype m_index = 0;
};

} // namespace oravela
