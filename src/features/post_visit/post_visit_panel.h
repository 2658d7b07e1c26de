#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oravela {

// The post-visit of one recorded consultation: what the AI prepared after it (prescriptions to sign and
// send, the plan's quote to approve, the contract to send) and the way to have it prepared. `onLeave` runs
// before the panel takes the user to the patient's record.
QWidget* createPostVisitPanel(QString patientId, QString sessionId, std::function<void()> onLeave, QWidget* parent);

} // namespace oravela
