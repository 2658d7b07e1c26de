// The column beside a finished PDF, on its own against the development service (Maria, patient 1: no
// WhatsApp field, so her phone; her e-mail on record; the clinic's "Recepção" number connected).

#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_documents/ready_document_side_panel.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

class ReadyDocSidePanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    ReadyDocSidePanel* open(ReadyDocumentInputs inputs)
    {
        if (inputs.patientId.isEmpty())
            inputs.patientId = QStringLiteral("1");
        return show(new ReadyDocSidePanel(std::move(inputs)));
    }

    // Document 5813 with `section` opened and read.
    ReadyDocSidePanel* openDocument(const QString& title, const char* section)
    {
        ReadyDocumentInputs inputs;
        inputs.documentId = QStringLiteral("5813");
        inputs.documentTitle = title;
        ReadyDocSidePanel* side = open(std::move(inputs));
        if (!click(side, section) || !waitUntil([side] { return side->isLoaded(); }))
            return nullptr;
        return side;
    }

    // The first read of the numbers fails, later ones answer `instances`; gives the count of reads.
    std::shared_ptr<int> failFirstNumbersRead(QJsonArray instances)
    {
        auto reads = std::make_shared<int>(0);
        service().replace("GET", "/v1/whatsapp/instances", [reads, instances](const RecordedRequest&) {
            ++*reads;
            if (*reads == 1)
                return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503);
            return FakeAnswer::json(QJsonObject { { "instances", instances } });
        });
        return reads;
    }

    // Document 5813 shown, nothing opened yet.
    ReadyDocSidePanel* openUnread()
    {
        ReadyDocumentInputs inputs;
        inputs.documentId = QStringLiteral("5813");
        inputs.documentTitle = QStringLiteral("Pedido");
        return open(std::move(inputs));
    }

    static QJsonObject lastBody(const std::vector<RecordedRequest>& sent)
    {
        return sent.empty() ? QJsonObject {} : sent.back().json().toObject();
    }

    bool noticed(const QString& text)
    {
        return waitUntil([this, text] { return notices().contains(text); });
    }

    // The tint at a box's right edge, clear of its icon and label.
    static QColor tintOf(QWidget* box) { return box->grab().toImage().pixelColor(box->width() - 3, box->height() / 2); }
};

TEST(ReadyDocumentRulesTest, TheNumberThatSendsByDefault)
{
    const JsonList instances { QJsonObject { { "id", "a" } }, QJsonObject { { "id", "b" } } };
    const QJsonObject routes { { "receitas", "b" }, { "default", "a" }, { "prontuario", "gone" } };
    EXPECT_EQ(preferredInstanceId(instances, routes, "receitas"), "b");
    EXPECT_EQ(preferredInstanceId(instances, routes, "prontuario"), "a");
    EXPECT_EQ(preferredInstanceId(instances, QJsonValue("x"), "receitas"), "a");
    EXPECT_EQ(preferredInstanceId({}, routes, "receitas"), std::nullopt);
}

