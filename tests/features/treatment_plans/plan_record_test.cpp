// How the plan editor reads a stored plan, a template or its draft, and what it writes back: the save body,
// the draft, the route's inputs and keys, the shared labels and the pricing figures.

#include "core/routing/route_state.h"
#include "features/treatment_plans/models/plan_composition_edits.h"
#include "features/treatment_plans/models/plan_form_inputs.h"
#include "features/treatment_plans/models/plan_pricing.h"
#include "features/treatment_plans/models/plan_record_reader.h"
#include "features/treatment_plans/models/plan_record_writer.h"
#include "features/treatment_plans/models/plan_step_validation.h"
#include "features/treatment_plans/utils/treatment_plan_labels.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks the plan editor's model functions on plain values, with no screen or service involved. A
// stored record goes through prefillPlanForm into a PlanFormState, from there into a save body or
// a draft snapshot, and a draft comes back through restorePlanDraft. Lines of a plan are known by
// a local id, which addPlanItem returns and item() looks up, while stored protocol entries point
// at them by index. One small set of catalogues serves the tests that resolve, save or price a
// plan, so changing a figure in it shifts the sums expected further down.
PlanCatalogues recordCatalogues()
{
    PlanCatalogues catalogues;
    catalogues.categories = { QJsonObject { { "id", 1 }, { "name", "Harmonização" },
        { "children", QJsonArray { QJsonObject { { "id", 11 }, { "name", "Lábios" } } } } } };
    // Procedures 101 and 102 differ by a capital letter and an exclamation mark, so a description
    // compared after normalising matches both. Amounts come both as numbers and as text
    // ("3000.5"), 102 has no price and 103 has a price of zero.
    catalogues.procedures = {
        QJsonObject { { "id", 101 }, { "label", "Preenchimento labial" }, { "category_id", 11 },
            { "total_price_cents", 120000 }, { "supplies_cost_cents", "3000.5" },
            { "professional_fee_cost_cents", 5000 } },
        QJsonObject { { "id", 102 }, { "label", "Preenchimento Labial!" } },
        QJsonObject { { "id", 103 }, { "label", "Limpeza" }, { "total_price_cents", 0 } },
    };
    catalogues.stockItems = { QJsonObject {
        { "id", "si1" }, { "name", "Ácido hialurônico" }, { "category", "Injetáveis" }, { "unit_cost", "12.5" } } };
    catalogues.pricingConfig = QJsonObject { { "default_tax_percentage", 6.5 }, { "card_fee_3x", 2.99 },
        { "default_card_fee_percentage", "3.49" }, { "structural_cost_per_minute", 1.5 } };
    return catalogues;
}

// A literal that does not parse gives an empty object and no error, so a typo in the JSON shows up
// as expectations failing on missing values.
QJsonObject recordOf(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Path parameters are not worked out from the URI here: a test on /planos/4/editar passes the id
// in params as well, while the query travels inside the URI.
RouteState recordRoute(const QString& uri, QHash<QString, QString> params = {})
{
    RouteState state;
    state.location = RouteLocation::parse(uri);
    state.params = std::move(params);
    return state;
}

} // namespace

