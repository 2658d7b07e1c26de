// The widget-free rules behind the agenda's appointment actions: which status runs which action, the
// texts after a WhatsApp send, the addresses built from a record, and the define-activity choices.

#include "features/agenda/actions/appointment_action_rules.h"
#include "features/agenda/actions/define_activity_rules.h"
#include "features/agenda/models/appointment_row_actions.h"

#include "wait_for.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using Action = AppointmentDetailAction;

// Builds a record from key and value pairs. A key given twice keeps its last value, as
// QJsonObject::insert replaces an existing entry.
QJsonObject actionRulesRecord(std::initializer_list<std::pair<QString, QJsonValue>> keys)
{
    QJsonObject record;
    for (const auto& [key, value] : keys)
        record.insert(key, value);
    return record;
}

} // namespace

TEST(AgendaActionRules, ChipStatusesMapToTheirActionsAndUnknownCodesToNothing)
{
    // The last two rows matter to callers: an unknown code and an empty one both give no action,
    // so neither falls through to some default change of status.
    const std::vector<std::pair<QString, std::optional<Action>>> cases {
        { "scheduled", Action::revertToScheduled },
        { "confirmed", Action::confirm },
        { "waiting", Action::checkIn },
        { "in_progress", Action::markInProgress },
        { "completed", Action::markCompleted },
        { "cancelled", Action::cancel },
        { "no_show", Action::noShow },
        { "archived", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [status, action] : cases)
        EXPECT_EQ(detailActionForStatus(status), action) << status.toStdString();
}

// The service's own message comes first whatever the status. Only a reply that was accepted may
// fall back to the standard success text; a refusal without usable words gives nothing to show.
TEST(AgendaActionRules, WhatsAppSendTextsNeverCallARefusalWithoutWordsASuccess)
{
    const QString sent = QStringLiteral("Confirmação enviada pelo WhatsApp.");
    const QJsonObject withMessage { { "message", "Nenhuma automação ativa." } };
    struct Case
    {
        const char* name;
        RefusableReply reply;
        // An empty optional means that the rule has no text to offer.
        std::optional<QString> shown;
    };
    const std::vector<Case> cases {
        { "sent, service words", { 200, withMessage }, QStringLiteral("Nenhuma automação ativa.") },
        { "sent, no words", { 200, {} }, sent },
        { "refused, service words", { 409, withMessage }, QStringLiteral("Nenhuma automação ativa.") },
        { "refused, map without message", { 409, QJsonObject { { "status", "no_automation" } } }, std::nullopt },
        { "refused, blank message", { 409, QJsonObject { { "message", "  " } } }, std::nullopt },
    };
    // With status 200 and no message the result is the fallback text. With 409 it is nullopt, and
    // a message of two blanks counts as no message.
    for (const Case& c : cases)
        EXPECT_EQ(whatsAppSendNotice(c.reply, sent), c.shown) << c.name;
}

TEST(AgendaActionRules, AddressesKeepIdsAndTitlesInsideTheirPlace)
{
    EXPECT_EQ(medicalRecordPath("12"), "/pacientes/12/prontuario?tab=evolucao");
    // The id is encoded as one path segment. The slashes become %2F and the question mark %3F, so
    // the text cannot add segments or a query of its own.
    EXPECT_EQ(medicalRecordPath("1/../admin?x=1"), "/pacientes/1%2F..%2Fadmin%3Fx%3D1/prontuario?tab=evolucao");
    // In the query, blanks become plus signs and the long dash becomes its three UTF-8 bytes, E2
    // 80 94.
    EXPECT_EQ(consentTermPath("7", QStringLiteral("Limpeza de pele")),
        "/assinaturas/novo?patient_id=7&title=Termo+%E2%80%94+Limpeza+de+pele");
    // The ampersand and equals sign are encoded, so x=1 stays part of patient_id and does not
    // become a separate parameter. An empty service name gives the general title.
    EXPECT_EQ(consentTermPath("7&x=1", ""), "/assinaturas/novo?patient_id=7%26x%3D1&title=Termo+de+consentimento");

    EXPECT_EQ(telemedicineRoomUrl(actionRulesRecord(
                  { { "telemedicine", QJsonObject { { "professional_url", "https://video.example/r/1" } } } })),
        "https://video.example/r/1");
    // An empty address counts as no room, and so does a telemedicine value that is a string and
    // not an object, as in the next check.
    EXPECT_EQ(
        telemedicineRoomUrl(actionRulesRecord({ { "telemedicine", QJsonObject { { "professional_url", "" } } } })),
        std::nullopt);
    EXPECT_EQ(telemedicineRoomUrl(actionRulesRecord({ { "telemedicine", "https://video.example" } })), std::nullopt);

    // Without a name the title falls back to "paciente", and without a service the dash is left
    // out too.
    EXPECT_EQ(followUpTaskTitle({}), "Follow-up: paciente");
    EXPECT_EQ(followUpTaskTitle(actionRulesRecord({ { "patient_name", "Ana" }, { "service", "Consulta" } })),
        QStringLiteral("Follow-up: Ana — Consulta"));
}

TEST(AgendaActionRules, PostBookingActionFollowsTheActivityCategoryUpToItsParent)
{
    const JsonList procedures { actionRulesRecord({ { "id", "p1" }, { "label", "Consulta" }, { "category_id", "c1" } }),
        actionRulesRecord({ { "id", "p2" }, { "label", "Peeling" }, { "category_id", "c2" } }) };
    // Only c1 names an action. Its child c1a has none, which forces the search up to the parent,
    // and c2 has neither an action nor a parent to ask.
    const JsonList categories {
        actionRulesRecord({ { "id", "c1" }, { "post_booking_action", "open_record" },
            { "children", QJsonArray { QJsonObject { { "id", "c1a" } } } } }),
        actionRulesRecord({ { "id", "c2" } }),
    };
    // The category is reached in three ways: by the procedure's id, by the pending category, or by
    // the service text matched to a label. The text " consulta " finds "Consulta", so case and
    // outer blanks do not count. When no action turns up, the answer is execute_service.
    const std::vector<std::pair<QJsonObject, QString>> cases {
        { actionRulesRecord({ { "procedure_id", "p1" } }), "open_record" },
        { actionRulesRecord({ { "pending_category_id", "c1a" } }), "open_record" },
        { actionRulesRecord({ { "service", " consulta " } }), "open_record" },
        { actionRulesRecord({ { "procedure_id", "p2" } }), "execute_service" },
        { actionRulesRecord({ { "service", "Outro" } }), "execute_service" },
    };
    for (const auto& [appointment, expected] : cases)
        EXPECT_EQ(agendaPostBookingAction(appointment, procedures, categories), expected);
}

TEST(AgendaActionRules, MenuOffersWhatTheStatusAllows)
{
    // Reduces the menu to its labels in order, so the checks can look at the first, the last and
    // the presence of single entries.
    const auto labels = [](const QJsonObject& appointment, AppointmentMenuOptions options = {}) {
        QStringList texts;
        for (const AppointmentMenuEntry& entry : appointmentMenuEntries(appointment, options))
            texts.append(entry.label);
        return texts;
    };
    const QStringList scheduled = labels(actionRulesRecord({ { "status", "scheduled" }, { "patient_id", "1" } }));
    EXPECT_EQ(scheduled.first(), "Marcar como realizado");
    EXPECT_TRUE(scheduled.contains("Confirmar"));
    EXPECT_TRUE(scheduled.contains(QStringLiteral("Enviar confirmação")));
    // The status is already scheduled, so going back to it is not offered.
    EXPECT_FALSE(scheduled.contains("Voltar para agendado"));
    EXPECT_EQ(scheduled.last(), "Excluir");

    // With opensRecord set, a waiting patient's menu starts with beginning the visit, ahead of the
    // plain status changes.
    const QStringList record
        = labels(actionRulesRecord({ { "status", "waiting" }, { "patient_id", "1" } }), { .opensRecord = true });
    EXPECT_EQ(record.first(), "Iniciar atendimento");
    EXPECT_TRUE(record.contains("Em atendimento"));

    // The record has no patient and is already completed, so both the contact entry and the change
    // to completed are absent.
    const QStringList noPatient = labels(actionRulesRecord({ { "status", "completed" } }));
    EXPECT_FALSE(noPatient.contains("WhatsApp"));
    EXPECT_FALSE(noPatient.contains("Marcar como realizado"));
    EXPECT_FALSE(noPatient.contains("Voltar para agendado"));

    // A visit whose execution is stored offers no second one, in the menu or as the row's first button.
    for (const bool executed : { false, true }) {
        SCOPED_TRACE(executed);
        const QJsonObject confirmed
            = actionRulesRecord({ { "status", "confirmed" }, { "patient_id", "1" }, { "has_execution", executed } });
        // The execute option is on in both rounds, so has_execution alone decides whether the
        // entry appears.
        EXPECT_EQ(labels(confirmed, { .execute = true }).contains("Executar atendimento"), !executed);
        // Looks through the whole row for a primary button, as its absence has to hold for all the
        // actions and not just the first.
        bool primary = false;
        for (const AppointmentRowAction& action : appointmentRowActions(confirmed, false))
            primary = primary || action.kind == AppointmentRowActionKind::primary;
        EXPECT_EQ(primary, !executed);
    }
}

TEST(AgendaActionRules, RowActionsFollowStatusPhonePatientAndTheRecord)
{
    struct Row
    {
        const char* label;
        // Colours are written as alpha, red, green and blue; the leading FF makes each one opaque.
        QRgb color;
        const char* icon;
        // True for the two rows that lead to the patient's record, the start button and the record
        // button.
        bool newWindow;
    };
    const Row start { "Iniciar consulta (abre o prontuário)", 0xFF7E57C2, "play_arrow", true };
    const Row carryOn { "Continuar atendimento", 0xFFFF9800, "play_arrow", false };
    const Row whatsApp { "Abrir WhatsApp", 0xFF25D366, "chat", false };
    const Row confirm { "Enviar confirmação pro paciente", 0xFF2196F3, "send", false };
    const Row record { "Prontuário", 0xFF009688, "description", true };
    const Row wristband { "Imprimir pulseira", 0xFF607D8B, "badge", false };
    const Row remove { "Excluir", 0xFFF44336, "delete", false };
    // Each case lists the complete row in order. The patient's id may be a number or a string, and
    // without one the record button is missing. The fifth case has only a WhatsApp number next to
    // an empty phone and gets no WhatsApp button. The last one has a status outside the known
    // codes, so only the wristband and delete buttons remain.
    const struct
    {
        QJsonObject appointment;
        bool opensRecord;
        std::vector<Row> rows;
    } cases[] = {
        { actionRulesRecord({ { "status", "scheduled" }, { "patient_phone", "11999990000" }, { "patient_id", 7 } }),
            false, { whatsApp, confirm, record, wristband, remove } },
        { actionRulesRecord({ { "status", "waiting" }, { "patient_id", "7" } }), true,
            { start, record, wristband, remove } },
        { actionRulesRecord({ { "status", "in_progress" } }), false, { carryOn, wristband, remove } },
        { actionRulesRecord({ { "status", "completed" } }), false, { wristband, remove } },
        { actionRulesRecord(
              { { "status", "completed" }, { "patient_phone", "" }, { "patient_whatsapp", "11999990000" } }),
            false, { wristband, remove } },
        { actionRulesRecord({ { "status", "agendado" } }), false, { wristband, remove } },
    };
    for (const auto& c : cases) {
        // Prints the appointment with any failure inside this round, since the cases have no
        // names.
        SCOPED_TRACE(QJsonDocument(c.appointment).toJson(QJsonDocument::Compact).toStdString());
        const QList<AppointmentRowAction> actions = appointmentRowActions(c.appointment, c.opensRecord);
        // Stops the test if the counts differ, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(actions.size(), qsizetype(c.rows.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            // The labels contain accented letters and are read as UTF-8; the icon names are plain
            // ASCII, so Latin-1 is enough for them.
            EXPECT_EQ(actions[i].label, QString::fromUtf8(c.rows[size_t(i)].label));
            EXPECT_EQ(actions[i].color, c.rows[size_t(i)].color) << c.rows[size_t(i)].label;
            EXPECT_EQ(actions[i].icon, QString::fromLatin1(c.rows[size_t(i)].icon)) << c.rows[size_t(i)].label;
            EXPECT_EQ(actions[i].hasNewWindow, c.rows[size_t(i)].newWindow) << c.rows[size_t(i)].label;
        }
    }
}

