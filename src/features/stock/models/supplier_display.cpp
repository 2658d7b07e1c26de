/*
 * Shapes supplier records for display and narrows lists of them by typed text. Card badges are
 * gathered in a fixed order from the category, tag and count helpers, and the contact line is
 * built apart from them. Two searches exist with different matching: name suggestions compare
 * folded text, while the supplier filter only lowers the case. Both keep the order of the list
 * they are given.
 */
#include "features/stock/models/supplier_display.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/search_fold.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

// A count that is missing or cannot be read becomes 0, which leaves its badge out.
qint64 countOf(const QJsonObject& supplier, QStringView key) { return jsonWholePart(supplier.value(key)).value_or(0); }

} // namespace

QString supplierCategoryLabel(const QString& key)
{
    static const QList<QPair<QString, QString>> labels {
        { QStringLiteral("medicamentos"), QStringLiteral("Medicamentos") },
        { QStringLiteral("insumos"), QStringLiteral("Insumos") },
        { QStringLiteral("equipamentos"), QStringLiteral("Equipamentos") },
        { QStringLiteral("servicos"), QStringLiteral("Serviços") },
        { QStringLiteral("outros"), QStringLiteral("Outros") },
    };
    for (const auto& [known, label] : labels) {
        if (known == key)
            return label;
    }
    return key;
}

SupplierBadge supplierTagBadge(const QString& tag)
{
    if (tag == u"preferencial")
        return { QStringLiteral("Preferencial") };
    if (tag == u"homologado")
        return { QStringLiteral("Homologado") };
    if (tag == u"bloqueado")
        return { QStringLiteral("Bloqueado"), SupplierBadgeTone::danger };
    if (tag == u"urgente")
        return { QStringLiteral("Urgente") };
    return { tag };
}

QList<SupplierBadge> supplierBadges(const QJsonObject& supplier)
{
    QList<SupplierBadge> badges;
    // Compared with JSON false itself, so a supplier whose flag is missing or null is not marked
    // inactive.
    if (supplier.value(u"is_active") == QJsonValue(false))
        badges.append({ QStringLiteral("Inativo") });
    const QString category = readText(supplier, u"category");
    if (!category.isEmpty())
        badges.append({ supplierCategoryLabel(category), SupplierBadgeTone::info });
    // Entries that are not strings are skipped; the others keep the order in which they are
    // stored.
    for (const QJsonValue& tag : readArray(supplier, u"tags")) {
        if (tag.isString())
            badges.append(supplierTagBadge(tag.toString()));
    }
    // The number of purchases decides whether the badge appears, and the total is only its text:
    // purchases adding up to zero still show one.
    if (countOf(supplier, u"purchases_count") > 0)
        badges.append({ QStringLiteral("Compras: ") + formatCents(countOf(supplier, u"purchases_total_cents")),
            SupplierBadgeTone::success });
    const qint64 attachments = countOf(supplier, u"attachments_count");
    if (attachments > 0)
        badges.append({ attachments == 1 ? QStringLiteral("1 anexo")
                                         : QString::number(attachments) + QStringLiteral(" anexos") });
    return badges;
}

QString supplierContactLine(const QJsonObject& supplier, bool withEmail)
{
    QStringList parts { AppMasks::formatDocument(readText(supplier, u"document")),
        AppMasks::formatPhone(readText(supplier, u"phone")) };
    if (withEmail)
        parts.append(readText(supplier, u"email"));
    // Removed before joining, so a supplier without a phone gets one separator between document
    // and e-mail, not two.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

QStringList supplierNames(const JsonList& suppliers)
{
    QStringList names;
    for (const QJsonObject& supplier : suppliers) {
        const QString name = readText(supplier, u"name").trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList supplierNameSuggestions(const QStringList& names, const QString& text, bool showAll)
{
    // The query is folded like each name below; folding only one side would miss names with
    // accents or capitals.
    const QString query = foldSearchText(text.trimmed());
    if (showAll || query.isEmpty())
        return names;
    QStringList kept;
    for (const QString& name : names) {
        if (foldSearchText(name).contains(query))
            kept.append(name);
    }
    return kept;
}

JsonList filterSuppliers(const JsonList& suppliers, const QString& search)
{
    if (search.isEmpty())
        return suppliers;
    // Accents still count here: "jose" does not find "José".
    const QString needle = search.toLower();
    JsonList kept;
    for (const QJsonObject& supplier : suppliers) {
        // The document is compared as stored, not as supplierContactLine formats it, so typed
        // punctuation matches only if the stored text has it.
        for (const QStringView key : { u"name", u"document", u"email" }) {
            if (readText(supplier, key).toLower().contains(needle)) {
                kept.append(supplier);
                // Stops at the first matching field, so a supplier whose name and e-mail both
                // match is listed once.
                break;
            }
        }
    }
    return kept;
}

} // namespace oravela