TEST(PlanRecord, APlanFillsTheEditorAndItsLinesResolveAgainstTheCatalogues)
{
    // The record mixes usable and unusable parts: one of its four items is a bare string, one of
    // its three protocol entries points at item 7, the fee is zero and a payment has null
    // installments. Reading it has to drop or replace those parts and keep the rest.
    const QJsonObject record = recordOf(R"({
        "title": "Plano", "status": "draft", "approved_at": "2026-01-02T10:00:00Z", "updated_at": "u1",
        "validity_months": 3, "protocol": {"duration_unit": "months", "duration_months": 9,
            "entries": [{"item": 0, "week": 2}, {"item": 7, "month": 1}, {"item": 1, "month": 2, "note": ""}]},
        "pricing": {"discount_type": "percentage", "discount_percentage": "12.5", "fee_total_cents": 0,
            "custom_final_value_cents": 90000},
        "items": [{"procedure_category_id": 11}, {"stock_item_id": "si1", "item_mode": "service",
            "frequency": "every_day", "price_amount_cents": 1250}, "no map",
            {"description": " preenchimento labial ", "sessions_quantity": 2, "estimated_duration_minutes": 0}],
        "payments": [{"method": "pix", "amount_cents": 1000, "installments": null}]
    })");
    PlanFormState state;
    prefillPlanForm(state, recordCatalogues(), record, { .editing = true, .isTemplate = false });
    EXPECT_TRUE(state.approved);
    // Status "draft" sets this for a plan being edited; the template test below reads the same
    // status with isTemplate on and expects false.
    EXPECT_TRUE(state.completingDraft);
    EXPECT_EQ(state.recordUpdatedAt, "u1");
    // Two durations are stored, and validity_months (3) wins over the protocol's duration_months
    // (9).
    EXPECT_EQ(state.durationText, "3");
    EXPECT_EQ(state.discountText, "12,5");
    // A stored fee of zero opens as an empty field, not as a typed R$ 0,00.
    EXPECT_TRUE(state.feeText.isEmpty());
    // Formatted amounts carry a no-break space after R$, so an expected text written with a plain
    // space would not compare equal.
    EXPECT_EQ(state.finalValueText, QStringLiteral("R$\u00A0900,00"));
    ASSERT_EQ(state.items.size(), 3);
    EXPECT_EQ(state.items[0].mode, planCategoryMode);
    // The record names category 11 alone. The catalogues list it as a child of 1, so the parent
    // goes to categoryId and 11 itself to subcategoryId.
    EXPECT_EQ(state.items[0].categoryId, "1");
    EXPECT_EQ(state.items[0].subcategoryId, "11");
    // The stock_item_id decides the mode, even though the record says item_mode "service". The
    // frequency "every_day" is not kept either and falls back to "single".
    EXPECT_EQ(state.items[1].mode, planStockMode);
    EXPECT_EQ(state.items[1].frequency, "single");
    EXPECT_EQ(state.items[1].unitPriceText, QStringLiteral("R$\u00A012,50"));
    // Two procedures match the text once normalised: none is chosen and the text stays.
    EXPECT_FALSE(state.items[2].procedureId.has_value());
    EXPECT_EQ(state.items[2].description, "preenchimento labial");
    EXPECT_EQ(state.items[2].quantityText, "2");
    EXPECT_TRUE(state.items[2].durationText.isEmpty());
    // The entry for item 7 has no line to point at and is dropped, which leaves two. The others
    // trade their index for the line's local id, so item 1 becomes items[1].localId.
    ASSERT_EQ(state.entries.size(), 2);
    EXPECT_EQ(state.entries[0].week, 2);
    EXPECT_EQ(state.entries[1].itemLocalId, state.items[1].localId);
    EXPECT_FALSE(state.entries[1].note.has_value());
    EXPECT_EQ(state.payments.first(), (QJsonObject { { "method", "pix" }, { "amount_cents", 1000 } }));
}

TEST(PlanRecord, ATemplateIsNeverApprovedNorADraftPlan)
{
    PlanFormState state;
    // There is no validity_months here, so the duration comes from the protocol: its unit is
    // weeks, hence duration_weeks, 10. The percentage is a JSON number this time, not text, and
    // fills the field just the same.
    prefillPlanForm(state, recordCatalogues(), recordOf(R"({"status": "draft", "protocol": {"duration_unit":
        "weeks", "duration_weeks": 10}, "pricing": {"discount_type": "percentage", "discount_percentage": 10}})"),
        { .editing = true, .isTemplate = true });
    EXPECT_FALSE(state.completingDraft);
    EXPECT_EQ(state.durationUnit, "weeks");
    EXPECT_EQ(state.durationText, "10");
    EXPECT_EQ(state.discountText, "10");
}

