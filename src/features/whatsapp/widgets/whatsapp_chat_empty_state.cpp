/*
 * Lays out a centred logo, two texts and a button, and rewrites the texts and the button from the
 * chat state. The constructor makes the fixed parts once and calls redraw(), which then runs at
 * each change the state signals. The button opens nothing itself: it emits a signal for the owner
 * to act on. The state is held by reference and has to outlive the widget.
 */
#include "features/whatsapp/widgets/whatsapp_chat_empty_state.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

WhatsAppChatEmptyState::WhatsAppChatEmptyState(WhatsAppChatState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_title(new MeasuredWrapLabel(QString(), this, "subtitle"))
    , m_text(new MeasuredWrapLabel(QString(), this, "muted"))
    , m_button(makeFilledButton(QString(), this))
{
    setObjectName(QStringLiteral("whatsAppChatEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    auto* logo = new QLabel(this);
    // The radius of 44 in the style is half of the 88 pixel side, which makes the square label a
    // circle; the icon inside is 44 wide.
    logo->setFixedSize(88, 88);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(iconPixmap(u"chat", whatsAppAccent, 44));
    logo->setStyleSheet(QStringLiteral("background: %1; border-radius: 44px;")
                            .arg(withOpacity(whatsAppAccent, 0.12).name(QColor::HexArgb)));
    column->addWidget(logo, 0, Qt::AlignCenter);
    column->addSpacing(12);
    // Measured once a text: the page's layouts ask the wrapped texts their height again and again.
    for (QLabel* label : { m_title, m_text }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addSpacing(12);
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(whatsAppAccent.name()));
    column->addWidget(m_button, 0, Qt::AlignCenter);
    column->addStretch();
    // One handler serves both looks. It reads the list of numbers at the moment of the click: with
    // an empty list it asks for the settings, with one or more numbers for a new conversation.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_state.instances().isEmpty())
            Q_EMIT settingsRequested();
        else
            Q_EMIT createRequested();
    });
    connect(&m_state, &WhatsAppChatState::changed, this, &WhatsAppChatEmptyState::redraw);
    redraw();
}

void WhatsAppChatEmptyState::redraw()
{
    // While the first load is on its way the page shows its loading face: the usual look is laid out
    // meanwhile, so that the answer with a number changes no text here.
    if (m_state.isLoading() || !m_state.instances().isEmpty()) {
        m_title->setText(QStringLiteral("Selecione uma conversa"));
        m_text->setText(QStringLiteral("ou crie uma nova para começar"));
        m_button->setText(QStringLiteral("Nova conversa"));
        m_button->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
        return;
    }
    // Reached once loading is over and the list is empty. instancesChecked() tells a list known to
    // be empty from one that could not be checked, so the user is not told that no number exists
    // when that is unknown. The button's words are the same in both cases.
    m_title->setText(m_state.instancesChecked() ? QStringLiteral("Nenhum número de WhatsApp cadastrado")
                                                : QStringLiteral("Não deu para conferir o número"));
    m_text->setText(m_state.instancesChecked()
            ? QStringLiteral("Cadastre um número nas configurações para começar")
            : QStringLiteral("A configuração do WhatsApp continua em Configurações"));
    m_button->setText(QStringLiteral("Configurar WhatsApp"));
    m_button->setIcon(appIcon(AppIconKind::settings, Qt::white, 18));
}

} // namespace oravela

#include "moc_whatsapp_chat_empty_state.cpp"
