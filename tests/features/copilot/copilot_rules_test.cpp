// The copilot's words and records without a window: operation phrases and area names, the catalogue grouped
// by area, the history sent with a message, the reply read into a turn, the attachments kept, the report card's
// rows and texts, and how a failed call reads.

#include "core/api/request_failure.h"
#include "features/copilot/models/copilot_conversation.h"
#include "features/copilot/models/copilot_labels.h"
#include "features/copilot/models/copilot_report.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Turns a null pointer into an absent value and keeps "" as a present but empty one, so the tables
// below can test both.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// A turn with the role and text given and everything else at its default.
CopilotTurn spoken(CopilotTurn::Role role, const QString& text)
{
    CopilotTurn turn;
    turn.role = role;
    turn.text = text;
    return turn;
}

QByteArray bytesOf(qsizetype size) { return QByteArray(size, 'x'); }

// Wraps a failed call the way the functions under test receive it. The request is the same each
// time, so status and body alone make the difference.
std::exception_ptr answered(int status, const QJsonObject& body)
{
    return std::make_exception_ptr(
        RequestFailure(ApiRequest::post(QStringLiteral("/v1/concierge/copilot/chat")), status, body, QByteArray()));
}

} // namespace

// The phrase joins an area and an action. With "patients.store" both are known. In "xyz.run" the
// area is unknown, so the kind picks the word and "no sistema" stands in for the area. A failed
// operation gets "não deu certo" at the end.
TEST(CopilotLabels, OperationPhrases)
{
    // Null in operation or kind means that the value is absent; with both absent the phrase is
    // that of a read.
    struct Case
    {
        const char* operation;
        const char* kind;
        bool ok;
        const char* phrase;
    };
    // With three parts, as in "patients.documents.store", no area is named, but the last part
    // still gives "Cadastro". In ".store" the area is empty and the action is not used either, so
    // the kind "write" gives "Alteração". Blanks around the name are dropped.
    const Case cases[] = {
        { "patients.store", "write", true, "Pacientes: cadastro" },
        { "appointments.destroy", "destructive", false, "Agenda: exclusão não deu certo" },
        { "xyz.run", "write", true, "Alteração no sistema" },
        { "xyz.run", "destructive", true, "Exclusão no sistema" },
        { "xyz.run", "read", true, "Consulta no sistema" },
        // The action is compared with its case: "Store" is not a registration.
        { "patients.Store", "write", true, "Pacientes: alteração" },
        { "  stock.index  ", nullptr, true, "Estoque: consulta" },
        { "patients.documents.store", "write", true, "Cadastro no sistema" },
        { ".store", "write", true, "Alteração no sistema" },
        { "", "read", true, "Consulta no sistema" },
        { nullptr, nullptr, true, "Consulta no sistema" },
        { "financial.sync", "write", true, "Financeiro: atualização" },
        { "medical_records.remove", nullptr, false, "Prontuário: exclusão não deu certo" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(copilotOperationPhrase(text(c.operation), text(c.kind), c.ok), QString::fromUtf8(c.phrase))
            << c.operation;
}

// Upper case and hyphens are accepted, as in "Time-Clock". A longer name matches when an
// underscore follows the prefix, so "patient_tags" belongs to the patients while "patientx" has no
// label.
TEST(CopilotLabels, AreaLabelsByExactNameThenPrefix)
{
    struct Case
    {
        const char* area;
        const char* label;
    };
    // A null label means that no area was recognised, which is different from an empty label.
    const Case cases[] = {
        { "Time-Clock", "Ponto" },
        { "TEAM-CHAT", "Chat da equipe" },
        { "patient", "Pacientes" },
        { "patient_tags", "Pacientes" },
        { "clinical_photos", "Fotos clínicas" },
        { "professional_schedules", "Equipe" },
        // Neither equals a prefix nor begins with it and "_".
        { "professionals", nullptr },
        { "patientx", nullptr },
        { "", nullptr },
        { nullptr, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(copilotAreaLabel(text(c.area)), text(c.label)) << (c.area ? c.area : "(absent)");
}

// Eight operations become five areas. Without a domain the area comes from the start of the id, so
// "patients.documents.store" lands under "Pacientes". A domain without a label goes to "Outros",
// and an entry without an id still counts in its area as a read.
TEST(CopilotLabels, CatalogueGroupedByAreaSortedByCharacterCodes)
{
    const QList<QJsonObject> operations {
        { { "id", "time_clock.index" }, { "domain", "Time-Clock" }, { "kind", "read" } },
        { { "id", "clinical_photos.store" }, { "kind", "write" } },
        { { "id", "patients.documents.store" }, { "kind", "write" } },
        { { "id", "professionals.index" }, { "domain", "professionals" } },
        { { "id", "patients.store" }, { "domain", "patients" }, { "kind", "write" } },
        { { "id", "patients.create" }, { "domain", "patients" }, { "kind", "write" } },
        { { "id", "patients.destroy" }, { "domain", "patients" }, { "kind", "destructive" } },
        { { "domain", "stock" } },
    };
    const QList<CopilotOperationArea> areas = copilotOperationsByArea(operations);
    QStringList shown;
    // Label and items are joined into one line, so a single comparison covers the grouping and the
    // order of both.
    for (const CopilotOperationArea& area : areas)
        shown.append(area.label + QStringLiteral(" = ") + area.items.join(u'|'));
    // "patients.store" and "patients.create" both read "cadastro" and appear once. The items are
    // sorted too: the documents entry came first in the input and stands second here. "Outros"
    // takes its place in the alphabet instead of closing the list.
    EXPECT_EQ(shown,
        QStringList({ QString::fromUtf8("Estoque = consulta no sistema"),
            QString::fromUtf8("Fotos clínicas = cadastro"), QStringLiteral("Outros = consulta no sistema"),
            QString::fromUtf8("Pacientes = cadastro|cadastro no sistema|exclusão"),
            QStringLiteral("Ponto = consulta") }));
}

// Builds 25 spoken turns, t0 to t24, with a failure turn between t22 and t23. Even numbers are the
// user's and odd ones the assistant's.
TEST(CopilotConversation, HistoryKeepsTheLastTwentySpokenTurnsCut)
{
    QList<CopilotTurn> turns;
    EXPECT_TRUE(copilotHistory(turns).isEmpty());
    for (int i = 0; i < 25; ++i) {
        turns.append(
            spoken(i % 2 ? CopilotTurn::Role::assistant : CopilotTurn::Role::user, QStringLiteral("t%1").arg(i)));
        if (i == 22)
            turns.append(spoken(CopilotTurn::Role::failure, {}));
    }
    // The last turn, t24, is made one character longer than the 4000 that are sent.
    turns.last().text = QString(4001, u'a');
    const QJsonArray history = copilotHistory(turns);
    ASSERT_EQ(history.size(), 20);
    // The failure is left out before the twenty are counted, so they run from t5 to t24. Counting
    // first would spend one place on the failure and start at t6.
    EXPECT_EQ(history.first().toObject(), (QJsonObject { { "role", "assistant" }, { "content", "t5" } }));
    EXPECT_EQ(history.at(18).toObject().value("content").toString(), "t23");
    EXPECT_EQ(history.last().toObject().value("content").toString(), QString(4000, u'a'));
    EXPECT_EQ(history.last().toObject().value("role").toString(), "user");
}

// Absent fields are tolerated and leave the turn empty in that place. Inside a list, entries that
// are not maps are skipped, so one of the three actions remains.
TEST(CopilotConversation, ReplyReadIntoAnAssistantTurn)
{
    const CopilotTurn turn = copilotAssistantTurn(
        QJsonObject { { "actions", QJsonArray { QJsonObject { { "operacao", "patients.index" } }, "solto", 3 } },
            { "reports", QJsonArray { QJsonObject { { "id", "r1" } } } }, { "pending", "não é um mapa" } });
    EXPECT_EQ(turn.role, CopilotTurn::Role::assistant);
    EXPECT_EQ(turn.text, QString());
    EXPECT_EQ(turn.actions.size(), 1);
    EXPECT_EQ(turn.reports.size(), 1);
    // A pending value that is not a map is dropped without an error, unlike a reply, actions or
    // reports of the wrong type, which make the whole reading throw.
    EXPECT_FALSE(turn.pending.has_value());
    const CopilotTurn waiting
        = copilotAssistantTurn({ { "reply", "ok" }, { "pending", QJsonObject { { "operacao", "x.destroy" } } } });
    EXPECT_EQ(waiting.pending->value("operacao").toString(), "x.destroy");
    for (const QJsonObject& broken : { QJsonObject { { "reply", 3 } }, QJsonObject { { "actions", "x" } },
             QJsonObject { { "reports", QJsonObject() } } })
        EXPECT_THROW(copilotAssistantTurn(broken), ResponseTypeError);
}

// The picked files are added in order to those already held, up to five in all. The result gives
// the files kept and, apart from them, the names of those refused for their size.
TEST(CopilotConversation, AttachmentsKeptFromAChoice)
{
    struct Case
    {
        const char* what;
        ConciergeAttachments current;
        ConciergeAttachments picked;
        QStringList kept;
        QStringList tooLarge;
    };
    const QByteArray small = bytesOf(10);
    // The size limit itself is still allowed. An empty file such as "vazio.png" is neither kept
    // nor named as too large. Once five files are held, even an oversized one goes unreported, as
    // the last case shows.
    const Case cases[] = {
        { "six files keep the first five", {},
            { { "1.pdf", small }, { "2.pdf", small }, { "3.pdf", small }, { "4.pdf", small }, { "5.pdf", small },
                { "6.pdf", small } },
            { "1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf" }, {} },
        { "exactly 5 MB is taken, one byte more is refused and the rest still considered", {},
            { { "grande.jpg", bytesOf(copilotMaxAttachmentBytes + 1) },
                { "limite.jpg", bytesOf(copilotMaxAttachmentBytes) }, { "vazio.png", {} } },
            { "limite.jpg" }, { "grande.jpg" } },
        { "a name chosen again replaces the first in its place", { { "a.pdf", small }, { "b.pdf", small } },
            { { "a.pdf", bytesOf(3) } }, { "a.pdf", "b.pdf" }, {} },
        { "a full choice takes nothing more",
            { { "1.pdf", small }, { "2.pdf", small }, { "3.pdf", small }, { "4.pdf", small }, { "5.pdf", small } },
            { { "6.pdf", small }, { "grande.jpg", bytesOf(copilotMaxAttachmentBytes + 1) } },
            { "1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf" }, {} },
    };
    for (const Case& c : cases) {
        const CopilotAttachmentChoice choice = addCopilotAttachments(c.current, c.picked);
        QStringList names;
        for (const auto& attachment : choice.attachments)
            names.append(attachment.first);
        EXPECT_EQ(names, c.kept) << c.what;
        EXPECT_EQ(choice.tooLarge, c.tooLarge) << c.what;
    }
    // The names alone cannot show whether the content was replaced as well, so this compares the
    // bytes: three in place of one.
    EXPECT_EQ(
        addCopilotAttachments({ { "a.pdf", bytesOf(1) } }, { { "a.pdf", bytesOf(3) } }).attachments.first().second,
        bytesOf(3));
}

// The code matters as well as the status: a 503 means not configured just with its own code, and a
// permission refusal needs both 403 and its code. A 429 is enough by itself, and an exception of
// another type reads as other.
TEST(CopilotConversation, FailuresReadByStatusAndCode)
{
    EXPECT_EQ(copilotSendFailure(answered(503, { { "code", "concierge_copilot_not_configured" } })),
        CopilotSendFailure::notConfigured);
    EXPECT_EQ(copilotSendFailure(answered(503, { { "code", "other" } })), CopilotSendFailure::other);
    EXPECT_EQ(copilotSendFailure(answered(429, {})), CopilotSendFailure::rateLimited);
    EXPECT_EQ(copilotSendFailure(std::make_exception_ptr(std::runtime_error("x"))), CopilotSendFailure::other);
    EXPECT_TRUE(isCopilotPermissionDenied(answered(403, { { "code", "copilot_permission_denied" } })));
    EXPECT_FALSE(isCopilotPermissionDenied(answered(403, { { "code", "forbidden" } })));
    EXPECT_FALSE(isCopilotPermissionDenied(answered(401, { { "code", "copilot_permission_denied" } })));
}

// The preview stops at 20 rows, and the note appears when fewer rows are previewed than the total.
// With 12 received of 500 all 12 are shown, yet the note is still needed.
TEST(CopilotReport, PreviewTotalsAndNotes)
{
    struct Case
    {
        const char* what;
        int rows;
        std::optional<int> total;
        qsizetype previewed;
        const char* totalText;
        const char* note;
    };
    const Case cases[] = {
        { "35 of 35", 35, 35, 20, "35 linhas", "Mostrando 20 de 35. O arquivo traz todas." },
        { "12 received of 500", 12, 500, 12, "500 linhas", "Mostrando 12 de 500. O arquivo traz todas." },
        { "one row without a total", 1, std::nullopt, 1, "1 linha", "" },
        { "twenty exactly", 20, 20, 20, "20 linhas", "" },
    };
    for (const Case& c : cases) {
        QJsonArray rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append(QJsonArray { i });
        QJsonObject record { { "id", "r" }, { "columns", QJsonArray { "n" } }, { "rows", rows } };
        // Without a total the key is left out altogether, and the report counts the rows it
        // received: one row gives "1 linha", in the singular.
        if (c.total)
            record.insert("total", *c.total);
        const CopilotReport report = readCopilotReport(record);
        EXPECT_EQ(report.previewRows().size(), c.previewed) << c.what;
        EXPECT_EQ(report.totalText(), QString::fromUtf8(c.totalText)) << c.what;
        EXPECT_EQ(report.previewNote(), QString::fromUtf8(c.note)) << c.what;
    }
}

// Columns and cells of any simple type become text, and a null cell becomes an empty one. Rows
// keep their own length, so one may have four cells under three columns.
TEST(CopilotReport, CellsAsTextAndTheFileName)
{
    const CopilotReport report = readCopilotReport({ { "columns", QJsonArray { "Nome", 7, "Valor" } },
        { "rows",
            QJsonArray {
                QJsonArray { "Ana", QJsonValue::Null }, "não é linha", QJsonArray { "Bia", true, 12.5, "x" } } } });
    EXPECT_EQ(report.title, QString::fromUtf8("Relatório"));
    EXPECT_FALSE(report.id.has_value());
    EXPECT_EQ(report.columns, QStringList({ "Nome", "7", "Valor" }));
    ASSERT_EQ(report.rows.size(), 2);
    EXPECT_EQ(report.rows.at(0), QStringList({ "Ana", "" }));
    EXPECT_EQ(report.rows.at(1), QStringList({ "Bia", "true", "12.5", "x" }));
    // The entry that is not a row is dropped before counting, so the total is two out of three
    // sent.
    EXPECT_EQ(report.total, 2);
    // With no title in the record, the default one is used in the file name too. The date follows
    // as day, month and two-digit year.
    EXPECT_EQ(report.fileName(QStringLiteral("csv"), QDate(2026, 12, 16)), QString::fromUtf8("Relatório_16_12_26.csv"));
    const CopilotReport named = readCopilotReport({ { "title", "Orçamentos: abertos/fechados" } });
    // The colon and the slash are removed and nothing takes their place, so "abertos/fechados"
    // closes up into one word, while the space after the colon stays. Day and month keep their
    // leading zeros.
    EXPECT_EQ(named.fileName(QStringLiteral("pdf"), QDate(2026, 1, 2)),
        QString::fromUtf8("Orçamentos abertosfechados_02_01_26.pdf"));
}