TEST(PlanRecord, TheSaveBodyFollowsTheModeAndLeavesUnreferencedLinesOut)
{
    const PlanCatalogues catalogues = recordCatalogues();
    PlanFormState state;
    state.title = QStringLiteral("  Plano de Verão ");
    state.patientId = QStringLiteral("5");
    state.durationUnit = QStringLiteral("weeks");
    state.durationText = QStringLiteral("4");
    // The returned value is the line's local id, not its position, so it goes through state.item()
    // and stays usable when more lines are added.
    const int first = addPlanItem(state);
    state.item(first)->procedureId = QStringLiteral("101");
    // This line gets no procedure, stock item or description, which makes it the one the save body
    // leaves out.
    addPlanItem(state);
    const int third = addPlanItem(state);
    state.item(third)->mode = planStockMode;
    state.item(third)->stockItemId = QStringLiteral("si1");
    state.discountType = QStringLiteral("value");
    // A discount of type value whose amount is zero counts as no discount: the body then has no
    // discount_type at all.
    state.discountText = QStringLiteral("R$ 0,00");

    const QJsonObject created = buildPlanSaveBody(state, catalogues, { .soldByUserId = 9 });
    EXPECT_EQ(created.value("title"), "Plano de Verão");
    EXPECT_EQ(created.value("sold_by_user_id").toInteger(), 9);
    // With the duration in weeks a new plan leaves validity_months out, and the protocol carries
    // the 4 weeks beside a duration_months of 0.
    EXPECT_FALSE(created.contains("validity_months"));
    EXPECT_FALSE(created.contains("discount_type"));
    // isNull() is true for a key sent as null and false for a missing key. The isNull checks in
    // this test therefore prove that null is sent, and the contains checks that a key is left out.
    EXPECT_TRUE(created.value("custom_final_value_cents").isNull());
    const QJsonArray items = created.value("items").toArray();
    ASSERT_EQ(items.size(), 2);
    // Sessions are numbered after the empty line is dropped: the stock item was added third and is
    // sent as session 2, without a gap.
    EXPECT_EQ(items[1].toObject().value("session_number").toInt(), 2);
    EXPECT_TRUE(items[1].toObject().value("estimated_duration_minutes").isNull());
    EXPECT_EQ(items[1].toObject().value("description"), "Ácido hialurônico");
    EXPECT_TRUE(items[0].toObject().value("supplies").isNull());
    // Ids go back as the service keys them; a stock item's own text id stays text.
    EXPECT_EQ(created.value("patient_id"), 5);
    EXPECT_EQ(items[0].toObject().value("procedure_id"), 101);
    EXPECT_EQ(created.value("protocol").toObject().value("duration_months").toInt(), 0);
    EXPECT_EQ(created.value("protocol").toObject().value("duration_weeks").toInt(), 4);

    PlanFormState empty;
    empty.title = QStringLiteral("Vazio");
    // A new template holding just a title leaves these keys out altogether, unlike the edit below,
    // which sends validity_months as null and still names the protocol.
    const QJsonObject template_ = buildPlanSaveBody(empty, catalogues, { .isTemplate = true });
    EXPECT_TRUE(template_.value("is_template").toBool());
    for (const char* absent : { "patient_id", "nfse_emission_mode", "items", "protocol", "status" })
        EXPECT_FALSE(template_.contains(absent)) << absent;

    empty.completingDraft = true;
    const QJsonObject edited = buildPlanSaveBody(empty, catalogues, { .editing = true, .justification = "Mudou" });
    // Saving an edit of a draft plan completes it, so the body asks for "active". With asDraft the
    // same state asks for "draft": that option outranks completingDraft.
    EXPECT_EQ(edited.value("status"), "active");
    EXPECT_EQ(edited.value("items").toArray().size(), 0);
    EXPECT_TRUE(edited.value("validity_months").isNull());
    EXPECT_TRUE(edited.contains("protocol"));
    EXPECT_EQ(edited.value("justification"), "Mudou");
    EXPECT_EQ(buildPlanSaveBody(empty, catalogues, { .editing = true, .asDraft = true }).value("status"), "draft");
}

