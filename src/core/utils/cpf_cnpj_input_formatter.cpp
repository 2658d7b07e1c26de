/*
 * Rebuilds the whole text from its digits at each edit, so the mask can change form as digits come
 * and go.
 */
#include "core/utils/cpf_cnpj_input_formatter.h"

#include "core/utils/app_masks.h"
#include "core/utils/mask_pattern.h"

namespace oravela {

bool CpfCnpjInputFormatter::canShow(QStringView text) const { return fitsMaskPattern(AppMasks::cnpjPattern, text); }

TextEditValue CpfCnpjInputFormatter::formatEdit(const TextEditValue&, const TextEditValue& newValue)
{
    const QString digits = digitsOf(newValue.text).left(14);
    // Deleting back to 11 digits brings the CPF form back; digits past the 14th are already cut.
    const QString pattern = digits.size() > 11 ? AppMasks::cnpjPattern : AppMasks::cpfPattern;
    return TextEditValue::withCaretAtEnd(fillMaskPattern(pattern, digits));
}

} // namespace oravela
