/*
 * Turns the registry's JSON answer into the flat record, trimming each text and leaving absent
 * parts empty, so a partial answer still gives a usable result.
 */
#include "features/stock/models/cnpj_lookup_result.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"

#include <QStringList>

namespace oravela {

namespace {

// A missing key and a value that is no text both end as the empty text, so callers need no
// separate check.
QString registryText(const QJsonObject& answer, QStringView key)
{
    return readOptionalText(answer, key).value_or(QString()).trimmed();
}

} // namespace

CnpjLookupResult cnpjResultFromRegistry(const QJsonObject& answer)
{
    QStringList street;
    // Type comes before name, and empty parts are skipped so the join leaves no stray space: "Rua"
    // and "Augusta" give "Rua Augusta", a lone "Augusta" stays as it is.
    for (const QStringView key : { u"descricao_tipo_de_logradouro", u"logradouro" }) {
        const QString part = registryText(answer, key);
        if (!part.isEmpty())
            street.append(part);
    }
    CnpjLookupResult result;
    result.legalName = registryText(answer, u"razao_social");
    result.tradeName = registryText(answer, u"nome_fantasia");
    result.phone = AppMasks::strip(registryText(answer, u"ddd_telefone_1"));
    result.email = registryText(answer, u"email");
    result.cep = AppMasks::strip(registryText(answer, u"cep"));
    result.street = street.join(u' ');
    result.number = registryText(answer, u"numero");
    result.complement = registryText(answer, u"complemento");
    result.neighbourhood = registryText(answer, u"bairro");
    result.city = registryText(answer, u"municipio");
    result.state = registryText(answer, u"uf");
    return result;
}

} // namespace oravela