TEST(PlanRecord, AnEditSendsWhatChangedWithItsStatusAndReason)
{
    const PlanCatalogues catalogues = recordCatalogues();
    PlanFormState state;
    state.title = QStringLiteral("Plano");
    state.description = QStringLiteral("Dor lombar");
    state.feeText = QStringLiteral("R$ 200,00");
    state.discountType = QStringLiteral("percentage");
    state.discountText = QStringLiteral("10");
    // The opened body and the later ones share this context, so what planEditChanges finds comes
    // from the state alone. The completing save adds a justification of its own, which is expected
    // among the changes.
    const PlanSaveContext editing { .editing = true };
    const QJsonObject opened = buildPlanSaveBody(state, catalogues, editing);

    state.completingDraft = true;
    EXPECT_EQ(planEditChanges(opened, buildPlanSaveBody(state, catalogues, { .editing = true, .justification = "Ok" })),
        (QJsonObject { { "status", "active" }, { "justification", "Ok" } }))
        << "the status a save asks for goes even when it was already in the opened body";
    // Put back before the next comparisons, or "active" would turn up among their changes too.
    state.completingDraft = false;

    // The type stays "percentage" and is left out; the new figure alone travels, as the number
    // 15.0 and not as the typed text.
    state.discountText = QStringLiteral("15");
    EXPECT_EQ(planEditChanges(opened, buildPlanSaveBody(state, catalogues, editing)),
        (QJsonObject { { "discount_percentage", 15.0 } }));

    // Removing the type nulls the percentage with it, although discountText still holds "15". The
    // unchanged title goes along in this case.
    state.discountType.reset();
    EXPECT_EQ(planEditChanges(opened, buildPlanSaveBody(state, catalogues, editing)),
        (QJsonObject {
            { "title", "Plano" }, { "discount_type", QJsonValue() }, { "discount_percentage", QJsonValue() } }))
        << "a discount taken away travels as a whole save says it";
    // The discount returns to its opening value, so the last comparison sees the description and
    // the fee and nothing else.
    state.discountType = QStringLiteral("percentage");
    state.discountText = QStringLiteral("10");

    // Left out, an emptied value would stay as it was stored.
    state.description = QStringLiteral("  ");
    state.feeText.clear();
    EXPECT_EQ(planEditChanges(opened, buildPlanSaveBody(state, catalogues, editing)),
        (QJsonObject { { "description", QJsonValue() }, { "fee_total_cents", QJsonValue() } }));
}

TEST(PlanRecord, ADraftComesBackAsItWasAndKeepsWhatOnlyTheRecordTells)
{
    const PlanCatalogues catalogues = recordCatalogues();
    PlanFormState state;
    state.title = QStringLiteral("Plano");
    state.approved = true;
    state.recordUpdatedAt = QStringLiteral("u1");
    const int id = addPlanItem(state);
    // This line has free text and no catalogue id. The draft has to keep it, because the text is
    // all there is of it.
    state.item(id)->description = QStringLiteral("Texto livre");
    state.discountType = QStringLiteral("percentage");
    state.discountText = QStringLiteral("12,5");
    state.feeText = QStringLiteral("R$ 50,00");
    state.entries.append(PlanProtocolEntry::at(id, 1));
    state.durationText = QStringLiteral("2");
    const QJsonObject draft = buildPlanDraftSnapshot(state, catalogues, 7);
    EXPECT_EQ(draft.value("items").toArray().first().toObject().value("description"), "Texto livre");
    // The draft remembers the updated_at of the record it was started from, and planDraftBase
    // reads it back.
    EXPECT_EQ(planDraftBase(draft), "u1");

    PlanFormState reopened;
    // Approval is set by hand, as reading the record would do, and restoring the draft must not
    // reset it.
    reopened.approved = true;
    // The snapshot was given 7 and the restore returns 4, so a caller has to go by the returned
    // number and not by the one it saved.
    EXPECT_EQ(restorePlanDraft(reopened, catalogues, draft), 4);
    EXPECT_TRUE(reopened.approved);
    // The fee was typed with a plain space and comes back with the no-break space, so its text is
    // not kept letter for letter.
    EXPECT_EQ(reopened.feeText, QStringLiteral("R$\u00A050,00"));
    EXPECT_EQ(reopened.discountText, "12,5");
    EXPECT_EQ(reopened.entries.size(), 1);
    // The two states are compared through the bodies they would save, where a difference in
    // formatting such as the fee's space does not count.
    EXPECT_EQ(buildPlanSaveBody(reopened, catalogues, {}), buildPlanSaveBody(state, catalogues, {}));

    PlanFormState blank;
    // A single untouched line is not worth a draft: the snapshot is empty, as if nothing had been
    // typed.
    addPlanItem(blank);
    EXPECT_TRUE(buildPlanDraftSnapshot(blank, catalogues, 0).isEmpty());
}

