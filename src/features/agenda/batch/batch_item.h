#pragma once

#include <QString>

#include <optional>

namespace oravela {

// In the order an item goes through them.
enum class BatchItemStatus { pending, running, success, error };

// One appointment of a batch execution, changed in place as the walk goes on.
struct BatchItem
{
    QString id {};
    QString label {};
    BatchItemStatus status = BatchItemStatus::pending;
    std::optional<QString> error {};
};

} // namespace oravela
