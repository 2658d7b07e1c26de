/*
 * Turns a step asked on the handle into a moveAsked pair; row 0 with step -1 gives 0 and -1, which
 * the receiver has to reject.
 */
#include "features/patients/widgets/settings/option_row_handle.h"

namespace oravela {

OptionRowHandle::OptionRowHandle(const QString& entry, qsizetype index, QWidget* parent)
    : ReorderHandle(entry, 18, parent)
    , m_index(index)
{
    setFixedSize(26, 26);
    connect(this, &ReorderHandle::stepAsked, this, [this](int step) { emit moveAsked(m_index, m_index + step); });
}

} // namespace oravela

#include "moc_option_row_handle.cpp"