// The plan's fee, discount and final value were cleared in the draft: reopened, the draft wins over the
// record they were read from, as the typed title does.
TEST(PlanRecord, PricesClearedInADraftStayClearedOverTheRecord)
{
    const PlanCatalogues catalogues = recordCatalogues();
    const QJsonObject record = recordOf(R"({"title": "Plano", "pricing": {"fee_total_cents": 5000,
        "discount_type": "value", "discount_value_cents": 1000, "custom_final_value_cents": 90000}})");
    PlanFormState edited;
    prefillPlanForm(edited, catalogues, record, { .editing = true });
    // If reading the record had left the fee empty, clearing it would prove nothing, so the test
    // stops here in that case.
    ASSERT_FALSE(edited.feeText.isEmpty());
    edited.feeText.clear();
    edited.discountText.clear();
    edited.finalValueText.clear();
    // The final value is held twice, as text and in cents, and both have to be emptied for the
    // field to count as cleared.
    edited.customFinalValueCents.reset();
    const QJsonObject draft = buildPlanDraftSnapshot(edited, catalogues, 3);

    PlanFormState reopened;
    prefillPlanForm(reopened, catalogues, record, { .editing = true });
    // The order matters: the record fills the prices first and the draft is laid over them. The
    // draft must therefore carry emptied prices as such, or the record's 5000, 1000 and 90000
    // would show again.
    restorePlanDraft(reopened, catalogues, draft);
    EXPECT_EQ(reopened.feeText, QString());
    EXPECT_EQ(reopened.discountText, QString());
    EXPECT_EQ(reopened.finalValueText, QString());
    EXPECT_EQ(reopened.customFinalValueCents, std::nullopt);
    // Clearing the amount does not take the discount's type away; "value" stays chosen with an
    // empty amount.
    EXPECT_EQ(reopened.discountType, QStringLiteral("value"));
    EXPECT_EQ(buildPlanSaveBody(reopened, catalogues, {}), buildPlanSaveBody(edited, catalogues, {}));
}

TEST(PlanRecord, RoutesGiveTheInputsAndEveryModeItsDraftKey)
{
    const TreatmentPlanFormInputs fromTemplate
        = planFormInputsFromRoute(recordRoute("/planos/novo?patient_id=5&from_template=6601&sold_by=x"));
    EXPECT_EQ(planDraftKey(fromTemplate), "treatment_plan_new_5_modelo_6601");
    // sold_by=x is not a number, so there is no seller, and the rest of the route is still read.
    EXPECT_FALSE(fromTemplate.soldByUserId.has_value());
    EXPECT_EQ(planDraftKey(planFormInputsFromRoute(recordRoute("/planos/novo"))), "treatment_plan_new_sem_paciente");
    // A template's key names no patient, and sold_by has no part in it.
    EXPECT_EQ(planDraftKey(planFormInputsFromRoute(recordRoute("/planos/novo?template=true&sold_by=3"))),
        "treatment_plan_template_novo");
    const TreatmentPlanFormInputs edit = planFormInputsFromRoute(recordRoute("/planos/4/editar", { { "id", "4" } }));
    // An edit route that does not say template=false is taken as a template's; the payment route
    // below has to say it to open a plan.
    EXPECT_TRUE(edit.isTemplate);
    EXPECT_EQ(planFormTitle(edit), "Editar plano de acompanhamento (modelo)");
    const TreatmentPlanFormInputs payment
        = planFormInputsFromRoute(recordRoute("/planos/4/editar?template=false&open=pagamento", { { "id", "4" } }));
    EXPECT_FALSE(payment.isTemplate);
    EXPECT_TRUE(payment.openPayment);
    EXPECT_EQ(planDraftKey(payment), "treatment_plan_edit_4");
}

