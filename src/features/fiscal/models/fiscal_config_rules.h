#pragma once

#include "core/utils/app_select_option.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The option lists of the configuration form, in their order.
QList<AppSelectOption> fiscalProviderOptions();
QList<AppSelectOption> fiscalTaxRegimeOptions();
QList<AppSelectOption> fiscalRegEspTribOptions();
QList<AppSelectOption> fiscalPiscofinsOptions();

struct FiscalServiceCode
{
    QString code;
    QString label;
};

// The national service codes clinics use most.
QList<FiscalServiceCode> fiscalCommonServiceCodes();

bool isNacionalProvider(const QString& provider);
// "Informe <what> para o Emissor Nacional" when the national issuer needs a value it lacks.
std::optional<QString> fiscalRequiredForNacional(const QString& provider, const QString& value, const QString& what);
// The national issuer's six-digit code; any other provider takes the code as typed.
std::optional<QString> fiscalServiceCodeError(const QString& provider, const QString& value);
// A percentage typed in a field: empty is none, anything else must read as one number.
std::optional<QString> fiscalPercentError(const QString& text);
// The IBS/CBS codes apply to the national issuer outside the Simples and the MEI.
bool fiscalIbsCbsShown(const QString& provider, const QString& taxRegime);
// The eight digits of a CEP to look up, when the text holds exactly eight digits.
std::optional<QString> fiscalCepToLookUp(const QString& text);

} // namespace oravela
