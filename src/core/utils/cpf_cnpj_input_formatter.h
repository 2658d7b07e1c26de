#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// A document field that shows the CPF form up to 11 digits and switches to the CNPJ form at the twelfth.
class CpfCnpjInputFormatter : public InputFormatter
{
public:
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    bool canShow(QStringView text) const override;
};

} // namespace oravela