TEST(PlanRecord, StatusAndDurationLabels)
{
    EXPECT_EQ(planStatusLabel(QStringLiteral("interrupted")), "Interrompido");
    // A status without a label is shown as it came, while a missing one gives the dash.
    EXPECT_EQ(planStatusLabel(QStringLiteral("paused")), "paused");
    EXPECT_EQ(planStatusLabel(std::nullopt), "—");
    // The third case has validity_months 6 and still expects no label: the protocol's unit is
    // weeks, its count is 0, and the label does not fall back to the months. The cases with a
    // count of 1 check the singular.
    const struct
    {
        const char* plan;
        std::optional<QString> label;
    } cases[] = {
        { R"({"validity_months": 1})", "1 mês" },
        { R"({"protocol": {"duration_unit": "months", "duration_months": 6}})", "6 meses" },
        { R"({"validity_months": 6, "protocol": {"duration_unit": "weeks", "duration_weeks": 0}})", std::nullopt },
        { R"({"protocol": {"duration_unit": "days", "duration_days": 1}})", "1 dia" },
        { R"({"protocol": {"duration_unit": "weeks", "duration_weeks": 12}})", "12 semanas" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        EXPECT_EQ(treatmentPlanDurationLabel(recordOf(c.plan)), c.label);
    }
}

TEST(PlanRecord, PricingWorksInCentsFromTheCatalogues)
{
    const PlanCatalogues catalogues = recordCatalogues();
    PlanFormState state;
    const int service = addPlanItem(state);
    choosePlanProcedure(state, catalogues, service, QStringLiteral("101"));
    // Four sessions multiply everything priced per session below: 4 × 120000 of price, 4 × 5000 of
    // fee, 4 × 3001 of supplies.
    setPlanItemQuantity(state, service, QStringLiteral("4"));
    state.item(service)->durationText = QStringLiteral("30");
    EXPECT_EQ(state.item(service)->frequency, "weekly");
    // The procedure's category 11 is split into parent 1 and subcategory 11, as it is when a
    // record is read.
    EXPECT_EQ(state.item(service)->serviceCategoryId, "1");
    EXPECT_EQ(state.item(service)->serviceSubcategoryId, "11");
    // The pick of 2500 ends as a quantity of 3, and the product's name is returned so the user can
    // be told of the rounding. The unknown id adds neither a line nor a name.
    const QStringList rounded = addPlanStockPicks(state, catalogues, { { "si1", 2500 }, { "unknown", 1000 } });
    EXPECT_EQ(rounded, QStringList { "Ácido hialurônico" });
    ASSERT_EQ(state.items.size(), 2);
    EXPECT_EQ(state.items[1].quantityText, "3");
    EXPECT_EQ(state.items[1].unitPriceText, QStringLiteral("R$\u00A012,50"));
    // 4 sessions × 5000 make 20000; the stock line adds nothing to the fee.
    EXPECT_EQ(planAutoFeeCents(state, catalogues), 20000);

    // Three credit installments use card_fee_3x: 2.99% of 10000 is 299. The debit payment and the
    // one in 13 installments, which has no rate of its own, take the default 3.49%, or 349.
    state.payments = { QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 10000 }, { "installments", 3 } },
        QJsonObject { { "method", "cartao_debito" }, { "amount_cents", 10000 } },
        QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 10000 }, { "installments", 13 } } };
    const PlanPricingPreview preview = planPricingPreview(state, catalogues);
    EXPECT_EQ(preview.grossCents, 4 * 120000 + 3 * 1250);
    // 3000,5 cents of supplies per session rounds to 3001; the product costs 12,50 a unit.
    EXPECT_EQ(preview.suppliesCents, 4 * 3001 + 3 * 1250);
    // 4 sessions × 30 minutes × 1.5 a minute is 180, or 18000 cents: the cost per minute is not
    // configured in cents.
    EXPECT_EQ(preview.structureCents, 18000);
    EXPECT_EQ(preview.cardFeeCents, 299 + 349 + 349);
    // 6.5% of the 483750 gross is 31443.75, rounded to 31444.
    EXPECT_EQ(preview.taxCents, 31444);
    EXPECT_EQ(preview.netProfitCents, preview.finalCents - preview.suppliesCents - 18000 - 31444 - 997);
    EXPECT_EQ(planTaxRateText(catalogues.pricingConfig), "6.50");
    EXPECT_EQ(planPercentLabel(15), "15%");
    EXPECT_EQ(planPercentLabel(12.5), "12,5%");
    EXPECT_EQ(planMarginText(29.96), "30.0%");
    // The level goes by the exact margin and not by the rounded text: 29.96 is shown as 30.0% and
    // is still fair, because good starts at 30.
    EXPECT_EQ(planMarginLevel(29.96), PlanMarginLevel::fair);
    EXPECT_EQ(planMarginLevel(30), PlanMarginLevel::good);

    PlanFormState discounted;
    discounted.discountType = QStringLiteral("percentage");
    discounted.discountText = QStringLiteral("10");
    // 10% of 1001 is 100.1, which leaves 900.9, rounded to 901.
    EXPECT_EQ(planSuggestedCents(discounted, 1001), 901);
    discounted.discountType = QStringLiteral("value");
    discounted.discountText = QStringLiteral("R$ 20,00");
    // A discount of 2000 cents on 1001 stops at zero and does not go negative.
    EXPECT_EQ(planSuggestedCents(discounted, 1001), 0);
}

