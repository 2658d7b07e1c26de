#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <optional>

namespace oravela {

class AppIconButton;
class AppSelectField;

// The lot a material or kit component is taken from: lots grouped by location, the default starred, and
// a warning when another lot expires first. The caller keeps the choice.
class ExecutionLotPicker final : public QWidget
{
    Q_OBJECT

public:
    ExecutionLotPicker(const JsonList& lots, const std::optional<QString>& chosen, QWidget* parent = nullptr);

    AppSelectField* field() const { return m_field; }
    // The warning icon, null when no lot expires before the chosen one.
    AppIconButton* warning() const { return m_warning; }

Q_SIGNALS:
    void lotChosen(std::optional<QString> lotId);

private:
    AppSelectField* m_field;
    AppIconButton* m_warning = nullptr;
};

} // namespace oravela
