/*
 * Shows the delivery form and moves its values between the widgets and the patient outreach
 * settings. fetch() fills the switches and the message through documentDeliveryFrom, and send()
 * gathers them through documentDeliveryFlow and saves the result under "documentos". Neither
 * catches an error, so a failed request reaches whoever awaits them. The constructor creates and
 * places the widgets before it calls load().
 */
#include "features/clinical_notes/widgets/delivery_settings_tab.h"

#include "core/api/patient/patient_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "features/clinical_notes/models/record_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Adding the toggle to the row's layout makes the row its parent, whatever parent it was created
// with. The heading takes the spare width and pushes the toggle to the far edge.
QWidget* channelRow(AppSwitch* toggle, const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title, row);
    heading->setTextFormat(Qt::PlainText);
    line->addWidget(heading, 1);
    line->addWidget(toggle);
    return row;
}

} // namespace

DeliverySettingsTab::DeliverySettingsTab(QWidget* parent)
    : RecordSettingsTab(parent)
    , m_whatsapp(new AppSwitch(this))
    , m_email(new AppSwitch(this))
    , m_message(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("deliverySettingsTab"));
    auto* intro
        = new QLabel(QStringLiteral("Escolha por quais canais os documentos gerados (receitas, exames, laudos e "
                                    "registros) podem ser enviados ao paciente."),
            this);
    intro->setWordWrap(true);
    form()->addWidget(intro);
    m_whatsapp->setObjectName(QStringLiteral("deliveryWhatsApp"));
    m_email->setObjectName(QStringLiteral("deliveryEmail"));
    form()->addWidget(channelRow(m_whatsapp, QStringLiteral("Enviar por WhatsApp"), this));
    form()->addWidget(channelRow(m_email, QStringLiteral("Enviar por e-mail"), this));
    m_message->setObjectName(QStringLiteral("deliveryMessage"));
    // Tab leaves the field instead of typing a tab character, so the form can be walked by
    // keyboard.
    m_message->setTabChangesFocus(true);
    // Wrapped at the field's width: a text read while the tab was out of sight kept a stale sideways bar.
    m_message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int line = m_message->fontMetrics().lineSpacing();
    // Between three and six lines of text plus 16 pixels: a line spacing of 18 gives 70 to 124.
    m_message->setMinimumHeight(3 * line + 16);
    m_message->setMaximumHeight(6 * line + 16);
    form()->addWidget(new AppFieldFrame(QStringLiteral("Mensagem de envio"), m_message, this));
    form()->addWidget(variableButton(m_message, record_settings::documentMessageVariables()), 0, Qt::AlignRight);
    auto* note = new QLabel(QStringLiteral("A mensagem acompanha o PDF enviado por WhatsApp. O envio por e-mail usa o "
                                           "modelo padrão do sistema."),
        this);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    form()->addWidget(note);
    setSaveRingInPlaceOfLabel();
    // Called last because fetch() writes into the widgets made above. A call from the base
    // constructor could not reach this class's overrides.
    load();
}

QCoro::Task<> DeliverySettingsTab::fetch()
{
    QPointer<DeliverySettingsTab> self(this);
    const QJsonObject flows = co_await readProvider(patientApiProvider).getPatientOutreachSettings();
    // The tab may have been closed while the settings were loading, and its widgets with it.
    if (!self)
        co_return;
    const DocumentDeliverySettings settings = record_settings::documentDeliveryFrom(flows);
    m_whatsapp->setChecked(settings.whatsapp);
    m_email->setChecked(settings.email);
    m_message->setPlainText(settings.message);
    // setPlainText() leaves the cursor at the start; at the end, typing goes on after the message.
    m_message->moveCursor(QTextCursor::End);
}

QCoro::Task<> DeliverySettingsTab::send()
{
    // Read before the wait, so nothing here touches a widget once the request is under way. The
    // order is that of the struct: WhatsApp, e-mail, message.
    const DocumentDeliverySettings settings { m_whatsapp->isChecked(), m_email->isChecked(), m_message->toPlainText() };
    const auto flow = record_settings::documentDeliveryFlow(settings);
    co_await readProvider(patientApiProvider).savePatientOutreachSettings(QStringLiteral("documentos"), flow);
}

QString DeliverySettingsTab::savedNotice() const { return QStringLiteral("Configuração de envio salva."); }

} // namespace oravela

#include "moc_delivery_settings_tab.cpp"
