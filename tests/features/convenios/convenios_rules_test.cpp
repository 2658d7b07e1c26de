// The rules of insurer billing without screens: labels and tones, the date of guide lines, the insurer form's
// checks and body, the card chosen for a payer, the guide's changed keys, the batch selection, the insurers the
// guides name, the return and the gloss rate.

#include "features/convenios/models/health_insurer_form_rules.h"
#include "features/convenios/models/health_insurer_record.h"
#include "features/convenios/models/insurance_card_rules.h"
#include "features/convenios/models/insurance_summary_rules.h"
#include "features/convenios/models/insurer_price_rules.h"
#include "features/convenios/models/tiss_guide_form.h"
#include "features/convenios/models/tiss_guide_selection.h"
#include "features/convenios/models/tiss_insurer_names.h"
#include "features/convenios/models/tiss_return_rules.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_labels.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include <QJsonArray>
#include <QLabel>

#include <gtest/gtest.h>

using namespace oravela;

TEST(ConveniosLabels, GuideAndBatchStatusesReadWithTheirTones)
{
    // The table is part of each case because the same status reads differently in each: "paid" is
    // "Paga" for a guide and "Pago" for a batch. A status the table lacks shows its own text in
    // neutral, and null shows a dash.
    const struct
    {
        const QList<TissStatus>* table;
        // A JSON value and not a text, so that null can be a case too.
        QJsonValue status;
        const char* label;
        BadgeTone tone;
    } cases[] = {
        { &tissGuideStatuses(), "draft", "Rascunho", BadgeTone::gold },
        { &tissGuideStatuses(), "ready", "Pronta", BadgeTone::success },
        { &tissGuideStatuses(), "batched", "Em lote", BadgeTone::info },
        { &tissGuideStatuses(), "paid", "Paga", BadgeTone::success },
        { &tissGuideStatuses(), "partially_paid", "Paga em parte", BadgeTone::gold },
        { &tissGuideStatuses(), "denied", "Negada", BadgeTone::danger },
        { &tissGuideStatuses(), "cancelled", "Cancelada", BadgeTone::neutral },
        { &tissGuideStatuses(), "archived", "archived", BadgeTone::neutral },
        { &tissGuideStatuses(), QJsonValue(QJsonValue::Null), "—", BadgeTone::neutral },
        { &tissBatchStatuses(), "closed", "Aguardando envio", BadgeTone::gold },
        { &tissBatchStatuses(), "sent", "Enviado", BadgeTone::info },
        { &tissBatchStatuses(), "paid", "Pago", BadgeTone::success },
        { &tissBatchStatuses(), "partially_paid", "Pago em parte", BadgeTone::gold },
        { &tissBatchStatuses(), "lost", "lost", BadgeTone::neutral },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.toString().toStdString());
        const TissStatus shown = tissStatusBadge(*c.table, c.status);
        EXPECT_EQ(shown.label, QString::fromUtf8(c.label));
        EXPECT_EQ(shown.tone, c.tone);
    }
    EXPECT_EQ(tissGuideTypeLabel(QStringLiteral("sp_sadt")), QStringLiteral("SP/SADT"));
    // An unknown guide type gives no label at all, whereas an unknown insurer kind below comes
    // back as its raw text; callers have to handle the two differently.
    EXPECT_FALSE(tissGuideTypeLabel(QStringLiteral("internacao")));
    EXPECT_EQ(healthInsurerKindLabel(QStringLiteral("discount_card")), u"Cartão de desconto");
    EXPECT_EQ(healthInsurerKindLabel(QStringLiteral("convenio")), u"convenio") << "an unknown kind as written";
    // A record without a kind counts as an ANS operator, the kind a new form also starts with.
    EXPECT_EQ(healthInsurerKindOf(QJsonObject {}), ansOperatorKind);
    // The separator belongs to the result, so it can be appended straight to the text before it.
    EXPECT_EQ(tissTermLabel(QJsonObject { { "term", "Consulta" } }), u" · Consulta");
}

