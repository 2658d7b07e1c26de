/*
 * Shows a copy button with three lines of feedback beneath it, and holds no state of its own
 * beyond its widgets. A click only emits copyRequested; the owner does the work and reports back
 * through showState, which redraws the button, the error and the address together.
 */
#include "features/appointment_detail/widgets/confirmation_link_controls.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ConfirmationLinkControls::ConfirmationLinkControls(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentDetailLink"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 0);
    column->setSpacing(2);
    m_button = makeTextButton(QString::fromUtf8("Copiar link de confirmação"), this);
    m_button->setObjectName(QStringLiteral("appointmentDetailCopyLink"));
    m_button->setIcon(themedIcon(u"link", currentAccent().primary));
    m_busy = new BusyButtonIcon(m_button, currentAccent().primary);
    connect(m_button, &QPushButton::clicked, this, &ConfirmationLinkControls::copyRequested);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("appointmentDetailLinkError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    // Small, in the error colour: a line under the button, not a message of its own.
    m_error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().danger.name()));
    column->addWidget(m_error);
    m_hint = new QLabel(QStringLiteral("Selecione o link para copiar:"), this);
    m_hint->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_hint);
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("appointmentDetailLinkAddress"));
    m_address->setTextFormat(Qt::PlainText);
    m_address->setWordWrap(true);
    // Selection by mouse and keyboard lets the user copy the address by hand.
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Room for about three wrapped lines: with a line spacing of 16 px the limit is 16 * 3 + 4 =
    // 52 px, so a long address cannot push the rest of the column down.
    m_address->setMaximumHeight(m_address->fontMetrics().lineSpacing() * 3 + 4);
    column->addWidget(m_address);
    // Start idle, with the error, the hint and the address hidden.
    showState(false, std::nullopt, std::nullopt);
}

// Each call states the whole picture: passing nullopt clears and hides what an earlier call
// showed. While copying is true the button is disabled, so no second click can emit copyRequested
// until a call with false. Visibility follows whether the optional holds a value, not whether its
// text is empty.
void ConfirmationLinkControls::showState(
    bool copying, const std::optional<QString>& address, const std::optional<QString>& error)
{
    m_button->setEnabled(!copying);
    m_busy->setBusy(copying);
    m_button->setText(copying ? QStringLiteral("Preparando link...") : QString::fromUtf8("Copiar link de confirmação"));
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_hint->setVisible(address.has_value());
    m_address->setText(address.value_or(QString()));
    m_address->setVisible(address.has_value());
}

} // namespace oravela

#include "moc_confirmation_link_controls.cpp"