TEST(AgendaActionRules, PendingCategoryOffersItsSubcategoryActivitiesOrElseTheParents)
{
    const JsonList categories { actionRulesRecord({ { "id", "c1" }, { "name", "Estética" },
        { "children",
            QJsonArray { QJsonObject { { "id", "s1" }, { "name", "Facial" } },
                QJsonObject { { "id", "s2" }, { "name", "Corporal" } } } } }) };
    // p1 and p2 belong to both the category and its subcategory s1, p3 only to the category, and
    // p4 to none. p2 has no label, so its name is used, and the blanks around it must not affect
    // the order.
    const JsonList procedures {
        actionRulesRecord({ { "id", "p1" }, { "label", "peeling" }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "c1", "s1" } } }),
        actionRulesRecord({ { "id", "p2" }, { "name", " Limpeza " }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "c1", "s1" } } }),
        actionRulesRecord({ { "id", "p3" }, { "label", "Drenagem" }, { "category_id", "c1" } }),
        actionRulesRecord({ { "id", "p4" }, { "label", "Sem categoria" } }),
    };
    const auto ids = [&procedures, &categories](const QString& pending) {
        QStringList found;
        for (const QJsonObject& option : pendingActivityOptions(locatePendingCategory(categories, pending), procedures))
            found.append(option.value("id").toString());
        return found;
    };
    // The result is sorted by text, not by the order of the list: Limpeza comes before peeling.
    EXPECT_EQ(ids("s1"), QStringList({ "p2", "p1" }));
    // No activity belongs to s2, so the parent's three are offered instead of an empty list:
    // Drenagem, Limpeza, peeling.
    EXPECT_EQ(ids("s2"), QStringList({ "p3", "p2", "p1" }));
    EXPECT_EQ(ids("c1"), QStringList({ "p3", "p2", "p1" }));
    // A category that no longer exists leaves only the activities that have no category at all.
    EXPECT_EQ(ids("gone"), QStringList({ "p4" }));
    EXPECT_EQ(pendingCategoryName(locatePendingCategory(categories, "s2")), QStringLiteral("Estética - Corporal"));
}

