#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QWidget>

#include <optional>

namespace oravela {

class AppIconButton;
class AppSelectField;

// The lot a material or kit component is taken from: lots grouped by location, the default starred, expired ones
// marked, and a warning when the chosen lot expired or another lot expires first. The caller keeps the choice.
class ExecutionLotPicker final : public QWidget
{
    Q_OBJECT

public:
    // `today` is the clinic's day.
    ExecutionLotPicker(
        const JsonList& lots, const std::optional<QString>& chosen, const QDate& today, QWidget* parent = nullptr);

    AppSelectField* field() const { return m_field; }
    // The warning icon, null when the chosen lot is good and no good lot expires before it.
    AppIconButton* warning() const { return m_warning; }

Q_SIGNALS:
    void lotChosen(std::optional<QString> lotId);

private:
    void refreshWarning(const std::optional<QString>& chosen);

    JsonList m_lots;
    QDate m_today;
    AppSelectField* m_field;
    AppIconButton* m_warning = nullptr;
};

} // namespace oravela
