// The round trips of the payment account's and the plans' smaller forms: a Pix key, a Pix paid from the
// balance, a chargeback's defence with its files, a plan's status, the instalments a plan is approved with,
// and an expense series split again (see form_round_trip.h). A new form is a new entry.

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/widgets/chargeback_dispute_dialog.h"
#include "features/payment_account/widgets/pay_pix_dialog.h"
#include "features/payment_account/widgets/pix_receive_dialog.h"
#include "features/payments/resplit_installments_dialog.h"
#include "features/treatment_plans/patient_treatment_plans_panel.h"
#include "features/treatment_plans/treatment_plan_approval.h"
#include "features/treatment_plans/widgets/patient_plan_actions.h"

#include "chosen_file_picker.h"
#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// ---- A Pix key for a clinic that has none ------------------------------------------------------------------

void openPixWithoutKey(const RoundTripHost& on, const QString&)
{
    on.store.replaceAll(QStringLiteral("pix_keys"), QJsonArray());
    whileAlive(on.window, showPixReceiveDialog(on.window), [] {});
    EXPECT_TRUE(waitUntil([] {
        const PixReceiveDialog* dialog = visibleDialog<PixReceiveDialog>();
        return dialog && !dialog->isLoading();
    }));
}

// ---- A Pix copy-and-paste code paid from the balance, with the confirmation code ------------------------

const QString dentalSulPix = QStringLiteral(
    "00020126440014br.gov.bcb.pix0122dental.sul@pix.exemplo5204000053039865406150.005802BR5920DENTAL SUL MATERIAIS"
    "6012PORTO ALEGRE62140510PEDIDO4471630492CD");

void openPayPix(const RoundTripHost& on, const QString&)
{
    readProvider(modalAnswersProvider).answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    whileAlive(on.window, showPayPixDialog(on.window, [] {}), [](std::optional<bool>) {});
}

QList<RoundTripField> payPixFields()
{
    return {
        { .name = "payPixCode",
            .input = RoundTripInput::textArea,
            .typed = dentalSulPix,
            .key = "payload",
            .stored = dentalSulPix },
        // The amount is the code's: read, then shown, then paid.
        { .name = "payPixRead", .input = RoundTripInput::press },
    };
}

// ---- A chargeback defended with two files ------------------------------------------------------------------

struct EvidenceFile
{
    QString name;
    QByteArray bytes;
};

