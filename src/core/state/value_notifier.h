#pragma once

#include "core/state/notifier.h"

#include <optional>

namespace oravela {

// A value that may not be known yet (loading, or its source failed), announced when it arrives.
template <typename T> class ValueNotifier : public Notifier
{
public:
    explicit ValueNotifier(std::optional<T> value = std::nullopt, QObject* parent = nullptr)
        : Notifier(parent)
        , m_value(std::move(value))
    {
    }

    const std::optional<T>& value() const { return m_value; }
    void setValue(std::optional<T> value)
    {
        m_value = std::move(value);
        notifyChanged();
    }

private:
    std::optional<T> m_value;
};

} // namespace oravela