// The caller's variables fill the message, with the document's title always its own; the address needs an
// "@"; once read, a section opens again without a second read.
TEST_F(ReadyDocSidePanelTest, AnEmailGoesWithTheCallersVariablesAndTheReadIsKept)
{
    ReadyDocumentInputs inputs;
    inputs.documentId = QStringLiteral("5813");
    inputs.documentTitle = QStringLiteral("Pedido de exames");
    inputs.variableTokens = VariableValues { { QStringLiteral("primeiro_nome"), QStringLiteral("Mari") },
        { QStringLiteral("titulo_documento"), QStringLiteral("Outro título") } };
    inputs.resolvePrintTemplateId = [] { return std::optional<QString>(QStringLiteral("504")); };
    ReadyDocSidePanel* side = open(std::move(inputs));
    ASSERT_TRUE(click(side, "E-mail"));
    ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
    EXPECT_EQ(side->openSection(), ReadyDocSidePanel::Section::email);
    EXPECT_TRUE(shows(side, "Para"));
    EXPECT_EQ(side->emailField()->text(), "maria.silva1@exemplo.com.br");
    EXPECT_EQ(side->messageField()->toPlainText(), "Seus documentos estão prontos.") << "the clinic's text";
    retype(side->emailField(), QStringLiteral("maria.exemplo.com"));
    EXPECT_FALSE(side->sendButton()->isEnabled());
    retype(side->emailField(), QStringLiteral(" maria@trabalho "));
    EXPECT_TRUE(side->sendButton()->isEnabled());
    side->messageField()->setPlainText(QStringLiteral("  {{primeiro_nome}}: {{titulo_documento}}  "));

    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed("Documento enviado por e-mail."));
    EXPECT_EQ(side->openSection(), ReadyDocSidePanel::Section::none);
    const QJsonObject body = lastBody(service().requestsTo("POST", "/v1/documents/5813/send"));
    EXPECT_EQ(body.value("channel"), "email");
    EXPECT_EQ(body.value("email"), "maria@trabalho");
    EXPECT_EQ(body.value("message"), "Mari: Pedido de exames");
    EXPECT_EQ(body.value("print_template_id").toVariant().toString(), "504");
    EXPECT_FALSE(body.contains("instance_id"));
    EXPECT_FALSE(body.value("save_email").toBool()) << "the record keeps its own address";

    ASSERT_TRUE(click(side, "WhatsApp"));
    EXPECT_EQ(side->recipientLine()->text(), "Para: (11) 98137-1211 (da ficha)");
    EXPECT_EQ(side->emailField()->text(), " maria@trabalho ") << "what was typed stays";
    EXPECT_EQ(service().requestsTo("GET", "/v1/whatsapp/instances").size(), 1U);
}

// A prescription goes through its own route with the number routed to "receitas"; the service's refusal
// is said and the section stays open.
TEST_F(ReadyDocSidePanelTest, APrescriptionSendsFromTheRoutedNumberAndARefusalIsSaid)
{
    const QJsonArray instances { QJsonObject { { "id", "w1" }, { "name", "Recepção" }, { "status", "connected" } },
        QJsonObject { { "id", "w2" }, { "name", "Financeiro" }, { "status", "disconnected" } },
        QJsonObject { { "id", "w3" }, { "phone", "5511955554444" }, { "status", "connected" } } };
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "instances", instances } }));
    service().replace("GET", "/v1/whatsapp/dispatch-routes",
        FakeAnswer::json(QJsonObject { { "routes", QJsonObject { { "receitas", "w3" }, { "default", "w1" } } } }));
    ReadyDocumentInputs inputs;
    inputs.documentId = QStringLiteral("9");
    inputs.isPrescription = true;
    inputs.documentTitle = QStringLiteral("Receita");
    ReadyDocSidePanel* side = open(std::move(inputs));
    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
    EXPECT_EQ(side->instanceField()->value().toString(), "w3");
    EXPECT_EQ(side->instanceField()->options().size(), 2) << "only connected numbers";
    // Without the caller's variables, the patient's own.
    side->messageField()->setPlainText(QStringLiteral("Olá {{primeiro_nome}}, {{titulo_documento}}"));

    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed("Não foi possível enviar: Sem WhatsApp conectado no sistema."));
    EXPECT_EQ(side->openSection(), ReadyDocSidePanel::Section::whatsapp);
    EXPECT_FALSE(side->isSending());
    const QJsonObject body = lastBody(service().requestsTo("POST", "/v1/patients/1/prescriptions/9/send"));
    EXPECT_EQ(body.value("channel"), "whatsapp");
    EXPECT_EQ(body.value("instance_id"), "w3");
    EXPECT_EQ(body.value("message"), "Olá Maria, Receita");
}

