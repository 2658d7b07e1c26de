// The evolution sheet's rules on loaded rows: filters by the clinic's days up to the next midnight, search
// across fields, and exports a spreadsheet cannot run as formulas.

#include "core/time/clinic_clock.h"
#include "core/utils/csv_cell.h"
#include "features/clinical_notes/models/evolution_sheet.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Fixes the clinic at 11:30 on 16 December 2026, three hours behind UTC, so day limits do not
// depend on the machine's time or zone.
struct SheetClock : ClinicClock
{
    SheetClock()
    {
        setOffsetMinutes(-180);
        setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); });
    }
};

// Builds a note row with plain defaults, so a test states only what it is about. An empty time
// gives an undated row.
QJsonObject row(const QString& id, const QString& at, const QString& title = QStringLiteral("Consulta"),
    const QString& excerpt = QStringLiteral("Sem queixas"))
{
    return { { "record_id", id }, { "kind", "evolucao" }, { "occurred_at", at }, { "author", "Dra. Ana" },
        { "category", "Evolução" }, { "title", title }, { "excerpt", excerpt } };
}

// Ids are returned in the order of the rows, so each comparison also checks that filtering keeps
// that order.
QStringList ids(const JsonList& rows)
{
    QStringList found;
    for (const QJsonObject& item : rows)
        found.append(item.value("record_id").toString());
    return found;
}

} // namespace

TEST(EvolutionSheetRules, DaysAreTheClinicsAndTheLastDayEndsAtTheNextMidnightIncluded)
{
    const SheetClock clock;
    const JsonList rows {
        row("a", "2026-12-11T02:59:59Z"), // 10/12 23:59:59 at the clinic
        row("b", "2026-12-11T03:00:00Z"), // 11/12 00:00 at the clinic
        row("c", ""), row("d", "2026-12-10T03:00:00Z"), // 10/12 00:00
        row("e", "2026-12-11T03:00:01Z"), // 11/12 00:00:01
    };
    EvolutionSheetFilter filter;
    // The limit is the midnight after the chosen day: 11/12 00:00 at the clinic, or 03:00:00 UTC.
    // Row b lies exactly on it and stays, e is a second past it, and the undated c drops out.
    filter.to = QDate(2026, 12, 10);
    EXPECT_EQ(ids(evolution_sheet::filtered(rows, filter, clock)), (QStringList { "a", "b", "d" }))
        << "the next day's 00:00 itself stays, a second later does not";
    filter = {};
    // The lower limit is the same instant, 03:00:00 UTC on the 11th, and is included too. Row b
    // therefore appears under both filters.
    filter.from = QDate(2026, 12, 11);
    EXPECT_EQ(ids(evolution_sheet::filtered(rows, filter, clock)), (QStringList { "b", "e" }));
    EXPECT_EQ(evolution_sheet::columnTexts(rows.at(0), clock).first(), "10/12/26 23:59");
}

TEST(EvolutionSheetRules, SearchSpansTitleAndContentAndChoicesNarrow)
{
    const SheetClock clock;
    JsonList rows { row("1", "2026-12-01T12:00:00Z", "Dor lombar", "Melhora parcial"),
        row("2", "2026-12-02T12:00:00Z", "Retorno", "Sem queixas") };
    rows[1].insert("author", "Dr. Rui");
    EvolutionSheetFilter filter;
    // Outer spaces and case are ignored, and the words may match in different fields: "lombar" is
    // in the title of row 1 and "melhora" in its content.
    filter.search = QStringLiteral("  LOMBAR melhora ");
    EXPECT_EQ(ids(evolution_sheet::filtered(rows, filter, clock)), (QStringList { "1" }));
    filter = {};
    filter.authors = { "Dr. Rui" };
    EXPECT_EQ(ids(evolution_sheet::filtered(rows, filter, clock)), (QStringList { "2" }));
    // The rows hold "Dra. Ana" first, so the result shows that distinct values are sorted and not
    // left in row order.
    EXPECT_EQ(evolution_sheet::distinct(rows, u"author"), (QStringList { "Dr. Rui", "Dra. Ana" }));
    EXPECT_EQ(evolution_sheet::countLabel(1), "1 linha");
    EXPECT_EQ(evolution_sheet::countLabel(0), "0 linhas");
}

TEST(EvolutionSheetRules, CsvCellsCannotStartAFormulaAndLineBreaksAreQuoted)
{
    // The expected cells follow two steps. A risky first character gets an apostrophe, then a
    // separator, quote, tab or line break puts the cell in quotes. "=1;2" becomes '=1;2 and then
    // "'=1;2", while inner quotes are doubled.
    const struct
    {
        QString text;
        QString cell;
    } cases[] = {
        { "=SOMA(A1:A9)", "'=SOMA(A1:A9)" },
        { "+55 11 99999", "'+55 11 99999" },
        { "-2 mm", "'-2 mm" },
        { "@admin", "'@admin" },
        { "a;b", "\"a;b\"" },
        { "diz \"ok\"", "\"diz \"\"ok\"\"\"" },
        { "linha\noutra", "\"linha\noutra\"" },
        { "linha\routra", "\"linha\routra\"" },
        { "=1;2", "\"'=1;2\"" },
        // A tab inside a cell would start another cell: quoted, like a line break.
        { "x\t=1+1", "\"x\t=1+1\"" },
        { "\t=1+1", "\"'\t=1+1\"" },
        { "texto", "texto" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvCell(c.text), c.cell) << c.text.toStdString();
}

TEST(EvolutionSheetRules, ExportsOfNoRowsKeepTheHeaderAndAnEmptyList)
{
    const SheetClock clock;
    // With no rows the header stands alone, without a line break after it. The byte order mark is
    // a separate literal because a hex escape takes in all hex digits that follow, and the "D" of
    // "Data" is one.
    EXPECT_EQ(evolution_sheet::csv({}, clock),
        QByteArray("\xEF\xBB\xBF") + "Data e hora;Profissional;Categoria;Título;Conteúdo");
    EXPECT_EQ(evolution_sheet::json({}, clock), "[]");
    const QByteArray one = evolution_sheet::json({ row("1", "2026-12-01T12:00:00Z") }, clock);
    // The JSON export is indented and starts with "Categoria", so its key order differs from the
    // CSV header, which starts with the date.
    EXPECT_TRUE(one.contains("\n  {\n    \"Categoria\": \"Evolução\""));
    EXPECT_TRUE(QJsonDocument::fromJson(one).isArray());
    // The name comes without an extension, as the same base serves more than one export format.
    EXPECT_EQ(evolution_sheet::fileName(QDate(2026, 12, 16)), "historico-paciente-2026-12-16");
}
