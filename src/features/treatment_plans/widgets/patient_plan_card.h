#pragma once

#include "core/json/json_read.h"
#include "features/treatment_plans/models/plan_panel_rules.h"

#include <functional>

class QWidget;

namespace oravela {

class AppSurfaceCard;

// How a plan's card in the patient's tab is drawn.
struct PatientPlanCardLook
{
    PlanRights rights;
    // The plan the tab was asked to open: outlined.
    bool focused = false;
    bool summaryOpen = false;
    // Some plan of the tab has a request running: every menu waits.
    bool menusLocked = false;
    // This plan's request is running: its "Aprovar" waits too.
    bool busy = false;
    bool mayBookSessions = false;
    // Title, subtitle and badges in one row (cards from 480 px).
    bool oneRow = true;
    // Below 600 px: the action buttons in one row that scrolls sideways.
    bool compact = false;
};

struct PatientPlanCardActions
{
    std::function<void()> toggleSummary;
    std::function<void()> edit;
    std::function<void()> scheduleWhole;
    std::function<void()> bookSessions;
    std::function<void()> approve;
    std::function<void()> schedulePdf;
    std::function<void()> notify;
    std::function<void(const QString& entry)> menu;
};

// One plan of the patient's tab: title, date and seller, warnings, progress and status, the timeline, the
// budget it came from, the buttons its state allows and its menu; `summary` (when given) under a divider.
// Tapping the card outside its controls toggles the summary.
AppSurfaceCard* buildPatientPlanCard(
    const QJsonObject& plan, const PatientPlanCardLook& look, const PatientPlanCardActions& actions, QWidget* summary);

} // namespace oravela
