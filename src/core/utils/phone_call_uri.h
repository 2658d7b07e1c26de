#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// The "tel:" address of a phone number: its digits (with a leading "+" when the number starts with one);
// nullopt below 8 digits.
std::optional<QUrl> phoneCallUri(const QString& phone);

} // namespace oravela
