#pragma once

#include "core/widgets/page/empty_state.h"

#include <functional>

namespace oravela {

// Shown by a payment-account page instead of its content while the clinic has no payment account: an
// invitation to set one up, whose button runs `onConfigure`.
class PatientPaymentsSetupState : public EmptyState
{
    Q_OBJECT

public:
    explicit PatientPaymentsSetupState(std::function<void()> onConfigure, QWidget* parent = nullptr);
};

} // namespace oravela
