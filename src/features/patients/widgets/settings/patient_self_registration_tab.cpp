/*
 * Shows one of two pages under a segmented bar: the editor of the message sent with a registration
 * link, or a page about the reception's fixed QR code. choose() makes every swap, the
 * constructor's first fill included, and m_shown with m_qrCode records which page is up. The QR
 * page's button leads to openGeneralQr(), which fetches the general link and then opens the dialog
 * on it. That request belongs to the tab and not to the page, so changing pages meanwhile does not
 * drop it.
 */
#include "features/patients/widgets/settings/patient_self_registration_tab.h"

#include "core/api/patient/patient_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/registration_link_dialog.h"
#include "features/patients/widgets/settings/patient_outreach_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* selfRegistrationText(const QString& text, QWidget* parent, bool heading = false)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from guessing a format from the content and reading a stray tag as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (heading) {
        // Only the weight changes on a copy of the label's font, so family and size stay as they
        // were.
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

// The card comes with a vertical layout already set, which callers fill through layout().
// buildQrCode() casts it to QVBoxLayout, so another kind of layout here would break that cast.
QFrame* selfRegistrationCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setProperty("appCard", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    return card;
}

} // namespace

PatientSelfRegistrationTab::PatientSelfRegistrationTab(QWidget* parent)
    : QWidget(parent)
    , m_bar(new AppSegmentedBar({}, this))
{
    setObjectName(QStringLiteral("patientSelfRegistrationTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_bar, 0, Qt::AlignLeft);
    // m_shown is still null, so the guard for an unchanged choice lets this first call through
    // although m_qrCode is already false.
    choose(false);
}

void PatientSelfRegistrationTab::choose(bool qrCode)
{
    // The shown sub-tab tapped again stays: building it anew would drop the message being written.
    if (m_shown && qrCode == m_qrCode)
        return;
    // Nor does a message being saved go before its answer is told.
    if (const auto* message = qobject_cast<const PatientOutreachTab*>(m_shown); message && message->isSaving())
        return;
    // Both guards stand before any change, so a refused tap leaves the flag, the bar's items and
    // the page as they were.
    m_qrCode = qrCode;
    m_bar->setItems({ { QStringLiteral("Envio do link"), !qrCode, [this] { choose(false); } },
        { QStringLiteral("QR code"), qrCode, [this] { choose(true); } } });
    // deleteLater() frees the old page only once control is back in the event loop. Hiding it
    // first keeps it from being drawn beside the new one until then.
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = qrCode ? buildQrCode() : new PatientOutreachTab(PatientOutreachKind::cadastro, this);
    layout()->addWidget(m_shown);
    m_shown->show();
}

QWidget* PatientSelfRegistrationTab::buildQrCode()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QFrame* poster = selfRegistrationCard(view);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(poster);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(appIconPixmap(AppIconKind::qrCode, appColors().sage600, 22));
    heading->addWidget(icon);
    // The stretch gives the heading the rest of the row, while the icon keeps its own width.
    heading->addWidget(selfRegistrationText(QStringLiteral("Plaqueta da recepção"), poster, true), 1);
    auto* posterColumn = static_cast<QVBoxLayout*>(poster->layout());
    posterColumn->addLayout(heading);
    posterColumn->addWidget(selfRegistrationText(
        QStringLiteral("O QR é fixo e vale para sempre. Quem aponta a câmera preenche o cadastro do zero, então tudo "
                       "que ele precisa informar sai da aba \"Envio ao paciente\" — o que estiver oculto lá nem "
                       "aparece para ele."),
        poster));
    QPushButton* open = makeFilledButton(QStringLiteral("Ver QR e imprimir plaqueta"), poster);
    open->setIcon(appIcon(AppIconKind::qrCode, Qt::white, 18));
    connect(open, &QPushButton::clicked, this, &PatientSelfRegistrationTab::openGeneralQr);
    posterColumn->addWidget(open, 0, Qt::AlignLeft);
    column->addWidget(poster);
    QFrame* difference = selfRegistrationCard(view);
    difference->layout()->addWidget(selfRegistrationText(QStringLiteral("Diferença para o link"), difference, true));
    difference->layout()->addWidget(selfRegistrationText(
        QStringLiteral(
            "No link, a secretaria já começou o cadastro e o paciente só completa o que falta — por isso ele "
            "aceita cobrança. No QR não existe cadastro anterior nem para quem cobrar: o paciente chega, "
            "preenche e vira paciente na hora."),
        difference));
    column->addWidget(difference);
    // Takes up the spare height, so the cards stay at the top at their natural size.
    column->addStretch(1);
    return view;
}

void PatientSelfRegistrationTab::openGeneralQr()
{
    if (m_openingQr)
        return;
    // Set before the request starts: a request that ended at once would otherwise clear the flag
    // first and leave it set for good, with the button dead. Both outcomes below clear it.
    m_openingQr = true;
    whileAlive(
        this, readProvider(patientApiProvider).getGeneralRegistrationLink(),
        [this](const QJsonObject& link) {
            // From here the dialog is modal: it takes the presses itself.
            m_openingQr = false;
            // Nothing here depends on how the dialog ends, hence the empty continuation.
            whileAlive(this, showRegistrationLinkDialog(this, link), [] {});
        },
        [this](std::exception_ptr) {
            // Cleared on failure too, so the button can be pressed again to retry.
            m_openingQr = false;
            AppNotice::error(this, QStringLiteral("Erro ao gerar o QR de autocadastro."));
        });
}

} // namespace oravela

#include "moc_patient_self_registration_tab.cpp"