TEST(ConveniosLabels, IssuesAreMapsAndOnlyTheBooleanBlocks)
{
    // The loose text in the middle is no object and drops out, so index 1 of the result is the
    // third entry given.
    const QJsonArray issues { QJsonObject { { "message", "Sem carteirinha" }, { "blocking", true } }, "texto solto",
        QJsonObject { { "message", "Sem guia da operadora" }, { "blocking", "true" } } };
    const JsonList shown = TissIssuesList::issuesOf(issues);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(TissIssuesList::isBlocking(shown.at(0)));
    EXPECT_FALSE(TissIssuesList::isBlocking(shown.at(1))) << "the text true is informative";

    const TissIssuesList list(issues);
    QStringList icons;
    // Marks and texts are both labels whose names start with tissIssue; leaving out tissIssueText
    // keeps only the marks.
    for (const QLabel* icon : list.findChildren<QLabel*>()) {
        if (icon->objectName().startsWith(u"tissIssue") && icon->objectName() != u"tissIssueText")
            icons.append(icon->property("iconName").toString());
    }
    EXPECT_EQ(icons, QStringList({ "error_outline", "info_outline" })) << "both marks are drawn in outline";
    // The delegate's names are listed blocking first, in the order of the two issues above.
    EXPECT_EQ(QStringList({ TissIssuesDelegate::iconName(true), TissIssuesDelegate::iconName(false) }), icons)
        << "the table's cell draws the list's marks";
}