TEST(PlanRecord, PaymentsMayNotExceedThePlanValue)
{
    const PlanCatalogues catalogues = recordCatalogues();
    PlanFormState state;
    state.customFinalValueCents = 100000;
    // Together these reach 120000 against a value of 100000, though neither payment is over it
    // alone: the sum is what counts.
    state.payments = { QJsonObject { { "amount_cents", 60000 } }, QJsonObject { { "amount_cents", 60000 } } };
    EXPECT_EQ(planStepProblem(state, catalogues, 4, false),
        QStringLiteral("O pagamento soma R$\u00A01.200,00, mais que o valor do plano (R$\u00A01.000,00). Ajuste em "
                       "Editar."));
    state.payments = { QJsonObject { { "amount_cents", 60000 } }, QJsonObject { { "amount_cents", 40000 } } };
    // Paying exactly the plan's value is allowed, and a payment without installments is accepted,
    // whereas a stated count of 0 is refused below.
    EXPECT_FALSE(planStepProblem(state, catalogues, 4, false));
    state.payments = { QJsonObject { { "amount_cents", 100 }, { "installments", 0 } } };
    EXPECT_EQ(planStepProblem(state, catalogues, 4, false), "Informe parcelas válidas no pagamento");
    state.discountType = QStringLiteral("percentage");
    state.discountText = QStringLiteral("100,5");
    EXPECT_EQ(planStepProblem(state, catalogues, 3, false), "O desconto percentual não pode passar de 100%");
    state.discountText = QStringLiteral("100");
    // The limit is inclusive: 100 passes where 100,5 did not.
    EXPECT_FALSE(planStepProblem(state, catalogues, 3, false));
}

TEST(PlanRecord, ChangingTheDurationUnitCarriesTheValue)
{
    // Months and weeks convert at four weeks a month: 3 months give 12 weeks, and 10 weeks, 2.5
    // months, give 3. Going to days does not multiply, since 5 months give 7. Five days still make
    // 1 week, and an empty value stays empty.
    const struct
    {
        const char* from;
        const char* value;
        const char* to;
        const char* carried;
    } cases[] = {
        { "months", "3", "weeks", "12" },
        { "weeks", "10", "months", "3" },
        { "months", "5", "days", "7" },
        { "days", "5", "weeks", "1" },
        { "weeks", "", "months", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        PlanFormState state;
        state.durationUnit = QString::fromLatin1(c.from);
        state.durationText = QString::fromLatin1(c.value);
        changePlanDurationUnit(state, QString::fromLatin1(c.to));
        EXPECT_EQ(state.durationUnit, c.to);
        EXPECT_EQ(state.durationText, c.carried);
    }
}
