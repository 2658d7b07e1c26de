/*
 * Keeps a fixed list of bank labels and narrows it to what the user types. The filter folds the
 * typed text and the labels through the same function, then looks for one inside the other, so a
 * code or any part of a name can match. Results keep the order of the list, since no step here
 * sorts.
 */
#include "features/financial/models/brazilian_banks.h"

#include "core/utils/search_fold.h"

namespace oravela {

const QStringList& brazilianBanks()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers. Entries stand in ascending order of code; put a new one at its
    // place by code.
    static const QStringList banks {
        QStringLiteral("001 - Banco do Brasil"),
        QStringLiteral("003 - Banco da Amazônia"),
        QStringLiteral("004 - Banco do Nordeste"),
        QStringLiteral("021 - Banestes"),
        QStringLiteral("033 - Santander"),
        QStringLiteral("037 - Banpará"),
        QStringLiteral("041 - Banrisul"),
        QStringLiteral("047 - Banese"),
        QStringLiteral("070 - BRB - Banco de Brasília"),
        QStringLiteral("077 - Banco Inter"),
        QStringLiteral("085 - Ailos"),
        QStringLiteral("089 - Cresol"),
        QStringLiteral("104 - Caixa Econômica Federal"),
        QStringLiteral("107 - Banco Bocom BBM"),
        QStringLiteral("121 - Agibank"),
        QStringLiteral("136 - Unicred"),
        QStringLiteral("197 - Stone"),
        QStringLiteral("208 - BTG Pactual"),
        QStringLiteral("212 - Banco Original"),
        QStringLiteral("218 - Banco BS2"),
        QStringLiteral("237 - Bradesco"),
        QStringLiteral("246 - Banco ABC Brasil"),
        QStringLiteral("260 - Nubank (Nu Pagamentos)"),
        QStringLiteral("290 - PagBank (PagSeguro)"),
        QStringLiteral("318 - Banco BMG"),
        QStringLiteral("323 - Mercado Pago"),
        QStringLiteral("336 - Banco C6"),
        QStringLiteral("341 - Itaú Unibanco"),
        QStringLiteral("348 - Banco XP"),
        QStringLiteral("364 - Efí (Gerencianet)"),
        QStringLiteral("376 - J.P. Morgan"),
        QStringLiteral("380 - PicPay"),
        QStringLiteral("389 - Mercantil do Brasil"),
        QStringLiteral("422 - Banco Safra"),
        QStringLiteral("461 - Asaas"),
        QStringLiteral("542 - InfinitePay (CloudWalk)"),
        QStringLiteral("604 - Banco Industrial do Brasil"),
        QStringLiteral("623 - Banco Pan"),
        QStringLiteral("633 - Banco Rendimento"),
        QStringLiteral("637 - Banco Sofisa"),
        QStringLiteral("643 - Banco Pine"),
        QStringLiteral("655 - Neon (Banco Votorantim)"),
        QStringLiteral("707 - Banco Daycoval"),
        QStringLiteral("739 - Banco Cetelem"),
        QStringLiteral("745 - Citibank"),
        QStringLiteral("746 - Banco Modal"),
        QStringLiteral("748 - Sicredi"),
        QStringLiteral("752 - BNP Paribas Brasil"),
        QStringLiteral("756 - Sicoob"),
    };
    return banks;
}

QStringList bankSuggestions(const QString& typed, bool showAll)
{
    // Trimmed before folding, so a stray space at either end neither blocks a match nor counts as
    // text to search for.
    const QString wanted = foldSearchText(typed.trimmed());
    // The whole-list request wins over any typed text.
    if (showAll || wanted.isEmpty())
        return brazilianBanks();
    QStringList found;
    for (const QString& bank : brazilianBanks()) {
        // The match may start anywhere in the label: "04" finds 004, 041, 047, 104 and 604. Text
        // that matches no label gives an empty list, not the full one.
        if (foldSearchText(bank).contains(wanted))
            found.append(bank);
    }
    return found;
}

} // namespace oravela
