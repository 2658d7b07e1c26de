/*
 * Filters, sorts and pages the procedure catalogue, and words its range, delete and price notices.
 * A list can pass through filteredProcedures, then one of the two sorts, then procedurePageOf.
 * Both sorts take their keys from procedureSortValue, read in runs on several threads, and must
 * agree on the order, ties included, so that a quick first page matches the full list. Page
 * numbers go through procedureDrawnPage, which keeps the rows and the range text in step.
 */
#include "features/procedures/models/procedure_catalogue_rules.h"

#include "core/api/request_failure.h"
#include "core/async/release_on_thread.h"
#include "core/async/runs_on_threads.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/utils/table_sort.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <vector>

namespace oravela {

namespace {

QString idText(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

bool anyCategoryIn(const QJsonObject& procedure, const QSet<QString>& ids)
{
    const QJsonArray categoryIds = procedure.value(u"category_ids").toArray();
    return std::any_of(
        categoryIds.begin(), categoryIds.end(), [&ids](const QJsonValue& id) { return ids.contains(idText(id)); });
}

// One run of the catalogue: its keys, in the answer's order, and its row numbers sorted by them.
struct SortedRun
{
    std::vector<TableSortKey> keys;
    std::vector<qsizetype> order;
};

} // namespace

bool ProcedureFilters::any() const
{
    // A search of blanks is no filter, but `active` set to false is one: what counts is whether it
    // holds a value.
    return !search.trimmed().isEmpty() || active.has_value() || !categoryIds.isEmpty() || !subcategoryIds.isEmpty();
}

// The held list keeps its buffer alive, so another list cannot take over the same address and pass
// for this one. An equal list in another buffer is reported as different, which costs a
// recomputation but never shows stale rows.
bool ProcedureDisplayInputs::sameAs(const ProcedureDisplayInputs& other) const
{
    // The very same list rather than an equal one: comparing thousands of records costs what sorting does.
    return procedures.constData() == other.procedures.constData() && procedures.size() == other.procedures.size()
        && filters.search == other.filters.search && filters.active == other.filters.active
        && filters.categoryIds == other.filters.categoryIds && filters.subcategoryIds == other.filters.subcategoryIds
        && sortKey == other.sortKey && ascending == other.ascending;
}

QString procedureId(const QJsonObject& procedure) { return idText(procedure.value(u"id")); }

bool procedureIsActive(const QJsonObject& procedure) { return procedure.value(u"active").toBool(false); }

// The three filters must all hold, while one matching id is enough within a filter. With category
// "3" wanted, a procedure whose category_id is "5" still passes if its category_ids hold "3".
// Subcategories are looked for in category_ids alone.
bool passesProcedureFilters(const QJsonObject& procedure, const ProcedureFilters& filters)
{
    if (filters.active && procedureIsActive(procedure) != *filters.active)
        return false;
    if (!filters.categoryIds.isEmpty() && !filters.categoryIds.contains(idText(procedure.value(u"category_id")))
        && !anyCategoryIn(procedure, filters.categoryIds))
        return false;
    return filters.subcategoryIds.isEmpty() || anyCategoryIn(procedure, filters.subcategoryIds);
}

JsonList filteredProcedures(const JsonList& procedures, const ProcedureFilters& filters)
{
    JsonList shown;
    for (const QJsonObject& procedure : procedures) {
        if (passesProcedureFilters(procedure, filters))
            shown.append(procedure);
    }
    return shown;
}

QStringList procedureSubcategoryNames(const QJsonObject& procedure)
{
    QStringList names;
    for (const QJsonValue& name : procedure.value(u"category_names").toArray()) {
        // A name that is not a string is converted, so a number 12 becomes "12"; a null turns into
        // an empty text and is dropped.
        const QString text = name.isString() ? name.toString() : name.toVariant().toString();
        if (!text.isEmpty())
            names.append(text);
    }
    return names;
}

// A missing price stays a variant without a value, not 0, so an unpriced procedure does not sort
// as a free one. Subcategories differ: a procedure without any gives an empty text. An unknown key
// sorts by label.
QVariant procedureSortValue(const QJsonObject& procedure, const QString& key)
{
    if (key == u"category")
        return procedure.value(u"category_name").toVariant();
    if (key == u"subcategory")
        return procedureSubcategoryNames(procedure).join(u", ");
    if (key == u"price")
        return procedure.value(u"total_price_cents").toVariant();
    if (key == u"status")
        return procedureIsActive(procedure) ? 0 : 1;
    return procedure.value(u"label").toVariant();
}

// Goes one level down: the children of a child are not gathered.
JsonList allSubcategories(const JsonList& categories)
{
    JsonList children;
    for (const QJsonObject& category : categories) {
        for (const QJsonValue& child : category.value(u"children").toArray())
            children.append(child.toObject());
    }
    return children;
}

int procedureLastPage(qsizetype count)
{
    // Rounds up: 50 procedures give 99 / 50 = 1 page, 51 give 100 / 50 = 2. An empty list still
    // has page 1, which keeps the bounds of the clamp below valid.
    return count <= 0 ? 1 : int((count + procedurePageSize - 1) / procedurePageSize);
}

int procedureDrawnPage(int page, qsizetype count) { return std::clamp(page, 1, procedureLastPage(count)); }

JsonList procedurePageOf(const JsonList& procedures, int page)
{
    // A stored page may be past the end after filtering: page 9 of 60 procedures is drawn as page
    // 2, starting at row 50 and holding ten rows.
    const qsizetype first = qsizetype(procedureDrawnPage(page, procedures.size()) - 1) * procedurePageSize;
    return procedures.mid(first, procedurePageSize);
}

QString procedureRangeText(int page, qsizetype count)
{
    const qsizetype first = qsizetype(procedureDrawnPage(page, count) - 1) * procedurePageSize;
    // Rows are counted from 1 for the reader and the end stops at the count: page 2 of 60 reads
    // "51–60 de 60".
    return QStringLiteral("Mostrando %1–%2 de %3")
        .arg(first + 1)
        .arg(std::min<qsizetype>(first + procedurePageSize, count))
        .arg(count);
}

JsonList sortedProcedures(const JsonList& procedures, const QString& key, bool ascending)
{
    // Thousands of keys, each a lookup and a lowered text, are read and their runs sorted on a few threads;
    // the sorted runs are then merged here, which costs far less than sorting them all on one.
    std::vector<SortedRun> runs
        = readInRuns(procedures.size(), [&procedures, &key, ascending](qsizetype from, qsizetype to) {
              SortedRun run;
              run.keys.reserve(size_t(to - from));
              for (qsizetype at = from; at < to; ++at)
                  run.keys.emplace_back(procedureSortValue(procedures.at(at), key));
              // The run's own keys start at 0, so `from` is passed along to number its rows by
              // their place in the whole list.
              run.order = sortedRowNumbers(run.keys, from, ascending);
              return run;
          });
    // Taking the front needs at least one run, even for an empty list. The keys are joined in run
    // order so that the key at position n belongs to row n; the merge looks rows up by that
    // number.
    std::vector<TableSortKey> keys = std::move(runs.front().keys);
    for (auto run = runs.begin() + 1; run != runs.end(); ++run)
        std::ranges::move(run->keys, std::back_inserter(keys));
    std::vector<std::vector<qsizetype>> orders;
    for (SortedRun& run : runs)
        orders.push_back(std::move(run.order));
    return rowsInOrder(procedures, mergedSortedRuns(std::move(orders), keys, ascending));
}

// Reads the same keys as the full sort but orders row numbers instead of records, and only as many
// as are asked for.
JsonList firstSortedProcedures(const JsonList& procedures, const QString& key, bool ascending, qsizetype count)
{
    std::vector<std::vector<TableSortKey>> runs
        = readInRuns(procedures.size(), [&procedures, &key](qsizetype from, qsizetype to) {
              std::vector<TableSortKey> keys;
              keys.reserve(size_t(to - from));
              for (qsizetype at = from; at < to; ++at)
                  keys.emplace_back(procedureSortValue(procedures.at(at), key));
              return keys;
          });
    std::vector<TableSortKey> keys = std::move(runs.front());
    for (auto run = runs.begin() + 1; run != runs.end(); ++run)
        std::ranges::move(*run, std::back_inserter(keys));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Holds the count within the list, since a negative or larger one would put the middle of the
    // partial sort outside the range.
    const auto taken = std::ptrdiff_t(std::clamp<qsizetype>(count, 0, procedures.size()));
    // Equal keys in the answer's order, as the stable sort of them all leaves them.
    std::partial_sort(order.begin(), order.begin() + taken, order.end(), [&keys, ascending](qsizetype x, qsizetype y) {
        const int sign = keys[size_t(x)].compare(keys[size_t(y)]);
        // The direction flips the comparison of keys but not the tie below, so equal rows keep
        // their incoming order when descending too. A partial sort is not stable by itself.
        if (sign != 0)
            return ascending ? sign < 0 : sign > 0;
        return x < y;
    });
    order.resize(size_t(taken));
    // Thousands of lowered names are freed on a pooled thread, not before the page is drawn.
    releaseOnThread(std::move(keys));
    return rowsInOrder(procedures, order);
}

std::optional<QColor> procedureHexColor(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString digits = text;
    digits.remove(u'#');
    bool ok = false;
    // The FF in front makes six digits opaque: "#336699" reads as FF336699. With eight digits,
    // "#80336699" reads as FF80336699 and the mask below drops the extra FF, keeping alpha 80.
    // Those ten digits need the 64-bit type.
    const quint64 value = QString(QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
}

QString bulkDeleteTitle(qsizetype count)
{
    return count == 1 ? QStringLiteral("Excluir 1 atividade?") : QStringLiteral("Excluir %1 atividades?").arg(count);
}

QString bulkDeleteButton(qsizetype count)
{
    return count == 1 ? QStringLiteral("Excluir 1 atividade") : QStringLiteral("Excluir %1 atividades").arg(count);
}

QString bulkDeleteMessage(const JsonList& chosen)
{
    QStringList names;
    // At most five names are listed: seven chosen procedures give five names and " e mais 2".
    for (const QJsonObject& procedure : chosen.mid(0, 5))
        names.append(procedure.value(u"label").toString());
    QString list = names.join(u", ");
    if (chosen.size() > 5)
        list += QStringLiteral(" e mais %1").arg(chosen.size() - 5);
    return list
        + QStringLiteral(
            ".\n\nElas saem do cadastro e deixam de aparecer na agenda, nos planos e nos orçamentos novos. "
            "Atendimentos já feitos continuam com o nome da atividade. Se precisar desfazer, fale com o "
            "suporte em até 30 dias.");
}

QString bulkDeletedNotice(qint64 deleted)
{
    return deleted == 1 ? QStringLiteral("1 atividade excluída")
                        : QStringLiteral("%1 atividades excluídas").arg(deleted);
}

std::optional<QString> repricedPendingNotice(const QJsonValue& value)
{
    // A value that is not a number counts as 0 and so gives no notice.
    const double number = value.isDouble() ? value.toDouble() : 0;
    if (!std::isfinite(number) || number < 1)
        return std::nullopt;
    // Fractions are cut, not rounded: 1.9 takes the singular and 3.7 prints as 3. The number stays
    // a double, so a huge one is printed without an integer conversion that could overflow.
    if (number < 2)
        return QStringLiteral("1 atendimento em aberto que estava sem valor passou a valer esse preço.");
    return QStringLiteral("%1 atendimentos em aberto que estavam sem valor passaram a valer esse preço.")
        .arg(QString::number(std::floor(number), 'f', 0));
}

} // namespace oravela