TEST(AgendaActionRules, DefinedActivityUpdateSendsOnlyWhatWasGiven)
{
    const JsonList procedures { actionRulesRecord({ { "id", "p1" }, { "label", " Peeling " } }) };
    const QJsonObject appointment { { "starts_at", "2026-03-02T10:00:00-03:00" } };

    // 10:00 at -03:00 is 13:00 in UTC, and the 45 minutes typed with blanks around them move the
    // end to 13:45.
    const QJsonObject full
        = definedActivityUpdate(appointment, definedActivityFrom(procedures, "p1", " 45 ", "R$ 120,50"));
    EXPECT_EQ(full.value("service"), "Peeling");
    // isNull() is false for an absent key, so this shows that null is really sent, which is what
    // clears the pending category.
    EXPECT_TRUE(full.value("pending_category_id").isNull());
    // The end goes out as every instant does: in UTC.
    EXPECT_EQ(full.value("ends_at"), "2026-03-02T13:45:00.000Z");
    // "R$ 120,50" becomes 12050 cents, written both as the value and as the original value.
    EXPECT_EQ(full.value("value_cents").toInteger(), 12050);
    EXPECT_EQ(full.value("original_value_cents").toInteger(), 12050);
    // Typed amounts reach the body without a trip through floating point.
    EXPECT_EQ(definedActivityUpdate(appointment, definedActivityFrom(procedures, "p1", "", "R$ 90.071.992.547.409,93"))
                  .value("value_cents")
                  .toInteger(),
        9007199254740993LL);
    EXPECT_FALSE(full.contains("procedure_id"));

    // Zero, empty and unreadable durations are treated alike: no end is sent, so the appointment's
    // own end is not overwritten. The pending category is still cleared, since an activity was
    // chosen.
    for (const QString& duration : { QString("0"), QString(""), QString("abc") }) {
        const QJsonObject bare
            = definedActivityUpdate(appointment, definedActivityFrom(procedures, "p1", duration, ""));
        EXPECT_FALSE(bare.contains("ends_at")) << duration.toStdString();
        EXPECT_FALSE(bare.contains("value_cents"));
        EXPECT_TRUE(bare.contains("pending_category_id"));
    }
}

