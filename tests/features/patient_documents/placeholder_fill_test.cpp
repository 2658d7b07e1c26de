#include "core/time/clinic_clock.h"
#include "features/documents/models/placeholder_fill.h"

#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::placeholder_fill;

namespace {

const VariableValues values { { QStringLiteral("nome_paciente"), QStringLiteral("Ana") },
    { QStringLiteral("vazio"), QString() }, { QStringLiteral("laço"), QStringLiteral("x") },
    { QStringLiteral("eco"), QStringLiteral("{{nome_paciente}}") } };

TEST(PlaceholderFillTest, TextPlaceholdersAreFilledOnlyWhenTheTableHoldsTheKey)
{
    const struct
    {
        const char* text;
        const char* filled;
    } cases[] = {
        { "Olá, {{nome_paciente}}!", "Olá, Ana!" },
        { "Olá, {{ nome_paciente  }}!", "Olá, Ana!" },
        { "[{{vazio}}]", "[]" },
        { "{{desconhecida}} fica", "{{desconhecida}} fica" },
        { "{{ desconhecida }} fica", "{{ desconhecida }} fica" },
        { "{{nome paciente}}", "{{nome paciente}}" },
        { "{{eco}}", "{{nome_paciente}}" },
        { "{{nome_paciente}}{{nome_paciente}}", "AnaAna" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(applyToText(QString::fromUtf8(c.text), values).toStdString(), c.filled);
    }
}

TEST(PlaceholderFillTest, RichTextRunsKeepTheirAttributesAndTablesAreFilledCellByCell)
{
    const QJsonObject bold { { "bold", true } };
    const QJsonArray ops { QJsonObject { { "insert", "Paciente: {{nome_paciente}}." }, { "attributes", bold } }, 42,
        QJsonObject { { "insert", QJsonObject { { "image", "a.png" } } } },
        QJsonObject {
            { "insert", QJsonObject { { "ovl-table", R"({"rows":[[[{"insert":"{{nome_paciente}}\n"}]]]})" } } } } };
    const QJsonArray filled = applyToOps(ops, values);
    ASSERT_EQ(filled.size(), 5);
    EXPECT_EQ(filled.at(0).toObject(), (QJsonObject { { "insert", "Paciente: " }, { "attributes", bold } }));
    EXPECT_EQ(filled.at(1).toObject(), (QJsonObject { { "insert", "Ana" }, { "attributes", bold } }));
    EXPECT_EQ(filled.at(2).toObject(), (QJsonObject { { "insert", "." }, { "attributes", bold } }));
    EXPECT_EQ(filled.at(3).toObject(), ops.at(2).toObject()) << "an image passes unchanged; the number is dropped";
    const QString table = filled.at(4).toObject().value(u"insert").toObject().value(u"ovl-table").toString();
    EXPECT_TRUE(table.contains(QStringLiteral("Ana"))) << table.toStdString();
    EXPECT_FALSE(table.contains(QStringLiteral("{{")));
}

// A value is bold in any run, and its lines are split by breaks that carry no attributes.
TEST(PlaceholderFillTest, FilledValuesAreBoldAndTheirLinesBreakWithoutAttributes)
{
    VariableValues lines = values;
    lines.insert(QStringLiteral("endereco"), QStringLiteral("Rua A, 10\n\nCentro"));
    lines.insert(QStringLiteral("vazio"), QString());
    const QJsonObject italic { { "italic", true } };
    const QJsonObject italicBold { { "italic", true }, { "bold", true } };
    const QJsonObject boldOnly { { "bold", true } };
    const QJsonObject lineBreak { { "insert", "\n" } };
    const struct
    {
        const char* name;
        QJsonObject op;
        QJsonArray expected;
    } cases[] = {
        { "plain run", QJsonObject { { "insert", "Sra. {{nome_paciente}}" } },
            QJsonArray { QJsonObject { { "insert", "Sra. " } },
                QJsonObject { { "insert", "Ana" }, { "attributes", boldOnly } } } },
        { "lines in italics", QJsonObject { { "insert", "{{endereco}}." }, { "attributes", italic } },
            QJsonArray { QJsonObject { { "insert", "Rua A, 10" }, { "attributes", italicBold } }, lineBreak, lineBreak,
                QJsonObject { { "insert", "Centro" }, { "attributes", italicBold } },
                QJsonObject { { "insert", "." }, { "attributes", italic } } } },
        { "empty value", QJsonObject { { "insert", "[{{vazio}}]" } },
            QJsonArray { QJsonObject { { "insert", "[" } }, QJsonObject { { "insert", "]" } } } },
        { "unknown key", QJsonObject { { "insert", "{{outro}}" }, { "attributes", italic } },
            QJsonArray { QJsonObject { { "insert", "{{outro}}" }, { "attributes", italic } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applyToOps(QJsonArray { c.op }, lines), c.expected);
    }
}

TEST(PlaceholderFillTest, TheConsultationIsTodaysLatestStartedElseTodaysFirstElseTheLastBefore)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // 10:00 at the clinic on 16 December 2026.
    const QDateTime now = clock.at(QDateTime(QDate(2026, 12, 16), QTime(13, 0), Qt::UTC));
    const auto visit = [](const char* start, const char* end = nullptr, const char* status = "scheduled") {
        QJsonObject appointment { { "starts_at", start }, { "status", status } };
        if (end)
            appointment.insert("ends_at", end);
        return appointment;
    };
    struct Case
    {
        const char* name;
        JsonList appointments;
        const char* when;
    };
    const QList<Case> cases {
        { "started today", { visit("2026-12-16T11:00:00Z", "2026-12-16T11:30:00Z"), visit("2026-12-16T12:30:00Z") },
            "às 09:30" },
        { "later today", { visit("2026-12-16T15:00:00Z", "2026-12-16T16:00:00Z"), visit("2026-12-17T12:00:00Z") },
            "das 12:00 às 13:00" },
        { "before today",
            { visit("2026-12-10T12:00:00Z"), visit("2026-12-14T19:00:00Z"), visit("2026-12-20T12:00:00Z") },
            "às 16:00" },
        { "cancelled only", { visit("2026-12-16T12:00:00Z", nullptr, "cancelled") }, "" },
        { "times written with blanks around", { visit(" 2026-12-16T15:00:00Z ", " 2026-12-16T16:00:00Z\n") },
            "das 12:00 às 13:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VariableValues tokens = appointmentTokens(c.appointments, now, clock);
        EXPECT_EQ(tokens.value(QStringLiteral("horario_consulta")).toStdString(), c.when);
    }
    const VariableValues before = appointmentTokens(cases.at(2).appointments, now, clock);
    EXPECT_EQ(before.value(QStringLiteral("data_consulta")), QStringLiteral("14/12/2026"));
    EXPECT_EQ(before.value(QStringLiteral("data_consulta_extenso")), QStringLiteral("14 de dezembro de 2026"));
}

} // namespace
