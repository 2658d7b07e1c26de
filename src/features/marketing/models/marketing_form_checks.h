#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// The first reason the builder refuses to save a form with these questions and this name, or none. The
// questions are numbered from 1, sections included, so the message points at the card to fix.
std::optional<QString> marketingFormRequiredFieldError(const JsonList& questions, const QString& name);

} // namespace oravela
