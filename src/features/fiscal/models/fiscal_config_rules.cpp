/*
 * Supplies the choices of the fiscal configuration form and the checks on what is typed there.
 * Each check returns the message to show, or none when the value passes. The provider decides
 * several of them, through isNacionalProvider. The option values are also what these rules compare
 * with, so a changed value must change in both places.
 */
#include "features/fiscal/models/fiscal_config_rules.h"

#include "features/fiscal/models/fiscal_json.h"

#include <QRegularExpression>

namespace oravela {

namespace {

// The first text of a pair becomes the option's value and the second its label; both are decoded
// as UTF-8, which the accented labels need.
QList<AppSelectOption> fiscalTextOptions(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QList<AppSelectOption> options;
    for (const auto& [value, label] : pairs) {
        AppSelectOption option;
        option.value = QString::fromUtf8(value);
        option.label = QString::fromUtf8(label);
        options.append(option);
    }
    return options;
}

} // namespace

QList<AppSelectOption> fiscalProviderOptions()
{
    return fiscalTextOptions({ { "nacional", "Emissor Nacional (gov, grátis)" }, { "enotas", "eNotas" } });
}

QList<AppSelectOption> fiscalTaxRegimeOptions()
{
    return fiscalTextOptions({ { "simples", "Simples Nacional" }, { "mei", "MEI" },
        { "lucro_presumido", "Lucro Presumido" }, { "lucro_real", "Lucro Real" } });
}

QList<AppSelectOption> fiscalRegEspTribOptions()
{
    const char* labels[] = { "Nenhum", "Ato cooperado (cooperativa)", "Estimativa", "Microempresa municipal",
        "Notário ou registrador", "Profissional autônomo", "Sociedade de profissionais" };
    QList<AppSelectOption> options;
    // The values are the numbers 0 to 6, taken from each label's position, where the other lists
    // use texts. Reordering the labels would therefore change which code a choice saves, and the
    // bound of 7 has to follow the array's length.
    for (int code = 0; code < 7; ++code) {
        AppSelectOption option;
        option.value = code;
        option.label = QString::fromUtf8(labels[code]);
        options.append(option);
    }
    return options;
}

QList<AppSelectOption> fiscalPiscofinsOptions()
{
    // The codes stay texts because a number would lose the leading zero: "01" is not 1.
    return fiscalTextOptions({ { "00", "00 — Nenhum" }, { "01", "01 — Tributável com alíquota básica" },
        { "02", "02 — Tributável com alíquota diferenciada" }, { "03", "03 — Tributável por unidade de medida" },
        { "04", "04 — Monofásica, revenda a alíquota zero" }, { "05", "05 — Tributável por substituição tributária" },
        { "06", "06 — Tributável a alíquota zero" }, { "07", "07 — Tributável da contribuição" },
        { "08", "08 — Sem incidência da contribuição" }, { "09", "09 — Com suspensão da contribuição" } });
}

QList<FiscalServiceCode> fiscalCommonServiceCodes()
{
    // Written as fiscalServiceCodeError wants them for the national issuer: six digits, no points,
    // leading zero kept.
    const std::pair<const char*, const char*> codes[] = {
        { "040101", "Medicina e biomedicina (consultas)" },
        { "040201", "Análises clínicas, exames de imagem e laboratório" },
        { "040301", "Hospitais, clínicas, prontos-socorros e ambulatórios" },
        { "040501", "Acupuntura" },
        { "040601", "Enfermagem" },
        { "040801", "Fisioterapia, fonoaudiologia e terapia ocupacional" },
        { "041001", "Nutrição" },
        { "041201", "Odontologia" },
        { "041601", "Psicologia" },
        { "060201", "Estética, tratamento de pele e depilação" },
    };
    QList<FiscalServiceCode> list;
    for (const auto& [code, label] : codes)
        list.append({ QString::fromLatin1(code), QString::fromUtf8(label) });
    return list;
}

bool isNacionalProvider(const QString& provider) { return provider == u"nacional"; }

std::optional<QString> fiscalRequiredForNacional(const QString& provider, const QString& value, const QString& what)
{
    // A value of spaces alone counts as missing.
    if (!isNacionalProvider(provider) || !value.trimmed().isEmpty())
        return std::nullopt;
    return QStringLiteral("Informe ") + what + QStringLiteral(" para o Emissor Nacional");
}

std::optional<QString> fiscalServiceCodeError(const QString& provider, const QString& value)
{
    // Checked before the digits, so a blank field is told that the code is missing and not that it
    // has the wrong length.
    if (std::optional<QString> missing
        = fiscalRequiredForNacional(provider, value, QStringLiteral("o código de serviço")))
        return missing;
    // The anchors make the whole trimmed text count: "040101" passes, while "04.01.01" and "40101"
    // do not. Being static, the pattern is built once.
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    if (isNacionalProvider(provider) && !sixDigits.match(value.trimmed()).hasMatch())
        return QStringLiteral("O código tem 6 dígitos, sem ponto (ex.: 040101)");
    return std::nullopt;
}

std::optional<QString> fiscalPercentError(const QString& text)
{
    // Blank text has to be let through first, since fiscalDecimalFromText gives none for it just
    // as it does for "2,5%".
    if (text.trimmed().isEmpty() || fiscalDecimalFromText(text))
        return std::nullopt;
    return QStringLiteral("Informe um número, como 2,5");
}

bool fiscalIbsCbsShown(const QString& provider, const QString& taxRegime)
{
    return isNacionalProvider(provider) && taxRegime != u"simples" && taxRegime != u"mei";
}

std::optional<QString> fiscalCepToLookUp(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Everything but the digits 0 to 9 is skipped, so "12345-678" gives "12345678". A partly
        // typed CEP has fewer than eight and gives none.
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() != 8)
        return std::nullopt;
    return digits;
}

} // namespace oravela
