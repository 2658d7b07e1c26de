#pragma once

#include "core/json/json_read.h"
#include "domain/concierge/concierge_automation.h"

#include <QFrame>

#include <functional>

namespace oravela {

class AppSelectField;

// Delegating a concierge task: the clinic's members, or nobody (the owner's board).
AppSelectField* makeConciergeAssigneeSelect(
    const JsonList& members, const std::optional<QString>& value, bool readOnly, QWidget* parent);

struct ConciergeTaskEditorInputs
{
    QString title;
    // Switched and delegated in place; the description is typed into `description`.
    ConciergeTaskSetup* task = nullptr;
    QString* description = nullptr;
    JsonList members;
    bool readOnly = false;
    std::function<void()> changed;
};

// A task for the staff that the concierge opens: switched on, its description and who it goes to.
class ConciergeTaskEditor : public QFrame
{
    Q_OBJECT

public:
    ConciergeTaskEditor(ConciergeTaskEditorInputs inputs, QWidget* parent);

private:
    ConciergeTaskEditorInputs m_inputs;
};

} // namespace oravela