// A send whose answer was lost is told as unconfirmed and stays open; pressed again unchanged it goes under
// the key it had, so the service does not send twice; a changed message is another send.
TEST_F(ReadyDocSidePanelTest, ASendWhoseAnswerIsLostIsRetriedUnderItsKey)
{
    ReadyDocSidePanel* side = openDocument(QStringLiteral("Pedido de exames"), "E-mail");
    ASSERT_TRUE(side);
    service().injectFault("POST", "/v1/documents/{id}/send", { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed(ErrorTexts::unconfirmedSave)) << notices().join(" | ").toStdString();
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    EXPECT_EQ(side->openSection(), ReadyDocSidePanel::Section::email);
    ASSERT_TRUE(waitUntil([side] { return side->sendButton()->isEnabled(); }));
    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(noticed("Documento enviado por e-mail."));
    ASSERT_TRUE(click(side, "E-mail"));
    side->messageField()->setPlainText(QStringLiteral("Outra mensagem"));
    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/documents/5813/send").size() == 3; }));
    const auto sent = service().requestsTo("POST", "/v1/documents/5813/send");
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_NE(sent[1].header("Idempotency-Key"), sent[2].header("Idempotency-Key"));
}

// A failed read is silent: no number, the built-in message with its placeholders, and the next opening
// reads again. An empty WhatsApp on the record does not fall back to the phone; with no number connected
// only "Automático" is offered.
TEST_F(ReadyDocSidePanelTest, AFailedReadIsTriedAgainOnTheNextOpening)
{
    const std::shared_ptr<int> reads = failFirstNumbersRead(
        QJsonArray { QJsonObject { { "id", "w2" }, { "name", "Financeiro" }, { "status", "disconnected" } } });
    service().replace("GET", "/v1/patients/{id}",
        FakeAnswer::json(QJsonObject { { "patient",
            QJsonObject { { "id", 1 }, { "name", "Maria" }, { "whatsapp", "" }, { "phone", "(11) 98137-1211" } } } }));
    ReadyDocSidePanel* side = openUnread();
    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(waitUntil([side] { return side->messageField()->isVisible(); }));
    EXPECT_FALSE(side->isLoaded());
    EXPECT_EQ(side->messageField()->toPlainText(),
        "Olá {{primeiro_nome}}! Segue o documento {{titulo_documento}} enviado por {{nome_clinica}}.");
    EXPECT_EQ(side->recipientLine()->text(), "Paciente sem WhatsApp na ficha");
    EXPECT_FALSE(side->sendButton()->isEnabled());
    EXPECT_TRUE(notices().isEmpty()) << notices().join(" | ").toStdString();
    ASSERT_EQ(side->instanceField()->options().size(), 1) << "the service picks the number";
    EXPECT_EQ(side->instanceField()->options().front().label, "Automático");
    side->messageField()->selectAll();
    type(side->messageField(), QStringLiteral("Maria, segue o pedido."));

    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
    EXPECT_EQ(*reads, 2);
    EXPECT_EQ(side->messageField()->toPlainText(), "Maria, segue o pedido.") << "the read keeps what was typed";
    EXPECT_EQ(side->recipientLine()->text(), "Paciente sem WhatsApp na ficha") << "an empty WhatsApp is none";
    EXPECT_FALSE(side->sendButton()->isEnabled());
    ASSERT_EQ(side->instanceField()->options().size(), 1);
    EXPECT_EQ(side->instanceField()->options().front().label, "Automático");
}

// Untouched after a failed read, the message is the clinic's, its variables filled, once a later read succeeds.
TEST_F(ReadyDocSidePanelTest, AnUntouchedMessageTakesTheClinicsTextOnTheLaterRead)
{
    failFirstNumbersRead({});
    ReadyDocSidePanel* side = openUnread();
    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(waitUntil([side] { return side->messageField()->isVisible(); }));
    ASSERT_TRUE(side->messageField()->toPlainText().contains(u"{{titulo_documento}}"));
    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(click(side, "WhatsApp"));
    ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
    EXPECT_FALSE(side->messageField()->toPlainText().contains(u"{{"))
        << side->messageField()->toPlainText().toStdString();
}

TEST_F(ReadyDocSidePanelTest, ARecordWithoutWhatsAppSendsToItsPhone)
{
    const struct
    {
        const char* name;
        QJsonValue whatsapp;
        const char* line;
    } cases[] = {
        { "null", QJsonValue::Null, "Para: (11) 98137-1211 (da ficha)" },
        { "absent", QJsonValue::Undefined, "Para: (11) 98137-1211 (da ficha)" },
        { "empty", "", "Paciente sem WhatsApp na ficha" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject patient { { "id", 1 }, { "name", "Maria" }, { "phone", "(11) 98137-1211" } };
        if (!c.whatsapp.isUndefined())
            patient.insert(QStringLiteral("whatsapp"), c.whatsapp);
        service().replace("GET", "/v1/patients/{id}", FakeAnswer::json(QJsonObject { { "patient", patient } }));
        ReadyDocSidePanel* side = openDocument(QStringLiteral("Pedido"), "WhatsApp");
        ASSERT_TRUE(side);
        EXPECT_EQ(side->recipientLine()->text().toStdString(), c.line);
        side->hide();
    }
}

// While the section reads, only its circle shows; the open box takes the primary container's tint; while
// sending, the button's icon turns.
TEST_F(ReadyDocSidePanelTest, TheOpenBoxIsTintedAndTheSectionAndTheButtonShowTheirWork)
{
    using namespace std::chrono_literals;
    service().replace("GET", "/v1/whatsapp/instances",
        FakeAnswer::json(
            QJsonObject { { "instances",
                QJsonArray { QJsonObject { { "id", "w1" }, { "name", "Recepção" }, { "status", "connected" } } } } })
            .after(300ms));
    service().replace("POST", "/v1/documents/5813/send", FakeAnswer::json(QJsonObject {}).after(300ms));
    ReadyDocumentInputs inputs;
    inputs.documentId = QStringLiteral("5813");
    inputs.documentTitle = QStringLiteral("Pedido");
    ReadyDocSidePanel* side = open(std::move(inputs));
    QAbstractButton* whatsapp = button(side, "WhatsApp");
    QAbstractButton* email = button(side, "E-mail");
    ASSERT_NE(whatsapp, nullptr);
    ASSERT_NE(email, nullptr);
    const QColor resting = tintOf(whatsapp);
    EXPECT_EQ(tintOf(email), resting);

    ASSERT_TRUE(click(side, "WhatsApp"));
    EXPECT_TRUE(side->findChild<BusySpinner*>()->isVisible());
    for (const char* hidden : { "Padrão: Configurações do prontuário, aba Envios.", "Enviar", "Enviar de" })
        EXPECT_FALSE(shows(side, hidden)) << hidden;
    ASSERT_TRUE(waitUntil([side] { return side->isLoaded(); }));
    EXPECT_FALSE(side->findChild<BusySpinner*>()->isVisible());
    EXPECT_TRUE(shows(side, "Padrão: Configurações do prontuário, aba Envios."));
    ASSERT_TRUE(waitUntil([&] { return tintOf(whatsapp) == currentAccent().primaryContainer; }));
    EXPECT_EQ(tintOf(email), resting);
    grabToPng(side, "ready_doc_side_panel_whatsapp_open");

    auto* turning = side->sendButton()->findChild<BusyButtonIcon*>();
    ASSERT_NE(turning, nullptr);
    EXPECT_FALSE(turning->isBusy());
    QTest::mouseClick(side->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(turning->isBusy()) << "a turning arc in place of the send icon";
    EXPECT_FALSE(side->sendButton()->isEnabled());
    ASSERT_TRUE(noticed("Documento enviado por WhatsApp."));
    EXPECT_FALSE(turning->isBusy());
    ASSERT_TRUE(waitUntil([&] { return tintOf(whatsapp) == resting; })) << "the closed section's box rests again";
}

} // namespace