TEST(ConveniosLabels, TissDateNeverMovesByTheComputersZone)
{
    // A value without an offset keeps the day it was written with; one with an offset is taken to
    // UTC. So 23:30 at -03:00 is 02:30 of the next day and shows the 6th, while 22:00 at +0100 is
    // 21:00 and stays on the 5th. Text that is no ISO date, or names month 13, gives a dash.
    const struct
    {
        QJsonValue value;
        const char* shown;
    } cases[] = {
        { "2024-03-05", "05/03/2024" },
        { "2024-03-05T23:30:00", "05/03/2024" },
        { "2024-03-05T23:30:00-03:00", "06/03/2024" },
        { "2024-03-06T01:00:00Z", "06/03/2024" },
        { "2024-03-05T22:00:00.250+0100", "05/03/2024" },
        { "05/03/2024", "—" },
        { "", "—" },
        { QJsonValue(QJsonValue::Null), "—" },
        { "2024-13-05", "—" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(tissDate(c.value), QString::fromUtf8(c.shown));
    }
}

// Only a text of exactly year and month is turned round. Other text passes unchanged, even a full
// date, and a missing value gives a dash.
TEST(ConveniosLabels, CompetenceReadsMonthOverYear)
{
    EXPECT_EQ(tissCompetence("2024-05"), u"05/2024");
    EXPECT_EQ(tissCompetence("2024"), u"2024");
    EXPECT_EQ(tissCompetence(QJsonValue()), u"—");
    EXPECT_EQ(tissCompetence("2024-05-01"), u"2024-05-01");
}

TEST(ConveniosInsurerForm, FieldChecks)
{
    // Each case carries the validator it runs, so one loop covers four of them. A null message
    // means that the text is accepted. Of the four fields only the name is required.
    const struct
    {
        const char* field;
        const char* text;
        // For the CNPJ the punctuation does not count: 14 characters must remain. Letters pass
        // among the first twelve, in lower case too, but the last two must be digits. Thus
        // "12ABC678000195" passes, "123456780001A5" fails on its thirteenth character and
        // "1234567800019" is one short.
        std::optional<QString> (*check)(const QString&);
        const char* message;
    } cases[] = {
        { "nome", "  ", insurerNameError, "Informe o nome do convênio" },
        { "nome", "Odonto", insurerNameError, nullptr },
        { "registro", "", ansRegistryError, nullptr },
        { "registro", "30133", ansRegistryError, "O registro ANS tem 6 dígitos" },
        { "registro", "301337", ansRegistryError, nullptr },
        { "cnpj", "12.345.678/0001-95", insurerCnpjError, nullptr },
        { "cnpj", "12345678000195", insurerCnpjError, nullptr },
        { "cnpj", "12.abc.678/0001-95", insurerCnpjError, nullptr },
        { "cnpj", "12ABC678000195", insurerCnpjError, nullptr },
        { "cnpj", "1234567800019", insurerCnpjError, "CNPJ inválido" },
        { "cnpj", "123456780001A5", insurerCnpjError, "CNPJ inválido" },
        { "cnpj", "", insurerCnpjError, nullptr },
        { "portal", "", insurerPortalError, nullptr },
        { "portal", "portal.operadora.com.br/prestador", insurerPortalError, "Informe o link completo, com https://" },
        { "portal", "https://portal.operadora.com.br/prestador", insurerPortalError, nullptr },
        { "portal", "ftp://portal.operadora.com.br", insurerPortalError, "Informe o link completo, com https://" },
        { "portal", "https://", insurerPortalError, "Informe o link completo, com https://" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const std::optional<QString> error = c.check(QString::fromUtf8(c.text));
        // The streamed text is evaluated only when the expectation fails, which is exactly when
        // error holds something to dereference.
        if (c.message)
            EXPECT_EQ(error, QString::fromUtf8(c.message));
        else
            EXPECT_FALSE(error) << error->toStdString();
    }
    // Both bounds are allowed values and appear in the message. With a lower bound of 0 the same
    // "0" passes, blanks around the number are ignored, and an empty field is no error.
    EXPECT_EQ(insurerNumberError(QStringLiteral("0"), 1, 365), u"Use um número de 1 a 365");
    EXPECT_FALSE(insurerNumberError(QStringLiteral("0"), 0, 365));
    EXPECT_EQ(insurerNumberError(QStringLiteral("32"), 1, 31), u"Use um número de 1 a 31");
    EXPECT_FALSE(insurerNumberError(QStringLiteral(" 31 "), 1, 31));
    EXPECT_FALSE(insurerNumberError(QString(), 1, 31));
}

TEST(ConveniosInsurerForm, TheBodyFollowsTheKind)
{
    // An empty record gives the starting values of a new insurer; the cases below change copies of
    // them.
    HealthInsurerFormValues start = healthInsurerFormValuesOf(QJsonObject {});
    EXPECT_EQ(start.kind, ansOperatorKind);
    EXPECT_EQ(start.channel, u"portal_upload");
    EXPECT_EQ(start.version, u"4.03.00");
    EXPECT_TRUE(start.active);

    HealthInsurerFormValues other = start;
    other.kind = QStringLiteral("other");
    other.name = QStringLiteral("  Caixa dos Servidores ");
    // Filled in on purpose: for this kind the registry must stay out of the body even when the
    // form still holds one. Channel and version, carried over from the defaults, are left out the
    // same way.
    other.registry = QStringLiteral("123456");
    other.paymentTerm = QStringLiteral("20");
    const QJsonObject body = healthInsurerPayload(other);
    EXPECT_EQ(body.value(u"name").toString(), u"Caixa dos Servidores");
    EXPECT_FALSE(body.contains(u"ans_registry"));
    EXPECT_FALSE(body.contains(u"billing_channel"));
    EXPECT_FALSE(body.contains(u"tiss_version"));
    EXPECT_EQ(body.value(u"payment_term_days").toInteger(), 20);
    // value() of a missing key is Undefined, for which isNull() is false. The check therefore
    // proves that the key is present and explicitly null.
    EXPECT_TRUE(body.value(u"cnpj").isNull());
    EXPECT_TRUE(body.value(u"submission_day_from").isNull());

    // The way back from the record to the form: the bare digits of the CNPJ get their punctuation
    // and the number of days becomes text.
    const HealthInsurerFormValues stored = healthInsurerFormValuesOf(
        QJsonObject { { "cnpj", "12345678000195" }, { "payment_term_days", 30 }, { "is_active", false } });
    EXPECT_EQ(stored.cnpj, u"12.345.678/0001-95");
    EXPECT_EQ(healthInsurerFormValuesOf(QJsonObject { { "cnpj", "12.ABC.345/6789-01" } }).cnpj, u"12.ABC.345/6789-01")
        << "an alphanumeric CNPJ opens with its letters";
    EXPECT_EQ(stored.paymentTerm, u"30");
    EXPECT_FALSE(stored.active);

    HealthInsurerFormValues chosen = start;
    // A trade name of blanks counts as missing, so the legal name is taken. The operator's CNPJ is
    // punctuated as a stored one is.
    applyAnsOperator(chosen,
        QJsonObject { { "trade_name", "  " }, { "legal_name", "Cooperativa Horizonte" }, { "ans_registry", "355010" },
            { "cnpj", "56789012000143" } });
    EXPECT_EQ(chosen.name, u"Cooperativa Horizonte");
    EXPECT_EQ(chosen.cnpj, u"56.789.012/0001-43");
    EXPECT_EQ(ansOperatorSubtitle(
                  QJsonObject { { "ans_registry", "355010" }, { "city", "BH" }, { "modality", "Cooperativa" } }),
        u"Registro ANS 355010 · BH/ · Cooperativa");
}

TEST(ConveniosPayer, TheCardReportedFollowsTheChosenInsurer)
{
    // Insurer 401 has an inactive card and an expired one, 402 one usable card, 403 only an
    // inactive one. Ids come as text and as numbers and must match either way; a card without
    // is_active counts as active.
    const JsonList cards { QJsonObject { { "id", "c1" }, { "health_insurer_id", "401" }, { "is_active", false } },
        QJsonObject { { "id", "c2" }, { "health_insurer_id", 401 }, { "is_expired", true } },
        QJsonObject { { "id", "c3" }, { "health_insurer_id", "402" } },
        QJsonObject { { "id", "c4" }, { "health_insurer_id", "403" }, { "is_active", false } } };
    EXPECT_EQ(activeInsuranceCardId(cards, QStringLiteral("401")), u"c2")
        << "an expired card counts, an inactive one not";
    EXPECT_FALSE(activeInsuranceCardId(cards, QStringLiteral("403")));
    EXPECT_FALSE(activeInsuranceCardId(cards, std::nullopt));

    using Sync = std::optional<std::optional<QString>>;
    // Two levels of optional: an empty outer one means there is nothing to report, an outer one
    // holding an empty inner one reports that the card is dropped.
    const struct
    {
        const char* name;
        std::optional<QString> insurer;
        std::optional<QString> card;
        // For insurer 401, c1 is kept because it belongs there, though inactive. c3 belongs to 402
        // and is replaced by c2, the first active card of 401. For 403 no active card exists, so
        // c3 is dropped; if no card was chosen, there is nothing to report.
        Sync reported;
    } cases[] = {
        { "no insurer", std::nullopt, QStringLiteral("c3"), std::nullopt },
        { "the card belongs", QStringLiteral("401"), QStringLiteral("c1"), std::nullopt },
        { "another insurer's card", QStringLiteral("401"), QStringLiteral("c3"), Sync(QStringLiteral("c2")) },
        { "no card yet", QStringLiteral("402"), std::nullopt, Sync(QStringLiteral("c3")) },
        { "a card of another patient", QStringLiteral("402"), QStringLiteral("z9"), Sync(QStringLiteral("c3")) },
        { "only an inactive card", QStringLiteral("403"), QStringLiteral("c3"), Sync(std::optional<QString>()) },
        { "nothing to drop", QStringLiteral("403"), std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(syncedInsuranceCard(cards, c.insurer, c.card), c.reported);
    }
    EXPECT_EQ(insuranceCardChoiceLabel(QJsonObject { { "card_number", "123" }, { "plan_name", " Prata " },
                  { "valid_until", "2027-01-31" }, { "is_expired", true }, { "is_active", false } }),
        u"123 ·  Prata  · validade 31/01/2027 · vencida · inativa");
    // The validity is read as an ISO date only, so this one with slashes is skipped and the label
    // ends after the number.
    EXPECT_EQ(insuranceCardDetails(QJsonObject { { "card_number", "123" }, { "valid_until", "31/01/2027" } }),
        u"Carteirinha 123")
        << "a validity that does not parse is left out";
}

TEST(ConveniosCards, TheBodyKeepsAHiddenNumberLeftBlank)
{
    // The members are filled by position, so a change of their order in the struct would alter
    // this case without an error wherever the types still fit.
    InsuranceCardFormValues values { QStringLiteral("401"), QStringLiteral("  "), true, QStringLiteral(" "), QDate(),
        true };
    QJsonObject body = insuranceCardBody(values);
    // Absent and not null: a null would ask for the number to be cleared. A blank plan and an
    // empty date do go as null.
    EXPECT_FALSE(body.contains(u"card_number"));
    EXPECT_TRUE(body.value(u"plan_name").isNull());
    EXPECT_TRUE(body.value(u"valid_until").isNull());
    // A typed number is sent, trimmed; the other values stay as they were, so the second body
    // differs only in what is set here.
    values.number = QStringLiteral(" 9999 ");
    values.validUntil = QDate(2027, 5, 1);
    body = insuranceCardBody(values);
    EXPECT_EQ(body.value(u"card_number").toString(), u"9999");
    EXPECT_EQ(body.value(u"valid_until").toString(), u"2027-05-01");
}

TEST(ConveniosGuide, OnlyChangedKeysGoAndEachTypeAsksItsOwn)
{
    // The stored guide serves twice: it fills the form and is the base the payload is compared
    // with. Its authorization date is deliberately not ISO.
    const QJsonObject consulta { { "type", "consulta" }, { "authorization_date", "31/12/2026" },
        { "validation_absence_reason", "03" }, { "card_number", "123" } };
    TissGuideFormState state = tissGuideFormStateOf(consulta);
    EXPECT_FALSE(state.authorizationDate.isValid()) << "a stored text that is no ISO date shows as none";
    // The form shows no date while the record holds a text. The payload must not take that for a
    // change, or opening and saving would erase it.
    EXPECT_TRUE(tissGuidePayload(consulta, state).isEmpty()) << "nothing changed, nothing sent";

    state.password = QStringLiteral(" A77 ");
    state.token = QStringLiteral("4829");
    state.consultationType = QStringLiteral("1");
    QJsonObject payload = tissGuidePayload(consulta, state);
    EXPECT_EQ(payload.value(u"authorization_password").toString(), u"A77");
    // The stored reason "03" differs from none, so the token makes it go out as an explicit null;
    // a missing key would fail this check.
    EXPECT_TRUE(payload.value(u"validation_absence_reason").isNull()) << "a token needs no reason";
    EXPECT_EQ(payload.value(u"consultation_type").toString(), u"1");
    EXPECT_FALSE(payload.contains(u"authorization_date")) << "the unreadable stored date is not erased";
    // These keys belong to the other guide type and must not appear for a consultation, not even
    // as null.
    for (const char* key : { "care_type", "care_character", "clinical_indication" })
        EXPECT_FALSE(payload.contains(QLatin1String(key))) << key;

    // Without a real token the reason in the form is again the stored "03", hence unchanged and
    // not sent.
    state.token = QStringLiteral("   ");
    payload = tissGuidePayload(consulta, state);
    EXPECT_FALSE(payload.contains(u"validation_absence_reason")) << "blanks are no token: the stored reason stands";

    // This exam guide stores no care character. The form proposes "1", which differs from the
    // stored nothing and is therefore sent although nobody touched it.
    const QJsonObject sadt { { "type", "sp_sadt" }, { "care_type", "23" }, { "card_valid_until", "2027-01-31" } };
    TissGuideFormState exam = tissGuideFormStateOf(sadt);
    EXPECT_EQ(exam.careCharacter, u"1");
    EXPECT_FALSE(tissGuideAsksConsultationType(sadt, exam));
    // The form keeps this value while care type "23" does not ask for it. Once the type is "04"
    // below, the same value is sent without being entered again.
    exam.consultationType = QStringLiteral("2");
    exam.cardValidUntil = QDate();
    payload = tissGuidePayload(sadt, exam);
    EXPECT_EQ(payload.value(u"care_character").toString(), u"1") << "the character shown is stored";
    EXPECT_FALSE(payload.contains(u"consultation_type")) << "not asked for an exam";
    EXPECT_TRUE(payload.value(u"card_valid_until").isNull()) << "a cleared date goes as null";
    exam.careType = QStringLiteral("04");
    EXPECT_TRUE(tissGuideAsksConsultationType(sadt, exam));
    EXPECT_EQ(tissGuidePayload(sadt, exam).value(u"consultation_type").toString(), u"2");
}

namespace {

// Ready by default, since only ready guides can be ticked; the other statuses are named where a
// case needs them.
QJsonObject selectionGuide(const char* id, const char* insurer, const char* type, const char* status = "ready")
{
    return QJsonObject { { "id", id }, { "health_insurer_id", insurer }, { "type", type }, { "status", status } };
}

} // namespace

TEST(ConveniosSelection, TheFirstTickFixesInsurerAndTypeUpToAHundred)
{
    // Seen from a1, the others differ by one thing each: a2 in type, b1 in insurer, a4 in status.
    // Only a3 matches in all three.
    const JsonList guides { selectionGuide("a1", "A", "sp_sadt"), selectionGuide("a2", "A", "consulta"),
        selectionGuide("b1", "B", "sp_sadt"), selectionGuide("a3", "A", "sp_sadt"),
        selectionGuide("a4", "A", "sp_sadt", "draft") };
    TissGuideSelection selection;
    selection.toggle(guides.at(0), guides);
    EXPECT_FALSE(selection.canTick(guides.at(1), guides)) << "another type";
    EXPECT_FALSE(selection.canTick(guides.at(2), guides)) << "another insurer";
    EXPECT_TRUE(selection.canTick(guides.at(3), guides));
    EXPECT_FALSE(selection.canTick(guides.at(4), guides)) << "not ready";
    EXPECT_TRUE(selection.canTick(guides.at(0), guides)) << "a ticked one can be unticked";
    // The ids the bulk box stands for: the ready guides of the insurer and type already ticked, a1
    // itself included.
    EXPECT_EQ(selection.bulkIds(guides, guides), (QStringList { "a1", "a3" }));
    // With one of the two ticked, the toggle completes the set; only when both are ticked does the
    // next one clear it.
    selection.toggleBulk(guides, guides);
    EXPECT_EQ(selection.ids(), (QStringList { "a1", "a3" }));
    selection.toggleBulk(guides, guides);
    EXPECT_TRUE(selection.isEmpty()) << "every bulk id ticked: the bulk box clears";

    JsonList many;
    // One more than the limit, g0 to g100. The temporary bytes behind constData() live until the
    // end of the statement, and the id is copied into the object before that.
    for (int i = 0; i < 101; ++i)
        many.append(selectionGuide(QStringLiteral("g%1").arg(i).toLatin1().constData(), "A", "consulta"));
    // Ticking stops at a hundred, so g100 stays out while g0, being ticked, can still be unticked.
    selection.tickAll(true, many, many);
    EXPECT_EQ(selection.ids().size(), 100);
    EXPECT_FALSE(selection.canTick(many.last(), many));
    EXPECT_TRUE(selection.canTick(many.first(), many));
    EXPECT_EQ(selection.titleBoxState(many, many), Qt::Checked) << "the hundred-and-first can no longer be ticked";
    // The shown rows are empty here, as under a filter that matches nothing, and the selection is
    // cleared all the same.
    selection.tickAll(false, {}, many);
    EXPECT_TRUE(selection.isEmpty()) << "unticking all clears also what the filter hides";
    EXPECT_EQ(selection.titleBoxState({ guides.at(4) }, guides), Qt::Unchecked) << "nothing to tick: the box is empty";
    selection.toggle(many.first(), many);
    EXPECT_EQ(selection.titleBoxState(many, many), Qt::PartiallyChecked) << "one of a hundred and one";
    // Needed before the next part: the ticked g0 is a consultation and would keep the exam guides
    // below from being ticked.
    selection.clear();

    // Ticked in reverse, a3 before a1. After the reload a3 is batched, so keepListed must drop the
    // first tick and keep the second.
    selection.toggle(guides.at(3), guides);
    selection.toggle(guides.at(0), guides);
    JsonList reloaded = guides;
    reloaded[3] = selectionGuide("a3", "A", "sp_sadt", "batched");
    selection.keepListed(reloaded);
    EXPECT_EQ(selection.ids(), (QStringList { "a1" })) << "only guides still ready stay ticked";
}

namespace {

// An Undefined argument leaves the key out, while a null one is written as null; the cases need
// both forms of a missing insurer.
QJsonObject insurerGuide(const QJsonValue& insurer, const QJsonValue& name)
{
    QJsonObject guide { { "id", "g" } };
    if (!insurer.isUndefined())
        guide.insert("health_insurer_id", insurer);
    if (!name.isUndefined())
        guide.insert("insurer_name", name);
    return guide;
}

using InsurerNames = QList<std::pair<QString, QString>>;

} // namespace

TEST(ConveniosInsurerNames, EachInsurerOnceInTheOrderItFirstAppears)
{
    const QJsonValue none(QJsonValue::Undefined);
    struct Case
    {
        const char* what;
        InsurerNames known;
        JsonList guides;
        InsurerNames expected;
    };
    // A run is a stretch of neighbouring guides of one insurer. With 401, 402, 401, 401 the
    // insurer 401 has two runs: the second renames it to "Alfa Saúde" from its first guide, and
    // "Alfa repetida" is not used. Its place stays that of its first appearance.
    const QList<Case> cases {
        { "nothing listed", {}, {}, {} },
        { "interleaved insurers", {},
            { insurerGuide(401, "Alfa"), insurerGuide(402, "Beta"), insurerGuide(401, "Alfa"),
                insurerGuide(403, "Gama"), insurerGuide(402, "Beta") },
            { { "401", "Alfa" }, { "402", "Beta" }, { "403", "Gama" } } },
        { "a later run renames; a run is named by its first guide", {},
            { insurerGuide(401, "Alfa"), insurerGuide(402, "Beta"), insurerGuide(401, "Alfa Saúde"),
                insurerGuide(401, "Alfa repetida") },
            { { "401", "Alfa Saúde" }, { "402", "Beta" } } },
        { "a number and its text are one insurer", {},
            { insurerGuide("401", "Texto"), insurerGuide(402, "Beta"), insurerGuide(401, "Número") },
            { { "401", "Número" }, { "402", "Beta" } } },
        { "guides without an insurer are passed over, a missing name reads as the default", {},
            { insurerGuide(none, "Sem id"), insurerGuide(QJsonValue(), "Nulo"), insurerGuide(404, none) },
            { { "404", "Convênio" } } },
        { "known insurers keep their place and take the new name",
            { { "402", "Beta antiga" }, { "409", "Fora da lista" } },
            { insurerGuide(401, "Alfa"), insurerGuide(402, "Beta") },
            { { "402", "Beta" }, { "409", "Fora da lista" }, { "401", "Alfa" } } },
    };
    for (const Case& test : cases) {
        // A copy, because the merge changes the list in place and the cases are const. Known names
        // that no guide mentions must survive it.
        InsurerNames names = test.known;
        mergeTissInsurerNames(names, test.guides);
        EXPECT_EQ(names, test.expected) << test.what;
    }
}

TEST(ConveniosReturn, PaidGlossedAndTheBody)
{
    // Charged against paid, in cents: full 15000 and 15000, part 20000 and 12000, blank 5000 and
    // no amount. The fourth is charged 9000 but excluded.
    TissGuideReturn full { QJsonObject { { "id", "g1" }, { "total_cents", 15000.9 } }, QStringLiteral("R$ 150,00") };
    TissGuideReturn part { QJsonObject { { "id", "g2" }, { "total_cents", 20000 } }, QStringLiteral("R$ 120,00"),
        QStringLiteral("1705"), QStringLiteral("1705 · Valor") };
    TissGuideReturn blank { QJsonObject { { "id", "g3" }, { "total_cents", 5000 } }, QString() };
    TissGuideReturn left { QJsonObject { { "id", "g4" }, { "total_cents", 9000 } }, QStringLiteral("R$ 0,00") };
    left.included = false;
    EXPECT_EQ(full.charged(), 15000) << "a fraction of a cent is cut";
    EXPECT_FALSE(full.glossed());
    EXPECT_TRUE(part.glossed());
    EXPECT_FALSE(blank.glossed()) << "a blank amount shows no gloss reason";
    EXPECT_EQ(blank.paidError(), u"Informe quanto foi pago");
    TissGuideReturn above = full;
    // One cent over the 15000 charged is already refused; the exact amount is not.
    above.paid = QStringLiteral("R$ 150,01");
    EXPECT_EQ(above.paidError(), u"Passa do valor cobrado");
    EXPECT_FALSE(left.paidError());

    // Charged is 15000 + 20000 + 5000 = 40000 and paid 15000 + 12000 = 27000. The blank guide
    // counts as unpaid, so its 5000 and the 8000 missing on the second make the 13000; the
    // excluded guide adds to neither sum.
    const TissReturnTotals totals = tissReturnTotals({ full, part, blank, left });
    EXPECT_EQ(totals.charged, 40000);
    EXPECT_EQ(totals.paid, 27000);
    EXPECT_EQ(totals.glossed(), 13000);

    // Paid in full now, but the gloss code chosen earlier is still in the struct; the body must
    // leave it out.
    TissGuideReturn raised = part;
    raised.paid = QStringLiteral("R$ 200,00");
    const JsonList sent = tissReturnGuides({ full, raised, left });
    // The excluded guide is skipped, so two of three remain; the assertion guards the indexes
    // below.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), (QJsonObject { { "id", "g1" }, { "paid_cents", 15000 } }));
    EXPECT_FALSE(sent.at(1).contains(u"gloss_code")) << "the reason goes only while the guide is glossed";
    EXPECT_EQ(tissReturnGuides({ part }).first().value(u"gloss_code").toString(), u"1705");
    EXPECT_EQ(tissReturnGuideTitle(QJsonObject { { "executed_on", "2026-12-14" }, { "patient_name", "Maria" } }),
        u"Guia · Maria · 14/12/2026");
}

// The rate is the glossed part of paid plus glossed, with further decimals cut: 1234 of 10000 is
// 12.34 and shows "12,3%", 7 of 8 shows "87,5%".
TEST(ConveniosSummary, GlossRateWithOneDecimalInWholeNumbers)
{
    const struct
    {
        // A paid amount of 0 still gives a rate, 100,0% when all was glossed. A missing paid
        // amount, or a sum of 0 that cannot be divided by, gives a dash.
        QJsonObject row;
        const char* shown;
    } cases[] = {
        { { { "paid_cents", 90000 }, { "glossed_cents", 10000 } }, "10,0%" },
        { { { "paid_cents", 8766 }, { "glossed_cents", 1234 } }, "12,3%" },
        { { { "paid_cents", 1 }, { "glossed_cents", 7 } }, "87,5%" },
        { { { "paid_cents", 2 }, { "glossed_cents", 1 } }, "33,3%" },
        { { { "paid_cents", 0 }, { "glossed_cents", 5 } }, "100,0%" },
        { { { "paid_cents", 5 }, { "glossed_cents", 0 } }, "0,0%" },
        { { { "paid_cents", 0 }, { "glossed_cents", 0 } }, "—" },
        { { { "glossed_cents", 500 } }, "—" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(insuranceGlossRateText(insuranceGlossRateTenths(c.row)), QString::fromUtf8(c.shown));
    }
}

TEST(ConveniosPrices, LeavingThePriceSendsOnlyANewAmount)
{
    // The second argument is the stored price in cents, nullopt when there is none; "R$ 1.234,56"
    // reads as 123456. No result means there is nothing to send.
    EXPECT_EQ(insurerPriceToSend(QStringLiteral("R$ 1.234,56"), std::nullopt), 123456);
    EXPECT_FALSE(insurerPriceToSend(QStringLiteral("R$ 100,00"), 10000));
    EXPECT_FALSE(insurerPriceToSend(QString(), 10000)) << "a blank field clears nothing";
    EXPECT_EQ(insurerPriceToSend(QStringLiteral("R$ 100,00"), 20000), 10000) << "back to the stored value after 200";

    // Row 1 has no price and an accented label in capitals, row 2 a price with a TUSS code and
    // term, so each search below can match only one of them.
    const JsonList rows { QJsonObject { { "procedure_id", "1" }, { "procedure_label", "CONSULTA DE AVALIAÇÃO" } },
        QJsonObject { { "procedure_id", "2" }, { "procedure_label", "Limpeza" },
            { "price", QJsonObject { { "tuss_code", "84000139" }, { "tuss_term", "Profilaxia" } } } } };
    // Reduces rows to their ids in the order shown, so that the comparisons check the order as
    // well.
    const auto ids = [](const JsonList& shown) {
        QStringList found;
        for (const QJsonObject& row : shown)
            found.append(insurerPriceProcedureId(row));
        return found;
    };
    // Neither case nor accents count: "avaliacao" finds "AVALIAÇÃO". The code is matched by a part
    // of it, and blanks alone filter nothing.
    EXPECT_EQ(ids(insurerPriceRowsMatching(rows, QStringLiteral("avaliacao"))), (QStringList { "1" }));
    EXPECT_EQ(ids(insurerPriceRowsMatching(rows, QStringLiteral("8400"))), (QStringList { "2" }));
    EXPECT_EQ(ids(insurerPriceRowsMatching(rows, QStringLiteral("profilaxia"))), (QStringList { "2" }));
    EXPECT_EQ(ids(insurerPriceRowsMatching(rows, QStringLiteral(" "))), (QStringList { "1", "2" }));
    // A null price takes row 2 out of the priced ones; row 1 had none, which leaves 0.
    EXPECT_EQ(insurerPricedRowsCount(withInsurerPrice(rows, QStringLiteral("2"), QJsonValue::Null)), 0);
}