TEST(AgendaActionRules, BatchKeepsTheDefinedAndDropsAPendingOneTheUserDeclined)
{
    // The third entry has the key with a null value, which counts as not pending, just like the
    // first entry without the key.
    const JsonList batch { actionRulesRecord({ { "id", "1" } }),
        actionRulesRecord({ { "id", "2" }, { "pending_category_id", "c1" } }),
        actionRulesRecord({ { "id", "3" }, { "pending_category_id", QJsonValue::Null } }),
        actionRulesRecord({ { "id", "4" }, { "pending_category_id", "c1" } }) };
    QStringList asked;
    // The callback changes the appointment in place through the reference and accepts only the
    // fourth. It is kept in a variable because a coroutine reads its captures from the lambda
    // object, which must outlive the task.
    const auto define = [&asked](QJsonObject& appointment) -> QCoro::Task<bool> {
        const QString id = appointment.value("id").toString();
        asked.append(id);
        appointment.insert("service", "Definida");
        co_return id == "4";
    };
    const JsonList kept = waitForTask(keepWithDefinedActivity(batch, define));
    // Only the two pending appointments are asked about, one after the other in batch order.
    EXPECT_EQ(asked, QStringList({ "2", "4" }));
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept.at(0).value("id"), "1");
    EXPECT_EQ(kept.at(1).value("id"), "3");
    EXPECT_EQ(kept.at(2).value("id"), "4");
    // The service set by the callback reaches the returned list. The second appointment was
    // changed in the same way but is dropped, because its answer was false.
    EXPECT_EQ(kept.at(2).value("service"), "Definida");
}

