#pragma once

#include <QString>

#include <optional>

namespace oravela {

// The key a patient's gender is kept under ("female", "male", "other"), from the spellings the register has
// held ("F", "feminino", "Masculino", "o", …); nothing for an empty or unknown value.
std::optional<QString> genderKey(const QString& text);
// "Feminino", "Masculino" or "Outro"; "—" for a value no option has (never the raw value); empty for none.
QString genderLabel(const QString& text);

} // namespace oravela