const EvidenceFile evidenceFiles[] = {
    { QStringLiteral("recibo-marcos.pdf"), QByteArray("%PDF-1.4\nRecibo — restauração 26\n%%EOF\n") },
    { QStringLiteral("foto do consultório — ângulo 2.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x') },
};

QString evidenceDigest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What the file dialog "chooses": the fixture's files, or more of them for a form that asks so.
QStringList& pickedEvidence()
{
    static QStringList paths;
    return paths;
}

void openChargebackDispute(const RoundTripHost& on, const QString& id)
{
    whileAlive(on.window, showChargebackDisputeDialog(on.window, id, QStringLiteral("Marcos Antônio Carvalho")),
        [](FormDialogEnd) {});
}

// What the service keeps of the files sent: each one's name, size and digest, in the order attached.
// Twelve files chosen at once where eleven at most are sent: the first eleven go, in the order chosen.
void openChargebackDisputeWithTwelve(const RoundTripHost& on, const QString& id)
{
    const QString folder = QFileInfo(pickedEvidence().first()).absolutePath();
    for (int index = 3; index <= 12; ++index) {
        QFile written(QDir(folder).filePath(QStringLiteral("comprovante %1.jpg").arg(index)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(QByteArray(index, 'j'));
        pickedEvidence().append(written.fileName());
    }
    openChargebackDispute(on, id);
}

QJsonObject chargebackDisputeStored()
{
    QJsonObject stored { { "status", "IN_DISPUTE" }, { "evidence_count", 2 } };
    for (int index = 0; index < 2; ++index) {
        const QString at = QStringLiteral("evidence_files.") + QString::number(index);
        stored.insert(at + QStringLiteral(".name"), evidenceFiles[index].name);
        stored.insert(at + QStringLiteral(".size_bytes"), evidenceFiles[index].bytes.size());
        stored.insert(at + QStringLiteral(".sha256"), evidenceDigest(evidenceFiles[index].bytes));
    }
    return stored;
}

// ---- A plan's status, from the patient's plans tab ---------------------------------------------------------

void openPlanStatus(const RoundTripHost& on, const QString& id)
{
    const std::optional<QJsonObject> stored = on.store.find(QStringLiteral("treatment_plans"), id);
    ASSERT_TRUE(stored.has_value());
    auto* panel = new PatientTreatmentPlansPanel(dev::DemoStore::idText(stored->value(u"patient_id")));
    on.show(panel);
    ASSERT_TRUE(waitUntil([panel] { return panel->state().status() == LoadStatus::ready; }));
    // The tab's plans, whichever of its views (treatments or quotes) lists the plan.
    for (const QJsonObject& plan : panel->state().value().value_or(JsonList())) {
        if (dev::DemoStore::idText(plan.value(u"id")) == id)
            whileAlive(panel, panel->actions()->editStatus(plan), [] {});
    }
}

// An approved plan asks why its status changes.
const RoundTripQuestion planStatusReason { .dialog = "planReasonDialog",
    .field = "planReasonField",
    .typed = "Paciente mudou de cidade.",
    .button = "planReasonConfirm" };

// The plan stopped, and its open charge nothing was paid of cancelled as chosen; the one part paid stays.
bool planInterruptedCancellingCharges(const dev::DemoStore& store)
{
    const std::optional<QJsonObject> plan = store.find(QStringLiteral("treatment_plans"), QStringLiteral("1"));
    const std::optional<QJsonObject> unpaid = store.find(QStringLiteral("financial_entries"), QStringLiteral("fe70"));
    const std::optional<QJsonObject> partPaid = store.find(QStringLiteral("financial_entries"), QStringLiteral("fe91"));
    return plan && plan->value(u"status") == QJsonValue("interrupted") && unpaid
        && unpaid->value(u"status") == QJsonValue("cancelled") && partPaid
        && partPaid->value(u"status") == QJsonValue("partial");
}

// ---- The instalments a plan without payments is approved with ---------------------------------------------

void openPlanApproval(const RoundTripHost& on, const QString& id)
{
    whileAlive(on.window, approvePlanFillingPayments(on.window, id, {}), [](bool) {});
}

QList<RoundTripField> planApprovalFields()
{
    return {
        { .name = "planPaymentMethod",
            .input = RoundTripInput::select,
            .typed = "Boleto",
            .key = "payments.0.method",
            .stored = "boleto" },
        { .name = "planPaymentAccount",
            .input = RoundTripInput::select,
            .typed = "Itaú — conta corrente",
            .key = "payments.0.bank_account_id",
            .stored = "ba1" },
        // Three instalments are three payments of the plan, two months apart from today, the cent left over
        // on the last.
        { .name = "planPaymentInstallments", .typed = "3", .key = "payments.2.method", .stored = "boleto" },
        { .name = "planPaymentFrequency",
            .input = RoundTripInput::select,
            .typed = "Bimestral",
            .key = "payments.1.due_date",
            .stored = "2027-02-16",
            .revealed = true },
        // The plan's whole price, as an approval's parts must add up to it.
        { .name = "planPaymentAmount", .typed = "466000", .key = "payments.0.amount_cents", .stored = 155333 },
    };
}

// A card in ten: by the clinic's card rule each instalment is a payment of its own, a month apart.
QList<RoundTripField> planApprovalCardFields()
{
    return {
        { .name = "planPaymentMethod",
            .input = RoundTripInput::select,
            .typed = "Cartão de crédito",
            .key = "payments.0.method",
            .stored = "cartao_credito" },
        { .name = "planPaymentInstallments", .typed = "10", .key = "payments.9.method", .stored = "cartao_credito" },
        { .name = "planPaymentAmount", .typed = "466000", .key = "payments.9.amount_cents", .stored = 46600 },
    };
}

bool planApproved(const dev::DemoStore& store)
{
    const std::optional<QJsonObject> plan = store.find(QStringLiteral("treatment_plans"), QStringLiteral("2"));
    return plan && plan->value(u"approved_at").isString();
}

// ---- What is open of an instalment series, split again -------------------------------------------------------

// "Autoclave nova" in three: one paid, one part paid, one of R$ 1.200,00 still to pay.
void openResplit(const RoundTripHost& on, const QString&)
{
    QJsonArray entries;
    for (const char* id : { "fe61", "fe62", "fe63" })
        entries.append(*on.store.find(QStringLiteral("financial_entries"), QLatin1String(id)));
    const QJsonObject series { { "description", "Autoclave nova" }, { "entries", entries } };
    whileAlive(on.window, showResplitInstallmentsDialog(on.window, series), [](bool) {});
}

// Three even instalments, the first due earlier than proposed.
QList<RoundTripField> resplitFields()
{
    return {
        { .name = "resplitCount", .typed = "3" },
        { .name = "resplitDue",
            .input = RoundTripInput::date,
            .typed = "30/12/2026",
            .key = "due_date",
            .stored = "2026-12-30" },
    };
}

// The instalments of the new plan, in the order made.
QList<QJsonObject> resplitInstalments(const dev::DemoStore& store)
{
    QList<QJsonObject> made;
    for (const QJsonValue& value : store.all(QStringLiteral("financial_entries"))) {
        if (value.toObject().value(u"description").toString().startsWith(u"Autoclave nova ("))
            made.append(value.toObject());
    }
    return made;
}

// The one replaced is cancelled and the one part paid stays.
void expectResplitReplaced(const dev::DemoStore& store)
{
    const auto status = [&store](const char* entry) {
        return store.find(QStringLiteral("financial_entries"), QLatin1String(entry))->value(u"status").toString();
    };
    EXPECT_EQ(status("fe63").toStdString(), "cancelled");
    EXPECT_EQ(status("fe62").toStdString(), "partial");
}

// The three instalments hold what was open, a month apart after the first.
void resplitStoredBeside(const dev::DemoStore& store, const QString& id)
{
    const std::optional<QJsonObject> first = store.find(QStringLiteral("financial_entries"), id);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->value(u"description").toString().toStdString(), "Autoclave nova (1/3)");
    QStringList dues;
    for (const QJsonObject& entry : resplitInstalments(store)) {
        EXPECT_EQ(entry.value(u"amount_cents").toInteger(), 40000)
            << entry.value(u"description").toString().toStdString();
        dues.append(entry.value(u"due_date").toString());
    }
    EXPECT_EQ(dues, (QStringList { "2026-12-30", "2027-02-05", "2027-03-05" }));
    expectResplitReplaced(store);
}

// Seven instalments of R$ 1.200,00: the same amount each, what is left over on the last, each a month after
// the one before from the first proposed.
void resplitSevenStoredBeside(const dev::DemoStore& store, const QString&)
{
    const QList<QJsonObject> made = resplitInstalments(store);
    ASSERT_EQ(made.size(), 7);
    for (int index = 0; index < made.size(); ++index) {
        EXPECT_EQ(made.at(index).value(u"amount_cents").toInteger(), index < 6 ? 17142 : 17148) << index;
        EXPECT_EQ(
            made.at(index).value(u"due_date").toString(), QDate(2027, 1, 5).addMonths(index).toString(Qt::ISODate))
            << index;
    }
    expectResplitReplaced(store);
}

const RoundTripForm billingRoundTripForms[] = {
    { .name = "pix_key_new",
        .collection = "pix_keys",
        .open = openPixWithoutKey,
        .formName = "pixNoKey",
        .saveButton = "pixCreateKey",
        .createsOnly = true,
        .storedFromOpening = { { "type", "EVP" }, { "status", "ACTIVE" } },
        .fields = {} },
    { .name = "pay_pix_from_balance",
        .collection = "account_transfers",
        .open = openPayPix,
        .formName = "payPixDialog",
        .saveButton = "payPixPay",
        .createsOnly = true,
        .storedFromOpening
        = { { "operation_type", "PIX" }, { "amount_cents", 15000 }, { "receiver_name", "DENTAL SUL MATERIAIS" } },
        .fields = payPixFields(),
        // The code is paid once the service has read it, as the user sees its receiver and amount first.
        .settled =
            [](QWidget* form) {
                const auto* dialog = qobject_cast<PayPixDialog*>(form);
                return dialog && dialog->decoded().has_value();
            } },
    { .name = "chargeback_dispute",
        .collection = "chargebacks",
        .recordId = "cb1",
        .open = openChargebackDispute,
        .formName = "chargebackDisputeDialog",
        .saveButton = "chargebackDisputeSend",
        .storedFromOpening = chargebackDisputeStored(),
        .fields = { { .name = "chargebackDisputeAttach", .input = RoundTripInput::press } },
        .editsOnly = true },
    { .name = "chargeback_dispute_most_files",
        .collection = "chargebacks",
        .recordId = "cb1",
        .open = openChargebackDisputeWithTwelve,
        .formName = "chargebackDisputeDialog",
        .saveButton = "chargebackDisputeSend",
        .storedFromOpening = { { "evidence_count", 11 }, { "evidence_files.0.name", "recibo-marcos.pdf" },
            { "evidence_files.10.name", "comprovante 11.jpg" }, { "evidence_files.10.size_bytes", 11 } },
        .fields = { { .name = "chargebackDisputeAttach", .input = RoundTripInput::press } },
        .editsOnly = true },
    { .name = "treatment_plan_status",
        .collection = "treatment_plans",
        .recordId = "1",
        .open = openPlanStatus,
        .formName = "planStatusDialog",
        .saveButton = "planStatusSave",
        .saveAsks = planStatusReason,
        // The reason is kept in the plan's history.
        .storedFromOpening = { { "history.0.justification", "Paciente mudou de cidade." } },
        .fields = { { .name = "planStatusField",
                        .input = RoundTripInput::select,
                        .typed = "Interrompido",
                        .key = "status",
                        .stored = "interrupted" },
            { .name = "planStatusCancelCharges", .input = RoundTripInput::check, .typed = "sim", .revealed = true } },
        .editsOnly = true,
        .written = planInterruptedCancellingCharges },
    // A plan never approved changes status without a reason, and its dialog opens on the status stored: an
    // expired plan's status is none of the choices, and an untouched save keeps it.
    { .name = "treatment_plan_status_unapproved",
        .collection = "treatment_plans",
        .recordId = "8",
        .open = openPlanStatus,
        .formName = "planStatusDialog",
        .saveButton = "planStatusSave",
        .fields = { { .name = "planStatusField",
            .input = RoundTripInput::select,
            .typed = "Concluído",
            .key = "status",
            .stored = "completed",
            .unusual = "expired",
            .unusualShown = "" } },
        .written =
            [](const dev::DemoStore& store) {
                const std::optional<QJsonObject> plan
                    = store.find(QStringLiteral("treatment_plans"), QStringLiteral("8"));
                return plan && plan->value(u"status") == QJsonValue("completed");
            } },
    { .name = "treatment_plan_approval_instalments",
        .collection = "treatment_plans",
        .recordId = "2",
        .open = openPlanApproval,
        .formName = "treatmentPlanPaymentsDialog",
        .saveButton = "planPaymentsSave",
        .storedFromOpening = { { "status", "active" }, { "is_quote", false }, { "payments.0.due_date", "2026-12-16" },
            { "payments.2.due_date", "2027-04-16" }, { "payments.2.amount_cents", 155334 },
            { "payments.2.bank_account_id", "ba1" } },
        .fields = planApprovalFields(),
        .editsOnly = true,
        .written = planApproved },
    { .name = "treatment_plan_approval_card",
        .collection = "treatment_plans",
        .recordId = "2",
        .open = openPlanApproval,
        .formName = "treatmentPlanPaymentsDialog",
        .saveButton = "planPaymentsSave",
        .storedFromOpening = { { "status", "active" } },
        .fields = planApprovalCardFields(),
        .editsOnly = true,
        .written = planApproved },
    { .name = "expense_series_resplit_seven",
        .collection = "financial_entries",
        .open = openResplit,
        .formName = "resplitInstallmentsDialog",
        .saveButton = "resplitSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "status", "pending" }, { "description", "Autoclave nova (1/7)" } },
        .fields = { { .name = "resplitCount", .typed = "7" } },
        .storedBeside = resplitSevenStoredBeside },
    { .name = "expense_series_resplit",
        .collection = "financial_entries",
        .open = openResplit,
        .formName = "resplitInstallmentsDialog",
        .saveButton = "resplitSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "status", "pending" }, { "amount_cents", 40000 } },
        .fields = resplitFields(),
        .storedBeside = resplitStoredBeside },
};

// The files a defence attaches are written where the file dialog "chooses" them.
class BillingFormRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
protected:
    void SetUp() override
    {
        FormRoundTripTest::SetUp();
        pickedEvidence().clear();
        for (const EvidenceFile& file : evidenceFiles) {
            QFile written(QDir(m_folder.path()).filePath(file.name));
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(file.bytes);
            pickedEvidence().append(written.fileName());
        }
        scope().overrideWith(filePickerProvider, [](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(pickedEvidence()));
        });
    }

    void TearDown() override
    {
        FormRoundTripTest::TearDown();
        pickedEvidence().clear();
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST_P(BillingFormRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BillingForms, BillingFormRoundTrips, ::testing::ValuesIn(billingRoundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
