#pragma once

#include "core/json/json_read.h"

class QWidget;

namespace oravela {

// The patient's earlier executions, most recent first: date, procedure and the notes written then.
QWidget* buildExecutionHistoryPage(const JsonList& history, QWidget* parent);

} // namespace oravela
