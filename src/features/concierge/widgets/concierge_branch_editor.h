#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "domain/concierge/concierge_automation.h"

#include <QFrame>

class QVBoxLayout;

namespace oravela {

struct ConciergeBranchEditorInputs
{
    QString title;
    // Edited in place; the dialog reads it when it saves.
    ConciergeBranch* branch = nullptr;
    JsonList members;
    bool readOnly = false;
    bool offersReply = true;
    BadgeTone tone = BadgeTone::neutral;
    QString iconName;
};

// What to do with one kind of answer: a reply (none, written by the AI, fixed) and a task for the staff.
// A change redraws this editor only.
class ConciergeBranchEditor : public QFrame
{
    Q_OBJECT

public:
    ConciergeBranchEditor(ConciergeBranchEditorInputs inputs, QWidget* parent);

private:
    void redraw();
    // The name of the control of the body that has the keyboard, if any.
    QString focusedControl() const;
    void addReply(QVBoxLayout* column, QWidget* body);
    void addTask(QVBoxLayout* column, QWidget* body);

    ConciergeBranchEditorInputs m_inputs;
    QWidget* m_body = nullptr;
};

} // namespace oravela