TEST(AgendaActionRules, ReturnIsOfferedOnlyWhenNothingLiveIsBookedLater)
{
    // The record has no patient_name, which the last checks rely on for the fallback name.
    const QJsonObject seen { { "id", "5" }, { "patient_id", "9" }, { "professional_name", "Dra. Lia" },
        { "starts_at", "2026-03-02T10:00:00-03:00" } };
    // This is the same instant as the visit's start, 10:00 at -03:00.
    const QDateTime now = QDateTime::fromString("2026-03-02T13:00:00Z", Qt::ISODate);
    // The default id differs from the visit's own id, 5. The case "only itself" passes 5 to show
    // that the visit does not count as its own return.
    const auto later = [](const char* status, const char* startsAt, const char* id = "6") {
        return QJsonObject { { "id", id }, { "status", status }, { "starts_at", startsAt } };
    };
    struct Case
    {
        const char* name;
        QJsonObject appointment;
        JsonList booked;
        bool offered;
    };
    QJsonObject additional = seen;
    additional.insert("is_additional", true);
    QJsonObject noPatient = seen;
    noPatient.remove("patient_id");
    // A later booking blocks the offer only while it is live: confirmed on 20 March does,
    // cancelled on that day does not, and one from 20 February lies in the past. An additional
    // service or a missing patient rules the offer out even with nothing booked.
    const std::vector<Case> cases {
        { "nothing booked", seen, {}, true },
        { "confirmed later", seen, { later("confirmed", "2026-03-20T10:00:00-03:00") }, false },
        { "cancelled later", seen, { later("cancelled", "2026-03-20T10:00:00-03:00") }, true },
        { "booked earlier", seen, { later("scheduled", "2026-02-20T10:00:00-03:00") }, true },
        { "only itself", seen, { later("scheduled", "2026-03-02T10:00:00-03:00", "5") }, true },
        { "extra service", additional, {}, false },
        { "no patient", noPatient, {}, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextSessionOfferFrom(c.appointment, c.booked, now).has_value(), c.offered) << c.name;
    const std::optional<NextSessionOffer> offer = nextSessionOfferFrom(seen, {}, now);
    // Checked first because the next lines read through the optional.
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->patientName, "paciente");
    EXPECT_EQ(offer->professionalName, "Dra. Lia");
}

TEST(AgendaActionRules, ReceivableIsTheAppointmentsEntryWithSomethingStillOpen)
{
    // Each of the first three entries fails for one reason: e1 is paid, e2 is pending but has 100
    // of 100 cents paid, and e3 belongs to another appointment. e4 is the first with money still
    // open.
    const JsonList entries {
        QJsonObject { { "id", "e1" }, { "appointment_id", 5 }, { "status", "paid" }, { "amount_cents", 100 } },
        QJsonObject { { "id", "e2" }, { "appointment_id", "5" }, { "status", "pending" }, { "amount_cents", 100 },
            { "paid_amount_cents", 100 } },
        QJsonObject { { "id", "e3" }, { "appointment_id", "6" }, { "status", "pending" }, { "amount_cents", 100 } },
        QJsonObject { { "id", "e4" }, { "appointment_id", 5 }, { "status", "partial" }, { "amount_cents", 15000 },
            { "paid_amount_cents", 5000 } },
    };
    // The id is given as text and still matches e4, whose appointment_id is the number 5.
    const std::optional<QJsonObject> found = receivableForAppointment(entries, "5");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->value("id"), "e4");
    // 15000 less the 5000 already paid leaves 10000.
    EXPECT_EQ(remainingCentsOf(*found), 10000);
    // A remaining amount given by the entry is used as it is: the result is 70, not the 500 of the
    // full amount.
    EXPECT_EQ(remainingCentsOf(QJsonObject { { "remaining_amount_cents", 70 }, { "amount_cents", 500 } }), 70);
    EXPECT_FALSE(receivableForAppointment(entries, "7"));
}
